// Vendor and product keys below SOFTWARE: only the key spelt exactly as the program's display name is listed
// whole; every other vendor key gives up only the values that name the install folder, and the system's own
// trees are never entered.
#include <gtest/gtest.h>

#include "native/scan/families/startup_vendor_fixture.h"

namespace zentu::testing_startup_vendor {
namespace {

using SoftwareKeysTest = StartupVendorTest;

// Tests ScanSoftwareKeys, which goes through the keys directly below SOFTWARE and either lists one
// whole or walks it for values that name the install folder. A test plants its registry data
// first, then gets a scanner, sets a message pump if it needs one, and scans through ScanMachine
// or ScanUser. A key listed whole is also entered in the scan category passed in, while walked
// values appear just in the item list, so an empty category proves that no key was taken whole.
// Tests that loop over names build a new FakePlatform per round so that keys from one round cannot
// reach the next.
constexpr wchar_t kWriterFolder[] = L"C:\\Program Files\\Foo Corp\\Foo Writer";

// The default is a 32-bit record, which matches the Native view that SetText plants into unless
// told otherwise.
TSoftInfo FooWriter(bool isX64 = false) { return ProgramRecord(L"Foo Writer", L"Foo Corp", kWriterFolder, isX64); }

// The path goes in with a leading backslash, but the items come back without it, as the KeyPath
// checks further down expect.
void ScanMachine(TRegeditScanClasses& scan) {
    ScanSoftwareKeys(scan, RootKey::LocalMachine, L"\\SOFTWARE", ScanCategory::SoftwareKeysMachine);
}
void ScanUser(TRegeditScanClasses& scan) {
    ScanSoftwareKeys(scan, RootKey::CurrentUser, L"\\SOFTWARE", ScanCategory::SoftwareKeysUser);
}

TEST_F(SoftwareKeysTest, SharedVendorKeyGivesUpOnlyTheValuesNamingThisProduct) {
    const std::wstring vendor = L"SOFTWARE\\Foo Corp";
    // The parent of the install folder must not match, and neither must the bare product name in
    // the next value; only text that reaches the install folder itself counts.
    SetText(RootKey::LocalMachine, vendor, L"SharedFolder", L"C:\\Program Files\\Foo Corp");
    SetText(RootKey::LocalMachine, vendor, L"LastProduct", L"Foo Writer");
    // This key is spelt like the display name but lies one level too deep to be taken whole. That
    // treatment is for keys directly below SOFTWARE, so here it is walked and gives up InstallDir
    // but not Version.
    SetText(RootKey::LocalMachine, vendor + L"\\Foo Writer", L"InstallDir", kWriterFolder);
    SetText(RootKey::LocalMachine, vendor + L"\\Foo Writer", L"Version", L"4.2");
    SetText(RootKey::LocalMachine, vendor + L"\\Foo Writer\\Recent", L"File1", L"C:\\Users\\Tester\\a.txt");
    SetText(RootKey::LocalMachine, vendor + L"\\Foo Sheets", L"InstallDir", L"C:\\Program Files\\Foo Corp\\Foo Sheets");
    SetText(RootKey::LocalMachine, vendor + L"\\Foo Writer Pro", L"InstallDir",
            L"C:\\Program Files\\Foo Corp\\Foo Writer Pro\\");
    // A value under another product still counts when its data leads into this program's folder,
    // even as a quoted command line with arguments.
    SetText(RootKey::LocalMachine, vendor + L"\\Foo Sheets\\Plugins", L"Writer",
            L"\"C:\\Program Files\\Foo Corp\\Foo Writer\\bridge.exe\" /embed");
    TRegeditScanClasses& scan = ScannerFor(FooWriter());

    ScanMachine(scan);

    // Neither the vendor key nor either product key is listed as a key: deleting one would take the other
    // product (or the vendor's shared settings) with it.
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{
                            L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Foo Corp\\Foo Writer | InstallDir - "
                            L"C:\\Program Files\\Foo Corp\\Foo Writer",
                            L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Foo Corp\\Foo Sheets\\Plugins | Writer - "
                            L"\"C:\\Program Files\\Foo Corp\\Foo Writer\\bridge.exe\" /embed",
                        }));
    // Whole keys alone are entered in the category, so two listed values leave it empty.
    EXPECT_TRUE(scan.Category(ScanCategory::SoftwareKeysMachine).Empty());
}

TEST_F(SoftwareKeysTest, ProductKeyIsListedWholeOnlyWhenSpeltExactlyAsTheDisplayName) {
    struct NameCase {
        const wchar_t* displayName;
        bool listedWhole;
    };
    // The comparison is exact: case matters and the trailing space in "Foo " is not trimmed. An
    // empty display name matches no key. This is stricter than the publisher rule, which finds a
    // key whatever its capitals.
    const NameCase cases[] = {
        {L"Foo", true}, {L"foo", false}, {L"FOO", false}, {L"Foo ", false}, {L"Fo", false}, {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "display name '" << std::wstring(c.displayName) << "'");
        // Each name gets its own machine, item list and scanner; only the fixture's filter and
        // image list are shared between rounds.
        FakePlatform machine;
        machine.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Foo", Text(L"Path", L"C:\\Program Files\\Foo"));
        machine.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Foo", Text(L"Theme", L"dark"));
        // Neither the number nor Theme mentions the install folder, so they can be listed only if
        // the key is taken whole.
        machine.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Foo\\Window", RegValue::FromDWord(L"Width", 640));
        std::vector<TShowRegInfo> items;
        std::vector<TFileInfo> files;
        TRegeditScanClasses scan(machine.platform(), filter);
        scan.SetTarget(items, files, ProgramRecord(c.displayName, L"Foo Corp", L"C:\\Program Files\\Foo"), images);
        scan.State = scan_state::kScanning;

        ScanMachine(scan);

        std::vector<std::wstring> listed;
        for (const auto& item : items) {
            listed.push_back(FormatRegistryPath(item.RootKey, item.KeyPath, item.ValueName, item.ValueData));
        }
        const std::wstring key = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Foo";
        if (c.listedWhole) {
            // In a whole listing the key comes first, then its subkeys with their values, and its
            // own values last. The value-by-value walk has the opposite order, with a key's values
            // before its subkeys.
            EXPECT_EQ(listed,
                      (std::vector<std::wstring>{key, key + L"\\Window", key + L"\\Window | Width - 640",
                                                 key + L" | Path - C:\\Program Files\\Foo", key + L" | Theme - dark"}));
            ASSERT_EQ(scan.Category(ScanCategory::SoftwareKeysMachine).Count(), 1u);
            EXPECT_EQ(scan.Category(ScanCategory::SoftwareKeysMachine).NameAt(0), L"Foo");
        } else {
            // Walked value by value: the folder value is still found (its missing backslash is added).
            EXPECT_EQ(listed, std::vector<std::wstring>{key + L" | Path - C:\\Program Files\\Foo"});
            EXPECT_TRUE(scan.Category(ScanCategory::SoftwareKeysMachine).Empty());
        }
    }
}

TEST_F(SoftwareKeysTest, WalkedValueMatchesAsAFolderButNotAsALongerSibling) {
    struct ValueCase {
        const wchar_t* name;
        RegValue value;
        bool listed;
    };
    // Text is matched against the folder with a closing backslash. "C:\Program Files\Foo" gains
    // its missing one and matches, while "C:\Program Files\Foo2" has a 2 where the backslash would
    // have to be. Binary data holding ANSI text is searched too, but multi-strings are not, and
    // %ProgramFiles% is not expanded before the comparison.
    const ValueCase cases[] = {
        {L"NoBackslash", Text(L"", L"C:\\Program Files\\Foo"), true},
        {L"WithBackslash", Text(L"", L"C:\\Program Files\\Foo\\"), true},
        {L"Capitals", Text(L"", L"c:\\PROGRAM FILES\\foo"), true},
        {L"FileInside", Text(L"", L"C:\\Program Files\\Foo\\data\\cfg.xml"), true},
        {L"Command", Text(L"", L"\"C:\\Program Files\\Foo\\foo.exe\" \"%1\""), true},
        {L"LongerSibling", Text(L"", L"C:\\Program Files\\Foo2"), false},
        {L"LongerSiblingFile", Text(L"", L"C:\\Program Files\\Foo2\\foo.exe"), false},
        {L"Parent", Text(L"", L"C:\\Program Files"), false},
        {L"Unexpanded", RegValue::FromString(L"", L"%ProgramFiles%\\Foo", RegType::ExpandString), false},
        {L"Number", RegValue::FromDWord(L"", 1), false},
        {L"Quad", RegValue::FromQWord(L"", 7), false},
        {L"Multi", RegValue::FromMultiString(L"", {L"C:\\Program Files\\Foo"}), false},
        {L"AnsiBinary", RegValue::FromBinary(L"", AnsiBytes("C:\\Program Files\\Foo")), true},
        {L"Empty", Text(L"", L""), false},
        {L"Garbage", RegValue::FromBinary(L"", {0xFF, 0xFE, 0x00, 0x41}, RegType::ResourceList), false},
    };
    std::vector<std::wstring> expected;
    for (const auto& c : cases) {
        RegValue value = c.value;
        // The row's name becomes the value name, so a wrong result shows directly which kind of
        // data was misjudged.
        value.name = c.name;
        // The vendor key is Foo Inc because a key Foo directly below SOFTWARE would equal the
        // display name and be listed whole, without the values being judged one by one.
        Set(RootKey::LocalMachine, L"SOFTWARE\\Foo Inc\\Foo", value);
        if (c.listed) expected.push_back(c.name);
    }
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanMachine(scan);

    std::vector<std::wstring> listed;
    for (const auto& item : regItems) {
        EXPECT_EQ(item.KeyPath, L"SOFTWARE\\Foo Inc\\Foo");
        listed.push_back(item.ValueName);
    }
    EXPECT_EQ(listed, expected);
}

// The system's trees, the class registrations, the 32-bit view and the shared keys are never entered, in any
// capitals, even for a program named like one of them.
TEST_F(SoftwareKeysTest, SkippedKeysAreNeverWalkedNorListed) {
    // The mixed capitals check that the skip list ignores case, unlike the comparison with the
    // display name.
    const wchar_t* skipped[] = {L"Classes", L"CLIENTS", L"Intel",     L"imgburn",
                                L"CapHyou", L"cddb",    L"MICROSOFT", L"wow6432node"};
    for (const wchar_t* name : skipped) {
        // In the second round the display name equals the key exactly, which would normally list
        // it whole, so the skip has to be decided before that comparison.
        for (bool namedAfterIt : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::wstring(name) << (namedAfterIt ? " (program named so)" : ""));
            FakePlatform machine;
            for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
                const std::wstring key = std::wstring(L"SOFTWARE\\") + name;
                // The record is 64-bit, so the data must be in the 64-bit view; planted in Native,
                // it would go unread and the test would pass without proving anything.
                machine.registry.SetValue(root, key, Text(L"Own", L"C:\\Program Files\\Foo"), RegView::Wow64_64);
                machine.registry.SetValue(root, key + L"\\Deep\\Deeper",
                                          Text(L"Path", L"C:\\Program Files\\Foo\\x.exe"), RegView::Wow64_64);
            }
            std::vector<TShowRegInfo> items;
            std::vector<TFileInfo> files;
            TRegeditScanClasses scan(machine.platform(), filter);
            scan.SetTarget(
                items, files,
                ProgramRecord(namedAfterIt ? name : L"Foo", L"Foo Corp", L"C:\\Program Files\\Foo", /*isX64=*/true),
                images);
            scan.State = scan_state::kScanning;

            // Both scans add to the same item list, so one emptiness check covers both roots.
            ScanMachine(scan);
            ScanUser(scan);

            EXPECT_TRUE(items.empty()) << items.size() << " items";
            EXPECT_TRUE(scan.Category(ScanCategory::SoftwareKeysMachine).Empty());
            EXPECT_TRUE(scan.Category(ScanCategory::SoftwareKeysUser).Empty());
        }
    }
}

TEST_F(SoftwareKeysTest, ThirtyTwoBitDataIsNotReachedThroughWow6432NodeByASixtyFourBitRecord) {
    // Both values sit at the same path in different views, so the value name alone tells which
    // view was read.
    SetText(RootKey::LocalMachine, L"SOFTWARE\\Foo Inc", L"Dir32", L"C:\\Program Files\\Foo", RegView::Native);
    SetText(RootKey::LocalMachine, L"SOFTWARE\\Foo Inc", L"Dir64", L"C:\\Program Files\\Foo", RegView::Wow64_64);
    TRegeditScanClasses& scan = ScannerForFoo(/*isX64=*/true);

    ScanMachine(scan);

    ASSERT_EQ(regItems.size(), 1u);
    EXPECT_EQ(regItems[0].ValueName, L"Dir64");
    EXPECT_EQ(regItems[0].KeyPath, L"SOFTWARE\\Foo Inc");
}

TEST_F(SoftwareKeysTest, WalkVisitsAKeysValuesBeforeItsSubKeysDepthFirstDownToTheWalkBound) {
    const std::wstring vendor = L"SOFTWARE\\Foo Inc";
    const std::wstring folder = L"C:\\Program Files\\Foo";
    SetText(RootKey::CurrentUser, vendor + L"\\X", L"B", folder);
    SetText(RootKey::CurrentUser, vendor + L"\\X\\Z", L"D", folder);
    SetText(RootKey::CurrentUser, vendor + L"\\Y", L"C", folder);
    // Planted last but expected first, because a key's values are read before the walk goes down
    // into its subkeys.
    SetText(RootKey::CurrentUser, vendor, L"A", folder);
    // Y is one level below the vendor key; its chain reaches the bound, and a value past it is never read.
    std::wstring deep = vendor + L"\\Y";
    // Y is level 1 and L2 is level 2, so the last key added sits exactly at kMaxRegistryWalkDepth
    // and its value E must still be found.
    for (int level = 2; level <= kMaxRegistryWalkDepth; ++level) deep += L"\\L" + std::to_wstring(level);
    SetText(RootKey::CurrentUser, deep, L"E", folder);
    std::wstring tooDeep = deep;
    // The chain goes on to level 299. The bound has to stay below that, or tooDeep would equal
    // deep and F would land beside E.
    for (int level = kMaxRegistryWalkDepth + 1; level < 300; ++level) tooDeep += L"\\L" + std::to_wstring(level);
    SetText(RootKey::CurrentUser, tooDeep, L"F", folder);
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanUser(scan);

    std::vector<std::wstring> names;
    for (const auto& item : regItems) {
        EXPECT_EQ(item.RootKey, RootKey::CurrentUser);
        names.push_back(item.ValueName);
    }
    // D before C shows depth-first order: X is finished, including X\Z, before its sibling Y is
    // opened.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B", L"D", L"C", L"E"}));
    EXPECT_EQ(regItems.back().KeyPath, deep);
}

TEST_F(SoftwareKeysTest, UserProductKeyIsListedWholeInTheUserCategory) {
    // Planted under "Software" but expected as "SOFTWARE": the item's path follows the spelling
    // passed to the scan, and the lookup ignores case.
    SetText(RootKey::CurrentUser, L"Software\\Foo", L"Lang", L"en");
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanUser(scan);

    EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"HKEY_CURRENT_USER\\SOFTWARE\\Foo",
                                                   L"HKEY_CURRENT_USER\\SOFTWARE\\Foo | Lang - en"}));
    EXPECT_EQ(scan.Category(ScanCategory::SoftwareKeysUser).Count(), 1u);
    EXPECT_TRUE(scan.Category(ScanCategory::SoftwareKeysMachine).Empty());
}

TEST_F(SoftwareKeysTest, KeysThatVanishDuringTheScanAreSkipped) {
    SetText(RootKey::LocalMachine, L"SOFTWARE\\Gone Inc", L"Dir", L"C:\\Program Files\\Foo");
    SetText(RootKey::LocalMachine, L"SOFTWARE\\Foo Inc\\Gone", L"Dir", L"C:\\Program Files\\Foo");
    SetText(RootKey::LocalMachine, L"SOFTWARE\\Foo Inc\\Kept", L"Dir", L"C:\\Program Files\\Foo");
    SetText(RootKey::LocalMachine, L"SOFTWARE\\Later Inc", L"Dir", L"C:\\Program Files\\Foo");
    // One key disappears directly below SOFTWARE and one deeper inside a walk. Kept and Later Inc
    // come after them and must still be found, so a key that is gone ends neither the walk nor the
    // scan.
    fake.registry.VanishAfterEnumeration(RootKey::LocalMachine, L"SOFTWARE", L"Gone Inc");
    fake.registry.VanishAfterEnumeration(RootKey::LocalMachine, L"SOFTWARE\\Foo Inc", L"Gone");
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanMachine(scan);

    std::vector<std::wstring> paths;
    for (const auto& item : regItems) paths.push_back(item.KeyPath);
    EXPECT_EQ(paths, (std::vector<std::wstring>{L"SOFTWARE\\Foo Inc\\Kept", L"SOFTWARE\\Later Inc"}));
}

TEST_F(SoftwareKeysTest, StopIsSeenBetweenVendorKeysWhileAStartedWalkRunsToItsEnd) {
    SetText(RootKey::LocalMachine, L"SOFTWARE\\First Inc", L"A", L"C:\\Program Files\\Foo");
    SetText(RootKey::LocalMachine, L"SOFTWARE\\First Inc\\Sub\\Deeper", L"B", L"C:\\Program Files\\Foo");
    SetText(RootKey::LocalMachine, L"SOFTWARE\\Second Inc", L"C", L"C:\\Program Files\\Foo");
    TRegeditScanClasses& scan = ScannerForFoo();
    // Stop as soon as the first vendor has given anything: the pump runs only between vendor keys.
    scan.SetMessagePump([this] {
        // Before the first vendor the list is empty and the scan goes on. A pump call inside the
        // walk would see A and stop before B, so getting both A and B but not C places the check
        // between vendor keys.
        if (!regItems.empty()) scanner->Stop();
    });

    ScanMachine(scan);

    std::vector<std::wstring> names;
    for (const auto& item : regItems) names.push_back(item.ValueName);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B"}));
}

}  // namespace
}  // namespace zentu::testing_startup_vendor
