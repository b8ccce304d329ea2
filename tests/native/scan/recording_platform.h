// A registry and a file system that pass every call on and note each read: how many items a caller has
// visited (a test counts them between two pumps), and the distinct reads themselves, which a ReadPlan does
// again once each (the scan benchmarks' floor: exactly what the scan reads, nothing more).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/registry.h"

namespace zentu::recording {

// Passes registry and file-system calls on to the real services and leaves an entry for the reads
// in a shared ReadLog, from which a ReadPlan can repeat them. RecordingPlatform hands out a
// Platform whose registry and file system are the wrappers; a key opened through it comes back
// wrapped too, carrying the Read that opened it, so later reads stay tied to that key. The log
// counts visits and keeps one entry per distinct read, which ReadPlan groups by key. The wrappers
// hold plain references, so the log and the inner services must outlive them, and nothing here
// locks, so use one thread at a time.
enum class ReadKind {
    OpenKey,
    SubKeyNames,
    ValueNames,
    Values,
    Value,
    Counts,
    // The file-system kinds start here and must stay together behind the registry kinds: ReadPlan
    // puts every kind from this one on into its file list and looks for an opened key for the
    // others.
    Attributes,
    FileInfo,
    ListFolder,
    WholeFile,
    LongPath,
    ShortPath,
};

// One read: which key (root, view, path as opened, how it was opened) or path, and the value's name.
struct Read {
    ReadKind kind = ReadKind::OpenKey;
    // File-system reads leave root, view and open at these defaults, so only the kind and the path
    // tell them apart.
    RootKey root = RootKey::Invalid;
    RegView view = RegView::Native;
    RegOpen open = RegOpen::FollowLink;
    std::wstring path;
    // Filled for a Value read and empty for the other kinds; with Value, an empty name means the
    // key's default value.
    std::wstring name;
};

// Raises only a to z, so Software\Zap and SOFTWARE\ZAP become one text, while names that differ in
// the case of an accented letter stay apart. It works on its own copy, so the caller's spelling is
// kept.
inline std::wstring Folded(std::wstring text) {
    for (auto& ch : text) {
        if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
    }
    return text;
}

// \Software\Zap and Software\Zap become the same path, and backslashes alone give the empty path.
// A trailing backslash stays and makes a different path.
inline std::wstring KeyPathOf(const std::wstring& path) {
    size_t first = 0;
    while (first < path.size() && path[first] == L'\\') ++first;
    return path.substr(first);
}

class ReadLog {
public:
    // Items visited so far: one per key opened, value or file read, one per name or entry an enumeration gave.
    size_t Visited() const { return visited_; }
    // How often the key at path (any case, leading backslashes ignored) was opened.
    size_t Opens(RootKey root, const std::wstring& path) const {
        // Root and path alone form the map key, so opens in different views or link modes add up.
        // Failed opens are included, because they are noted before the inner registry is asked.
        const auto found = opens_.find({root, Folded(KeyPathOf(path))});
        return found == opens_.end() ? 0 : found->second;
    }
    // How often an enumeration of the key's sub-keys was started (a whole one, or the first range of one).
    size_t SubKeyEnumerations(RootKey root, const std::wstring& path) const {
        const auto found = enumerations_.find({root, Folded(KeyPathOf(path))});
        return found == enumerations_.end() ? 0 : found->second;
    }
    // Kept apart from Note because every range is noted as SubKeyNames: ranges from 0, 100 and 200
    // make three notes but one start.
    void NoteEnumerationStart(RootKey root, const std::wstring& path) {
        ++enumerations_[{root, Folded(KeyPathOf(path))}];
    }
    // Refers to the log's own list, which may grow with the next noted read, so do not loop over
    // it while reading through the recording platform. ReadPlan copies what it needs.
    const std::vector<Read>& DistinctReads() const { return distinct_; }

    void Note(const Read& read, size_t items) {
        // An enumeration that gave nothing still costs a visit: 0 items add 1, 5 items add 5.
        visited_ += items == 0 ? 1 : items;
        if (read.kind == ReadKind::OpenKey) ++opens_[{read.root, Folded(KeyPathOf(read.path))}];
        // The id is what makes two reads the same, with path and name folded. Ranges are not part
        // of it, so three ranges of one key's sub-keys leave a single SubKeyNames entry, which a
        // plan does as one whole enumeration.
        std::wstring id =
            std::to_wstring(static_cast<int>(read.kind)) + L'|' + std::to_wstring(static_cast<int>(read.root)) + L'|' +
            std::to_wstring(static_cast<int>(read.view)) + L'|' + std::to_wstring(static_cast<int>(read.open)) + L'|' +
            Folded(KeyPathOf(read.path)) + L'|' + Folded(read.name);
        // Only the first of equal reads is kept, in its original spelling; the visit above was
        // counted either way.
        if (seen_.insert(std::move(id)).second) distinct_.push_back(read);
    }

private:
    size_t visited_ = 0;
    std::map<std::pair<RootKey, std::wstring>, size_t> opens_;
    std::map<std::pair<RootKey, std::wstring>, size_t> enumerations_;
    std::unordered_set<std::wstring> seen_;
    std::vector<Read> distinct_;
};

class RecordingRegistryKey final : public RegistryKey {
public:
    RecordingRegistryKey(std::unique_ptr<RegistryKey> key, ReadLog& log, Read opened)
        : key_(std::move(key)), log_(log), opened_(std::move(opened)) {}

    Status EnumSubKeys(std::vector<std::wstring>& names) const override {
        log_.NoteEnumerationStart(opened_.root, opened_.path);
        // The call comes before the note, since the number of items is known only from what it
        // leaves in names.
        Status status = key_->EnumSubKeys(names);
        Note(ReadKind::SubKeyNames, {}, names.size());
        return status;
    }
    Status EnumValueNames(std::vector<std::wstring>& names) const override {
        Status status = key_->EnumValueNames(names);
        Note(ReadKind::ValueNames, {}, names.size());
        return status;
    }
    Status EnumValues(std::vector<RegValue>& values) const override {
        Status status = key_->EnumValues(values);
        Note(ReadKind::Values, {}, values.size());
        return status;
    }
    Status EnumSubKeyRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const override {
        // A later range continues a listing already counted; a caller that goes back to 0 is
        // counted again.
        if (first == 0) log_.NoteEnumerationStart(opened_.root, opened_.path);
        Status status = key_->EnumSubKeyRange(first, count, names);
        Note(ReadKind::SubKeyNames, {}, names.size());
        return status;
    }
    Status EnumValueNameRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const override {
        Status status = key_->EnumValueNameRange(first, count, names);
        Note(ReadKind::ValueNames, {}, names.size());
        return status;
    }
    Status ReadValue(const std::wstring& name, RegValue& value) const override {
        // Noted whatever the outcome, so asking for a value that does not exist is a visit too and
        // is repeated by a plan.
        Note(ReadKind::Value, name, 1);
        return key_->ReadValue(name, value);
    }
    // Changes are passed on without a note, so a plan made from the log holds reads alone.
    Status WriteValue(const RegValue& value) override { return key_->WriteValue(value); }
    Status DeleteValue(const std::wstring& name) override { return key_->DeleteValue(name); }
    Status CountSubKeysAndValues(uint32_t& subKeys, uint32_t& values) const override {
        Note(ReadKind::Counts, {}, 1);
        return key_->CountSubKeysAndValues(subKeys, values);
    }
    bool IsLink() const override { return key_->IsLink(); }

private:
    // Starts from a copy of the opening read, so root, view, link mode and path match the noted
    // open exactly; ReadPlan finds the key by these four. It can be const because log_ is a
    // reference, and the log behind it may still change.
    void Note(ReadKind kind, const std::wstring& name, size_t items) const {
        Read read = opened_;
        read.kind = kind;
        read.name = name;
        log_.Note(read, items);
    }

    std::unique_ptr<RegistryKey> key_;
    ReadLog& log_;
    Read opened_;
};

class RecordingRegistry final : public Registry {
public:
    RecordingRegistry(Registry& inner, ReadLog& log) : inner_(inner), log_(log) {}

    std::unique_ptr<RegistryKey> OpenKey(RootKey root, const std::wstring& path, RegView view, RegAccess access,
                                         Status* status = nullptr, RegOpen open = RegOpen::FollowLink) override {
        // The requested access is not recorded; a plan opens each key with RegAccess::Read.
        Read read{ReadKind::OpenKey, root, view, open, path, {}};
        // Noted before the attempt, so probing for an absent key counts as a visit. Note copies
        // the read, which leaves it free to be moved into the wrapper below.
        log_.Note(read, 1);
        auto key = inner_.OpenKey(root, path, view, access, status, open);
        if (!key) return nullptr;
        return std::make_unique<RecordingRegistryKey>(std::move(key), log_, std::move(read));
    }
    std::unique_ptr<RegistryKey> CreateKey(RootKey root, const std::wstring& path, RegView view,
                                           Status* status = nullptr) override {
        // Creating is not noted, and the inner key is returned as it is, so calls made through it
        // do not reach the log.
        return inner_.CreateKey(root, path, view, status);
    }
    Status DeleteTree(RootKey root, const std::wstring& path, RegView view) override {
        return inner_.DeleteTree(root, path, view);
    }

private:
    Registry& inner_;
    ReadLog& log_;
};

class RecordingFileSystem final : public FileSystem {
public:
    RecordingFileSystem(FileSystem& inner, ReadLog& log) : inner_(inner), log_(log) {}

    Status GetAttributes(const std::wstring& path, uint32_t& attributes) const override {
        Note(ReadKind::Attributes, path, 1);
        return inner_.GetAttributes(path, attributes);
    }
    Status SetAttributes(const std::wstring& path, uint32_t attributes) override {
        return inner_.SetAttributes(path, attributes);
    }
    Status GetFileInfo(const std::wstring& path, FileEntry& info) const override {
        Note(ReadKind::FileInfo, path, 1);
        return inner_.GetFileInfo(path, info);
    }
    Status ListFolder(const std::wstring& folder, std::vector<FileEntry>& entries) const override {
        Status status = inner_.ListFolder(folder, entries);
        // One visit per entry found, or one for an empty folder.
        Note(ReadKind::ListFolder, folder, entries.size());
        return status;
    }
    Status CreateFolders(const std::wstring& path) override { return inner_.CreateFolders(path); }
    Status RemoveFile(const std::wstring& path) override { return inner_.RemoveFile(path); }
    Status RemoveEmptyFolder(const std::wstring& path) override { return inner_.RemoveEmptyFolder(path); }
    Status DeleteTree(const std::wstring& path) override { return inner_.DeleteTree(path); }
    Status DelayUntilRestart(const std::wstring& path, const std::wstring& newPath) override {
        return inner_.DelayUntilRestart(path, newPath);
    }
    Status ReadWholeFile(const std::wstring& path, std::string& bytes) const override {
        Note(ReadKind::WholeFile, path, 1);
        return inner_.ReadWholeFile(path, bytes);
    }
    Status WriteWholeFile(const std::wstring& path, const std::string& bytes) override {
        return inner_.WriteWholeFile(path, bytes);
    }
    Status MoveReplacing(const std::wstring& source, const std::wstring& target) override {
        return inner_.MoveReplacing(source, target);
    }
    Status GetShortPath(const std::wstring& path, std::wstring& shortPath) const override {
        Note(ReadKind::ShortPath, path, 1);
        return inner_.GetShortPath(path, shortPath);
    }
    Status GetLongPath(const std::wstring& path, std::wstring& longPath) const override {
        Note(ReadKind::LongPath, path, 1);
        return inner_.GetLongPath(path, longPath);
    }
    DriveKind GetDriveKind(const std::wstring& root) const override { return inner_.GetDriveKind(root); }

private:
    void Note(ReadKind kind, const std::wstring& path, size_t items) const {
        Read read;
        read.kind = kind;
        read.path = path;
        log_.Note(read, items);
    }

    FileSystem& inner_;
    ReadLog& log_;
};

// The platform with its registry and file system noted in log; the other services as given.
class RecordingPlatform {
public:
    // Both wrappers are built from the argument, not from inner_, which is declared last and so
    // set up after them.
    RecordingPlatform(const Platform& inner, ReadLog& log)
        : registry_(inner.registry, log), files_(inner.files, log), inner_(inner) {}
    Platform platform() {
        // The result refers to registry_ and files_ of this object, which must therefore outlive
        // every use of it.
        return Platform{registry_,     files_,          inner_.shell,  inner_.processes,
                        inner_.system, inner_.versions, inner_.crypto, inner_.http};
    }

private:
    RecordingRegistry registry_;
    RecordingFileSystem files_;
    Platform inner_;
};

// Each distinct read once, in the order first made: every key opened once with all the reads made through it
// (whole enumerations, each value once), then each file-system read once. Grouped when made, so that running
// it costs the reads and little else.
class ReadPlan {
public:
    // Expects distinct reads, as ReadLog gives them; an open given twice would make a second group
    // without reads. The reads are copied, so the log may go on changing afterwards.
    explicit ReadPlan(const std::vector<Read>& reads) {
        std::map<std::wstring, size_t> keyIndex;
        // The same parts as the log's id without kind and name, so an open and the reads made
        // through it get equal ids.
        auto keyId = [](const Read& read) {
            return std::to_wstring(static_cast<int>(read.root)) + L'|' + std::to_wstring(static_cast<int>(read.view)) +
                   L'|' + std::to_wstring(static_cast<int>(read.open)) + L'|' + Folded(KeyPathOf(read.path));
        };
        // All opens are indexed first, so that the second pass can place a read wherever it stands
        // in the list.
        for (const Read& read : reads) {
            if (read.kind == ReadKind::OpenKey) {
                // The size before the push is the index the new group will have.
                keyIndex.emplace(keyId(read), keys_.size());
                keys_.push_back({read, {}});
            }
        }
        for (const Read& read : reads) {
            if (read.kind == ReadKind::OpenKey) continue;
            if (read.kind >= ReadKind::Attributes) {
                files_.push_back(read);
            } else if (const auto found = keyIndex.find(keyId(read)); found != keyIndex.end()) {
                // A read whose key has no noted open is left out, since there would be no handle
                // to make it through.
                keys_[found->second].reads.push_back(read);
            }
        }
    }

    // Answers the items visited.
    size_t Run(const Platform& platform) const {
        // For a key with three sub-keys and one value read this adds 1 for the open, 3 and 1, five
        // in all.
        size_t visited = 0;
        // The buffers are shared by all reads, so their memory can be used again instead of being
        // allocated each time.
        std::vector<std::wstring> names;
        std::vector<RegValue> values;
        std::vector<FileEntry> entries;
        RegValue value;
        for (const KeyReads& key : keys_) {
            const Read& opened = key.opened;
            auto handle =
                platform.registry.OpenKey(opened.root, opened.path, opened.view, RegAccess::Read, nullptr, opened.open);
            ++visited;
            // The failed open is itself one of the scan's reads and has been counted; without a
            // handle the key's other reads are passed over.
            if (!handle) continue;
            for (const Read& read : key.reads) {
                uint32_t subKeys = 0, valueCount = 0;
                switch (read.kind) {
                    case ReadKind::SubKeyNames:
                        // The status is ignored here and in the reads below: only the work and the
                        // count matter, and a failed read must not stop the plan.
                        handle->EnumSubKeys(names);
                        visited += names.size();
                        break;
                    case ReadKind::ValueNames:
                        handle->EnumValueNames(names);
                        visited += names.size();
                        break;
                    case ReadKind::Values:
                        handle->EnumValues(values);
                        visited += values.size();
                        break;
                    case ReadKind::Value:
                        handle->ReadValue(read.name, value);
                        ++visited;
                        break;
                    case ReadKind::Counts:
                        handle->CountSubKeysAndValues(subKeys, valueCount);
                        ++visited;
                        break;
                    default:
                        break;
                }
            }
        }
        uint32_t attributes = 0;
        FileEntry info;
        std::string bytes;
        std::wstring otherPath;
        for (const Read& read : files_) {
            switch (read.kind) {
                case ReadKind::Attributes:
                    platform.files.GetAttributes(read.path, attributes);
                    break;
                case ReadKind::FileInfo:
                    platform.files.GetFileInfo(read.path, info);
                    break;
                case ReadKind::ListFolder:
                    platform.files.ListFolder(read.path, entries);
                    // These come on top of the one added below for each file-system read: a folder
                    // of four entries adds five.
                    visited += entries.size();
                    break;
                case ReadKind::WholeFile:
                    platform.files.ReadWholeFile(read.path, bytes);
                    break;
                case ReadKind::LongPath:
                    platform.files.GetLongPath(read.path, otherPath);
                    break;
                case ReadKind::ShortPath:
                    platform.files.GetShortPath(read.path, otherPath);
                    break;
                default:
                    break;
            }
            ++visited;
        }
        return visited;
    }

private:
    struct KeyReads {
        // The noted open, in the spelling first used; the handle for all of the group's reads is
        // made from it.
        Read opened;
        std::vector<Read> reads;
    };
    std::vector<KeyReads> keys_;
    std::vector<Read> files_;
};

}  // namespace zentu::recording
