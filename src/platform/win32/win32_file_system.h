// The file-system service over the Win32 file API.
// A name that ends in a dot or a space (made through "\\?\") is reached in that form, since the plain
// form would drop the dot or space and name another item.
#pragma once

#include "platform/file_system.h"

namespace zentu {

class Win32FileSystem final : public FileSystem {
public:
    Win32FileSystem() = default;

    Status GetAttributes(const std::wstring& path, uint32_t& attributes) const override;
    Status SetAttributes(const std::wstring& path, uint32_t attributes) override;
    Status GetFileInfo(const std::wstring& path, FileEntry& info) const override;
    Status ListFolder(const std::wstring& folder, std::vector<FileEntry>& entries) const override;
    Status CreateFolders(const std::wstring& path) override;
    Status RemoveFile(const std::wstring& path) override;
    Status RemoveEmptyFolder(const std::wstring& path) override;
    Status DeleteTree(const std::wstring& path) override;
    Status DelayUntilRestart(const std::wstring& path, const std::wstring& newPath) override;
    Status ReadWholeFile(const std::wstring& path, std::string& bytes) const override;
    Status ReadFileStart(const std::wstring& path, size_t maxBytes, std::string& bytes) const override;
    Status WriteWholeFile(const std::wstring& path, const std::string& bytes) override;
    Status MoveReplacing(const std::wstring& source, const std::wstring& target) override;
    Status GetLongPath(const std::wstring& path, std::wstring& longPath) const override;
    DriveKind GetDriveKind(const std::wstring& root) const override;
};

}  // namespace zentu
