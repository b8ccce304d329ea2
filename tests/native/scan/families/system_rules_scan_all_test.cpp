// The installer, service, firewall and event-log steps run through the full scan's own step list, over a
// registry where an installed program sits among other programs and the system's own registrations.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "native/scan/families/system_rules_fixture.h"
#include "scan/scan_all.h"

namespace zentu::testing_system_rules {
namespace {

// Packed turns this code into kPacked. The first three groups are reversed, so 12345678 becomes
// 87654321, ABCD becomes DCBA and EF01 becomes 10FE. In the rest the two digits of each pair swap,
// so 2345 becomes 3254 and 6789ABCDEF01 becomes 7698BADCFE10. Change both constants together.
constexpr wchar_t kProductCode[] = L"{12345678-ABCD-EF01-2345-6789ABCDEF01}";
constexpr wchar_t kPacked[] = L"87654321DCBA10FE32547698BADCFE10";
constexpr wchar_t kOtherProductCode[] = L"{87654321-0000-1111-2222-333344445555}";
constexpr wchar_t kOtherPacked[] = L"12345678000011112222333344445555";

// These strings are built at start-up in the order they stand here, and kSystemUser, kRules and
// kApplicationLog are made from the ones above them. Moving one above its source would build it
// from a string that does not exist yet.
const std::wstring kInstaller = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\";
const std::wstring kSystemUser = kInstaller + L"UserData\\S-1-5-18\\";
const std::wstring kServices = L"SYSTEM\\CurrentControlSet\\services\\";
const std::wstring kRules = kServices + L"SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules";
const std::wstring kApplicationLog = kServices + L"eventlog\\Application\\";

// These families' steps, in the scan's order.
std::vector<ScanAllStep> SystemRuleSteps() {
    // The steps are picked by name out of the full scan's list, so they keep that list's order. A
    // step renamed there would drop out here without an error, and the listing checks below would
    // then fail.
    std::vector<ScanAllStep> steps;
    for (const ScanAllStep& step : ScanAllSteps()) {
        const std::wstring name = step.name;
        if (name == L"ScanUninstallKey" || name == L"ScanServices" || name == L"ScanFirewallRules" ||
            name == L"ScanEventLogs") {
            steps.push_back(step);
        }
    }
    return steps;
}

class SystemRulesScanAllTest : public SystemRulesTest {
protected:
    // What the program registered: keys listed with everything below them, and single values.
    std::vector<std::wstring> programKeys;
    // Pairs of key path and value name, for entries in a key that other programs use too.
    std::vector<std::pair<std::wstring, std::wstring>> programValues;

    void PlantProgramKey(const std::wstring& path, std::initializer_list<RegValue> values) {
        MachineKey(path, values);
        programKeys.push_back(path);
    }
    void PlantInstallerKey(const std::wstring& path, std::initializer_list<RegValue> values) {
        InstallerKey(path, values);
        programKeys.push_back(path);
    }

    // The program "Foo" from an installer package, its service with a device, a firewall rule and a source.
    void PlantProgram() {
        fake.files.AddFile(L"C:\\Program Files\\Foo\\foo.exe");
        PlantProgramKey(std::wstring(kUninstallPath) + L"\\" + kProductCode,
                        {Text(L"DisplayName", L"Foo"), Text(L"Comments", L"Foo"),
                         Text(L"InstallLocation", L"C:\\Program Files\\Foo\\")});
        PlantInstallerKey(kSystemUser + L"Products\\" + kPacked, {Text(L"DisplayName", L"Foo")});
        // In a component key the value's name is the packed product code and its data the
        // installed file, so the product is recognised by the name.
        PlantInstallerKey(kSystemUser + L"Components\\C0000000000000000000000000000001",
                          {Text(kPacked, L"C:\\Program Files\\Foo\\foo.exe")});
        PlantProgramKey(L"SOFTWARE\\Classes\\Installer\\Products\\" + std::wstring(kPacked),
                        {Text(L"ProductName", L"Foo")});
        PlantProgramKey(kServices + L"FooSvc", {Text(L"ImagePath", L"\"C:\\Program Files\\Foo\\foosvc.exe\"")});
        // Planted without being recorded, because StartsWithKey already accepts what lies below
        // FooSvc. Value 0 names the device instance, which ties the service to the key in the next
        // line.
        MachineKey(kServices + L"FooSvc\\Enum", {DWord(L"Count", 1), Text(L"0", L"Root\\LEGACY_FOOSVC\\0000")});
        PlantProgramKey(L"SYSTEM\\CurrentControlSet\\Enum\\Root\\LEGACY_FOOSVC\\0000", {Text(L"Service", L"FooSvc")});
        // The scan is expected to list the device key itself and not its instance 0000, so the
        // path just recorded is replaced by its parent. This has to follow directly after the call
        // that recorded it.
        programKeys.back() = L"SYSTEM\\CurrentControlSet\\Enum\\Root\\LEGACY_FOOSVC";
        // The rules key is shared with other programs, so the key is left out of programKeys and
        // just the value {foo} is recorded as the program's.
        MachineKey(kRules, {Text(L"{foo}", L"v2.10|Action=Allow|App=C:\\Program Files\\Foo\\foo.exe|")});
        programValues.emplace_back(kRules, L"{foo}");
        PlantProgramKey(kApplicationLog + L"Foo", {Expand(L"EventMessageFile", L"C:\\Program Files\\Foo\\foo.exe")});
    }

    // Another program in a folder whose name starts the same, a shared component, and the system's own.
    void PlantOthers() {
        MachineKey(std::wstring(kUninstallPath) + L"\\" + kOtherProductCode, {Text(L"Comments", L"Foo 2")});
        InstallerKey(kSystemUser + L"Products\\" + kOtherPacked);
        InstallerKey(kSystemUser + L"Components\\C0000000000000000000000000000002",
                     {Text(kOtherPacked, L"C:\\Program Files\\Foo2\\foo2.exe")});
        MachineKey(L"SOFTWARE\\Classes\\Installer\\Products\\" + std::wstring(kOtherPacked));
        // Foo2 begins with Foo, in the folder as well as in the key names. A scan that compares
        // prefixes without stopping at a backslash would list these entries.
        MachineKey(kServices + L"Foo2Svc", {Text(L"ImagePath", L"C:\\Program Files\\Foo2\\foo2svc.exe")});
        MachineKey(kServices + L"Foo2Svc\\Enum", {DWord(L"Count", 1), Text(L"0", L"Root\\LEGACY_FOO2SVC\\0000")});
        MachineKey(L"SYSTEM\\CurrentControlSet\\Enum\\Root\\LEGACY_FOO2SVC\\0000");
        MachineKey(kServices + L"Dnscache",
                   {Expand(L"ImagePath", L"%SystemRoot%\\system32\\svchost.exe -k NetworkService")});
        fake.registry.SetValue(RootKey::LocalMachine, kRules,
                               Text(L"{foo2}", L"v2.10|Action=Allow|App=C:\\Program Files\\Foo2\\foo2.exe|"));
        fake.registry.SetValue(RootKey::LocalMachine, kRules,
                               Text(L"{dns}", L"v2.10|Action=Allow|App=%SystemRoot%\\system32\\svchost.exe|"));
        MachineKey(kApplicationLog + L"Foo2", {Text(L"EventMessageFile", L"C:\\Program Files\\Foo2\\foo2.exe")});
        MachineKey(kApplicationLog + L"Application", {Expand(L"EventMessageFile", L"%SystemRoot%\\System32\\a.dll")});
    }

    bool IsProgramItem(const TShowRegInfo& item) const {
        // HKEY_CLASSES_ROOT shows the machine's classes under a shorter path.
        // Installer\Products\8765... is checked as SOFTWARE\Classes\Installer\Products\8765...,
        // the form in which it was planted.
        if (item.RootKey == RootKey::ClassesRoot) {
            return StartsWithKey(L"SOFTWARE\\Classes\\" + item.KeyPath);
        }
        // A value in the shared rules key counts by its name. If the rules key itself were listed,
        // it would fall through to the last line and fail there, since no recorded key is a prefix
        // of it.
        if (item.IsValueItem() && item.KeyPath == kRules) {
            return std::any_of(programValues.begin(), programValues.end(),
                               [&item](const auto& value) { return value.second == item.ValueName; });
        }
        return item.RootKey == RootKey::LocalMachine && StartsWithKey(item.KeyPath);
    }
    bool StartsWithKey(const std::wstring& path) const {
        const std::wstring upper = UpperCase(path) + L"\\";
        return std::any_of(programKeys.begin(), programKeys.end(),
                           [&upper](const std::wstring& key) { return upper.rfind(UpperCase(key) + L"\\", 0) == 0; });
    }
    // Stricter than StartsWithKey: the key must be listed itself, on the machine side, and neither
    // a sub-key nor a value in it is enough.
    bool ListsKey(const std::wstring& path) const {
        return std::any_of(regItems.begin(), regItems.end(), [&path](const TShowRegInfo& item) {
            return !item.IsValueItem() && item.RootKey == RootKey::LocalMachine && EqualsIgnoreCase(item.KeyPath, path);
        });
    }
};

TEST_F(SystemRulesScanAllTest, FindsEveryRegistrationOfTheProgramAndNothingElse) {
    // The others go in first, so the program's entries are not simply the first ones the scan
    // meets.
    PlantOthers();
    PlantProgram();
    fake.registry.SetSortSubKeys(true);

    Target(kInstallFolder, kProductCode);
    RunScanAll(*scanner, SystemRuleSteps());

    for (const auto& item : regItems) {
        EXPECT_TRUE(IsProgramItem(item)) << testing::PrintToString(
            FormatRegistryPath(item.RootKey, item.KeyPath, item.ValueName, item.ValueData));
    }
    // The loop above catches foreign items and this one catches missing ones; neither alone would
    // prove the title.
    for (const auto& key : programKeys) EXPECT_TRUE(ListsKey(key)) << testing::PrintToString(key);
    // Exactly one item may come from the rules key. Together with the first loop that makes it
    // {foo}, listed once.
    EXPECT_EQ(std::count_if(regItems.begin(), regItems.end(),
                            [](const TShowRegInfo& item) { return item.KeyPath == kRules; }),
              1);
    EXPECT_EQ(scanner->State, scan_state::kIdle);
    // Scanning must leave the registry unchanged, so no key may have been opened for writing.
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

TEST_F(SystemRulesScanAllTest, WithoutAnInstallFolderOnlyTheInstallerRulesRun) {
    PlantOthers();
    PlantProgram();

    // The record has no folder, but its key name is still the product code, and the packed code
    // follows from that. The service and the event source are tied to the program by paths alone,
    // so they must stay unlisted.
    Target(L"", kProductCode);
    RunScanAll(*scanner, SystemRuleSteps());

    EXPECT_TRUE(ListsKey(std::wstring(kUninstallPath) + L"\\" + kProductCode));
    EXPECT_TRUE(ListsKey(kSystemUser + L"Products\\" + kPacked));
    EXPECT_FALSE(ListsKey(kServices + L"FooSvc"));
    EXPECT_FALSE(ListsKey(kApplicationLog + L"Foo"));
    for (const auto& item : regItems) {
        EXPECT_TRUE(IsProgramItem(item)) << testing::PrintToString(item.KeyPath);
    }
}

TEST_F(SystemRulesScanAllTest, StopInTheInstallerRulesEndsTheScanBeforeTheServices) {
    PlantProgram();
    Target(kInstallFolder, kProductCode);
    // Target has to come first, since it creates the scanner that receives the pump. The expected
    // result shows that the uninstall key is listed before the first pump call and that the later
    // steps no longer run.
    StopAtPump(1);
    RunScanAll(*scanner, SystemRuleSteps());

    EXPECT_TRUE(ListsKey(std::wstring(kUninstallPath) + L"\\" + kProductCode));
    EXPECT_FALSE(ListsKey(kServices + L"FooSvc"));
    EXPECT_FALSE(ListsKey(kApplicationLog + L"Foo"));
    EXPECT_EQ(scanner->State, scan_state::kIdle);
}

}  // namespace
}  // namespace zentu::testing_system_rules
