// MUICache entries: the shell's cached names of executables in the install folder (the value names are paths).
#include "scan/families/startup_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

void ScanMuiCache(TRegeditScanClasses& scanner) {
    TRegeditItemGroup& group = AddLabelGroup(scanner.Category(ScanCategory::MuiCache), L"MUICache");
    const ScanKey key = scanner.OpenKey(RootKey::CurrentUser, L"Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache");
    if (!key) return;
    for (const auto& name : scanner.ValueNames(key)) {
        if (PumpAndCheckStop(scanner)) return;
        if (scanner.NamesInstallDir(name)) scanner.AddValueItem(name, key, &group);
    }
}

}  // namespace zentu
