// File-system service: attributes, times, listings, folder creation and the deletions an uninstaller needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"

namespace zentu {

// File attribute bits, numbered as Windows numbers them.
namespace attr {
inline constexpr uint32_t kReadOnly = 0x1;
inline constexpr uint32_t kHidden = 0x2;
inline constexpr uint32_t kSystem = 0x4;
inline constexpr uint32_t kDirectory = 0x10;
inline constexpr uint32_t kArchive = 0x20;
inline constexpr uint32_t kNormal = 0x80;
inline constexpr uint32_t kReparsePoint = 0x400;
}  // namespace attr

// What GetDriveType says of a drive, numbered as it numbers them.
enum class DriveKind : uint32_t {
    Unknown = 0,
    NoRootFolder = 1,  // no such drive
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

// A FILETIME as one number: 100-ns intervals since 1601-01-01 (UTC unless stated otherwise).
using FileTime = uint64_t;

struct FileEntry {
    std::wstring name;  // name only, no folder (for GetFileInfo: the name of the path)
    uint32_t attributes = 0;
    uint64_t size = 0;
    FileTime creationTime = 0;
    FileTime lastAccessTime = 0;
    FileTime lastWriteTime = 0;

    bool IsFolder() const { return (attributes & attr::kDirectory) != 0; }
    bool IsReparsePoint() const { return (attributes & attr::kReparsePoint) != 0; }
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    virtual Status GetAttributes(const std::wstring& path, uint32_t& attributes) const = 0;
    virtual Status SetAttributes(const std::wstring& path, uint32_t attributes) = 0;
    // Attributes, size and the three times of one file or folder.
    virtual Status GetFileInfo(const std::wstring& path, FileEntry& info) const = 0;
    // The entries of a folder in listing order, without "." and "..", hidden and system ones included.
    virtual Status ListFolder(const std::wstring& folder, std::vector<FileEntry>& entries) const = 0;
    // Creates the folder and every missing parent; ok() when it exists already.
    virtual Status CreateFolders(const std::wstring& path) = 0;
    virtual Status RemoveFile(const std::wstring& path) = 0;
    // Removes a folder only when it is empty (kDirNotEmpty otherwise).
    virtual Status RemoveEmptyFolder(const std::wstring& path) = 0;
    // Deletes a folder with everything below it; reparse points are removed, never followed.
    virtual Status DeleteTree(const std::wstring& path) = 0;
    // Records the deletion (newPath empty) or the move of path for the next restart.
    virtual Status DelayUntilRestart(const std::wstring& path, const std::wstring& newPath) = 0;
    virtual Status ReadWholeFile(const std::wstring& path, std::string& bytes) const = 0;
    // At most maxBytes from the file's start (all of a smaller file). This default answers kNotSupported, for
    // wrappers that have no use for it.
    virtual Status ReadFileStart(const std::wstring& path, size_t maxBytes, std::string& bytes) const;
    virtual Status WriteWholeFile(const std::wstring& path, const std::string& bytes) = 0;
    // Puts the file source in target's place in one step: target (a file, if any) is replaced whole or
    // stays as it was, and the move is on disk when this answers. A read-only target is never replaced.
    // This default answers kNotSupported, for wrappers that have no use for it.
    virtual Status MoveReplacing(const std::wstring& source, const std::wstring& target);
    // The short (8.3) form of an existing path (GetShortPathName). This default answers the path
    // itself, as a volume without short names does.
    virtual Status GetShortPath(const std::wstring& path, std::wstring& shortPath) const;
    // The long form of an existing path written with short (8.3) components (GetLongPathName). This
    // default answers the path itself, as a volume without short names does.
    virtual Status GetLongPath(const std::wstring& path, std::wstring& longPath) const;

    // The kind of the drive whose root is given ("C:\"). This default answers Unknown, for wrappers that
    // have no use for it.
    virtual DriveKind GetDriveKind(const std::wstring& root) const;

    bool FileExists(const std::wstring& path) const;    // exists and is not a folder
    bool FolderExists(const std::wstring& path) const;  // exists and is a folder
    bool Exists(const std::wstring& path) const;

protected:
    FileSystem() = default;
};

}  // namespace zentu
