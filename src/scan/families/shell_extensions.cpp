// The shell's approval and cache lists ("Approved", "Cached", ...) that name a found class id.
#include "scan/families/class_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

using namespace class_rules;

void ScanShellExtensions(TRegeditScanClasses& scanner) {
    // Only found class ids are listed: without any, nothing here can match.
    if (scanner.Category(ScanCategory::ClassIds).Empty()) return;
    ScanKey extensions =
        scanner.OpenKey(RootKey::LocalMachine, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions");
    if (!extensions) return;
    for (const auto& listName : scanner.SubKeyNames(extensions)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        ScanKey list = scanner.OpenKey(RootKey::LocalMachine, JoinKeyPath(extensions.path, listName));
        if (!list) continue;
        for (const auto& valueName : scanner.ValueNames(list)) {
            if (scanner.StopRequested()) return;
            if (!scanner.Category(ScanCategory::ClassIds).Contains(valueName)) continue;
            TRegeditItemGroup& label = AddLabelGroup(scanner.Category(ScanCategory::ShellExtensions), listName);
            scanner.AddValueItem(valueName, list, &label);
        }
    }
}

}  // namespace zentu
