#include "scan/scan_results.h"

namespace zentu {

namespace {
constexpr uint32_t kFirstRootHandle = 0x80000000u;
constexpr uint32_t kCurrentConfigHandle = 0x80000005u;  // 0x80000004 is HKEY_PERFORMANCE_DATA
}  // namespace

uint32_t RootKeyHandleValue(RootKey root) {
    switch (root) {
        case RootKey::ClassesRoot:
        case RootKey::CurrentUser:
        case RootKey::LocalMachine:
        case RootKey::Users:
            // Relies on these four enumerators counting up from 0 in handle order; LocalMachine,
            // at 2, gives 0x80000002.
            return kFirstRootHandle + static_cast<uint32_t>(root);
        case RootKey::CurrentConfig:
            return kCurrentConfigHandle;
        case RootKey::Invalid:
            break;
    }
    return 0;
}

RootKey RootKeyFromHandleValue(uint32_t value) {
    // Tested separately because 0x80000005 lies past the range below, which ends at Users
    // (0x80000003); 0x80000004 therefore falls through to Invalid.
    if (value == kCurrentConfigHandle) return RootKey::CurrentConfig;
    if (value >= kFirstRootHandle && value <= kFirstRootHandle + static_cast<uint32_t>(RootKey::Users))
        return static_cast<RootKey>(value - kFirstRootHandle);
    return RootKey::Invalid;
}

// The list owns the new group; the reference serves to fill it.
TRegeditItemGroup& AddLabelGroup(CategoryList& list, const std::wstring& name) {
    return list.Add(name, std::make_unique<TRegeditItemGroup>());
}

TMyTreeData TreeDataFrom(const TShowRegInfo& item, bool isX64) {
    TMyTreeData data;
    data.Kind = tree_data_kind::kRegistry;
    data.IsX64 = item.View ? *item.View == RegView::Wow64_64 : isX64;
    data.RootKey = RootKeyHandleValue(item.RootKey);
    data.KeyPath = item.KeyPath;
    data.ValueName = item.ValueName;
    data.ValueData = item.ValueData;
    return data;
}

// RootKey keeps its default 0, so Root() answers Invalid for a file record.
TMyTreeData TreeDataFrom(const TFileInfo& item, bool isX64) {
    TMyTreeData data;
    data.Kind = tree_data_kind::kFile;
    data.IsX64 = isX64;
    data.FilePath = item.FilePath;
    data.FileSize = item.FileSize;
    data.FileKind = item.FileKind;
    data.ImageIndex = item.ImageIndex;
    return data;
}

}  // namespace zentu
