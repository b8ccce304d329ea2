#include "scan/scan_all.h"

#include "scan/rule_families.h"

namespace zentu {

namespace {

constexpr wchar_t kRunKeyPath[] = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\";

using Ctx = ScanAllContext;
using Scanner = TRegeditScanClasses;

}  // namespace

const std::vector<ScanAllStep>& ScanAllSteps() {
    static const std::vector<ScanAllStep> kSteps = {
        {L"ScanClassIdPass", true, [](Scanner& s, const Ctx&) { ScanClassIdPass(s); }},
        {L"ScanUninstallKey", false,
         [](Scanner& s, const Ctx& c) { ScanUninstallKey(s, s.UninstallKeyPath, c.keyName, c.packedCode); }},
        {L"ScanAppIds", false, [](Scanner& s, const Ctx&) { ScanAppIds(s); }},
        {L"ScanShellTypes", true, [](Scanner& s, const Ctx&) { ScanShellTypes(s); }},
        {L"ScanClassKeys", true,
         [](Scanner& s, const Ctx&) {
             ScanClassKeys(s, RootKey::CurrentUser, L"\\Software\\Classes", ScanCategory::ProgIdsUser);
         }},
        {L"ScanClassKeys", true,
         [](Scanner& s, const Ctx&) {
             ScanClassKeys(s, RootKey::LocalMachine, L"\\Software\\Classes", ScanCategory::ProgIds);
         }},
        {L"ScanProgIdExtensions", true,
         [](Scanner& s, const Ctx&) {
             ScanProgIdExtensions(s, RootKey::CurrentUser, L"\\Software\\Classes", ScanCategory::ProgIdsUser);
         }},
        {L"ScanProgIdExtensions", true,
         [](Scanner& s, const Ctx&) {
             ScanProgIdExtensions(s, RootKey::LocalMachine, L"\\Software\\Classes", ScanCategory::ProgIds);
         }},
        {L"ScanInterfaces", true, [](Scanner& s, const Ctx&) { ScanInterfaces(s); }},
        {L"ScanServices", true, [](Scanner& s, const Ctx&) { ScanServices(s); }},
        {L"ScanFirewallRules", true, [](Scanner& s, const Ctx&) { ScanFirewallRules(s); }},
        {L"ScanRunKey", true,
         [](Scanner& s, const Ctx&) { ScanRunKey(s, RootKey::LocalMachine, kRunKeyPath, ScanCategory::RunMachine); }},
        {L"ScanRunKey", true,
         [](Scanner& s, const Ctx&) { ScanRunKey(s, RootKey::CurrentUser, kRunKeyPath, ScanCategory::RunUser); }},
        {L"ScanAppPaths", true, [](Scanner& s, const Ctx&) { ScanAppPaths(s); }},
        {L"ScanShellExtensions", true, [](Scanner& s, const Ctx&) { ScanShellExtensions(s); }},
        {L"ScanSoftwareKeys", true,
         [](Scanner& s, const Ctx&) {
             ScanSoftwareKeys(s, RootKey::LocalMachine, L"\\SOFTWARE", ScanCategory::SoftwareKeysMachine);
         }},
        {L"ScanSoftwareKeys", true,
         [](Scanner& s, const Ctx&) {
             ScanSoftwareKeys(s, RootKey::CurrentUser, L"\\SOFTWARE", ScanCategory::SoftwareKeysUser);
         }},
        {L"ScanPublisherKeys", false, [](Scanner& s, const Ctx&) { ScanPublisherKeys(s); }},
        {L"ScanControlPanel", true, [](Scanner& s, const Ctx&) { ScanControlPanel(s); }},
        {L"ScanClients", true, [](Scanner& s, const Ctx&) { ScanClients(s); }},
        {L"ScanEventLogs", true, [](Scanner& s, const Ctx&) { ScanEventLogs(s); }},
        {L"ScanMuiCache", true, [](Scanner& s, const Ctx&) { ScanMuiCache(s); }},
        {L"ScanMakerKeys", false, [](Scanner& s, const Ctx&) { ScanMakerKeys(s); }},
        {L"ScanFiles", false, [](Scanner& s, const Ctx& c) { ScanFiles(s, c.keyName, L""); }},
    };
    return kSteps;
}

// "\Software\Foo" gives "Foo"; a path that ends in a backslash gives an empty name, as substr
// accepts a start equal to the length.
std::wstring UninstallKeyName(const std::wstring& uninstallKeyPath) {
    const size_t backslash = uninstallKeyPath.find_last_of(L'\\');
    return backslash == std::wstring::npos ? std::wstring() : uninstallKeyPath.substr(backslash + 1);
}

void RunScanAll(TRegeditScanClasses& scanner, const std::vector<ScanAllStep>& steps) {
    scanner.Clear();
    // The label groups go in after Clear, so that a new scan starts with exactly one of each.
    AddLabelGroup(scanner.Category(ScanCategory::ToolbarLabel), L"Toolbar");
    AddLabelGroup(scanner.Category(ScanCategory::ExtensionsLabel), L"Extensions");
    AddLabelGroup(scanner.Category(ScanCategory::WebBrowserLabel), L"WebBrowser");
    scanner.State = scan_state::kScanning;

    ScanAllContext context;
    context.keyName = UninstallKeyName(scanner.UninstallKeyPath);
    // Empty unless the key is named by a 38-character product code, so a key called "Foo" has no
    // packed code.
    context.packedCode = PackGuid(context.keyName);
    for (const auto& step : steps) {
        // Checked between steps only: a step that is already running has to notice the stop and
        // return by itself.
        if (scanner.State != scan_state::kScanning) break;
        // Skips rather than ends the run, because the uninstall key, AppID, maker key and file
        // steps also work without an install folder.
        if (step.needsInstallDir && scanner.InstallDir.empty()) continue;
        step.run(scanner, context);
    }
    // A stopped scan ends in the same state as a finished one, so State cannot tell the caller
    // which it was.
    scanner.State = scan_state::kIdle;
}

void TRegeditScanClasses::ScanAll() { RunScanAll(*this, ScanAllSteps()); }

// Splits the location into folder and file name: "C:\Foo\bar.exe" leaves "C:\Foo\" in SoftInfo and
// passes "bar.exe" on. The member keeps only the folder afterwards, so a repeated call needs the
// full path put back first.
void TRegeditScanClasses::ScanFilesOnly() {
    State = scan_state::kScanning;
    const std::wstring location = SoftInfo.InstallLocation;
    const size_t backslash = location.find_last_of(L'\\');
    std::wstring fileName;
    if (backslash == std::wstring::npos) {
        fileName = location;
        SoftInfo.InstallLocation.clear();
    } else {
        fileName = location.substr(backslash + 1);
        SoftInfo.InstallLocation = location.substr(0, backslash + 1);
    }
    ScanFiles(*this, L"", fileName);
    State = scan_state::kIdle;
}

}  // namespace zentu
