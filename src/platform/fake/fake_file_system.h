// In-memory drives with Windows semantics: case-insensitive names, attributes, junctions, delayed deletions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace zentu {

namespace fake {
struct FsNode;
}

// Times of a new entry; 0 means "the fake's current time" (see SetNow).
struct FakeFileTimes {
    FileTime creation = 0;
    FileTime lastAccess = 0;
    FileTime lastWrite = 0;
};

// One DelayUntilRestart request; newPath is empty for a deletion.
struct RestartOperation {
    std::wstring path;
    std::wstring newPath;
};

// Paths are absolute with a drive letter ("C:\a\b", "c:/a/b\" and "\\?\C:\a" name the same entry).
// Missing entry: kFileNotFound when its folder exists, kPathNotFound when the folder does not.
// Listing order is insertion order. A path through a junction resolves to the junction's target.
class FakeFileSystem final : public FileSystem {
public:
    FakeFileSystem();  // one empty drive C:
    ~FakeFileSystem() override;

    Status GetAttributes(const std::wstring& path, uint32_t& attributes) const override;
    Status SetAttributes(const std::wstring& path, uint32_t attributes) override;
    Status GetFileInfo(const std::wstring& path, FileEntry& info) const override;
    Status ListFolder(const std::wstring& folder, std::vector<FileEntry>& entries) const override;
    Status CreateFolders(const std::wstring& path) override;
    // Read-only file: kAccessDenied; a folder: kAccessDenied; locked: kSharingViolation.
    Status RemoveFile(const std::wstring& path) override;
    // A junction is removed itself whatever its target holds.
    Status RemoveEmptyFolder(const std::wstring& path) override;
    // Deletes what it can, read-only entries included; a locked file or an unreadable folder (and the
    // folders above it) stays and the first failure is returned. Junctions go without their targets.
    Status DeleteTree(const std::wstring& path) override;
    Status DelayUntilRestart(const std::wstring& path, const std::wstring& newPath) override;
    Status ReadWholeFile(const std::wstring& path, std::string& bytes) const override;
    // Creates or replaces the file (its folder must exist); an existing read-only, hidden or system
    // file gives kAccessDenied (CREATE_ALWAYS with normal attributes).
    Status ReadFileStart(const std::wstring& path, size_t maxBytes, std::string& bytes) const override;
    Status WriteWholeFile(const std::wstring& path, const std::string& bytes) override;
    // A folder or a read-only file as target: kAccessDenied; a locked source or target: kSharingViolation.
    Status MoveReplacing(const std::wstring& source, const std::wstring& target) override;
    // A drive added to the fake is Fixed unless SetDriveKind said otherwise; a letter without one is
    // NoRootFolder, and so is a text that is no drive root.
    DriveKind GetDriveKind(const std::wstring& root) const override;

    // Test set-up: these create missing parent folders and bypass simulated failures.
    void AddDrive(wchar_t letter);
    // Adds the drive too (a network share mapped to a letter, a removable stick).
    void SetDriveKind(wchar_t letter, DriveKind kind);
    void AddFile(const std::wstring& path, const std::string& content = {}, uint32_t attributes = attr::kArchive,
                 FakeFileTimes times = {});
    void AddFolder(const std::wstring& path, uint32_t attributes = 0, FakeFileTimes times = {});
    // A folder entry with kReparsePoint whose listing shows targetFolder's entries (a walker that
    // follows it loops when the target is above it).
    void AddJunction(const std::wstring& path, const std::wstring& targetFolder);
    // ListFolder and ReadWholeFile (and DeleteTree, which must list) give kAccessDenied.
    void SetUnreadable(const std::wstring& path, bool unreadable = true);
    // Open by another process: RemoveFile, WriteWholeFile and RemoveEmptyFolder give kSharingViolation.
    void SetLocked(const std::wstring& path, bool locked = true);
    // DelayUntilRestart fails with code (e.g. kAccessDenied for a user without administrator rights).
    void SetDelayUntilRestartFailure(uint32_t code) { delayFailure_ = code; }
    // Every later WriteWholeFile stops after bytesWritten bytes with code, as a full disk or a killed
    // process leaves a file (code 0 ends it).
    void SetWriteFailure(uint32_t code, size_t bytesWritten = 0) {
        writeFailure_ = code;
        writeFailureBytes_ = bytesWritten;
    }
    // NTFS (and Wine) list a folder sorted by upper-cased name. Off by default: insertion order.
    void SetSortListings(bool sorted) { sortListings_ = sorted; }
    void SetNow(FileTime now) { now_ = now; }
    FileTime now() const { return now_; }

    // Inspection.
    const std::vector<RestartOperation>& RestartOperations() const { return restartOperations_; }
    std::optional<std::string> FileContent(const std::wstring& path) const;
    // Every path below folder (folders before their contents, listing order), junctions not followed.
    std::vector<std::wstring> ListTree(const std::wstring& folder) const;

private:
    // Where a path leads: the entry (null when missing), the folder that holds it and its index there.
    struct Lookup {
        fake::FsNode* node = nullptr;
        fake::FsNode* parent = nullptr;
        size_t index = 0;
        Status status;
    };
    Lookup Find(const std::wstring& path, bool followFinalJunction) const;
    Lookup Find(const std::wstring& path, bool followFinalJunction, int& reparses) const;
    fake::FsNode* EnsureFolders(const std::wstring& path, FakeFileTimes times);
    Status DeleteEntry(fake::FsNode& parent, size_t index);
    void CollectTree(const fake::FsNode& folder, const std::wstring& prefix, std::vector<std::wstring>& out) const;
    FakeFileTimes Stamp(FakeFileTimes times) const;

    std::vector<std::unique_ptr<fake::FsNode>> drives_;
    std::vector<RestartOperation> restartOperations_;
    uint32_t delayFailure_ = 0;
    uint32_t writeFailure_ = 0;
    size_t writeFailureBytes_ = 0;
    bool sortListings_ = false;
    std::map<wchar_t, DriveKind> driveKinds_;  // by folded letter; Fixed when absent
    FileTime now_ = 133502688000000000ULL;     // 2024-01-21 00:00 UTC
};

}  // namespace zentu
