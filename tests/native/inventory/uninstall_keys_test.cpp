/*
 * Checks how uninstall keys of a fake registry become TSoftInfo records, and how records of the
 * same name are then reduced to one shown record. The first group of tests writes keys and values,
 * runs ScanUninstallKeys over a FakePlatform and compares the records in the list: which keys are
 * skipped, how values are repaired, and in what order the keys are walked. The SameNameFilterTest
 * group needs no registry: it builds records by hand and lets FilterSameName mark the surplus ones
 * as hidden while the survivor gathers their data. The last test covers MergeSoftInfo, the
 * field-by-field rule for filling one record from another.
 */
#include "inventory/uninstall_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "frame/date_time.h"
#include "native/inventory/uninstall_fixture.h"

namespace zentu {
namespace {

using testing_inventory::AddProgram;
using testing_inventory::AddUninstallEntry;
using testing_inventory::DWord;
using testing_inventory::RecordKeyPath;
using testing_inventory::Text;

// Serves both as part of an msiexec command and as a key name, because a key without a command can
// still be listed when its own name is a product code.
constexpr wchar_t kProductCode[] = L"{12345678-ABCD-1234-ABCD-1234567890AB}";

// Tests with a single registry layout use the fixture's platform. The table-driven ones mostly
// create their own platform in each round, so that no values are left over from the case before.
class UninstallKeysTest : public ::testing::Test {
protected:
    // The records of one key in the machine root, normal view.
    std::vector<TSoftInfo> ScanOne(std::initializer_list<RegValue> values, const std::wstring& keyName = L"App") {
        // The entry goes into the fixture's registry and stays there, so a second call in the same
        // test also lists the keys of the first. Only the returned list is new each time.
        AddUninstallEntry(fake.registry, RootKey::LocalMachine, keyName, values);
        std::vector<TSoftInfo> list;
        ScanUninstallKeys(fake.platform(), &list, false);
        return list;
    }

    // GoogleTest builds a new fixture object for each test, so the registry and the files start
    // afresh and tests can't see each other's keys.
    FakePlatform fake;
};

// One registry key and the command its record should carry. The values include DisplayName on
// purpose, since a missing or unusable name is also a reason to skip the key.
struct CommandCase {
    const char* what;
    std::vector<RegValue> values;
    std::wstring keyName;
    std::optional<std::wstring> expectedCommand;  // nullopt: the key is skipped
};

// Two similar results must be kept apart. An install command is rewritten with the code directly
// after the switch ("MsiExec.exe /I{...}" becomes "MsiExec.exe /X{...}"), while a command made
// from the key name has a blank there ("MsiExec.exe /X {...}"). The rewrite ignores case but needs
// the ".exe", and the regsvr32 rule is case-sensitive.
TEST_F(UninstallKeysTest, RepairsAndSkipsByCommand) {
    const std::wstring code = kProductCode;
    const CommandCase cases[] = {
        {"install command of a package",
         {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"MsiExec.exe /I" + code)},
         L"App",
         L"MsiExec.exe /X" + code},
        {"install command in lower case",
         {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"msiexec.exe /i" + code)},
         L"App",
         L"MsiExec.exe /X" + code},
        {"installer named without .exe stays",
         {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"MsiExec /I" + code)},
         L"App",
         L"MsiExec /I" + code},
        {"removal command stays",
         {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"MsiExec.exe /X" + code)},
         L"App",
         L"MsiExec.exe /X" + code},
        {"no command, product code key", {Text(L"DisplayName", L"P")}, code, L"MsiExec.exe /X " + code},
        {"no command, product code key, system component",
         {Text(L"DisplayName", L"P"), DWord(L"SystemComponent", 1)},
         code,
         std::nullopt},
        {"no command, product code key, SystemComponent as text counts as 0",
         {Text(L"DisplayName", L"P"), Text(L"SystemComponent", L"1")},
         code,
         L"MsiExec.exe /X " + code},
        {"no command, plain key name", {Text(L"DisplayName", L"P")}, L"Plain", std::nullopt},
        {"command of another type", {Text(L"DisplayName", L"P"), DWord(L"UninstallString", 5)}, L"App", std::nullopt},
        {"no name", {Text(L"UninstallString", L"u.exe")}, L"App", std::nullopt},
        {"name of blanks only",
         {Text(L"DisplayName", L"   "), Text(L"UninstallString", L"u.exe")},
         L"App",
         std::nullopt},
        {"name of another type", {DWord(L"DisplayName", 1), Text(L"UninstallString", L"u.exe")}, L"App", std::nullopt},
        {"the maker's surfing protection",
         {Text(L"DisplayName", L" zentu SURF guard "), Text(L"UninstallString", L"u.exe")},
         L"App",
         std::nullopt},
        {"regsvr32 of Microsoft",
         {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"regsvr32 /u x.dll"),
          Text(L"Publisher", L"Microsoft Corp.")},
         L"App",
         std::nullopt},
        {"regsvr32 of another publisher",
         {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"regsvr32 /u x.dll"), Text(L"Publisher", L"Acme")},
         L"App",
         L"regsvr32 /u x.dll"},
        {"Regsvr32 capitalised is not the system's",
         {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"Regsvr32 /u x.dll"), Text(L"Publisher", L"Microsoft")},
         L"App",
         L"Regsvr32 /u x.dll"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Most cases use the key name "App". In a shared registry, the Publisher of one case would
        // still be there for a later case that sets none.
        FakePlatform local;
        // The key is written by hand because AddUninstallEntry takes an initializer_list, and a
        // vector such as c.values can't be converted to one.
        const std::wstring path = std::wstring(testing_inventory::kUninstallPath) + L"\\" + c.keyName;
        local.registry.AddKey(RootKey::LocalMachine, path);
        for (const RegValue& value : c.values) local.registry.SetValue(RootKey::LocalMachine, path, value);
        std::vector<TSoftInfo> list;
        ScanUninstallKeys(local.platform(), &list, false);
        // For a skipped key the list has to be empty, so the checks on the first record below must
        // not be reached.
        if (!c.expectedCommand) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        // ASSERT leaves the test at once, which keeps list[0] from being read when the list is
        // empty. It also means that the remaining cases don't run.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].UninstallString, *c.expectedCommand);
        // The path and the root are separate fields. KeyPath starts with a backslash and doesn't
        // name the root, so joining RootKeyName and KeyPath gives the full key.
        EXPECT_EQ(list[0].KeyPath, RecordKeyPath(c.keyName));
        EXPECT_EQ(list[0].RootKeyName, L"HKEY_LOCAL_MACHINE");
    }
}

// There are two ways to count as an update. "(KB" in the name is enough with any publisher, as the
// Acme case shows. "Service Pack" counts only together with a Microsoft publisher, and a Microsoft
// publisher alone is not enough. Updates are still listed; only the flag differs.
TEST_F(UninstallKeysTest, ClassifiesWindowsUpdates) {
    struct Case {
        const wchar_t* name;
        const wchar_t* publisher;
        bool update;
    };
    const Case cases[] = {
        {L"Security Update for Windows (KB2345678)", L"Acme", true},
        {L"hotfix (kb123)", L"", true},  // "(KB" is compared upper-cased
        {L"Service Pack 2", L"Microsoft Corporation", true},
        {L"office service pack 1", L"microsoft", true},
        {L"Service Pack 2", L"Acme", false},
        {L"Service Pack 2", L"", false},
        {L"Plain Program", L"Microsoft", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        FakePlatform local;
        AddUninstallEntry(
            local.registry, RootKey::LocalMachine, L"App",
            {Text(L"DisplayName", c.name), Text(L"UninstallString", L"u.exe"), Text(L"Publisher", c.publisher)});
        std::vector<TSoftInfo> list;
        ScanUninstallKeys(local.platform(), &list, false);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].IsWindowsUpdate, c.update);
    }
}

// The value must be a text of eight digits that names a real day: 20240229 passes because 2024 is
// a leap year, 20230229 does not. A bad or missing date never costs the record, it only leaves the
// date at 0 and its text empty.
TEST_F(UninstallKeysTest, ParsesInstallDates) {
    struct Case {
        const char* what;
        std::optional<RegValue> value;
        bool parses;
        // The day of the month is the fourth number, so {2024, 3, 0, 1} is 1 March 2024. The third
        // stays 0 in these cases. Where parses is false the day isn't looked at.
        LocalTime day;
    };
    const Case cases[] = {
        {"yyyymmdd", Text(L"InstallDate", L"20240301"), true, {2024, 3, 0, 1}},
        {"leap day", Text(L"InstallDate", L"20240229"), true, {2024, 2, 0, 29}},
        {"no such day", Text(L"InstallDate", L"20230229"), false, {}},
        {"month 13", Text(L"InstallDate", L"20241301"), false, {}},
        {"day 0", Text(L"InstallDate", L"20240300"), false, {}},
        {"with separators already", Text(L"InstallDate", L"2024-03-01"), false, {}},
        {"too short", Text(L"InstallDate", L"202403"), false, {}},
        {"garbage", Text(L"InstallDate", L"yesterday"), false, {}},
        {"letters in the digits", Text(L"InstallDate", L"2024O301"), false, {}},
        {"blank", Text(L"InstallDate", L" "), false, {}},
        {"empty", Text(L"InstallDate", L""), false, {}},
        {"a number, not a text", DWord(L"InstallDate", 20240301), false, {}},
        {"missing", std::nullopt, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform local;
        AddUninstallEntry(local.registry, RootKey::LocalMachine, L"App",
                          {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"u.exe")});
        // The value is added after the entry, so that nullopt can stand for a key that has no
        // InstallDate at all, which differs from one with an empty text.
        if (c.value)
            local.registry.SetValue(RootKey::LocalMachine, std::wstring(testing_inventory::kUninstallPath) + L"\\App",
                                    *c.value);
        std::vector<TSoftInfo> list;
        ScanUninstallKeys(local.platform(), &list, false);
        ASSERT_EQ(list.size(), 1u);
        if (c.parses) {
            EXPECT_EQ(list[0].InstallDate, EncodeDateTime(c.day));
            // The expected text is made from the fake system's own short date pattern, so the test
            // holds whatever pattern the fake is set to.
            EXPECT_EQ(list[0].InstallDateText, FormatDateTime(local.system.GetLocaleFormats().shortDate,
                                                              EncodeDateTime(c.day), local.system.GetLocaleFormats()));
            // Without this the comparison above would also pass if formatting gave an empty text
            // on both sides.
            EXPECT_FALSE(list[0].InstallDateText.empty());
        } else {
            EXPECT_EQ(list[0].InstallDate, 0);
            EXPECT_EQ(list[0].InstallDateText, L"");
        }
    }
}

// EstimatedSize counts in units of 1024 bytes: 2048 becomes 2048 * 1024 = 2097152 bytes, shown as
// "2.00 MB". Only a DWORD is accepted. The same number as text or as QWORD gives size 0, just like
// a missing value.
TEST_F(UninstallKeysTest, ReadsSizesInKilobytes) {
    struct Case {
        const char* what;
        std::optional<RegValue> value;
        // Needs 64 bits: the last case gives 0x80000000 * 1024 = 2199023255552. Reading the DWORD
        // as signed, or multiplying in 32 bits, would give a wrong result here.
        int64_t size;
        // A null pointer leaves the text unchecked, and only the number is compared.
        const wchar_t* text;
    };
    const Case cases[] = {
        {"2 MB", DWord(L"EstimatedSize", 2048), 2097152, L"2.00 MB"},
        {"1 KB", DWord(L"EstimatedSize", 1), 1024, L"1.00 KB"},
        {"missing", std::nullopt, 0, L"0 Byte"},
        {"as text", Text(L"EstimatedSize", L"2048"), 0, L"0 Byte"},
        {"as QWORD", RegValue::FromQWord(L"EstimatedSize", 2048), 0, L"0 Byte"},
        {"top bit set is not negative", DWord(L"EstimatedSize", 0x80000000u), int64_t{0x80000000} * 1024, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform local;
        AddUninstallEntry(local.registry, RootKey::LocalMachine, L"App",
                          {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"u.exe")});
        if (c.value)
            local.registry.SetValue(RootKey::LocalMachine, std::wstring(testing_inventory::kUninstallPath) + L"\\App",
                                    *c.value);
        std::vector<TSoftInfo> list;
        ScanUninstallKeys(local.platform(), &list, false);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Size, c.size);
        if (c.text) {
            EXPECT_EQ(list[0].SizeText, c.text);
        }
    }
}

// Covers the plain path, where each value lands in its field. Name, publisher, help link and
// version lose their outer blanks. SystemComponent only sets a flag here, because the key has a
// command of its own; with a product code key and no command it would lead to a skip.
TEST_F(UninstallKeysTest, BuildsTheRecordFromTheValues) {
    // The folder has to exist before the scan, otherwise the record's InstallLocation would come
    // back empty.
    fake.files.AddFolder(L"C:\\Apps\\Tool");
    const auto list =
        ScanOne({Text(L"DisplayName", L"  Tool  "), Text(L"UninstallString", L"\"C:\\Apps\\Tool\\u.exe\" /S"),
                 Text(L"Publisher", L" Acme "), Text(L"HelpLink", L" http://help "), Text(L"DisplayVersion", L" 2.1 "),
                 Text(L"URLInfoAbout", L" http://about "), Text(L"URLUpdateInfo", L"http://update"),
                 Text(L"InstallLocation", L"C:\\Apps\\Tool"), Text(L"DisplayIcon", L"C:\\Apps\\Tool\\t.exe,0"),
                 Text(L"Readme", L"C:\\Apps\\Tool\\r.txt"), DWord(L"SystemComponent", 1)},
                L"Tool");
    ASSERT_EQ(list.size(), 1u);
    const TSoftInfo& r = list[0];
    EXPECT_EQ(r.DisplayName, L"Tool");
    EXPECT_EQ(r.Publisher, L"Acme");
    EXPECT_EQ(r.HelpLink, L"http://help");
    EXPECT_EQ(r.DisplayVersion, L"2.1");
    EXPECT_EQ(r.URLInfoAbout, L" http://about ");  // not trimmed
    EXPECT_EQ(r.URLUpdateInfo, L"http://update");
    EXPECT_EQ(r.InstallLocation, L"C:\\Apps\\Tool");
    EXPECT_EQ(r.DisplayIcon, L"C:\\Apps\\Tool\\t.exe,0");
    EXPECT_EQ(r.Readme, L"C:\\Apps\\Tool\\r.txt");
    EXPECT_EQ(r.UninstallString, L"\"C:\\Apps\\Tool\\u.exe\" /S");
    EXPECT_TRUE(r.IsSystemComponent);
    EXPECT_FALSE(r.IsX64);
    EXPECT_FALSE(r.IsToolbar);
    // A scan leaves even a system component unhidden. Hiding is left to FilterSameName, which
    // works on the finished list.
    EXPECT_FALSE(r.Hidden);
    EXPECT_EQ(r.IconIndex, 0);
    EXPECT_EQ(r.ImageIndex, 0);
    // An exact match is possible only because the fake clock gives the same time during the scan
    // and here.
    EXPECT_EQ(r.LastAccessDate, Now(fake.system));
}

// Missing texts are not treated alike: help link, publisher and version get "-", while
// URLInfoAbout stays empty. Code that looks for a missing value has to know both forms.
TEST_F(UninstallKeysTest, MarksMissingTextsAndTheMakersToolbar) {
    const auto list = ScanOne({Text(L"DisplayName", L"Bar"), Text(L"UninstallString", L"C:\\B\\v9qzn.exe -u")});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].HelpLink, L"-");
    EXPECT_EQ(list[0].Publisher, L"-");
    EXPECT_EQ(list[0].DisplayVersion, L"-");
    EXPECT_EQ(list[0].URLInfoAbout, L"");
    EXPECT_TRUE(list[0].IsToolbar);
    EXPECT_FALSE(list[0].IsSystemComponent);
}

// Quotes are taken off first, then the path is looked up as a folder. If there is none the field
// is emptied, but the record itself stays in the list.
TEST_F(UninstallKeysTest, InstallLocationMustBeAFolder) {
    fake.files.AddFolder(L"C:\\Apps\\Real");
    struct Case {
        const wchar_t* location;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"C:\\Apps\\Real", L"C:\\Apps\\Real"},
        {L"\"C:\\Apps\\Real\"", L"C:\\Apps\\Real"},  // cleaned of its quotes
        {L"C:\\Apps\\Gone", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.location)));
        // ScanOne adds to the shared registry, so the tree from the round before is removed first.
        // The folder added above has to outlast the rounds, which is why this test doesn't create
        // a platform for each case.
        fake.registry.DeleteTree(RootKey::LocalMachine, testing_inventory::kUninstallPath, RegView::Native);
        const auto list = ScanOne(
            {Text(L"DisplayName", L"P"), Text(L"UninstallString", L"u.exe"), Text(L"InstallLocation", c.location)});
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].InstallLocation, c.expected);
    }
}

// The user's program is added first but comes last, so the order is due to the walk and not to the
// set-up: the machine root goes before the user root. Within a root a whole level is finished
// before the next one, which puts Second ahead of MachineApp\Nested. The return value is the
// number of records.
TEST_F(UninstallKeysTest, WalksBothRootsBreadthFirstIncludingNestedKeys) {
    AddProgram(fake.registry, RootKey::CurrentUser, L"UserApp", L"User App");
    AddProgram(fake.registry, RootKey::LocalMachine, L"MachineApp", L"Machine App");
    AddProgram(fake.registry, RootKey::LocalMachine, L"MachineApp\\Nested", L"Nested App");
    AddProgram(fake.registry, RootKey::LocalMachine, L"Second", L"Second App");
    std::vector<TSoftInfo> list;
    EXPECT_EQ(ScanUninstallKeys(fake.platform(), &list, false), 4);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].DisplayName, L"Machine App");
    EXPECT_EQ(list[1].DisplayName, L"Second App");
    EXPECT_EQ(list[2].DisplayName, L"Nested App");
    EXPECT_EQ(list[2].KeyPath, RecordKeyPath(L"MachineApp\\Nested"));
    EXPECT_EQ(list[3].DisplayName, L"User App");
    EXPECT_EQ(list[3].RootKeyName, L"HKEY_CURRENT_USER");
}

// One key can't be opened and the other is gone by the time it is read. Neither may end the walk:
// "Fine", added after both, still has to be listed.
TEST_F(UninstallKeysTest, UnreadableAndVanishingKeysAreSkipped) {
    AddProgram(fake.registry, RootKey::LocalMachine, L"Locked", L"Locked App");
    AddProgram(fake.registry, RootKey::LocalMachine, L"Gone", L"Gone App");
    AddProgram(fake.registry, RootKey::LocalMachine, L"Fine", L"Fine App");
    fake.registry.SetKeyAccessDenied(RootKey::LocalMachine,
                                     std::wstring(testing_inventory::kUninstallPath) + L"\\Locked");
    fake.registry.VanishAfterEnumeration(RootKey::LocalMachine, testing_inventory::kUninstallPath, L"Gone");
    std::vector<TSoftInfo> list;
    ScanUninstallKeys(fake.platform(), &list, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].DisplayName, L"Fine App");
}

TEST_F(UninstallKeysTest, LinksBelowTheUninstallKeyAreNeverFollowed) {
    const std::wstring uninstall = testing_inventory::kUninstallPath;
    AddProgram(fake.registry, RootKey::LocalMachine, L"First", L"First App");
    AddProgram(fake.registry, RootKey::LocalMachine, L"Second", L"Second App");
    AddProgram(fake.registry, RootKey::LocalMachine, L"Second\\Nested", L"Nested App");
    // A link back to the uninstall key (a loop: listed again and again when followed), one to an entry's
    // key, and one to a program key elsewhere.
    ASSERT_TRUE(fake.registry.AddLink(RootKey::LocalMachine, uninstall + L"\\First\\Loop", RootKey::LocalMachine,
                                      uninstall));
    ASSERT_TRUE(fake.registry.AddLink(RootKey::LocalMachine, uninstall + L"\\Alias", RootKey::LocalMachine,
                                      uninstall + L"\\Second"));
    // The outside key has both a name and a command, so it would make a valid record if the walk
    // reached it through the link. Its absence therefore proves that the link wasn't followed.
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Outside", RegValue::FromString(L"DisplayName", L"Outside App"));
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Outside",
                           RegValue::FromString(L"UninstallString", L"C:\\Outside\\u.exe"));
    ASSERT_TRUE(fake.registry.AddLink(RootKey::LocalMachine, uninstall + L"\\Second\\Out", RootKey::LocalMachine,
                                      L"SOFTWARE\\Outside"));
    std::vector<TSoftInfo> list;
    ScanUninstallKeys(fake.platform(), &list, false);
    // Comparing all the names catches each link: following Loop or Alias would repeat names
    // already listed, and following Out would add "Outside App".
    std::vector<std::wstring> names;
    for (const auto& record : list) names.push_back(record.DisplayName);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"First App", L"Second App", L"Nested App"}));
}

// "Chain" is level 1 and the loop adds one key for each level from 2 on, so withinBound lies
// exactly kMaxRegistryWalkDepth levels below the uninstall key and must still be listed.
TEST_F(UninstallKeysTest, AVeryDeepChainIsWalkedDownToTheBoundOnly) {
    std::wstring withinBound = L"Chain";
    for (int level = 2; level <= kMaxRegistryWalkDepth; ++level) withinBound += L"\\L";
    std::wstring pastBound = withinBound;
    // Extends the same chain to 400 levels. This needs a bound below 400; otherwise both paths
    // would be the same key and the test would show nothing.
    for (int level = kMaxRegistryWalkDepth; level < 400; ++level) pastBound += L"\\L";
    // Only the two end keys get values. The keys between them have no name and give no records, so
    // one record is expected in all.
    AddProgram(fake.registry, RootKey::LocalMachine, withinBound, L"Deepest Listed");
    AddProgram(fake.registry, RootKey::LocalMachine, pastBound, L"Too Deep");
    std::vector<TSoftInfo> list;
    ScanUninstallKeys(fake.platform(), &list, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].DisplayName, L"Deepest Listed");
}

// A null list is reported as -1, which can't be mistaken for a count of records.
TEST_F(UninstallKeysTest, WithoutAListNothingHappens) {
    EXPECT_EQ(ScanUninstallKeys(fake.platform(), nullptr, false), -1);
}

// Scans with both values of the last argument, since neither way of scanning may open a key for
// writing.
TEST_F(UninstallKeysTest, ReadsWithoutWriting) {
    AddProgram(fake.registry, RootKey::LocalMachine, L"App", L"App");
    std::vector<TSoftInfo> list;
    ScanUninstallKeys(fake.platform(), &list, false);
    ScanUninstallKeys(fake.platform(), &list, true);
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

// The same-name filter on hand-made lists.
TSoftInfo Named(const std::wstring& name, bool systemComponent = false, const std::wstring& command = L"u.exe") {
    // Fields not set here keep their defaults, so tests can fill in just the data they want to see
    // merged. The default command is no msiexec command, which matters because system components
    // with one are treated differently.
    TSoftInfo record;
    record.DisplayName = name;
    record.IsSystemComponent = systemComponent;
    record.UninstallString = command;
    return record;
}

// Names are compared without regard to case, and the first record that is no system component
// survives. A component gives way to the next record of its name, so with components alone the
// last one is left: {true, true, false}. A component removed through msiexec is hidden in any case
// and can't push out another record.
TEST(SameNameFilterTest, KeepsTheFirstOrdinaryRecordOfEachName) {
    struct Case {
        const char* what;
        std::vector<TSoftInfo> list;
        std::vector<bool> hidden;
    };
    const Case cases[] = {
        {"names differing in case", {Named(L"App"), Named(L"APP"), Named(L"app")}, {false, true, true}},
        {"other names untouched", {Named(L"App"), Named(L"Other")}, {false, false}},
        {"a system component hands on to the next",
         {Named(L"App", true), Named(L"App"), Named(L"App")},
         {true, false, true}},
        {"only system components keep the last",
         {Named(L"App", true), Named(L"App", true), Named(L"App", true)},
         {true, true, false}},
        {"an installer-package system component is never shown", {Named(L"App", true, L"msiexec.exe /x{A}")}, {true}},
        {"an installer-package system component takes no part",
         {Named(L"App", true, L"MsiExec.exe /X{A}"), Named(L"App", true)},
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // FilterSameName changes the list it is given, and the cases are const, so it works on a
        // copy. Records are only marked, not removed, and the indexes therefore still match the
        // expected flags.
        std::vector<TSoftInfo> list = c.list;
        FilterSameName(list);
        ASSERT_EQ(list.size(), c.hidden.size());
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].Hidden, c.hidden[i]) << "record " << i;
    }
}

// A record hidden beforehand neither counts as the first of its name nor passes on its data.
// Otherwise the second record would be hidden too, or would take over "C:\Hidden".
TEST(SameNameFilterTest, HiddenRecordsTakeNoPart) {
    std::vector<TSoftInfo> list{Named(L"App"), Named(L"App")};
    list[0].Hidden = true;
    list[0].InstallLocation = L"C:\\Hidden";
    FilterSameName(list);
    EXPECT_TRUE(list[0].Hidden);
    EXPECT_FALSE(list[1].Hidden);
    EXPECT_EQ(list[1].InstallLocation, L"");
}

// Records are merged in list order and a filled field is kept. The location therefore comes from
// the second record and not from the third, while Readme, still empty after the second, comes from
// the third.
TEST(SameNameFilterTest, TheSurvivorGathersTheOthersData) {
    std::vector<TSoftInfo> list{Named(L"App"), Named(L"App"), Named(L"App")};
    list[1].InstallLocation = L"C:\\First";
    list[1].Size = 2048;
    list[1].SizeText = L"2.00 KB";
    list[2].InstallLocation = L"C:\\Second";
    list[2].Readme = L"readme.txt";
    FilterSameName(list);
    EXPECT_EQ(list[0].InstallLocation, L"C:\\First");
    EXPECT_EQ(list[0].Size, 2048);
    EXPECT_EQ(list[0].SizeText, L"2.00 KB");
    EXPECT_EQ(list[0].Readme, L"readme.txt");
}

// The component's location goes to the record that replaces it. The third record is merged into
// that survivor, and data flows only in this direction, so the third one stays without a location.
TEST(SameNameFilterTest, ASystemComponentHandsItsDataToTheNextRecordOnly) {
    std::vector<TSoftInfo> list{Named(L"App", true), Named(L"App"), Named(L"App")};
    list[0].InstallLocation = L"C:\\Component";
    FilterSameName(list);
    EXPECT_EQ(list[1].InstallLocation, L"C:\\Component");
    EXPECT_EQ(list[2].InstallLocation, L"");
}

TEST(MergeSoftInfoTest, FillsOnlyEmptyFields) {
    TSoftInfo source;
    source.HelpLink = L"h";
    source.Publisher = L"p";
    source.DisplayVersion = L"v";
    source.URLInfoAbout = L"a";
    source.URLUpdateInfo = L"u";
    source.InstallDateText = L"3/1/2024";
    source.InstallDate = 45352;
    source.Size = 4096;
    source.SizeText = L"4.00 KB";
    source.DisplayIcon = L"i.ico";
    source.InstallLocation = L"C:\\S";
    source.IconIndex = 3;
    source.Readme = L"r";
    source.DisplayName = L"not merged";
    source.UninstallString = L"not merged";

    TSoftInfo empty;
    // A scan gives this text to a record without a size. It isn't empty, so the merge has to go by
    // Size being 0 and then replace both fields.
    empty.SizeText = L"0 Byte";
    MergeSoftInfo(empty, source);
    EXPECT_EQ(empty.HelpLink, L"h");
    EXPECT_EQ(empty.Publisher, L"p");
    EXPECT_EQ(empty.DisplayVersion, L"v");
    EXPECT_EQ(empty.URLInfoAbout, L"a");
    EXPECT_EQ(empty.URLUpdateInfo, L"u");
    EXPECT_EQ(empty.InstallDateText, L"3/1/2024");
    EXPECT_EQ(empty.InstallDate, 45352);
    EXPECT_EQ(empty.Size, 4096);
    EXPECT_EQ(empty.SizeText, L"4.00 KB");  // moves with the size
    EXPECT_EQ(empty.DisplayIcon, L"i.ico");
    EXPECT_EQ(empty.InstallLocation, L"C:\\S");
    EXPECT_EQ(empty.IconIndex, 3);
    EXPECT_EQ(empty.Readme, L"r");
    // The name and the command stay as they are even when empty, since only descriptive data is
    // passed between records.
    EXPECT_EQ(empty.DisplayName, L"");
    EXPECT_EQ(empty.UninstallString, L"");

    // Starts as a copy of source, then gets its own location and size. The other record differs in
    // just these fields, so they are the ones that show whether filled values are kept.
    TSoftInfo full = source;
    full.InstallLocation = L"C:\\Mine";
    full.Size = 1;
    full.SizeText = L"1 Byte";
    TSoftInfo other = source;
    other.InstallLocation = L"C:\\Theirs";
    other.Size = 9;
    other.SizeText = L"9 Byte";
    MergeSoftInfo(full, other);
    EXPECT_EQ(full.InstallLocation, L"C:\\Mine");
    EXPECT_EQ(full.Size, 1);
    EXPECT_EQ(full.SizeText, L"1 Byte");
}

}  // namespace
}  // namespace zentu
