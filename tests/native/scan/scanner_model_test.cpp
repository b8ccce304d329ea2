/*
 * Checks the scanner's building blocks and the frame of its full scan on a fake machine. A test
 * plants keys, values, files or icons, points the scanner at a program record, calls one operation
 * and reads back what it listed. Listed registry data comes out twice, as flat items in the
 * caller's lists and as named groups in the scanner's categories, and several tests compare the
 * two. SetTarget comes before any item is added, because it hands the scanner the lists to fill.
 * The last tests cover the step table and the small helpers for views, key names, root handles and
 * category lists.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "native/scan/scan_test_support.h"
#include "scan/leftover_scanner.h"
#include "scan/scan_all.h"

namespace zentu {
namespace {

using testing_scan::RecordingImageList;
using testing_scan::Text;

// gtest builds a new fixture for each test, so keys, icons and category names from one test cannot
// affect another. Tests that loop over cases have no such reset and use a local machine, a new
// Target or Clear where a leftover would matter.
class ScannerModelTest : public testing::Test {
protected:
    ScannerModelTest() : scanner(fake.platform(), filter) {}

    // Points the scanner at the fixture's own lists. Target({}) passes an empty record, for tests
    // in which the install folder plays no part.
    void Target(const TSoftInfo& record) { scanner.SetTarget(regItems, fileItems, record, images); }

    FakePlatform fake;
    TFileterManage filter;
    RecordingImageList images;
    std::vector<TShowRegInfo> regItems;
    std::vector<TFileInfo> fileItems;
    // Declared last because its constructor uses fake and filter and it is given references to the
    // lists. Members are destroyed in reverse order, so the scanner goes first.
    TRegeditScanClasses scanner;
};

// The loops run from 1 to kScanCategoryCount because the categories are numbered from one. The
// numbers 0 and 42 lie just outside each end.
TEST_F(ScannerModelTest, StartsIdleWithFortyOneEmptyCategories) {
    EXPECT_EQ(scanner.State, scan_state::kIdle);
    for (int n = 1; n <= kScanCategoryCount; ++n) EXPECT_TRUE(scanner.Category(n).Empty()) << n;
    // A number outside 1..41 answers a list no rule reads, never a real category.
    AddLabelGroup(scanner.Category(42), L"stray");
    AddLabelGroup(scanner.Category(0), L"stray");
    for (int n = 1; n <= kScanCategoryCount; ++n) EXPECT_TRUE(scanner.Category(n).Empty()) << n;
    // Compares addresses, not contents: the enumerator and the plain number have to reach the same
    // list.
    EXPECT_EQ(&scanner.Category(ScanCategory::MuiCache), &scanner.Category(34));
}

// The group name decides, ignoring case, within one category. The two first calls differ in the
// case of the name and in the leading backslash, so neither difference may produce a second item.
TEST_F(ScannerModelTest, KeyListedTwiceUnderOneNameInOneCategoryIsListedOnce) {
    fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Foo");
    Target({});
    EXPECT_TRUE(scanner.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"Foo", L"\\Software\\Foo"));
    // A refused repeat returns false and leaves regItems as it was, which the size check below
    // confirms.
    EXPECT_FALSE(scanner.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"FOO", L"Software\\Foo"));
    ASSERT_EQ(regItems.size(), 1u);
    // Another category has its own name test.
    EXPECT_TRUE(scanner.AddKeyItem(ScanCategory::Clients, RootKey::CurrentUser, L"Foo", L"Software\\Foo"));
    EXPECT_EQ(regItems.size(), 2u);
    EXPECT_EQ(regItems[0].KeyPath, L"Software\\Foo");  // as opened, without the leading backslash
    const TRegeditItemGroup* group = scanner.Category(ScanCategory::SoftwareKeysUser).Find(L"foo");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->IsKey, 1);
    EXPECT_EQ(group->RootKey, RootKey::CurrentUser);
    EXPECT_EQ(group->KeyPath, L"Software\\Foo");
}

// Fixes the order of the flat list: the key, then each sub-key with all that belongs to it, then
// the key's own values. For Foo with sub-keys A and B that gives Foo, A, A's value, B, B's value
// and last Foo's value Own.
TEST_F(ScannerModelTest, ListedKeyGivesItselfThenSubKeysDepthFirstThenItsOwnValues) {
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo", Text(L"Own", L"1"));
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo\\A", Text(L"a", L"x"));
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo\\B", Text(L"b", L"y"));
    Target({});
    scanner.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"Foo", L"Software\\Foo");

    struct Expected {
        const wchar_t* keyPath;
        const wchar_t* valueName;
        const wchar_t* valueData;
    };
    const Expected expected[] = {
        {L"Software\\Foo", L"", L""},    {L"Software\\Foo\\A", L"", L""},   {L"Software\\Foo\\A", L"a", L"x"},
        {L"Software\\Foo\\B", L"", L""}, {L"Software\\Foo\\B", L"b", L"y"}, {L"Software\\Foo", L"Own", L"1"},
    };
    // Has to be an ASSERT: the loop indexes expected by the size of regItems and would run past
    // its end if more items were listed.
    ASSERT_EQ(regItems.size(), std::size(expected));
    for (size_t i = 0; i < regItems.size(); ++i) {
        EXPECT_EQ(regItems[i].RootKey, RootKey::CurrentUser) << i;
        EXPECT_EQ(regItems[i].KeyPath, expected[i].keyPath) << i;
        EXPECT_EQ(regItems[i].ValueName, expected[i].valueName) << i;
        EXPECT_EQ(regItems[i].ValueData, expected[i].valueData) << i;
    }
    // The groups mirror the tree: sub-keys as sub-groups, values recorded in their key's group.
    const TRegeditItemGroup& foo = *scanner.Category(ScanCategory::SoftwareKeysUser).Find(L"Foo");
    ASSERT_EQ(foo.SubGroups.Count(), 2u);
    EXPECT_EQ(foo.SubGroups.NameAt(0), L"A");
    EXPECT_EQ(foo.SubGroups.At(1).Values.Find(L"b")->ValueData, L"y");
    EXPECT_EQ(foo.Values.Find(L"Own")->KeyPath, L"Software\\Foo");
    // Listing has to work through read access alone.
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

// A default value without data gives no item of its own, so the key stands alone and the count is
// 1. With data the value follows its key and the count is 2.
TEST_F(ScannerModelTest, DefaultValueIsListedOnlyWithData) {
    struct Case {
        const wchar_t* data;
        size_t items;
    };
    for (const Case& c : {Case{L"", 1}, Case{L"something", 2}}) {
        // Each case has its own machine and scanner. On a shared scanner the second Foo would be
        // refused as a repeat in the same category.
        FakePlatform machine;
        machine.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo", Text(L"", c.data));
        TRegeditScanClasses local(machine.platform(), filter);
        std::vector<TShowRegInfo> reg;
        std::vector<TFileInfo> files;
        local.SetTarget(reg, files, {}, images);
        local.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"Foo", L"Software\\Foo");
        ASSERT_EQ(reg.size(), c.items) << c.data;
        if (c.items == 2) {
            EXPECT_EQ(reg[1].ValueName, L"");
            EXPECT_EQ(reg[1].ValueData, c.data);
            // The default value has an empty name, just as a key item does, so this checks that
            // the two can still be told apart.
            EXPECT_TRUE(reg[1].IsValueItem());
        }
    }
}

// A refusal has to leave no trace, neither an item nor a group. A group left behind would make a
// later listing under that name look like a repeat.
TEST_F(ScannerModelTest, KeysThatDoNotOpenOrNameNoKeyAreNotListed) {
    fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Locked");
    fake.registry.SetKeyAccessDenied(RootKey::CurrentUser, L"Software\\Locked");
    Target({});
    EXPECT_FALSE(scanner.AddKeyItem(ScanCategory::UninstallKey, RootKey::CurrentUser, L"Gone", L"Software\\Gone"));
    EXPECT_FALSE(scanner.AddKeyItem(ScanCategory::UninstallKey, RootKey::CurrentUser, L"Locked", L"Software\\Locked"));
    // An empty path would be the whole root.
    EXPECT_FALSE(scanner.AddKeyItem(ScanCategory::UninstallKey, RootKey::LocalMachine, L"", L""));
    EXPECT_FALSE(scanner.AddKeyItem(ScanCategory::UninstallKey, RootKey::LocalMachine, L"x", L"\\"));
    EXPECT_FALSE(scanner.AddKeyItem(ScanCategory::UninstallKey, RootKey::Invalid, L"x", L"Software"));
    EXPECT_TRUE(regItems.empty());
    EXPECT_TRUE(scanner.Category(ScanCategory::UninstallKey).Empty());
}

// The fake still reports the name while the sub-keys are enumerated, but the key is gone when it
// is opened. Only that sub-key is lost: Foo, Stays and the value v remain, three items.
TEST_F(ScannerModelTest, SubKeyThatVanishesMidListingIsSkipped) {
    fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Foo\\Stays");
    fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Foo\\Vanishes");
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo", Text(L"v", L"1"));
    fake.registry.VanishAfterEnumeration(RootKey::CurrentUser, L"Software\\Foo", L"Vanishes");
    Target({});
    EXPECT_TRUE(scanner.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"Foo", L"Software\\Foo"));
    ASSERT_EQ(regItems.size(), 3u);
    EXPECT_EQ(regItems[1].KeyPath, L"Software\\Foo\\Stays");
    EXPECT_EQ(regItems[2].ValueName, L"v");
}

// Loop leads back to its own parent, so following it would list Foo inside itself again and again.
// Other leads to a key that is not part of Foo, and following it would list foreign data as Foo's.
// Both links therefore appear as bare keys.
TEST_F(ScannerModelTest, ALinkInAListedKeyIsListedAsItselfAndNeverFollowed) {
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo", Text(L"Own", L"1"));
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Other\\Inner", Text(L"theirs", L"2"));
    ASSERT_TRUE(fake.registry.AddLink(RootKey::CurrentUser, L"Software\\Foo\\Loop", RootKey::CurrentUser,
                                      L"Software\\Foo"));
    ASSERT_TRUE(fake.registry.AddLink(RootKey::CurrentUser, L"Software\\Foo\\Other", RootKey::CurrentUser,
                                      L"Software\\Other"));
    Target({});
    EXPECT_TRUE(scanner.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"Foo", L"Software\\Foo"));

    std::vector<std::wstring> listed;
    for (const auto& item : regItems) listed.push_back(item.KeyPath + L"|" + item.ValueName);
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"Software\\Foo|", L"Software\\Foo\\Loop|", L"Software\\Foo\\Other|",
                                                 L"Software\\Foo|Own"}));
    const TRegeditItemGroup& foo = *scanner.Category(ScanCategory::SoftwareKeysUser).Find(L"Foo");
    // The groups have to show the same as the flat list: two sub-groups, and the one for the link
    // holds neither sub-keys nor values.
    ASSERT_EQ(foo.SubGroups.Count(), 2u);
    EXPECT_TRUE(foo.SubGroups.At(1).SubGroups.Empty());
    EXPECT_TRUE(foo.SubGroups.At(1).Values.Empty());

    // The key a rule names may itself be reached through a link.
    EXPECT_TRUE(
        scanner.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"Other", L"Software\\Foo\\Other"));
    // Here the link is the starting point and is followed. The target's sub-key Inner is listed,
    // and its value comes last because Other has no values of its own.
    EXPECT_EQ(regItems.back().ValueName, L"theirs");
}

// The walk stops at a fixed depth so that nesting cannot exhaust the stack. The chain of 300
// levels has to be longer than that bound for the test to show anything.
TEST_F(ScannerModelTest, AVeryDeepKeyIsListedDownToTheWalkBound) {
    std::wstring deep = L"Software\\Foo";
    for (int level = 0; level < 300; ++level) deep += L"\\L";
    fake.registry.AddKey(RootKey::CurrentUser, deep);
    Target({});
    EXPECT_TRUE(scanner.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"Foo", L"Software\\Foo"));
    // One item for each level within the bound, plus one for Foo itself.
    EXPECT_EQ(regItems.size(), static_cast<size_t>(kMaxRegistryWalkDepth) + 1);
}

// The key exists in the 64-bit view alone, so the call succeeds exactly when the record is marked
// as 64-bit.
TEST_F(ScannerModelTest, KeysOpenInTheRecordsView) {
    fake.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Only64", RegView::Wow64_64);
    for (bool isX64 : {false, true}) {
        TSoftInfo record;
        record.IsX64 = isX64;
        Target(record);
        // Empties the category and the results, so that the outcome of one round does not depend
        // on the other.
        scanner.Clear();
        EXPECT_EQ(scanner.AddKeyItem(ScanCategory::SoftwareKeysMachine, RootKey::LocalMachine, L"Only64",
                                     L"SOFTWARE\\Only64"),
                  isX64);
    }
}

// The twin is the path below HKEY_CLASSES_ROOT that shows the same key. The prefix is removed with
// or without a leading backslash, and a path that is nothing but the prefix has no twin.
TEST_F(ScannerModelTest, ClassRootTwinIsTheKeyWithoutItsClassesPrefix) {
    struct Case {
        const wchar_t* found;
        const wchar_t* twin;
    };
    const Case cases[] = {
        {L"SOFTWARE\\Classes\\CLSID\\{1}", L"CLSID\\{1}"},
        {L"\\SOFTWARE\\Classes\\AppID\\{2}", L"AppID\\{2}"},
        {L"SOFTWARE\\Classes\\", L""},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(TRegeditScanClasses::ClassRootTwinPath(c.found), c.twin) << c.found;

    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\{1}\\InprocServer32",
                           Text(L"", L"c:\\foo\\foo.dll"));
    Target({});
    // The value is planted once, below HKEY_LOCAL_MACHINE, but is found in both places because the
    // class root shows the machine's classes too. The twin goes into a category of its own under
    // the same name.
    EXPECT_TRUE(scanner.AddKeyItemWithTwin(ScanCategory::ClassIds, ScanCategory::ClassIdsTwin, L"{1}",
                                           L"SOFTWARE\\Classes\\CLSID\\{1}"));
    ASSERT_EQ(regItems.size(), 6u);  // key, server key, its value; the same below the class root
    // Index 3 is the first twin item, since the three items of the machine key come first.
    EXPECT_EQ(regItems[0].RootKey, RootKey::LocalMachine);
    EXPECT_EQ(regItems[3].RootKey, RootKey::ClassesRoot);
    EXPECT_EQ(regItems[3].KeyPath, L"CLSID\\{1}");
    EXPECT_TRUE(scanner.Category(ScanCategory::ClassIdsTwin).Contains(L"{1}"));
}

// A value is skipped only if name and data are both empty. Tray and Empty are listed, the nameless
// one is not, which makes two items.
TEST_F(ScannerModelTest, ValueItemsSkipNamelessEmptyValuesAndRecordInTheGroupWhenGiven) {
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Run", Text(L"Tray", L"c:\\foo\\tray.exe"));
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Run", Text(L"", L""));
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Run", Text(L"Empty", L""));
    Target({});
    const ScanKey key = scanner.OpenKey(RootKey::CurrentUser, L"\\Software\\Run\\");
    ASSERT_TRUE(key);
    // Opening drops the leading backslash from the path but keeps a trailing one.
    EXPECT_EQ(key.path, L"Software\\Run\\");
    TRegeditItemGroup& group = AddLabelGroup(scanner.Category(ScanCategory::RunUser), L"Run");
    scanner.AddValueItem(L"Tray", key, &group);
    scanner.AddValueItem(L"", key, &group);
    // Without a group the value goes to the flat list only, which is why regItems has two entries
    // and the group has one.
    scanner.AddValueItem(L"Empty", key, nullptr);
    ASSERT_EQ(regItems.size(), 2u);
    EXPECT_EQ(regItems[0].ValueData, L"c:\\foo\\tray.exe");
    EXPECT_EQ(regItems[1].ValueName, L"Empty");
    EXPECT_TRUE(regItems[1].IsValueItem());
    ASSERT_EQ(group.Values.Count(), 1u);
    EXPECT_EQ(group.Values.At(0).RootKey, RootKey::CurrentUser);
}

// Text is made from the stored type, not from what the data looks like. Strings come back as
// stored, a DWORD as a signed number, and other types as bytes up to the first zero.
TEST_F(ScannerModelTest, ValueTextByType) {
    struct Case {
        const char* what;
        RegValue value;
        std::wstring text;
    };
    // Two rows follow from the byte order. L"abc" in a multi-string starts with the bytes 61 00,
    // so the text ends after "a". The QWORD 0x636261 is stored as 61 62 63 00 and reads "abc". A
    // DWORD with fewer than four bytes gives no text.
    const Case cases[] = {
        {"binary up to its zero byte", RegValue::FromBinary(L"v", {'a', 'b', 'c', 0, 'd'}), L"abc"},
        {"binary without a zero byte", RegValue::FromBinary(L"v", {'x', 'y', 'z'}), L"xyz"},
        {"binary in the system code page", RegValue::FromBinary(L"v", {0xE9, 0}), L"\u00e9"},
        {"empty binary", RegValue::FromBinary(L"v", {}), L""},
        {"dword", RegValue::FromDWord(L"v", 16), L"16"},
        {"dword all bits set", RegValue::FromDWord(L"v", 0xFFFFFFFFu), L"-1"},
        {"dword of two bytes", RegValue::FromBinary(L"v", {1, 0}, RegType::DWord), L""},
        {"multi-string: first UTF-16 unit's byte", RegValue::FromMultiString(L"v", {L"abc", L"def"}), L"a"},
        {"qword as bytes", RegValue::FromQWord(L"v", 0x636261), L"abc"},
        {"string as stored", Text(L"v", L"%ProgramFiles%\\Foo"), L"%ProgramFiles%\\Foo"},
        {"expandable string not expanded", RegValue::FromString(L"v", L"%TEMP%\\x", RegType::ExpandString),
         L"%TEMP%\\x"},
        {"none", RegValue::FromBinary(L"v", {'n', 0}, RegType::None), L"n"},
    };
    for (const Case& c : cases) {
        FakePlatform machine;
        machine.registry.SetValue(RootKey::CurrentUser, L"Software\\Values", c.value);
        TRegeditScanClasses local(machine.platform(), filter);
        const ScanKey key = local.OpenKey(RootKey::CurrentUser, L"Software\\Values");
        ASSERT_TRUE(key) << c.what;
        EXPECT_EQ(local.ReadValueAsText(key, L"v"), c.text) << c.what;
        // A missing value reads as empty text, the same as a value without data, so a caller
        // cannot tell the two apart from this result.
        EXPECT_EQ(local.ReadValueAsText(key, L"missing"), L"") << c.what;
    }
}

// InstallDir is a normalised form for matching: trimmed, lower-cased and ending in one backslash.
// The record's own text is left alone.
TEST_F(ScannerModelTest, SetTargetDerivesTheInstallFolder) {
    // The only file on this machine. It is why C:\Foo\foo.exe is cut down to its folder, while
    // C:\Bar\bar.exe, which does not exist, is taken for a folder and gets a backslash.
    fake.files.AddFile(L"C:\\Foo\\foo.exe");
    struct Case {
        const wchar_t* location;
        const wchar_t* installDir;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\Foo", L"c:\\program files\\foo\\"},
        {L"C:\\Program Files\\Foo\\", L"c:\\program files\\foo\\"},
        {L"  C:\\Program Files\\Foo  ", L"c:\\program files\\foo\\"},
        {L"C:\\Foo\\foo.exe", L"c:\\foo\\"},  // an existing file gives its folder
        {L"C:\\Bar\\bar.exe", L"c:\\bar\\bar.exe\\"},
        {L"", L""},
        {L"   ", L""},
    };
    // One scanner serves all cases, so the last two also show that a blank location clears the
    // folder of the case before.
    for (const Case& c : cases) {
        TSoftInfo record;
        record.InstallLocation = c.location;
        record.KeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Foo";
        record.RootKeyName = L" HKEY_CURRENT_USER ";
        Target(record);
        EXPECT_EQ(scanner.InstallDir, c.installDir) << c.location;
        EXPECT_EQ(scanner.SoftInfo.InstallLocation, c.location);  // the copy keeps the record's text
        EXPECT_EQ(scanner.UninstallKeyPath, record.KeyPath);
        EXPECT_EQ(scanner.UninstallRootName, L"HKEY_CURRENT_USER");
    }
}

TEST_F(ScannerModelTest, InstallFolderMatchNeedsAnInstallFolder) {
    TSoftInfo record;
    record.InstallLocation = L"C:\\Program Files\\Foo";
    Target(record);
    EXPECT_TRUE(scanner.NamesInstallDir(L"\"C:\\PROGRAM FILES\\FOO\\tray.exe\" /min"));
    EXPECT_FALSE(scanner.NamesInstallDir(L"C:\\Program Files\\Foobar\\x.exe"));
    EXPECT_FALSE(scanner.NamesInstallDir(L"C:\\Program Files\\Foo"));  // no trailing backslash
    // With no install folder the search text is empty and would be found in any string, so each
    // value on the machine would seem to belong to the program. The match has to fail instead.
    Target({});
    EXPECT_FALSE(scanner.NamesInstallDir(L"anything"));
    EXPECT_FALSE(scanner.NamesInstallDir(L""));
}

// The test is for the folder itself, not for what lies below it: C:\Windows is guarded and
// C:\Windows\System32\drivers is not. Case, outer spaces and a closing backslash make no
// difference.
TEST_F(ScannerModelTest, GuardedSystemFolders) {
    struct Case {
        const wchar_t* path;
        bool guarded;
    };
    const Case cases[] = {
        {L"C:\\Windows", true},
        {L"c:\\windows\\", true},
        {L"  C:\\WINDOWS  ", true},
        {L"C:\\Windows\\System32\\drivers", false},
        {L"C:\\Windows\\SysWOW64", true},
        {L"C:\\Program Files (x86)", true},
        {L"C:\\Program Files", true},  // the 64-bit program folder a 32-bit process is not shown
        {L"C:\\Program Files\\Common Files", true},
        {L"C:\\Program Files\\Foo", false},
        {L"C:\\ProgramData", true},
        {L"C:\\Users\\Tester\\AppData\\Roaming", true},
        {L"C:\\Users\\Tester\\AppData\\Local\\Temp\\", true},
        {L"C:\\Users\\Tester", true},
        {L"", false},
        {L"\\", false},
    };
    for (const Case& c : cases) EXPECT_EQ(scanner.IsSystemFolder(c.path), c.guarded) << c.path;
}

// The image list starts with four fixed pictures, so the first icon added gets index 4. An item
// whose icon cannot be had falls back to index 0.
TEST_F(ScannerModelTest, FileItemsTakeTheIndexOfTheirIconOrZero) {
    fake.shell.SetNoIcon(L"c:\\foo\\noicon.bin");
    Target({});
    scanner.AddFileItem(L"c:\\foo\\", file_kind::kFolder, 0);
    scanner.AddFileItem(L"c:\\foo\\noicon.bin", file_kind::kFile, 12);
    // From here the list takes no more icons and its count stays at 5. The index is taken from the
    // count, so the third item gets 4, the picture of the folder before it.
    images.refuseAdds = true;
    scanner.AddFileItem(L"c:\\foo\\b.txt", file_kind::kFile, 3);
    ASSERT_EQ(fileItems.size(), 3u);
    EXPECT_EQ(fileItems[0].ImageIndex, 4);  // after the four fixed pictures
    EXPECT_EQ(fileItems[0].FileKind, file_kind::kFolder);
    EXPECT_EQ(fileItems[1].ImageIndex, 0);
    EXPECT_EQ(fileItems[1].FileSize, 12);
    EXPECT_EQ(fileItems[2].ImageIndex, 4);  // a refused append still takes the last index
    EXPECT_EQ(fake.shell.iconsLive(), 0u);  // the list copies; the scanner frees its handles
}

// The extension, ignoring case, is the key under which an icon is reused. Four files need three
// icons: one for .txt, one for .dll and one for the file without an extension.
TEST_F(ScannerModelTest, FilesOfOneExtensionShareOneIconPerScan) {
    Target({});
    scanner.AddFileItem(L"c:\\foo\\a.txt", file_kind::kFile, 1);
    scanner.AddFileItem(L"c:\\foo\\sub\\B.TXT", file_kind::kFile, 2);
    scanner.AddFileItem(L"c:\\foo\\c.dll", file_kind::kFile, 3);
    scanner.AddFileItem(L"c:\\foo.d\\readme", file_kind::kFile, 4);  // a dot in a folder is no extension
    ASSERT_EQ(fileItems.size(), 4u);
    EXPECT_EQ(fileItems[0].ImageIndex, 4);
    EXPECT_EQ(fileItems[1].ImageIndex, 4);
    EXPECT_EQ(fileItems[2].ImageIndex, 5);
    EXPECT_EQ(fileItems[3].ImageIndex, 6);
    EXPECT_EQ(fake.shell.iconsIssued(), 3u);
    EXPECT_EQ(fake.shell.iconsLive(), 0u);

    Target({});  // a new target starts a new image list's worth of icons
    scanner.AddFileItem(L"c:\\foo\\d.txt", file_kind::kFile, 5);
    // The .txt icon is fetched again after the new target, taking the total from 3 to 4. An index
    // remembered from an earlier image list could point at the wrong picture in a new one.
    EXPECT_EQ(fake.shell.iconsIssued(), 4u);
}

// Clear also empties the caller's lists, which the scanner holds by reference since SetTarget.
// Forgetting the category names matters as much, because a remembered name would make the next
// scan refuse the key.
TEST_F(ScannerModelTest, ClearEmptiesCategoriesComponentFoldersAndResults) {
    fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Foo");
    Target({});
    scanner.AddKeyItem(ScanCategory::ProgIdsUser, RootKey::CurrentUser, L"Foo", L"Software\\Foo");
    scanner.AddFileItem(L"c:\\foo\\", file_kind::kFolder, 0);
    scanner.ComponentFolders.push_back(L"c:\\foo\\bin\\");
    scanner.Clear();
    EXPECT_TRUE(scanner.Category(ScanCategory::ProgIdsUser).Empty());
    EXPECT_TRUE(scanner.ComponentFolders.empty());
    EXPECT_TRUE(regItems.empty());
    EXPECT_TRUE(fileItems.empty());
    // A cleared category lists the key again.
    EXPECT_TRUE(scanner.AddKeyItem(ScanCategory::ProgIdsUser, RootKey::CurrentUser, L"Foo", L"Software\\Foo"));
}

// A stop request takes effect between steps, not inside the listing of a key, so a key is never
// listed by halves. Foo and its three sub-keys give four items although the first pump already
// asks to stop.
TEST_F(ScannerModelTest, StopLetsTheListingOfOneKeyFinish) {
    for (int i = 0; i < 3; ++i) fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Foo\\S" + std::to_wstring(i));
    Target({});
    int pumps = 0;
    scanner.SetMessagePump([&] {
        ++pumps;
        scanner.Stop();
    });
    scanner.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"Foo", L"Software\\Foo");
    EXPECT_EQ(regItems.size(), 4u);
    EXPECT_EQ(pumps, 3);  // once before each sub-key
    // The request stays set after the listing, so the code that runs the steps can still see it.
    EXPECT_TRUE(scanner.StopRequested());
}

// The full scan's frame: label groups, the install-folder gate, the stop between steps, the states.
TEST_F(ScannerModelTest, FullScanRunsStepsInOrderWhileScanning) {
    // Static so that the step lambdas can write to them without capturing anything.
    static std::vector<std::wstring> seen;
    static uint8_t stateDuringStep;
    static std::wstring keyName;
    static std::wstring packed;
    // Statics outlive the test body, so a repeated run in the same process would otherwise start
    // with old entries.
    seen.clear();
    const std::vector<ScanAllStep> steps = {
        {L"a", false,
         [](TRegeditScanClasses& s, const ScanAllContext& c) {
             seen.push_back(L"a");
             stateDuringStep = s.State;
             keyName = c.keyName;
             packed = c.packedCode;
         }},
        {L"needs folder", true, [](TRegeditScanClasses&, const ScanAllContext&) { seen.push_back(L"needs"); }},
        {L"stops", false,
         [](TRegeditScanClasses& s, const ScanAllContext&) {
             seen.push_back(L"stops");
             s.Stop();
         }},
        {L"after stop", false, [](TRegeditScanClasses&, const ScanAllContext&) { seen.push_back(L"after"); }},
    };
    TSoftInfo record;
    record.KeyPath = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Foo";
    Target(record);
    scanner.ComponentFolders.push_back(L"left from before");
    RunScanAll(scanner, steps);

    // The record has no install location, so the step that needs one is skipped, and the stop
    // keeps the last step from running.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"a", L"stops"}));
    EXPECT_EQ(stateDuringStep, scan_state::kScanning);
    EXPECT_EQ(scanner.State, scan_state::kIdle);
    EXPECT_EQ(keyName, L"Foo");
    EXPECT_TRUE(scanner.ComponentFolders.empty());  // cleared first
    // The three label groups are there even though the run was stopped. IsKey is 0 because they
    // are headings and stand for no registry key.
    for (auto [category, label] :
         {std::pair{ScanCategory::ToolbarLabel, L"Toolbar"}, std::pair{ScanCategory::ExtensionsLabel, L"Extensions"},
          std::pair{ScanCategory::WebBrowserLabel, L"WebBrowser"}}) {
        const TRegeditItemGroup* group = scanner.Category(category).Find(label);
        ASSERT_NE(group, nullptr) << label;
        EXPECT_EQ(group->IsKey, 0);
    }

    // The second run has an install location, so the gated step now takes part. That step a runs
    // at all shows that the stop from the first run does not carry over.
    seen.clear();
    record.InstallLocation = L"C:\\Foo";
    record.KeyPath = L"NoBackslash";
    Target(record);
    RunScanAll(scanner, steps);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"a", L"needs", L"stops"}));
    // A key path without a backslash gives no name, not the whole text.
    EXPECT_EQ(keyName, L"");
}

// Pins down the order and the install-folder gate of the real step table, so a step that is moved,
// added or regated has to be changed here too. A name that appears twice stands for two separate
// steps. The five steps marked false still run for a program without an install folder.
TEST(ScanAllOrder, ClassIdPassThenTheStepsWithTheirInstallFolderGate) {
    struct Expected {
        const wchar_t* name;
        bool needsInstallDir;
    };
    const Expected expected[] = {
        {L"ScanClassIdPass", true},      {L"ScanUninstallKey", false},    {L"ScanAppIds", false},
        {L"ScanShellTypes", true},       {L"ScanClassKeys", true},        {L"ScanClassKeys", true},
        {L"ScanProgIdExtensions", true}, {L"ScanProgIdExtensions", true}, {L"ScanInterfaces", true},
        {L"ScanServices", true},         {L"ScanFirewallRules", true},    {L"ScanRunKey", true},
        {L"ScanRunKey", true},           {L"ScanAppPaths", true},         {L"ScanShellExtensions", true},
        {L"ScanSoftwareKeys", true},     {L"ScanSoftwareKeys", true},     {L"ScanPublisherKeys", false},
        {L"ScanControlPanel", true},     {L"ScanClients", true},          {L"ScanEventLogs", true},
        {L"ScanMuiCache", true},         {L"ScanMakerKeys", false},       {L"ScanFiles", false},
    };
    const auto& steps = ScanAllSteps();
    // Stops the test on a different number of steps, since the loop indexes expected by the size
    // of the real table.
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_STREQ(steps[i].name, expected[i].name) << i;
        EXPECT_EQ(steps[i].needsInstallDir, expected[i].needsInstallDir) << i;
    }
}

// An item that carries a view uses it, and the record decides only when there is none. The fourth
// case shows it best: the record is 64-bit, but the item was found in the native view, so IsX64
// has to be false or the deletion would go to another key.
TEST(TreeDataViewTest, AnItemsOwnViewDecidesBeforeTheRecords) {
    const struct {
        std::optional<RegView> itemView;
        bool recordX64;
        bool deletedIn64BitView;
    } cases[] = {
        {std::nullopt, false, false},   {std::nullopt, true, true},      {RegView::Wow64_64, false, true},
        {RegView::Native, true, false}, {RegView::Native, false, false},
    };
    for (const auto& c : cases) {
        TShowRegInfo item{RootKey::LocalMachine, L"SOFTWARE\\Foo", L"", L""};
        item.View = c.itemView;
        // In a failure message, -1 stands for an item without a view of its own.
        EXPECT_EQ(TreeDataFrom(item, c.recordX64).IsX64, c.deletedIn64BitView)
            << (c.itemView ? static_cast<int>(*c.itemView) : -1) << " " << c.recordX64;
    }
}

// Returns what follows the last backslash. Text that ends in a backslash, or has none, gives an
// empty name, so a caller has to be ready for that.
TEST(UninstallKeyNameTest, LastComponentOrNothing) {
    EXPECT_EQ(UninstallKeyName(L"\\Software\\Uninstall\\{ABC}"), L"{ABC}");
    EXPECT_EQ(UninstallKeyName(L"Uninstall\\"), L"");
    EXPECT_EQ(UninstallKeyName(L"NoBackslash"), L"");
    EXPECT_EQ(UninstallKeyName(L""), L"");
}

// The location is cut after its last backslash as plain text: setup.exe was never planted here,
// yet its folder comes out. Text without a backslash leaves nothing.
TEST_F(ScannerModelTest, FileOnlyScanSplitsTheLocationAndKeepsTheInstallFolder) {
    struct Case {
        const wchar_t* location;
        const wchar_t* folder;
    };
    for (const Case& c : {Case{L"C:\\Tools\\Foo\\setup.exe", L"C:\\Tools\\Foo\\"},
                          Case{L"C:\\Tools\\Foo\\", L"C:\\Tools\\Foo\\"}, Case{L"setup.exe", L""}}) {
        TSoftInfo record;
        record.InstallLocation = c.location;
        Target(record);
        // Taken before the scan because InstallDir was derived by SetTarget under other rules. For
        // the first case it is c:\tools\foo\setup.exe\, as no such file exists, and the file scan
        // must not replace it.
        const std::wstring installDir = scanner.InstallDir;
        scanner.ScanFilesOnly();
        EXPECT_EQ(scanner.SoftInfo.InstallLocation, c.folder) << c.location;
        EXPECT_EQ(scanner.InstallDir, installDir);
        EXPECT_EQ(scanner.State, scan_state::kIdle);
    }
}

// Converts between the enumeration and the numeric values of the Windows root handles, checking
// each pair in both directions.
TEST(RootKeyHandleValues, BothWays) {
    struct Case {
        RootKey root;
        uint32_t value;
    };
    const Case cases[] = {{RootKey::ClassesRoot, 0x80000000u},
                          {RootKey::CurrentUser, 0x80000001u},
                          {RootKey::LocalMachine, 0x80000002u},
                          {RootKey::Users, 0x80000003u},
                          {RootKey::CurrentConfig, 0x80000005u}};
    for (const Case& c : cases) {
        EXPECT_EQ(RootKeyHandleValue(c.root), c.value);
        EXPECT_EQ(RootKeyFromHandleValue(c.value), c.root);
    }
    EXPECT_EQ(RootKeyHandleValue(RootKey::Invalid), 0u);
    // 0x80000004 lies between two mapped values and still has to give Invalid, so a mere range
    // check would not do. The others lie just outside the range, and 0 matches what Invalid itself
    // converts to.
    for (uint32_t other : {0u, 0x80000004u, 0x80000006u, 0x7FFFFFFFu})
        EXPECT_EQ(RootKeyFromHandleValue(other), RootKey::Invalid) << other;
}

// Adding does not look for repeats, so a name can stand in the list twice. Lookup ignores case and
// returns the earliest entry, which leaves the second Shell reachable by index only.
TEST(CategoryListTest, CaseInsensitiveFirstWinsInInsertionOrder) {
    CategoryList list;
    TRegeditItemGroup& first = AddLabelGroup(list, L"Shell");
    AddLabelGroup(list, L"SHELL");  // a string list appends a repeated name too
    AddLabelGroup(list, L"shellex");
    ASSERT_EQ(list.Count(), 3u);
    // Comparing addresses also checks that the reference from the first AddLabelGroup still holds
    // after two more groups were added.
    EXPECT_EQ(list.Find(L"shell"), &first);
    EXPECT_EQ(list.FindIndex(L"SHELLEX"), 2);
    // A lookup needs the whole name; the beginning of one is not enough.
    EXPECT_FALSE(list.Contains(L"shel"));
    EXPECT_FALSE(list.Contains(L""));

    CategoryList other;
    AddLabelGroup(other, L"Extra");
    // Moves the groups over and leaves the source empty. They go behind the existing three
    // entries, which puts Extra at index 3.
    list.AppendAll(other);
    EXPECT_TRUE(other.Empty());
    EXPECT_EQ(list.NameAt(3), L"Extra");
    EXPECT_TRUE(list.Contains(L"extra"));
}

}  // namespace
}  // namespace zentu
