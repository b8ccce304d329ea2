// Control Panel registrations: the Cpls values that name a panel in the install folder.
#include "scan/families/startup_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

void ScanControlPanel(TRegeditScanClasses& scanner) {
    TRegeditItemGroup& panel = AddLabelGroup(scanner.Category(ScanCategory::ControlPanelLabel), L"Control Panel");
    TRegeditItemGroup& cpls = AddLabelGroup(panel.SubGroups, L"Cpls");
    const ScanKey key =
        scanner.OpenKey(RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cpls");
    if (!key) return;
    for (const auto& name : scanner.ValueNames(key)) {
        if (PumpAndCheckStop(scanner)) return;
        if (scanner.NamesInstallDir(scanner.ReadValueAsText(key, name))) scanner.AddValueItem(name, key, &cpls);
    }
}

}  // namespace zentu
