/*
 * Gives the base class its existence tests, all built on the virtual GetAttributes, and default
 * answers for the operations an implementation may leave out. Overriding GetAttributes therefore
 * decides what exists for the tests and for both path defaults.
 */
#include "platform/file_system.h"

namespace zentu {

bool FileSystem::FileExists(const std::wstring& path) const {
    uint32_t attributes = 0;
    // Any GetAttributes error counts as absent, so FileExists and FolderExists can both be false
    // for one path.
    return !path.empty() && GetAttributes(path, attributes).ok() && (attributes & attr::kDirectory) == 0;
}

bool FileSystem::FolderExists(const std::wstring& path) const {
    uint32_t attributes = 0;
    return !path.empty() && GetAttributes(path, attributes).ok() && (attributes & attr::kDirectory) != 0;
}

bool FileSystem::Exists(const std::wstring& path) const {
    uint32_t attributes = 0;
    return !path.empty() && GetAttributes(path, attributes).ok();
}

Status FileSystem::GetShortPath(const std::wstring& path, std::wstring& shortPath) const {
    uint32_t attributes = 0;
    Status status = path.empty() ? Status::NotFound() : GetAttributes(path, attributes);
    // On failure the caller's shortPath keeps its old value.
    if (status.ok()) shortPath = path;
    return status;
}

DriveKind FileSystem::GetDriveKind(const std::wstring&) const { return DriveKind::Unknown; }

Status FileSystem::MoveReplacing(const std::wstring&, const std::wstring&) { return Status(err::kNotSupported); }

Status FileSystem::ReadFileStart(const std::wstring&, size_t, std::string& bytes) const {
    // Emptied even though the call fails, so no earlier content passes for this file's.
    bytes.clear();
    return Status(err::kNotSupported);
}

Status FileSystem::GetLongPath(const std::wstring& path, std::wstring& longPath) const {
    uint32_t attributes = 0;
    Status status = path.empty() ? Status::NotFound() : GetAttributes(path, attributes);
    if (status.ok()) longPath = path;
    return status;
}

}  // namespace zentu
