// Run values, App Paths, Control Panel and MUICache entries: listed when they name the install folder, and
// nothing of another program or of a folder whose name merely starts like it.
#include <gtest/gtest.h>

#include "native/scan/families/startup_vendor_fixture.h"

namespace zentu::testing_startup_vendor {
namespace {

using StartupEntriesTest = StartupVendorTest;

// Plants entries in the fake registry, runs one of the startup scans and compares what it lists.
// ScanRunKey, ScanControlPanel and ScanMuiCache pick single values and file them under label
// groups in a category, while ScanAppPaths takes a key with everything below it. The scans differ
// in what they search, the data or the value's name, and in whether a label remains when nothing
// was found. The tests mostly plant first, then create the scanner with ScannerForFoo, scan, and
// read regItems and the categories.
const std::wstring kRunItem = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// ---- Run values

struct RunCase {
    // Becomes the name of the planted value, so the names in the result tell which rows were
    // listed.
    const wchar_t* name;
    RegValue value;
    bool listed;
};

TEST_F(StartupEntriesTest, RunValueIsListedExactlyWhenItsTextNamesTheInstallFolder) {
    // UTF-16 takes two bytes per unit, so one more byte makes the size odd and leaves half a
    // character at the end. The folder stands well before it, and the value must still be listed.
    std::vector<uint8_t> oddSize = Utf16Bytes(L"C:\\Program Files\\Foo\\odd.exe");
    oddSize.push_back(0x41);
    // The folder must appear with its closing backslash, and none is added: a bare "C:\Program
    // Files\Foo" is not listed here, although the walk of vendor keys accepts it. A string ends at
    // its first NUL, so the folder after "C:\Bar\x.exe" is not seen. Binary data is read as ANSI
    // text, and a DWORD of two bytes gives no match.
    const RunCase cases[] = {
        {L"FooTray", Text(L"", L"\"C:\\Program Files\\Foo\\tray.exe\" /min"), true},
        {L"Capitals", Text(L"", L"C:\\PROGRAM FILES\\FOO\\TRAY.EXE"), true},
        {L"LongerSibling", Text(L"", L"C:\\Program Files\\Foo2\\tray.exe"), false},
        {L"SiblingWithBlank", Text(L"", L"C:\\Program Files\\Foo Tools\\t.exe"), false},
        {L"FolderWithoutBackslash", Text(L"", L"C:\\Program Files\\Foo"), false},
        {L"OtherProgram", Text(L"", L"C:\\Program Files\\Bar\\bar.exe /startup"), false},
        {L"Unexpanded", RegValue::FromString(L"", L"%ProgramFiles%\\Foo\\tray.exe", RegType::ExpandString), false},
        {L"AfterEmbeddedNul",
         RegValue::FromBinary(L"", Utf16Bytes(std::wstring(L"C:\\Bar\\x.exe") + L'\0' + L"C:\\Program Files\\Foo\\"),
                              RegType::String),
         false},
        {L"AnsiBinary", RegValue::FromBinary(L"", AnsiBytes("C:\\Program Files\\Foo\\tray.exe")), true},
        {L"OddSizedString", RegValue::FromBinary(L"", oddSize, RegType::String), true},
        {L"Number", RegValue::FromDWord(L"", 16), false},
        {L"EmptyBinary", RegValue::FromBinary(L"", {}), false},
        {L"ShortDWord", RegValue::FromBinary(L"", {1, 2}, RegType::DWord), false},
    };
    std::vector<std::wstring> expected;
    for (const auto& c : cases) {
        RegValue value = c.value;
        value.name = c.name;
        // The rows go into one Run key and are scanned together, so a row that matches must not
        // carry its neighbours along.
        Set(RootKey::LocalMachine, kRunPath, value);
        // Collected in table order, which makes the order of the listed values part of the check.
        if (c.listed) expected.push_back(c.name);
    }
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanRunKey(scan, RootKey::LocalMachine, kRunArgument, ScanCategory::RunMachine);

    std::vector<std::wstring> listed;
    for (const auto& item : regItems) {
        EXPECT_EQ(item.RootKey, RootKey::LocalMachine);
        EXPECT_EQ(item.KeyPath, kRunPath);  // the key as reached, without the argument's trailing backslash
        listed.push_back(item.ValueName);
    }
    EXPECT_EQ(listed, expected);
}

TEST_F(StartupEntriesTest, RunValuesGoToTheLabelGroupOfTheirRootsCategory) {
    SetText(RootKey::LocalMachine, kRunPath, L"FooTray", L"\"C:\\Program Files\\Foo\\tray.exe\" /min");
    // Another program's value in the same user key. It must appear neither in the items nor in the
    // group of RunUser.
    SetText(RootKey::CurrentUser, kRunPath, L"BarAgent", L"C:\\Program Files\\Bar\\agent.exe");
    SetText(RootKey::CurrentUser, kRunPath, L"FooUpdate", L"C:\\Program Files\\Foo\\update.exe");
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanRunKey(scan, RootKey::LocalMachine, kRunArgument, ScanCategory::RunMachine);
    ScanRunKey(scan, RootKey::CurrentUser, kRunArgument, ScanCategory::RunUser);

    EXPECT_EQ(Listed(), (std::vector<std::wstring>{
                            kRunItem + L" | FooTray - \"C:\\Program Files\\Foo\\tray.exe\" /min",
                            L"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run | FooUpdate - "
                            L"C:\\Program Files\\Foo\\update.exe",
                        }));
    // Each root has its own category but the same label, Run. Checking both shows that the user's
    // value does not end up in the machine's group or the other way round.
    for (auto [category, valueName] :
         {std::pair{ScanCategory::RunMachine, L"FooTray"}, std::pair{ScanCategory::RunUser, L"FooUpdate"}}) {
        const CategoryList& list = scan.Category(category);
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(list.NameAt(0), L"Run");
        // The group merely holds values. The Run key is shared by many programs and is not itself
        // an item, as the list above shows.
        EXPECT_EQ(list.At(0).IsKey, 0);
        ASSERT_EQ(list.At(0).Values.Count(), 1u);
        EXPECT_EQ(list.At(0).Values.NameAt(0), valueName);
    }
}

TEST_F(StartupEntriesTest, MissingRunKeyAddsNeitherItemsNorLabel) {
    // Without the Run key there is no label either, unlike the Control Panel and MUICache scans,
    // which leave theirs behind.
    TRegeditScanClasses& scan = ScannerForFoo();
    ScanRunKey(scan, RootKey::CurrentUser, kRunArgument, ScanCategory::RunUser);
    EXPECT_TRUE(regItems.empty());
    EXPECT_TRUE(scan.Category(ScanCategory::RunUser).Empty());
}

TEST_F(StartupEntriesTest, RunKeyIsReadInTheRecordsRegistryView) {
    // The same key holds different values in the two views. A 64-bit record must see Foo64 and a
    // 32-bit record Foo32, so a wrong view shows up in the value name.
    SetText(RootKey::LocalMachine, kRunPath, L"Foo64", L"C:\\Program Files\\Foo\\foo64.exe", RegView::Wow64_64);
    SetText(RootKey::LocalMachine, kRunPath, L"Foo32", L"C:\\Program Files\\Foo\\foo32.exe", RegView::Native);

    for (auto [isX64, valueName] : {std::pair{true, L"Foo64"}, std::pair{false, L"Foo32"}}) {
        SCOPED_TRACE(isX64);
        TRegeditScanClasses& scan = ScannerForFoo(isX64);
        // Both rounds list into the same vector. An item left from the first would spoil the count
        // of one in the second.
        regItems.clear();
        ScanRunKey(scan, RootKey::LocalMachine, kRunArgument, ScanCategory::RunMachine);
        ASSERT_EQ(regItems.size(), 1u);
        EXPECT_EQ(regItems[0].ValueName, valueName);
    }
}

TEST_F(StartupEntriesTest, RunKeyStopsBeforeTheNextValue) {
    SetText(RootKey::LocalMachine, kRunPath, L"First", L"C:\\Program Files\\Foo\\a.exe");
    SetText(RootKey::LocalMachine, kRunPath, L"Second", L"C:\\Program Files\\Foo\\b.exe");
    TRegeditScanClasses& scan = ScannerForFoo();
    // The second call of the pump falls after First has been listed and before Second is looked
    // at, so the stop keeps what was already found.
    StopAtPump(2);

    ScanRunKey(scan, RootKey::LocalMachine, kRunArgument, ScanCategory::RunMachine);

    ASSERT_EQ(regItems.size(), 1u);
    EXPECT_EQ(regItems[0].ValueName, L"First");
}

// ---- App Paths

TEST_F(StartupEntriesTest, AppPathsKeyNamingTheInstallFolderIsListedWithEverythingBelowIt) {
    const std::wstring foo = std::wstring(kAppPathsPath) + L"\\foo.exe";
    // An empty value name stands for the key's default value, which the item list shows as
    // "Default".
    SetText(RootKey::LocalMachine, foo, L"", L"C:\\Program Files\\Foo\\foo.exe");
    SetText(RootKey::LocalMachine, foo, L"Path", L"C:\\Program Files\\Foo");
    // Neither this subkey nor its value names the folder. They are listed because the whole key is
    // taken once foo.exe matches.
    SetText(RootKey::LocalMachine, foo + L"\\SupportedProtocols", L"foo", L"");
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanAppPaths(scan);

    const std::wstring key = L"HKEY_LOCAL_MACHINE\\" + foo;
    // As in the other whole listings, the subkey and its contents come before the key's own
    // values.
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{
                            key,
                            key + L"\\SupportedProtocols",
                            key + L"\\SupportedProtocols | foo - ",
                            key + L" | Default - C:\\Program Files\\Foo\\foo.exe",
                            key + L" | Path - C:\\Program Files\\Foo",
                        }));
    // The category gets one entry for the key itself, named by its last part, and none for the
    // subkey.
    ASSERT_EQ(scan.Category(ScanCategory::AppPaths).Count(), 1u);
    EXPECT_EQ(scan.Category(ScanCategory::AppPaths).NameAt(0), L"foo.exe");
}

TEST_F(StartupEntriesTest, AppPathsListsOnlyTheKeysOfThisProgram) {
    struct AppCase {
        const wchar_t* key;
        const wchar_t* defaultValue;
        const wchar_t* pathValue;
        bool listed;
    };
    // The default value or Path can make the match: foocli.exe starts from the Windows folder but
    // is listed because its Path is the install folder with a backslash. helper.exe differs from
    // it by that backslash alone and stays.
    const AppCase cases[] = {
        {L"bar.exe", L"C:\\Program Files\\Bar\\bar.exe", L"C:\\Program Files\\Bar", false},
        {L"foo2.exe", L"C:\\Program Files\\Foo2\\foo2.exe", L"C:\\Program Files\\Foo2\\", false},
        // The App Paths test adds no backslash: a bare folder alone does not name the install folder.
        {L"helper.exe", L"C:\\Windows\\helper.exe", L"C:\\Program Files\\Foo", false},
        {L"foocli.exe", L"C:\\Windows\\foocli.exe", L"C:\\Program Files\\Foo\\", true},
        {L"FOOVIEW.EXE", L"c:\\progra~1\\foo\\fooview.exe", L"", false},  // a short path is not expanded
    };
    for (const auto& c : cases) {
        const std::wstring path = std::wstring(kAppPathsPath) + L"\\" + c.key;
        SetText(RootKey::LocalMachine, path, L"", c.defaultValue);
        SetText(RootKey::LocalMachine, path, L"Path", c.pathValue);
    }
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanAppPaths(scan);

    std::vector<std::wstring> listedKeys;
    for (const auto& item : regItems) {
        // A listed key brings its values along, so foocli.exe gives three items. Keeping the key
        // items alone leaves one path per listed key.
        if (!item.IsValueItem()) listedKeys.push_back(item.KeyPath);
    }
    EXPECT_EQ(listedKeys, std::vector<std::wstring>{std::wstring(kAppPathsPath) + L"\\foocli.exe"});
}

TEST_F(StartupEntriesTest, AppPathsKeyThatVanishesIsSkippedAndTheNextStillFound) {
    SetText(RootKey::LocalMachine, std::wstring(kAppPathsPath) + L"\\gone.exe", L"", L"C:\\Program Files\\Foo\\g.exe");
    SetText(RootKey::LocalMachine, std::wstring(kAppPathsPath) + L"\\foo.exe", L"", L"C:\\Program Files\\Foo\\f.exe");
    // gone.exe would match but disappears after the names were read. It was planted first, so the
    // scan has to get past it to reach foo.exe.
    fake.registry.VanishAfterEnumeration(RootKey::LocalMachine, kAppPathsPath, L"gone.exe");
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanAppPaths(scan);

    // Ends the test on an empty list, because the next line reads the first item.
    ASSERT_FALSE(regItems.empty());
    EXPECT_EQ(regItems[0].KeyPath, std::wstring(kAppPathsPath) + L"\\foo.exe");
    // One group means that the lost key did not leave an empty entry in the category.
    EXPECT_EQ(scan.Category(ScanCategory::AppPaths).Count(), 1u);
}

// ---- Control Panel

TEST_F(StartupEntriesTest, ControlPanelListsTheProgramsCplsIntoItsLabelGroups) {
    // Only the data decides here: System points into the Windows folder and Foo2Panel into a
    // folder that merely starts alike, so FooPanel is the one value listed.
    SetText(RootKey::LocalMachine, kCplsPath, L"FooPanel", L"C:\\Program Files\\Foo\\foo.cpl");
    SetText(RootKey::LocalMachine, kCplsPath, L"System", L"C:\\Windows\\system32\\sys.cpl");
    SetText(RootKey::LocalMachine, kCplsPath, L"Foo2Panel", L"C:\\Program Files\\Foo2\\foo2.cpl");
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanControlPanel(scan);

    EXPECT_EQ(Listed(), std::vector<std::wstring>{L"HKEY_LOCAL_MACHINE\\" + std::wstring(kCplsPath) +
                                                  L" | FooPanel - C:\\Program Files\\Foo\\foo.cpl"});
    const CategoryList& list = scan.Category(ScanCategory::ControlPanelLabel);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.NameAt(0), L"Control Panel");
    // The labels are nested: Control Panel holds the subgroup Cpls, and the value names sit in
    // that subgroup and not in the outer group.
    const TRegeditItemGroup* cpls = list.At(0).SubGroups.Find(L"Cpls");
    // Find gives a pointer, and a null one must end the test before it is used below.
    ASSERT_NE(cpls, nullptr);
    ASSERT_EQ(cpls->Values.Count(), 1u);
    EXPECT_EQ(cpls->Values.NameAt(0), L"FooPanel");
}

TEST_F(StartupEntriesTest, ControlPanelLabelsExistEvenWithoutTheCplsKey) {
    TRegeditScanClasses& scan = ScannerForFoo();
    // Nothing is planted, yet both label levels must exist afterwards. A caller therefore cannot
    // take the label as a sign that something was found.
    ScanControlPanel(scan);
    EXPECT_TRUE(regItems.empty());
    ASSERT_EQ(scan.Category(ScanCategory::ControlPanelLabel).Count(), 1u);
    EXPECT_TRUE(scan.Category(ScanCategory::ControlPanelLabel).At(0).SubGroups.Contains(L"Cpls"));
}

// ---- MUICache

TEST_F(StartupEntriesTest, MuiCacheListsTheValuesNamedAfterExecutablesInTheInstallFolder) {
    // A value whose name is no path at all. The scan has to pass over it without ending.
    SetText(RootKey::CurrentUser, kMuiCachePath, L"LangID", L"");
    SetText(RootKey::CurrentUser, kMuiCachePath, L"C:\\Program Files\\Foo\\foo.exe", L"Foo Application");
    SetText(RootKey::CurrentUser, kMuiCachePath, L"C:\\Program Files\\Foo2\\foo2.exe", L"Foo Two");
    SetText(RootKey::CurrentUser, kMuiCachePath, L"@C:\\Windows\\system32\\shell32.dll,-100", L"Shell");
    // The data naming the folder does not count: the value's name is the executable.
    SetText(RootKey::CurrentUser, kMuiCachePath, L"C:\\Tools\\other.exe", L"C:\\Program Files\\Foo\\");
    // Covers three things at once: other capitals, a file in a subfolder and empty data. The name
    // alone makes the match, and the item shows nothing after the dash.
    SetText(RootKey::CurrentUser, kMuiCachePath, L"c:\\program files\\foo\\sub\\tool.exe", L"");
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanMuiCache(scan);

    const std::wstring key = L"HKEY_CURRENT_USER\\" + std::wstring(kMuiCachePath);
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{
                            key + L" | C:\\Program Files\\Foo\\foo.exe - Foo Application",
                            key + L" | c:\\program files\\foo\\sub\\tool.exe - ",
                        }));
    const CategoryList& list = scan.Category(ScanCategory::MuiCache);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.NameAt(0), L"MUICache");
    // Two values in one group: both matches share the MUICache label instead of getting one each.
    EXPECT_EQ(list.At(0).Values.Count(), 2u);
}

TEST_F(StartupEntriesTest, MuiCacheLabelExistsEvenWithoutTheKey) {
    TRegeditScanClasses& scan = ScannerForFoo();
    // The label is made whether or not the key exists, so the count is one while the item list
    // stays empty.
    ScanMuiCache(scan);
    EXPECT_TRUE(regItems.empty());
    EXPECT_EQ(scan.Category(ScanCategory::MuiCache).Count(), 1u);
}

}  // namespace
}  // namespace zentu::testing_startup_vendor
