// Startup entries: the Run values whose command lies in the install folder.
#include "scan/families/startup_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

// The item shows the key as it is reached, without the separator the caller's path may end with.
std::wstring WithoutTrailingBackslashes(std::wstring path) {
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

}  // namespace

void ScanRunKey(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory category) {
    const ScanKey run = scanner.OpenKey(root, WithoutTrailingBackslashes(path));
    if (!run) return;
    TRegeditItemGroup& group = AddLabelGroup(scanner.Category(category), L"Run");
    for (const auto& name : scanner.ValueNames(run)) {
        if (PumpAndCheckStop(scanner)) return;
        if (scanner.NamesInstallDir(scanner.ReadValueAsText(run, name))) scanner.AddValueItem(name, run, &group);
    }
}

}  // namespace zentu
