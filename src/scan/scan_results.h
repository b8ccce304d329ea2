// What the leftover scanner finds: registry and file results, the key groups that keep a key from being listed
// twice, and the record each review-tree item carries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/text_encoding.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace zentu {

// The predefined key handle values a root is shown and stored as (0x80000000 HKEY_CLASSES_ROOT ...
// 0x80000005 HKEY_CURRENT_CONFIG); 0 for RootKey::Invalid.
uint32_t RootKeyHandleValue(RootKey root);
// The root of a handle value; RootKey::Invalid for any other number.
RootKey RootKeyFromHandleValue(uint32_t value);

// One listed registry key or value. A value item when ValueName or ValueData is non-empty.
struct TShowRegInfo {
    zentu::RootKey RootKey = zentu::RootKey::Invalid;
    std::wstring KeyPath;  // below the root, no leading backslash
    std::wstring ValueName;
    std::wstring ValueData;  // ReadValueAsText of the value
    // The view the item was found in when it is not the record's: the system keeps some data (the installer's)
    // in one view only, and the item must be deleted where it was found.
    std::optional<RegView> View;

    bool IsValueItem() const { return !ValueName.empty() || !ValueData.empty(); }
};

namespace file_kind {
inline constexpr int32_t kFolder = 0;
inline constexpr int32_t kFile = 1;
}  // namespace file_kind

// One listed file or folder.
struct TFileInfo {
    std::wstring FilePath;
    int64_t FileSize = 0;  // from the folder listing; 0 for folders and files listed by name
    int32_t FileKind = file_kind::kFolder;
    int32_t ImageIndex = 0;  // the item's icon in the scanner's image list
};

// A value recorded below a found key.
struct TRegeditItemInfo {
    std::wstring ValueName;
    std::wstring ValueData;
    std::wstring KeyPath;
    zentu::RootKey RootKey = zentu::RootKey::Invalid;
};

class TRegeditItemGroup;

// Name -> owned entry, in insertion order. Names compare ignoring case; like a string list, Add appends
// even when the name is held already, and Find answers the first entry of a name.
template <typename T>
class OwnedNameList {
public:
    OwnedNameList() = default;
    OwnedNameList(const OwnedNameList&) = delete;
    OwnedNameList& operator=(const OwnedNameList&) = delete;
    OwnedNameList(OwnedNameList&&) noexcept = default;
    OwnedNameList& operator=(OwnedNameList&&) noexcept = default;

    T& Add(const std::wstring& name, std::unique_ptr<T> item);
    bool Contains(const std::wstring& name) const { return FindIndex(name) >= 0; }
    T* Find(const std::wstring& name) const;
    // Position of the first entry of that name; -1 when none.
    int FindIndex(const std::wstring& name) const;
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const std::wstring& NameAt(size_t index) const { return entries_[index].first; }
    T& At(size_t index) const { return *entries_[index].second; }
    void Clear() {
        entries_.clear();
        firstIndex_.clear();
    }
    // Moves every entry of other to the end of this list (other is left empty).
    void AppendAll(OwnedNameList& other);

private:
    std::vector<std::pair<std::wstring, std::unique_ptr<T>>> entries_;
    std::unordered_map<std::wstring, size_t> firstIndex_;  // upper-cased name -> first position
};

// Sub-keys of a found key or sub-labels, and a category of the scanner: name -> owned group.
using CategoryList = OwnedNameList<TRegeditItemGroup>;
using ValueList = OwnedNameList<TRegeditItemInfo>;

// A found key (IsKey 1) or a label group (IsKey 0) that only names its sub-groups.
class TRegeditItemGroup {
public:
    TRegeditItemGroup() = default;
    TRegeditItemGroup(const TRegeditItemGroup&) = delete;
    TRegeditItemGroup& operator=(const TRegeditItemGroup&) = delete;

    CategoryList SubGroups;
    ValueList Values;
    int32_t IsKey = 0;
    zentu::RootKey RootKey = zentu::RootKey::Invalid;  // key groups only
    std::wstring KeyPath;                              // key groups only
};

// Appends a label group (IsKey 0) of that name to list and answers it.
TRegeditItemGroup& AddLabelGroup(CategoryList& list, const std::wstring& name);

namespace tree_data_kind {
inline constexpr int32_t kRegistry = 0;
inline constexpr int32_t kFile = 1;
}  // namespace tree_data_kind

// The record a review-tree item carries: a copy of its result record and the program's view.
// A registry item leaves the file fields empty or 0, a file item the registry fields.
struct TMyTreeData {
    int32_t Kind = tree_data_kind::kRegistry;
    bool IsX64 = false;    // delete through the 64-bit registry view
    uint32_t RootKey = 0;  // handle value (RootKeyHandleValue); 0 for file items
    std::wstring KeyPath;
    std::wstring ValueName;
    std::wstring ValueData;
    std::wstring FilePath;
    int64_t FileSize = 0;
    int32_t FileKind = 0;
    int32_t ImageIndex = 0;

    zentu::RootKey Root() const { return RootKeyFromHandleValue(RootKey); }
    bool IsValueItem() const { return !ValueName.empty() || !ValueData.empty(); }
};

// isX64: the record's view, for an item that carries no view of its own.
TMyTreeData TreeDataFrom(const TShowRegInfo& item, bool isX64);
TMyTreeData TreeDataFrom(const TFileInfo& item, bool isX64);

// The review tree's image list as the scanner sees it. AddIcon copies the icon (the caller still owns
// and destroys its handle), as a system image list does.
class ImageList {
public:
    virtual ~ImageList() = default;
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    virtual bool AddIcon(IconHandle icon) = 0;
    virtual int Count() const = 0;
    // A new icon copied from the image at index, owned by the caller; 0 outside the list or without one.
    virtual IconHandle GetIcon(int /*index*/) const { return 0; }

protected:
    ImageList() = default;
};

// An image list that keeps no pictures, only their number (the console's tree).
class CountingImageList final : public ImageList {
public:
    explicit CountingImageList(int count = 0) : count_(count) {}
    bool AddIcon(IconHandle icon) override {
        if (icon == 0) return false;
        ++count_;
        return true;
    }
    int Count() const override { return count_; }

private:
    int count_;
};

template <typename T>
T& OwnedNameList<T>::Add(const std::wstring& name, std::unique_ptr<T> item) {
    if (!item) item = std::make_unique<T>();
    firstIndex_.try_emplace(UpperCase(name), entries_.size());
    entries_.emplace_back(name, std::move(item));
    return *entries_.back().second;
}

template <typename T>
int OwnedNameList<T>::FindIndex(const std::wstring& name) const {
    auto found = firstIndex_.find(UpperCase(name));
    return found == firstIndex_.end() ? -1 : static_cast<int>(found->second);
}

template <typename T>
T* OwnedNameList<T>::Find(const std::wstring& name) const {
    int index = FindIndex(name);
    return index < 0 ? nullptr : entries_[static_cast<size_t>(index)].second.get();
}

template <typename T>
void OwnedNameList<T>::AppendAll(OwnedNameList& other) {
    for (auto& [name, item] : other.entries_) Add(name, std::move(item));
    other.Clear();
}

}  // namespace zentu
