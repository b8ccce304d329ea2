// Application registrations: the App Paths keys that point into the install folder.
#include "scan/families/startup_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

constexpr wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// Any value of the application key (its default, "Path", ...) names the install folder.
bool AnyValueNamesInstallDir(const TRegeditScanClasses& scanner, const ScanKey& key) {
    for (const auto& name : scanner.ValueNames(key)) {
        if (scanner.StopRequested()) return false;
        if (scanner.NamesInstallDir(scanner.ReadValueAsText(key, name))) return true;
    }
    return false;
}

}  // namespace

void ScanAppPaths(TRegeditScanClasses& scanner) {
    const ScanKey appPaths = scanner.OpenKey(RootKey::LocalMachine, kAppPaths);
    if (!appPaths) return;
    for (const auto& application : scanner.SubKeyNames(appPaths)) {
        if (PumpAndCheckStop(scanner)) return;
        const std::wstring path = SubKeyPath(appPaths, application);
        const ScanKey key = scanner.OpenKey(RootKey::LocalMachine, path);
        if (key && AnyValueNamesInstallDir(scanner, key)) {
            scanner.AddKeyItem(ScanCategory::AppPaths, RootKey::LocalMachine, application, path);
        }
    }
}

}  // namespace zentu
