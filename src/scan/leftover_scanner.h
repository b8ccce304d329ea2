// The leftover scanner of one program: its 41 categories, the result lists and the primitives every rule family
// records its findings through. Never writes to the registry or the file system.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "inventory/soft_info.h"
#include "platform/platform.h"
#include "scan/program_ownership.h"
#include "scan/protected_items.h"
#include "scan/scan_results.h"

namespace zentu {

// The categories a rule family records its keys in. The name test of AddKeyItem against one category is
// what keeps a key from being listed twice by the same family.
enum class ScanCategory : int {
    ClassIds = 1,    // HKLM\SOFTWARE\Classes\CLSID; also the set of found class ids
    Interfaces = 2,  // machine
    TypeLibs = 3,    // machine; also the set of found type library ids
    AppIds = 4,      // machine; also the set of found AppIDs
    ProgIds = 5,     // ProgIDs and class keys (machine); also the set of found ProgIDs
    BrowserHelperObjects = 6,
    UninstallKey = 7,
    InstallerData = 8,       // "Folders", "UpgradeCodes", "UserData"
    InstallerClassKeys = 9,  // machine
    Services = 10,
    DeviceEnumKeys = 11,
    Firewall = 12,
    RunMachine = 13,
    AppPaths = 14,
    ShellExtensions = 15,
    SoftwareKeysMachine = 16,  // product keys below HKLM\SOFTWARE
    Spare17 = 17,
    ExtPreApproved = 18,
    ExtSettingsMachine = 19,
    ToolbarLabel = 20,       // label group "Toolbar"
    ExtensionsLabel = 21,    // label group "Extensions"
    ControlPanelLabel = 22,  // label group "Control Panel"
    Clients = 23,
    EventLogs = 24,
    MakerLabel = 25,  // label group "ZentuProgram"
    InstallerKeysUser = 26,
    ClassIdsUser = 27,
    ExtSettingsUser = 28,
    ExtStatsUser = 29,
    WebBrowserLabel = 30,  // label group "WebBrowser"
    RunUser = 31,
    SoftwareKeysUser = 32,  // product keys below HKCU\Software
    ProgIdsUser = 33,
    MuiCache = 34,
    ClassIdsTwin = 35,  // class-root twins below HKEY_CLASSES_ROOT from here on
    InterfacesTwin = 36,
    TypeLibsTwin = 37,
    AppIdsTwin = 38,
    ProgIdsTwin = 39,  // ProgIDs, file types and extensions
    InstallerClassKeysTwin = 40,
    Spare41 = 41,
};
inline constexpr int kScanCategoryCount = 41;

// Values of TRegeditScanClasses::State.
namespace scan_state {
inline constexpr uint8_t kScanning = 0;
inline constexpr uint8_t kStopRequested = 1;
inline constexpr uint8_t kIdle = 2;
}  // namespace scan_state

// A key the scanner opened: read-only, in the record's view, with its root and its path as shown
// (the path as opened without a leading backslash).
struct ScanKey {
    std::unique_ptr<RegistryKey> key;
    RootKey root = RootKey::Invalid;
    std::wstring path;

    explicit operator bool() const { return key != nullptr; }
    RegistryKey* operator->() const { return key.get(); }
    RegistryKey& operator*() const { return *key; }
};

// One scanner per program: SetTarget, one scan operation, the caller copies the results, Clear.
// Lives on the user-interface thread; Stop comes from a handler that the message pump runs.
class TRegeditScanClasses {
public:
    // Fills SystemFolders from the platform's special folders.
    TRegeditScanClasses(const Platform& platform, const TFileterManage& filter);
    // Leaves RegItems and FileItems alone (call Clear first to empty them).
    ~TRegeditScanClasses();
    TRegeditScanClasses(const TRegeditScanClasses&) = delete;
    TRegeditScanClasses& operator=(const TRegeditScanClasses&) = delete;

    // ---- What the scanner holds while it works
    std::vector<TShowRegInfo>* RegItems = nullptr;  // the caller's, filled in the order items are found
    std::vector<TFileInfo>* FileItems = nullptr;    // the caller's
    std::wstring InstallDir;                     // trimmed, lower-cased, with a trailing backslash; empty without one
    std::wstring UninstallKeyPath;               // the record's KeyPath
    std::wstring UninstallRootName;              // the record's RootKeyName, trimmed
    std::vector<std::wstring> ComponentFolders;  // lower-cased; filled by the installer rules, emptied by ScanFiles
    ImageList* Images = nullptr;                 // the caller's; file items append their icons
    TSoftInfo SoftInfo;                          // a copy of the program's record
    uint8_t State = scan_state::kIdle;
    std::vector<std::wstring> SystemFolders;  // guarded folders, normalised as IsSystemFolder compares them

    CategoryList& Category(ScanCategory category);
    // 1..41; any other number answers a scratch list that no rule reads.
    CategoryList& Category(int number);
    const CategoryList& Category(ScanCategory category) const {
        return const_cast<TRegeditScanClasses*>(this)->Category(category);
    }

    // ---- Primitives
    // Also learns who else is on the machine; an install location that is broad or shared gives way to the
    // folder of the program's uninstaller or icon when that one is the program's own, else to none.
    void SetTarget(std::vector<TShowRegInfo>& regItems, std::vector<TFileInfo>& fileItems, const TSoftInfo& record,
                   ImageList& images);
    // Lists the key with, depth first, every sub-key and then its own values, unless list holds name already.
    // A link below the key is listed as a key of its own, without what it names; the listing stops
    // kMaxRegistryWalkDepth levels down. True when the key was listed.
    bool AddKeyItem(CategoryList& list, RootKey root, const std::wstring& name, const std::wstring& keyPath);
    bool AddKeyItem(ScanCategory category, RootKey root, const std::wstring& name, const std::wstring& keyPath) {
        return AddKeyItem(Category(category), root, name, keyPath);
    }
    // Lists one value of an opened key (not when both its name and its text are empty); records it in group
    // when given. keyPath is the path the item shows (normally key.path).
    void AddValueItem(const std::wstring& valueName, const ScanKey& key, TRegeditItemGroup* group,
                      const std::wstring& keyPath);
    void AddValueItem(const std::wstring& valueName, const ScanKey& key, TRegeditItemGroup* group) {
        AddValueItem(valueName, key, group, key.path);
    }
    // Lists a file (file_kind::kFile) or folder (kFolder) with its small shell icon.
    void AddFileItem(const std::wstring& path, int32_t kind, int64_t size);
    // Appends a key item without opening the key (rows of the protected-items table).
    void AddUnopenedKeyItem(RootKey root, const std::wstring& keyPath);

    // Strings as stored (not expanded), DWORDs in decimal, any other type as 8-bit text in the system code
    // page up to the first zero byte; empty for a missing value ("" is the default value).
    std::wstring ReadValueAsText(const RegistryKey& key, const std::wstring& valueName) const;
    std::wstring ReadValueAsText(const ScanKey& key, const std::wstring& valueName) const {
        return key ? ReadValueAsText(*key, valueName) : std::wstring();
    }
    // The same text of a value already read, for walks that take a key's values in one enumeration.
    std::wstring ValueAsText(const RegValue& value) const;
    // Trimmed, lower-cased, with a trailing backslash, held by SystemFolders; false for empty input.
    bool IsSystemFolder(const std::wstring& path) const;

    void Stop() { State = scan_state::kStopRequested; }
    bool StopRequested() const { return State == scan_state::kStopRequested; }
    // Empties the categories, ComponentFolders and both result lists.
    void Clear();

    // ---- Helpers every rule family uses
    // Opens root + path read-only in the record's view (64-bit when SoftInfo.IsX64); false when it does not open.
    // A walk opens the sub-keys it enumerates with NoFollow and does not go into a link (key->IsLink()).
    ScanKey OpenKey(RootKey root, const std::wstring& path, RegOpen open = RegOpen::FollowLink) const;
    bool KeyExists(RootKey root, const std::wstring& path) const { return static_cast<bool>(OpenKey(root, path)); }
    // Sub-key and value names in registry order; empty when the key cannot be read. A long sub-key list is
    // read a page at a time, pumping between pages; once a stop is asked for, the names read so far.
    std::vector<std::wstring> SubKeyNames(const ScanKey& key) const;
    static constexpr uint32_t kSubKeyPage = 1024;
    std::vector<std::wstring> ValueNames(const ScanKey& key) const;
    bool HasValue(const ScanKey& key, const std::wstring& valueName) const;
    // The view keys are opened in: the record's, or the one a family reads the system's data in for a while.
    RegView View() const { return viewOverride_ ? *viewOverride_ : ViewFor(SoftInfo.IsX64); }
    // From now on keys open in view and every registry item listed carries it, so that the review deletes it
    // where it was found; ClearViewOverride goes back to the record's view.
    void SetViewOverride(RegView view) { viewOverride_ = view; }
    void ClearViewOverride() { viewOverride_.reset(); }
    // InstallDir occurs in the lower-cased text, other than as the start of another registered program's
    // folder inside it; always false while InstallDir is empty.
    bool NamesInstallDir(const std::wstring& text) const;
    // The other programs and the folders that are never one program's; null before SetTarget.
    const ProgramOwnership* Ownership() const { return ownership_.get(); }
    // The class-root twin of a key found below HKLM "SOFTWARE\Classes\": its path without those 17
    // characters (a leading backslash of foundKeyPath ignored); empty when the path is no longer than that.
    static std::wstring ClassRootTwinPath(const std::wstring& foundKeyPath);
    // Lists machineKeyPath below HKEY_LOCAL_MACHINE in machineList and its twin below HKEY_CLASSES_ROOT in
    // twinList, both under name. True when the machine key was listed.
    bool AddKeyItemWithTwin(CategoryList& machineList, CategoryList& twinList, const std::wstring& name,
                            const std::wstring& machineKeyPath);
    bool AddKeyItemWithTwin(ScanCategory machine, ScanCategory twin, const std::wstring& name,
                            const std::wstring& machineKeyPath) {
        return AddKeyItemWithTwin(Category(machine), Category(twin), name, machineKeyPath);
    }
    // Keeps the window responsive: the long enumerations call it before each key, value or folder entry.
    void PumpMessages() const {
        if (pump_) pump_();
    }
    void SetMessagePump(std::function<void()> pump) { pump_ = std::move(pump); }
    // ExpandFilterPath with the copied record's InstallLocation.
    std::wstring ExpandFilterPath(const std::wstring& entry) const;

    const Platform& GetPlatform() const { return platform_; }
    const TFileterManage& Filter() const { return filter_; }

    // ---- Scan operations (the driver runs one of them per program)
    // Every rule family in the fixed order.
    void ScanAll();
    // The file stage alone, for a scan that starts from a file: InstallLocation is split at its last
    // backslash into the folder and the file name.
    void ScanFilesOnly();

private:
    bool AddKeyTree(CategoryList& list, RootKey root, const std::wstring& name, const std::wstring& keyPath,
                    int depth);

    Platform platform_;
    const TFileterManage& filter_;
    std::array<CategoryList, kScanCategoryCount> categories_;
    CategoryList scratch_;
    std::function<void()> pump_;
    std::unique_ptr<ProgramOwnership> ownership_;
    std::optional<RegView> viewOverride_;
    // The shell's icon for a path by attributes depends only on its extension: one icon per extension
    // and scan, since asking the shell costs about a millisecond per file under Wine.
    std::unordered_map<std::wstring, int32_t> iconIndexByExtension_;
};

// The text SetTarget derives InstallDir from: trimmed, lower-cased, a backslash appended when missing.
std::wstring NormaliseFolder(const std::wstring& path);
// A key path as an opened key shows it: no leading backslashes.
std::wstring WithoutLeadingBackslashes(const std::wstring& path);

}  // namespace zentu
