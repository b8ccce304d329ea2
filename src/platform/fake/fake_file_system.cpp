/*
 * Simulates a Windows file system in memory as one tree of nodes per drive letter, with
 * attributes, times, junctions, locks and injected failures. The operations that take a path split
 * it into names and walk down from the drive's node. The central lookup hands back the node, its
 * parent and its index there, which is what removing or replacing an entry needs. When just the
 * last name is missing, it returns the parent without a node, and writes and moves use that to
 * create the entry. An index from a lookup holds only until that folder's children change, so code
 * that removes an entry looks up again before it uses another index.
 */
#include "platform/fake/fake_file_system.h"

#include <algorithm>

#include "platform/fake/fake_text.h"

namespace zentu {

namespace fake {

// One file, folder or junction. The parent owns its children through unique_ptr, so an FsNode
// pointer stays good while the vector around it grows or shrinks, and removing a folder's node
// frees the whole subtree.
struct FsNode {
    std::wstring name;
    uint32_t attributes = 0;  // includes kDirectory for folders
    std::string content;
    FakeFileTimes times;
    std::vector<std::unique_ptr<FsNode>> children;
    // Kept as text and resolved at each lookup, so the target may be created after the junction or
    // disappear later.
    std::wstring junctionTarget;  // set for junctions
    // Refuses reading a file, listing a folder and deleting a folder's tree with kAccessDenied.
    // Lookups still pass through, so a known path below an unreadable folder can be reached.
    bool unreadable = false;
    // Refuses removal, overwriting and moving with kSharingViolation. Reading does not test it, so
    // a locked file can still be read.
    bool locked = false;

    bool IsFolder() const { return (attributes & attr::kDirectory) != 0; }
    bool IsJunction() const { return !junctionTarget.empty(); }
    bool ReadOnly() const { return (attributes & attr::kReadOnly) != 0; }
    // Finds a direct child by name, ignoring case, and returns the first match. index is written
    // only on a hit, so a caller must not use it after a null result.
    FsNode* Child(const std::wstring& childName, size_t* index = nullptr) const {
        for (size_t i = 0; i < children.size(); ++i) {
            if (IEquals(children[i]->name, childName)) {
                if (index != nullptr) *index = i;
                return children[i].get();
            }
        }
        return nullptr;
    }
};

}  // namespace fake

namespace {

using fake::FsNode;
using fake::IEquals;

constexpr uint32_t kErrorDirectory = 267;         // ERROR_DIRECTORY: "The directory name is invalid."
constexpr uint32_t kErrorCantResolveName = 1921;  // ERROR_CANT_RESOLVE_FILENAME: junctions too deep
constexpr int kMaxReparses = 63;                  // NTFS follows at most this many reparse points per path

// Splits "C:\a\b" (also "\\?\C:\a", '/' as separator, "." and "..") into the drive letter and names.
bool ParsePath(const std::wstring& path, wchar_t& drive, std::vector<std::wstring>& parts) {
    std::wstring rest = path;
    // Dropping the four characters of the long path prefix lets "\\?\C:\a" and "C:\a" reach the
    // same node. Network paths then fail the drive letter test below.
    if (rest.rfind(L"\\\\?\\", 0) == 0) rest.erase(0, 4);
    if (rest.size() < 2 || rest[1] != L':') return false;
    wchar_t letter = fake::FoldCase(rest[0]);
    if (letter < L'A' || letter > L'Z') return false;
    if (rest.size() > 2 && rest[2] != L'\\' && rest[2] != L'/') return false;  // "C:name" is drive-relative
    // The letter is stored folded, as AddDrive stores it, so later code can compare it with ==
    // instead of ignoring case.
    drive = letter;
    parts.clear();
    // Resolves dots by text alone, before any junction is looked at: "C:\a\.\b\..\c" gives {a, c}.
    // A ".." at the root is dropped, so "C:\..\x" gives {x}. A bare "C:" or "C:\" leaves parts
    // empty, which callers take as the drive's root.
    for (auto& part : fake::SplitPath(rest.substr(2), true)) {
        if (part == L".") continue;
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    return true;
}

// Describes the node itself: a junction is reported with its own attributes and times, not those
// of its target. Folders report size 0.
FileEntry EntryOf(const FsNode& node) {
    FileEntry entry;
    entry.name = node.name;
    entry.attributes = node.attributes;
    if (entry.attributes == 0) entry.attributes = attr::kNormal;  // what Windows reports for "no attributes"
    entry.size = node.IsFolder() ? 0 : node.content.size();
    entry.creationTime = node.times.creation;
    entry.lastAccessTime = node.times.lastAccess;
    entry.lastWriteTime = node.times.lastWrite;
    return entry;
}

// Stores the times as given, zeros included. Callers pass them through Stamp first, or set them
// afterwards as AddFile does.
std::unique_ptr<FsNode> MakeNode(const std::wstring& name, uint32_t attributes, FakeFileTimes times) {
    auto node = std::make_unique<FsNode>();
    node->name = name;
    node->attributes = attributes;
    node->times = times;
    return node;
}

}  // namespace

FakeFileSystem::FakeFileSystem() { AddDrive(L'C'); }

// Defined here because FsNode is complete only in this file, and destroying the unique_ptr nodes
// needs the complete type.
FakeFileSystem::~FakeFileSystem() = default;

// A zero time means "not given" and becomes the current fake time, each field by itself: a caller
// can fix the write time and leave the other two to the clock.
FakeFileTimes FakeFileSystem::Stamp(FakeFileTimes times) const {
    if (times.creation == 0) times.creation = now_;
    if (times.lastAccess == 0) times.lastAccess = now_;
    if (times.lastWrite == 0) times.lastWrite = now_;
    return times;
}

// Adding a drive twice changes nothing, so SetDriveKind and EnsureFolders can call this without
// checking first. The node is named "C:", without a backslash.
void FakeFileSystem::AddDrive(wchar_t letter) {
    std::wstring name(1, fake::FoldCase(letter));
    name += L':';
    for (const auto& drive : drives_) {
        if (IEquals(drive->name, name)) return;
    }
    drives_.push_back(MakeNode(name, attr::kDirectory, Stamp({})));
}

void FakeFileSystem::SetDriveKind(wchar_t letter, DriveKind kind) {
    AddDrive(letter);
    driveKinds_[fake::FoldCase(letter)] = kind;
}

DriveKind FakeFileSystem::GetDriveKind(const std::wstring& root) const {
    // GetDriveType takes a root only: "C:\" (or "C:"), nothing below it.
    if (root.size() < 2 || root.size() > 3 || root[1] != L':' || (root.size() == 3 && root[2] != L'\\')) {
        return DriveKind::NoRootFolder;
    }
    const wchar_t letter = fake::FoldCase(root[0]);
    bool present = false;
    for (const auto& drive : drives_) present = present || drive->name[0] == letter;
    if (!present) return DriveKind::NoRootFolder;
    auto it = driveKinds_.find(letter);
    // A drive that was added without a kind counts as a fixed disk.
    return it == driveKinds_.end() ? DriveKind::Fixed : it->second;
}

FakeFileSystem::Lookup FakeFileSystem::Find(const std::wstring& path, bool followFinalJunction) const {
    // Each outside lookup starts its own count of followed junctions. The overload below passes
    // that count on by reference, so nested targets add to the same total and a junction that
    // leads back to itself ends instead of recursing forever.
    int reparses = 0;
    return Find(path, followFinalJunction, reparses);
}

FakeFileSystem::Lookup FakeFileSystem::Find(const std::wstring& path, bool followFinalJunction, int& reparses) const {
    Lookup result;
    wchar_t letter = 0;
    std::vector<std::wstring> parts;
    if (!ParsePath(path, letter, parts)) {
        result.status = Status(err::kPathNotFound);
        return result;
    }
    FsNode* folder = nullptr;
    for (const auto& drive : drives_) {
        if (drive->name[0] == letter) folder = drive.get();
    }
    if (folder == nullptr) {
        result.status = Status(err::kPathNotFound);
        return result;
    }
    // A drive's root comes back without a parent. The removing and moving operations read a null
    // parent as "this is a root" and refuse.
    if (parts.empty()) {
        result.node = folder;
        return result;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        size_t index = 0;
        FsNode* child = folder->Child(parts[i], &index);
        if (child == nullptr) {
            // A missing last name gives kFileNotFound and its folder as parent; a missing name
            // before it gives kPathNotFound and no parent. For "C:\a\b.txt", with "a" present, the
            // parent is "a"; without "a" it is null, and nothing can be created there.
            result.status = Status(last ? err::kFileNotFound : err::kPathNotFound);
            result.parent = last ? folder : nullptr;
            return result;
        }
        // A junction in the middle of a path is always followed. At the end the caller chooses:
        // false yields the junction itself, for deletion or attributes, and true yields the folder
        // it leads to.
        if (child->IsJunction() && (!last || followFinalJunction)) {
            if (++reparses > kMaxReparses) {
                result.status = Status(kErrorCantResolveName);
                return result;
            }
            Lookup target = Find(child->junctionTarget, true, reparses);
            // Whatever stopped the target from resolving, the caller gets kPathNotFound. A
            // junction that leads to a file fails the same way.
            if (target.node == nullptr || !target.node->IsFolder()) {
                result.status = Status(err::kPathNotFound);
                return result;
            }
            if (last) {
                // The parent and index are now those of the target's own place in the tree, not of
                // the junction.
                result = target;
                return result;
            }
            folder = target.node;
            continue;
        }
        if (last) {
            result.node = child;
            result.parent = folder;
            result.index = index;
            return result;
        }
        if (!child->IsFolder()) {
            result.status = Status(err::kPathNotFound);
            return result;
        }
        folder = child;
    }
    return result;
}

// Goes through GetFileInfo so that a node without attributes reads as kNormal here too. On failure
// attributes is 0.
Status FakeFileSystem::GetAttributes(const std::wstring& path, uint32_t& attributes) const {
    attributes = 0;
    FileEntry info;
    Status status = GetFileInfo(path, info);
    if (status.ok()) attributes = info.attributes;
    return status;
}

Status FakeFileSystem::SetAttributes(const std::wstring& path, uint32_t attributes) {
    Lookup found = Find(path, false);
    if (found.node == nullptr) return found.status;
    // The folder and reparse bits belong to the entry, not to the caller.
    constexpr uint32_t kFixed = attr::kDirectory | attr::kReparsePoint;
    // kNormal is never stored, since it stands for the absence of other bits: setting a hidden
    // file to kNormal stores 0, and EntryOf turns that back into kNormal.
    found.node->attributes = (found.node->attributes & kFixed) | (attributes & ~(kFixed | attr::kNormal));
    return Status::Ok();
}

Status FakeFileSystem::GetFileInfo(const std::wstring& path, FileEntry& info) const {
    info = FileEntry{};
    Lookup found = Find(path, false);
    if (found.node == nullptr) return found.status;
    info = EntryOf(*found.node);
    return Status::Ok();
}

Status FakeFileSystem::ListFolder(const std::wstring& folder, std::vector<FileEntry>& entries) const {
    entries.clear();
    Lookup itself = Find(folder, false);
    if (itself.node == nullptr) return itself.status;
    if (itself.node->unreadable) return Status(err::kAccessDenied);
    // The junction's own unreadable mark is tested before it is followed, and the target's mark
    // after, so either one denies the listing.
    Lookup found = itself.node->IsJunction() ? Find(folder, true) : itself;
    if (found.node == nullptr) return found.status;
    if (!found.node->IsFolder()) return Status(err::kPathNotFound);
    if (found.node->unreadable) return Status(err::kAccessDenied);
    for (const auto& child : found.node->children) entries.push_back(EntryOf(*child));
    // Without sorting, entries come in the order the nodes were added. With it they go by folded
    // name.
    if (sortListings_) {
        std::stable_sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
            return fake::FoldCase(a.name) < fake::FoldCase(b.name);
        });
    }
    return Status::Ok();
}

Status FakeFileSystem::CreateFolders(const std::wstring& path) {
    wchar_t letter = 0;
    std::vector<std::wstring> parts;
    if (!ParsePath(path, letter, parts)) return Status(err::kPathNotFound);
    Lookup drive = Find(std::wstring(1, letter) + L":\\", true);
    if (drive.node == nullptr) return Status(err::kPathNotFound);
    std::wstring sofar(1, letter);
    sofar += L':';
    // Walks the growing path, "C:\a" and then "C:\a\b", looking each one up afresh so that
    // junctions on the way are followed. Folders that exist are passed over, and those made before
    // a failure stay.
    for (size_t i = 0; i < parts.size(); ++i) {
        std::wstring parentPath = sofar;
        sofar += L"\\" + parts[i];
        Lookup found = Find(sofar, true);
        if (found.node != nullptr) {
            if (!found.node->IsFolder()) {
                // A file in the way gives kAlreadyExists when it holds the last name, and
                // kPathNotFound when more names follow it.
                return Status(i + 1 == parts.size() ? err::kAlreadyExists : err::kPathNotFound);
            }
            continue;
        }
        Lookup parent = Find(parentPath + L"\\", true);
        if (parent.node == nullptr || !parent.node->IsFolder()) return Status(err::kPathNotFound);
        parent.node->children.push_back(MakeNode(parts[i], attr::kDirectory, Stamp({})));
    }
    return Status::Ok();
}

Status FakeFileSystem::RemoveFile(const std::wstring& path) {
    Lookup found = Find(path, false);
    if (found.node == nullptr) return found.status;
    // Junctions carry the directory bit, so they are refused here as folders are. A file that is
    // both read-only and locked reports kAccessDenied, because this test comes first.
    if (found.parent == nullptr || found.node->IsFolder() || found.node->ReadOnly()) {
        return Status(err::kAccessDenied);
    }
    if (found.node->locked) return Status(err::kSharingViolation);
    found.parent->children.erase(found.parent->children.begin() + static_cast<std::ptrdiff_t>(found.index));
    return Status::Ok();
}

Status FakeFileSystem::RemoveEmptyFolder(const std::wstring& path) {
    Lookup found = Find(path, false);
    if (found.node == nullptr) return found.status;
    FsNode& node = *found.node;
    if (found.parent == nullptr) return Status(err::kAccessDenied);  // a drive's root
    if (!node.IsFolder()) return Status(kErrorDirectory);
    if (node.ReadOnly()) return Status(err::kAccessDenied);
    if (node.locked) return Status(err::kSharingViolation);
    // A junction is removed whatever its target holds, and the target stays untouched.
    if (!node.IsJunction() && !node.children.empty()) return Status(err::kDirNotEmpty);
    found.parent->children.erase(found.parent->children.begin() + static_cast<std::ptrdiff_t>(found.index));
    return Status::Ok();
}

// Deletes one entry with everything below it. What cannot go stays, along with the folders above
// it, while its siblings are still deleted.
Status FakeFileSystem::DeleteEntry(FsNode& parent, size_t index) {
    FsNode& node = *parent.children[index];
    auto erase = [&] {
        parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(index));
        return Status::Ok();
    };
    // Read-only entries go too: a tree deletion clears the bit first, as the real layer does.
    if (node.locked) return Status(err::kSharingViolation);
    // A junction goes as a single entry, so a tree deletion never reaches into the folder it
    // points to.
    if (!node.IsFolder() || node.IsJunction()) return erase();
    if (node.unreadable) return Status(err::kAccessDenied);
    Status first;
    // Runs from the last child to the first, because each success erases one: with three children,
    // removing index 2 leaves 0 and 1 where they were. The status kept is the first failure met,
    // so the one nearest the end of the list.
    for (size_t i = node.children.size(); i-- > 0;) {
        Status status = DeleteEntry(node, i);
        if (!status.ok() && first.ok()) first = status;
    }
    if (!first.ok()) return first;
    return erase();
}

Status FakeFileSystem::DeleteTree(const std::wstring& path) {
    Lookup found = Find(path, false);
    if (found.node == nullptr) return found.status;
    if (found.parent == nullptr) return Status(err::kAccessDenied);  // never a whole drive
    return DeleteEntry(*found.parent, found.index);
}

Status FakeFileSystem::DelayUntilRestart(const std::wstring& path, const std::wstring& newPath) {
    // The injected failure comes before the argument check. A success only records the request:
    // the tree does not change, and the path need not exist.
    if (delayFailure_ != 0) return Status(delayFailure_);
    if (path.empty()) return Status(err::kInvalidParameter);
    restartOperations_.push_back({path, newPath});
    return Status::Ok();
}

Status FakeFileSystem::ReadWholeFile(const std::wstring& path, std::string& bytes) const {
    bytes.clear();
    Lookup found = Find(path, true);
    if (found.node == nullptr) return found.status;
    if (found.node->IsFolder() || found.node->unreadable) return Status(err::kAccessDenied);
    bytes = found.node->content;
    return Status::Ok();
}

Status FakeFileSystem::ReadFileStart(const std::wstring& path, size_t maxBytes, std::string& bytes) const {
    const Status status = ReadWholeFile(path, bytes);
    // A failed read has left bytes empty, so there is nothing to cut and its status passes through
    // unchanged.
    if (bytes.size() > maxBytes) bytes.resize(maxBytes);
    return status;
}

Status FakeFileSystem::WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    Lookup found = Find(path, true);
    if (found.node != nullptr) {
        FsNode& node = *found.node;
        // CREATE_ALWAYS refuses read-only files and, asked for normal attributes, hidden or system ones.
        if (node.IsFolder() || (node.attributes & (attr::kReadOnly | attr::kHidden | attr::kSystem)) != 0) {
            return Status(err::kAccessDenied);
        }
        if (node.locked) return Status(err::kSharingViolation);
        if (writeFailure_ != 0) {
            // An injected failure leaves a partly written file: with writeFailureBytes_ at 3,
            // writing "abcdef" leaves "abc". The old content is lost, while the write time and
            // attributes stay as they were.
            node.content = bytes.substr(0, std::min(bytes.size(), writeFailureBytes_));
            return Status(writeFailure_);
        }
        node.content = bytes;
        node.times.lastWrite = now_;
        node.attributes |= attr::kArchive;
        return Status::Ok();
    }
    // With a parent, only the last name is missing and the file can be created there. Without one,
    // the folder itself could not be reached.
    if (found.parent == nullptr) return found.status;
    wchar_t letter = 0;
    std::vector<std::wstring> parts;
    if (!ParsePath(path, letter, parts) || parts.empty()) return Status(err::kPathNotFound);
    auto node = MakeNode(parts.back(), attr::kArchive, Stamp({}));
    // A failing write still creates the new file, holding just the first writeFailureBytes_ bytes.
    node->content = writeFailure_ != 0 ? bytes.substr(0, std::min(bytes.size(), writeFailureBytes_)) : bytes;
    found.parent->children.push_back(std::move(node));
    return writeFailure_ != 0 ? Status(writeFailure_) : Status::Ok();
}

Status FakeFileSystem::MoveReplacing(const std::wstring& source, const std::wstring& target) {
    Lookup from = Find(source, false);
    if (from.node == nullptr) return from.status;
    if (from.parent == nullptr || from.node->IsFolder()) return Status(err::kAccessDenied);
    if (from.node->locked) return Status(err::kSharingViolation);
    Lookup to = Find(target, false);
    if (to.node == nullptr && to.parent == nullptr) return to.status;
    // Tested before the target's attributes, since a read-only file moved onto itself would
    // otherwise be refused as its own target.
    if (to.node == from.node) return Status::Ok();
    if (to.node != nullptr) {
        if (to.parent == nullptr || to.node->IsFolder() || to.node->ReadOnly()) return Status(err::kAccessDenied);
        if (to.node->locked) return Status(err::kSharingViolation);
    }
    wchar_t letter = 0;
    std::vector<std::wstring> parts;
    if (!ParsePath(target, letter, parts) || parts.empty()) return Status(err::kPathNotFound);
    std::unique_ptr<FsNode> moved = std::move(from.parent->children[from.index]);
    // The slot was emptied by the move above and must go before the next lookup, because Child
    // reads the name of every node it passes and would dereference null.
    from.parent->children.erase(from.parent->children.begin() + static_cast<std::ptrdiff_t>(from.index));
    // The source's removal may have shifted the target's place in the same folder.
    Lookup place = Find(target, false);
    moved->name = parts.back();
    // With the source at 0 and the target at 2 of one folder, the second lookup gives index 1. The
    // assignment destroys the replaced file; the moved node keeps its content, times and
    // attributes.
    if (place.node != nullptr) {
        place.parent->children[place.index] = std::move(moved);
    } else {
        place.parent->children.push_back(std::move(moved));
    }
    return Status::Ok();
}

// Returns the folder at path, creating the drive and any missing folders. Null means the path does
// not parse or a file is in the way. The times go only to folders made here, and existing ones
// keep theirs.
FsNode* FakeFileSystem::EnsureFolders(const std::wstring& path, FakeFileTimes times) {
    wchar_t letter = 0;
    std::vector<std::wstring> parts;
    if (!ParsePath(path, letter, parts)) return nullptr;
    AddDrive(letter);
    FsNode* folder = Find(std::wstring(1, letter) + L":\\", true).node;
    for (const auto& part : parts) {
        FsNode* child = folder->Child(part);
        if (child != nullptr && child->IsJunction()) child = Find(child->junctionTarget, true).node;
        if (child == nullptr) {
            folder->children.push_back(MakeNode(part, attr::kDirectory, Stamp(times)));
            child = folder->children.back().get();
        }
        if (!child->IsFolder()) return nullptr;
        folder = child;
    }
    return folder;
}

void FakeFileSystem::AddFile(const std::wstring& path, const std::string& content, uint32_t attributes,
                             FakeFileTimes times) {
    wchar_t letter = 0;
    std::vector<std::wstring> parts;
    if (!ParsePath(path, letter, parts) || parts.empty()) return;
    // Cuts at the last separator, and the backslash added below keeps a drive root valid:
    // "C:\x.txt" gives "C:" and then "C:\".
    std::wstring folderPath = path.substr(0, path.find_last_of(L"\\/"));
    FsNode* folder = EnsureFolders(folderPath + L"\\", {});
    if (folder == nullptr) return;
    FsNode* existing = folder->Child(parts.back());
    // A folder or junction of that name is left as it is, and the call does nothing.
    if (existing != nullptr && existing->IsFolder()) return;
    if (existing == nullptr) {
        folder->children.push_back(MakeNode(parts.back(), 0, {}));
        existing = folder->children.back().get();
    }
    // Adding over an existing file replaces its attributes, content and times, while its stored
    // name and its locked and unreadable marks remain.
    existing->attributes = attributes & ~(attr::kDirectory | attr::kReparsePoint | attr::kNormal);
    existing->content = content;
    existing->times = Stamp(times);
}

void FakeFileSystem::AddFolder(const std::wstring& path, uint32_t attributes, FakeFileTimes times) {
    FsNode* folder = EnsureFolders(path, times);
    // Adds to the attributes the folder already has and clears none. Folders created above it get
    // the times but not these attributes.
    if (folder != nullptr) folder->attributes |= attributes & ~(attr::kNormal | attr::kReparsePoint);
}

void FakeFileSystem::AddJunction(const std::wstring& path, const std::wstring& targetFolder) {
    wchar_t letter = 0;
    std::vector<std::wstring> parts;
    if (!ParsePath(path, letter, parts) || parts.empty()) return;
    FsNode* folder = EnsureFolders(path.substr(0, path.find_last_of(L"\\/")) + L"\\", {});
    // An existing entry of the same name is kept, whatever its kind.
    if (folder == nullptr || folder->Child(parts.back()) != nullptr) return;
    auto node = MakeNode(parts.back(), attr::kDirectory | attr::kReparsePoint, Stamp({}));
    node->junctionTarget = targetFolder;
    folder->children.push_back(std::move(node));
}

void FakeFileSystem::SetUnreadable(const std::wstring& path, bool unreadable) {
    // The mark goes on the entry named, so on a junction itself and not on its target. A path that
    // is not found is ignored.
    if (FsNode* node = Find(path, false).node) node->unreadable = unreadable;
}

void FakeFileSystem::SetLocked(const std::wstring& path, bool locked) {
    if (FsNode* node = Find(path, false).node) node->locked = locked;
}

// Ignores the unreadable and locked marks, so the content can be checked even where ReadWholeFile
// would refuse. An empty file gives an empty string, a missing one or a folder nullopt.
std::optional<std::string> FakeFileSystem::FileContent(const std::wstring& path) const {
    Lookup found = Find(path, true);
    if (found.node == nullptr || found.node->IsFolder()) return std::nullopt;
    return found.node->content;
}

void FakeFileSystem::CollectTree(const FsNode& folder, const std::wstring& prefix,
                                 std::vector<std::wstring>& out) const {
    for (const auto& child : folder.children) {
        std::wstring childPath = prefix + L"\\" + child->name;
        out.push_back(childPath);
        // Each folder is listed before what it holds. Junctions are listed but not entered, so one
        // that points at a folder above it cannot make this recurse forever.
        if (child->IsFolder() && !child->IsJunction()) CollectTree(*child, childPath, out);
    }
}

std::vector<std::wstring> FakeFileSystem::ListTree(const std::wstring& folder) const {
    std::vector<std::wstring> paths;
    Lookup found = Find(folder, true);
    if (found.node == nullptr || !found.node->IsFolder()) return paths;
    // Results begin with the folder as the caller spelled it, even when it was reached through a
    // junction. Trailing separators are cut so that "C:\" gives "C:\a" and not "C:\\a".
    std::wstring prefix = folder;
    while (!prefix.empty() && (prefix.back() == L'\\' || prefix.back() == L'/')) prefix.pop_back();
    CollectTree(*found.node, prefix, paths);
    return paths;
}

}  // namespace zentu
