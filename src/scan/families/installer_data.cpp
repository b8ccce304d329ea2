// The program's uninstall key and the installer's product, feature and upgrade-code keys.
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"
#include "scan/families/installer_rule_helpers.h"
#include "scan/registered_programs.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

// The product's own key base\kind\packedCode ("Features", "Products"), under a label of that kind.
void ListProductKey(TRegeditScanClasses& scanner, RootKey root, const std::wstring& base, const std::wstring& kind,
                    const std::wstring& packedCode, CategoryList& list, CategoryList* twinList) {
    const std::wstring path = base + L"\\" + kind + L"\\" + packedCode;
    if (!scanner.KeyExists(root, path)) return;
    scanner.AddKeyItem(AddLabelGroup(list, kind).SubGroups, root, packedCode, path);
    if (twinList == nullptr) return;
    const std::wstring twinPath = TRegeditScanClasses::ClassRootTwinPath(path);
    if (!twinPath.empty())
        scanner.AddKeyItem(AddLabelGroup(*twinList, kind).SubGroups, RootKey::ClassesRoot, packedCode, twinPath);
}

}  // namespace

// The installer keeps product codes in this packed form; the inventory reads it from uninstall commands.
std::wstring PackGuid(const std::wstring& text) { return MsiPackedGuid(text); }

void ScanUninstallKey(TRegeditScanClasses& scanner, const std::wstring& uninstallKeyPath, const std::wstring& keyName,
                      const std::wstring& packedCode) {
    const RootKey root = UninstallKeyRoot(scanner.UninstallRootName);
    const ScanKey key = scanner.OpenKey(root, uninstallKeyPath);
    // Gone with the built-in uninstaller: without the key nothing ties the product code to this program.
    if (!key) return;
    scanner.AddKeyItem(ScanCategory::UninstallKey, root, keyName, uninstallKeyPath);
    // Only installer-made entries carry "Comments" beside a product-code name.
    if (packedCode.empty() || !scanner.HasValue(key, L"Comments")) return;

    if (scanner.StopRequested()) return;
    ScanInstallerData(scanner, packedCode);
    if (scanner.StopRequested()) return;
    ScanInstallerKeys(scanner, RootKey::LocalMachine, L"\\SOFTWARE\\Classes\\Installer\\", packedCode,
                      ScanCategory::InstallerClassKeys);
    if (scanner.StopRequested()) return;
    ScanInstallerKeys(scanner, RootKey::CurrentUser, L"\\Software\\Microsoft\\Installer\\", packedCode,
                      ScanCategory::InstallerKeysUser);
}

void ScanInstallerKeys(TRegeditScanClasses& scanner, RootKey root, const std::wstring& base,
                       const std::wstring& packedCode, ScanCategory category) {
    if (packedCode.empty()) return;
    // Below HKEY_LOCAL_MACHINE\SOFTWARE\Classes the same keys show again below HKEY_CLASSES_ROOT.
    const bool withTwins = root == RootKey::LocalMachine;
    CategoryList& list = scanner.Category(category);
    CategoryList& twinList = scanner.Category(ScanCategory::InstallerClassKeysTwin);
    CategoryList* twins = withTwins ? &twinList : nullptr;
    // The sub-keys are joined with one backslash whether or not base ends with one.
    const std::wstring trimmedBase = base.empty() || base.back() != L'\\' ? base : base.substr(0, base.size() - 1);

    for (const wchar_t* kind : {L"Features", L"Products"}) {
        if (scanner.StopRequested()) return;
        ListProductKey(scanner, root, trimmedBase, kind, packedCode, list, twins);
    }

    if (scanner.StopRequested()) return;
    const ScanKey codes = scanner.OpenKey(root, trimmedBase + L"\\UpgradeCodes");
    if (!codes) return;
    TRegeditItemGroup& group = AddLabelGroup(list, L"UpgradeCodes");
    TRegeditItemGroup* twinGroup = withTwins ? &AddLabelGroup(twinList, L"UpgradeCodes") : nullptr;
    for (const auto& code : scanner.SubKeyNames(codes)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        const ScanKey codeKey = scanner.OpenKey(root, codes.path + L"\\" + code);
        if (!codeKey || !scanner.HasValue(codeKey, packedCode)) continue;
        installer_rules::ListProductEntry(scanner, group, codeKey, code, packedCode);
        if (twinGroup == nullptr) continue;
        const std::wstring twinPath = TRegeditScanClasses::ClassRootTwinPath(codeKey.path);
        if (twinPath.empty()) continue;
        installer_rules::ListProductEntry(scanner, *twinGroup, scanner.OpenKey(RootKey::ClassesRoot, twinPath), code,
                                          packedCode);
    }
}

}  // namespace zentu
