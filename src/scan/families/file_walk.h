// One file stage's walk state: the seen paths, the folders already walked and one listing per folder, with the
// folder walk and the folder search built on them. Reparse points are never entered.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"
#include "scan/families/folder_guards.h"
#include "scan/rule_families.h"

namespace zentu {

// How a path is held in the seen list: lower-cased, without a trailing backslash, so that "c:\foo\" and
// "c:\foo" are one folder.
std::wstring SeenKey(const std::wstring& path);

class FileWalk {
public:
    // Listings beyond this many entries are no longer kept, so that huge data trees cannot exhaust the
    // memory of a 32-bit process; such folders may be listed again by a later search or walk.
    static constexpr size_t kMaxKeptEntries = 250000;

    FileWalk(TRegeditScanClasses& scanner, SeenPaths& seen, size_t maxKeptEntries = kMaxKeptEntries);
    FileWalk(const FileWalk&) = delete;
    FileWalk& operator=(const FileWalk&) = delete;

    TRegeditScanClasses& Scanner() const { return scanner_; }
    const FolderGuard& Guard() const { return guard_; }
    const FileSystem& Files() const { return scanner_.GetPlatform().files; }
    bool Stopped() const { return scanner_.StopRequested(); }

    bool IsSeen(const std::wstring& path) const { return seen_.count(SeenKey(path)) != 0; }
    void MarkSeen(const std::wstring& path) { seen_.insert(SeenKey(path)); }
    // Marks the path; true when it was not seen before.
    bool MarkSeenIfNew(const std::wstring& path) { return seen_.insert(SeenKey(path)).second; }

    // The folder (any form) is the install folder of another registered program, which keeps it.
    bool IsOtherProgramsFolder(const std::wstring& folder);

    using Entries = std::shared_ptr<const std::vector<FileEntry>>;
    // The folder's entries (folder with a trailing backslash), listed once per walk state while the kept
    // listings stay below the limit; null when the folder cannot be listed.
    Entries Listing(const std::wstring& folder);
    // ScanFolder: each entry not seen yet is listed, folders before their contents, in listing order. A
    // protected or reparse-point root is not walked, a folder walked before is not walked again, and another
    // registered program's install folder is neither listed nor entered.
    void ScanFolder(const std::wstring& folder);
    // FindFolderByName: depth first in listing order, each folder compared before its sub-tree is searched;
    // reparse points are neither matched nor entered. Empty when none or when a stop is requested.
    std::wstring FindFolderByName(const std::wstring& base, const std::wstring& lowerName);
    // The folder of that name directly in parent (not a reparse point, not a dot name); empty when none.
    std::wstring ChildFolderNamed(const std::wstring& parent, const std::wstring& lowerName);

private:
    TRegeditScanClasses& scanner_;
    SeenPaths& seen_;
    FolderGuard guard_;
    std::unordered_set<std::wstring> walked_;
    bool otherFoldersRead_ = false;
    std::unordered_set<std::wstring> otherFolders_;       // lower-cased, trailing backslash
    std::unordered_map<std::wstring, Entries> listings_;  // null: the folder could not be listed
    size_t maxKeptEntries_;
    size_t keptEntries_ = 0;
};

}  // namespace zentu
