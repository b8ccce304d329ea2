#include "scan/families/file_walk.h"

#include "frame/text_encoding.h"
#include "scan/families/other_programs.h"

namespace zentu {

namespace {

// One folder being walked: its path with a trailing backslash, its entries and the next one to look at.
// An explicit stack keeps a very deep tree from exhausting the thread's stack.
struct WalkFrame {
    std::wstring folder;
    FileWalk::Entries entries;
    size_t next;
};

bool IsDotName(const std::wstring& name) { return name.empty() || name.front() == L'.'; }

bool NameEquals(const std::wstring& name, const std::wstring& lowerName) {
    // The caller must pass lowerName already lower-cased; the size test spares most names the
    // conversion.
    return name.size() == lowerName.size() && LowerCase(name) == lowerName;
}

}  // namespace

std::wstring SeenKey(const std::wstring& path) {
    std::wstring key = LowerCase(path);
    while (!key.empty() && key.back() == L'\\') key.pop_back();
    return key;
}

FileWalk::FileWalk(TRegeditScanClasses& scanner, SeenPaths& seen, size_t maxKeptEntries)
    : scanner_(scanner), seen_(seen), guard_(scanner), maxKeptEntries_(maxKeptEntries) {}

bool FileWalk::IsOtherProgramsFolder(const std::wstring& folder) {
    if (!otherFoldersRead_) {
        otherFolders_ = OtherInstallFolders(scanner_);
        otherFoldersRead_ = true;
    }
    return !otherFolders_.empty() && otherFolders_.count(LowerCase(CanonicalFolder(folder))) != 0;
}

FileWalk::Entries FileWalk::Listing(const std::wstring& folder) {
    std::wstring key = LowerCase(folder);
    if (auto found = listings_.find(key); found != listings_.end()) return found->second;
    auto entries = std::make_shared<std::vector<FileEntry>>();
    Entries listed;
    if (Files().ListFolder(folder, *entries).ok()) listed = std::move(entries);
    // The limit is tested before the listing is added, so the last one kept may exceed it: at
    // 249,999 entries a folder of 1,000 is still kept. A failed listing is stored as null and
    // counts nothing.
    if (keptEntries_ < maxKeptEntries_) {
        keptEntries_ += listed ? listed->size() : 0;
        listings_.emplace(std::move(key), listed);
    }
    return listed;
}

void FileWalk::ScanFolder(const std::wstring& folder) {
    const std::wstring root = CanonicalFolder(folder);
    if (root.empty() || guard_.IsProtected(root) || IsOtherProgramsFolder(root)) return;
    FileEntry rootInfo;
    if (Files().GetFileInfo(root.substr(0, root.size() - 1), rootInfo).ok() && rootInfo.IsReparsePoint()) return;

    std::vector<WalkFrame> stack;
    auto enter = [this, &stack](const std::wstring& path) {
        // Kept apart from the seen paths, because a folder already marked seen must still be
        // entered for its unseen contents.
        if (!walked_.insert(SeenKey(path)).second) return;
        if (auto entries = Listing(path)) stack.push_back(WalkFrame{path, std::move(entries), 0});
    };
    enter(root);
    while (!stack.empty()) {
        WalkFrame& top = stack.back();
        if (top.next >= top.entries->size()) {
            stack.pop_back();
            continue;
        }
        // The index advances before enter can push a frame, since a push may reallocate the stack
        // and leave top dangling. The entry stays valid because it lives in the shared listing.
        const FileEntry& entry = (*top.entries)[top.next++];
        scanner_.PumpMessages();
        if (Stopped()) return;
        if (IsDotName(entry.name)) continue;
        const std::wstring path = top.folder + entry.name;
        if (entry.IsFolder()) {
            // The set was filled by the IsOtherProgramsFolder call on the root, which therefore
            // has to come before this loop.
            if (!otherFolders_.empty() && otherFolders_.count(LowerCase(path) + L'\\') != 0) continue;
            if (MarkSeenIfNew(path)) scanner_.AddFileItem(path, file_kind::kFolder, 0);
            // A junction or folder link is listed (removing it leaves its target alone) but never entered.
            if (!entry.IsReparsePoint()) enter(path + L'\\');
        } else if (MarkSeenIfNew(path)) {
            scanner_.AddFileItem(path, file_kind::kFile, static_cast<int64_t>(entry.size));
        }
    }
}

std::wstring FileWalk::FindFolderByName(const std::wstring& base, const std::wstring& lowerName) {
    const std::wstring root = TrimBlanks(base);
    if (root.empty() || lowerName.empty()) return {};

    std::vector<WalkFrame> stack;
    auto enter = [this, &stack](const std::wstring& path) {
        if (auto entries = Listing(path)) stack.push_back(WalkFrame{path, std::move(entries), 0});
    };
    enter(WithTrailingBackslash(root));
    while (!stack.empty()) {
        WalkFrame& top = stack.back();
        if (top.next >= top.entries->size()) {
            stack.pop_back();
            continue;
        }
        const FileEntry& entry = (*top.entries)[top.next++];
        scanner_.PumpMessages();
        if (Stopped()) return {};
        if (!entry.IsFolder() || entry.IsReparsePoint() || IsDotName(entry.name)) continue;
        const std::wstring path = top.folder + entry.name;
        // A deeper match can win: if "a" is listed before "foo", then "a\foo" is returned ahead of
        // "foo".
        if (NameEquals(entry.name, lowerName)) return path;
        enter(path + L'\\');
    }
    return {};
}

std::wstring FileWalk::ChildFolderNamed(const std::wstring& parent, const std::wstring& lowerName) {
    const std::wstring root = TrimBlanks(parent);
    if (root.empty() || lowerName.empty()) return {};
    const std::wstring folder = WithTrailingBackslash(root);
    const Entries entries = Listing(folder);
    if (!entries) return {};
    for (const FileEntry& entry : *entries) {
        if (!entry.IsFolder() || entry.IsReparsePoint() || IsDotName(entry.name)) continue;
        if (NameEquals(entry.name, lowerName)) return folder + entry.name;
    }
    return {};
}

}  // namespace zentu
