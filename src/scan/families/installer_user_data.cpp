// The installer's machine-wide data of one product: upgrade codes, per-user product and component keys,
// the folders the components point at, and the matching folder entries, read where the system keeps them.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "scan/families/installer_rule_helpers.h"
#include "scan/families/scan_view.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

using installer_rules::kInstallerDataPath;

// One security identifier's key below UserData.
struct UserKey {
    std::wstring name;
    std::wstring path;
};

// Collected while the users are examined, read by the folder entries at the end.
struct InstallerScan {
    TRegeditScanClasses& scanner;
    const std::wstring& packedCode;
    CategoryList& category;
    bool hasFoldersKey = false;
    std::vector<std::wstring> matchFolders;    // normalised folders a folder entry must contain
    std::vector<std::wstring> componentNames;  // components of the product, from the users that have it
};

void AddUnique(std::vector<std::wstring>& list, const std::wstring& text) {
    const auto same = [&text](const std::wstring& held) { return EqualsIgnoreCase(held, text); };
    if (std::none_of(list.begin(), list.end(), same)) list.push_back(text);
}

// False when a stop was requested.
bool ScanUpgradeCodes(InstallerScan& scan) {
    TRegeditScanClasses& scanner = scan.scanner;
    const ScanKey codes = scanner.OpenKey(RootKey::LocalMachine, std::wstring(kInstallerDataPath) + L"UpgradeCodes");
    if (!codes) return true;
    TRegeditItemGroup& group = AddLabelGroup(scan.category, L"UpgradeCodes");
    for (const auto& code : scanner.SubKeyNames(codes)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return false;
        const ScanKey codeKey = scanner.OpenKey(RootKey::LocalMachine, codes.path + L"\\" + code);
        if (!codeKey || !scanner.HasValue(codeKey, scan.packedCode)) continue;
        installer_rules::ListProductEntry(scanner, group, codeKey, code, scan.packedCode);
    }
    return true;
}

// A component whose key path is a guarded folder is shared with the system and stays.
bool IsGuardedComponentPath(const TRegeditScanClasses& scanner, const std::wstring& keyPath, bool isFolder) {
    if (scanner.IsSystemFolder(keyPath)) return true;
    // A drive root or the Windows folder would hand the whole tree to the file stage.
    return isFolder && !IsSafeFolder(scanner.GetPlatform(), keyPath);
}

// The product key and the components of a user that has the product. False when a stop was requested.
bool ScanUserWithProduct(InstallerScan& scan, TRegeditItemGroup& userData, const UserKey& user) {
    TRegeditScanClasses& scanner = scan.scanner;
    TRegeditItemGroup& userGroup = AddLabelGroup(userData.SubGroups, user.name);
    TRegeditItemGroup& products = AddLabelGroup(userGroup.SubGroups, L"Products");
    scanner.AddKeyItem(products.SubGroups, RootKey::LocalMachine, scan.packedCode,
                       user.path + L"\\Products\\" + scan.packedCode);

    TRegeditItemGroup& components = AddLabelGroup(userGroup.SubGroups, L"Components");
    const ScanKey componentsKey = scanner.OpenKey(RootKey::LocalMachine, user.path + L"\\Components");
    if (!componentsKey) return true;
    for (const auto& component : scanner.SubKeyNames(componentsKey)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return false;
        const ScanKey componentKey = scanner.OpenKey(RootKey::LocalMachine, componentsKey.path + L"\\" + component);
        if (!componentKey || !scanner.HasValue(componentKey, scan.packedCode)) continue;
        AddUnique(scan.componentNames, component);

        const std::wstring keyPath = scanner.ReadValueAsText(componentKey, scan.packedCode);
        const bool isFolder = scanner.GetPlatform().files.FolderExists(keyPath);
        if (IsGuardedComponentPath(scanner, keyPath, isFolder)) continue;
        // A folder other products use too is theirs as much as this one's.
        const bool shared = installer_rules::IsSharedWithOtherProducts(scanner, componentKey, scan.packedCode);
        if (isFolder && !shared) {
            scanner.ComponentFolders.push_back(LowerCase(keyPath));
            if (scan.hasFoldersKey) AddUnique(scan.matchFolders, NormaliseFolder(keyPath));
        }
        installer_rules::ListProductEntry(scanner, components, componentKey, component, scan.packedCode);
    }
    return true;
}

// The product's components left with a user whose product key is gone. False when a stop was requested.
bool ScanUserWithoutProduct(InstallerScan& scan, TRegeditItemGroup& userData, const UserKey& user) {
    TRegeditScanClasses& scanner = scan.scanner;
    TRegeditItemGroup& userGroup = AddLabelGroup(userData.SubGroups, user.name);
    TRegeditItemGroup& components = AddLabelGroup(userGroup.SubGroups, L"Components");
    for (const auto& component : scan.componentNames) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return false;
        const ScanKey componentKey = scanner.OpenKey(RootKey::LocalMachine, user.path + L"\\Components\\" + component);
        installer_rules::ListProductEntry(scanner, components, componentKey, component, scan.packedCode);
    }
    return true;
}

// False when a stop was requested.
bool ScanUserData(InstallerScan& scan) {
    TRegeditScanClasses& scanner = scan.scanner;
    const ScanKey userDataKey = scanner.OpenKey(RootKey::LocalMachine, std::wstring(kInstallerDataPath) + L"UserData");
    if (!userDataKey) return true;
    TRegeditItemGroup& userData = AddLabelGroup(scan.category, L"UserData");

    std::vector<UserKey> withProduct;
    std::vector<UserKey> withoutProduct;
    for (const auto& sid : scanner.SubKeyNames(userDataKey)) {
        if (scanner.StopRequested()) return false;
        UserKey user{sid, userDataKey.path + L"\\" + sid};
        const bool hasProduct = scanner.KeyExists(RootKey::LocalMachine, user.path + L"\\Products\\" + scan.packedCode);
        (hasProduct ? withProduct : withoutProduct).push_back(std::move(user));
    }
    // The users without the product are looked at once all component names are known.
    for (const auto& user : withProduct) {
        if (!ScanUserWithProduct(scan, userData, user)) return false;
    }
    for (const auto& user : withoutProduct) {
        if (!ScanUserWithoutProduct(scan, userData, user)) return false;
    }
    return true;
}

// The folder entries below the install folder or a component folder, each listed once.
void ScanFolderEntries(InstallerScan& scan, const ScanKey& foldersKey, const std::vector<std::wstring>& entries,
                       TRegeditItemGroup& group) {
    TRegeditScanClasses& scanner = scan.scanner;
    std::vector<std::wstring> listed;
    for (const auto& entry : entries) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        const std::wstring lowerEntry = LowerCase(entry);
        for (const auto& folder : scan.matchFolders) {
            if (lowerEntry.find(folder) == std::wstring::npos) continue;
            if (std::find(listed.begin(), listed.end(), lowerEntry) != listed.end()) break;
            listed.push_back(lowerEntry);
            scanner.AddValueItem(entry, foldersKey, &group);
            break;
        }
    }
}

}  // namespace

void ScanInstallerData(TRegeditScanClasses& scanner, const std::wstring& packedCode) {
    if (packedCode.empty()) return;
    // 64-bit Windows keeps these keys in its 64-bit view alone, for 32-bit products too; the 32-bit view has none.
    const ScopedScanView view(scanner, SystemDataView(scanner));
    InstallerScan scan{scanner, packedCode, scanner.Category(ScanCategory::InstallerData)};

    const ScanKey foldersKey = scanner.OpenKey(RootKey::LocalMachine, std::wstring(kInstallerDataPath) + L"Folders");
    std::vector<std::wstring> folderEntries;
    TRegeditItemGroup* foldersGroup = nullptr;
    if (foldersKey) {
        scan.hasFoldersKey = true;
        folderEntries = scanner.ValueNames(foldersKey);
        foldersGroup = &AddLabelGroup(scan.category, L"Folders");
        // Without an install folder only component folders can tie an entry to the program.
        if (!scanner.InstallDir.empty()) scan.matchFolders.push_back(scanner.InstallDir);
    }

    if (!ScanUpgradeCodes(scan)) return;
    if (!ScanUserData(scan)) return;
    if (foldersGroup != nullptr) ScanFolderEntries(scan, foldersKey, folderEntries, *foldersGroup);
}

}  // namespace zentu
