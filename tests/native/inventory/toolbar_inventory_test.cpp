/*
 * Drives toolbar scanning and merging against a fake registry and file system and checks the
 * resulting list of records. Tests first plant keys, values or files through the fixture's fake,
 * then call ScanToolbars, which appends records for Internet Explorer classes, Firefox extensions
 * and branded toolbars. Superseded records stay in the vector with Hidden set, so the tests check
 * flags and positions as well as sizes. The last group skips scanning: it builds program and
 * toolbar records by hand, programs first, and passes them to MergeToolbarsIntoPrograms with the
 * number of leading programs.
 */
#include "inventory/toolbar_inventory.h"

#include <gtest/gtest.h>

#include "inventory/branded_toolbars.h"
#include "inventory/uninstall_keys.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

constexpr wchar_t kToolbarKey[] = L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";
// This prefix and kFirefox end in a backslash so that a name can be appended directly. kToolbarKey
// does not, because toolbars are also listed on that key itself.
constexpr wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kFirefox[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Mozilla\\Firefox\\";
constexpr wchar_t kClassA[] = L"{0A0A0A0A-1111-2222-3333-444455556666}";
constexpr wchar_t kClassB[] = L"{0B0B0B0B-1111-2222-3333-444455556666}";

// googletest builds a new fixture for each TEST_F, so keys and files planted by one test are not
// there in the next.
class ToolbarInventoryTest : public ::testing::Test {
protected:
    FakePlatform fake;
    // Members are initialised in declaration order, so fake has to stay above platform. Tests go
    // on changing fake after this point, and the scans are expected to see those changes.
    Platform platform = fake.platform();

    // A class registration with a name and an in-process server.
    void RegisterClass(const std::wstring& classId, const std::wstring& name, const std::wstring& server,
                       RegView view = RegView::Native) {
        const std::wstring key = L"CLSID\\" + classId;
        // An empty name leaves the key's default value unset instead of storing an empty string.
        // The AddKey below still creates the class key, so a nameless class counts as registered.
        if (!name.empty()) fake.registry.SetValue(RootKey::ClassesRoot, key, RegValue::FromString(L"", name), view);
        fake.registry.AddKey(RootKey::ClassesRoot, key, view);
        // The server path is the default value of the InprocServer32 subkey. With an empty server
        // that subkey is not created here.
        if (!server.empty()) {
            fake.registry.SetValue(RootKey::ClassesRoot, key + L"\\InprocServer32", RegValue::FromString(L"", server),
                                   view);
        }
    }
    // Lists a class the way the scan expects it: the class id is the value's name, and the data is
    // a single zero byte. An empty subkey writes to the Toolbar key itself; otherwise the value
    // goes one level below, for example under WebBrowser.
    void ListToolbar(RootKey root, const std::wstring& classId, const std::wstring& subkey = L"",
                     RegView view = RegView::Native) {
        // The inner parentheses are needed: kToolbarKey and L"\\" are both plain character arrays
        // and cannot be added, so the backslash has to join the std::wstring first.
        std::wstring key = subkey.empty() ? std::wstring(kToolbarKey) : kToolbarKey + (L"\\" + subkey);
        fake.registry.SetValue(root, key, RegValue::FromBinary(classId, {0}), view);
    }
    // Creates only the key, without values, because the key's name is what marks Firefox as
    // installed. Firefox tests that expect records need this first.
    void InstallFirefox() {
        fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(L"Mozilla Firefox 115.0 (x86 en-US)"));
    }
    // The manifest goes into install.rdf in a folder named after the extension id. Tests pass just
    // the em:name element, not a full RDF document.
    void AddExtension(const std::wstring& extensions, const std::wstring& id, const std::string& manifest) {
        fake.files.AddFile(extensions + L"\\" + id + L"\\install.rdf", manifest);
    }

    // Copies the records that are not hidden. Duplicates are flagged rather than erased, so
    // list.size() alone does not tell how many entries a user would see.
    static std::vector<TSoftInfo> Visible(const std::vector<TSoftInfo>& list) {
        std::vector<TSoftInfo> visible;
        for (const TSoftInfo& record : list)
            if (!record.Hidden) visible.push_back(record);
        return visible;
    }
};

// ---- Internet Explorer ----

TEST_F(ToolbarInventoryTest, InternetExplorerToolbarBecomesARecord) {
    RegisterClass(kClassA, L"Handy Toolbar", L"C:\\Program Files (x86)\\Handy\\handy.dll");
    ListToolbar(RootKey::CurrentUser, kClassA, L"WebBrowser");
    std::vector<TSoftInfo> list;
    EXPECT_EQ(ScanToolbars(platform, list, false), 1);
    ASSERT_EQ(list.size(), 1u);
    const TSoftInfo& record = list[0];
    EXPECT_EQ(record.DisplayName, L"Handy Toolbar");
    EXPECT_EQ(record.ToolbarClassId, kClassA);
    // The file is the registered server path unchanged, and InstallLocation is that path cut after
    // its last backslash. Details a toolbar registration does not supply become "-", while the
    // uninstall and key fields stay empty.
    EXPECT_EQ(record.ToolbarFile, L"C:\\Program Files (x86)\\Handy\\handy.dll");
    EXPECT_EQ(record.InstallLocation, L"C:\\Program Files (x86)\\Handy\\");
    EXPECT_EQ(record.HelpLink, L"-");
    EXPECT_EQ(record.Publisher, L"-");
    EXPECT_EQ(record.DisplayVersion, L"-");
    EXPECT_EQ(record.UninstallString, L"");
    EXPECT_EQ(record.RootKeyName, L"");
    EXPECT_EQ(record.KeyPath, L"");
    EXPECT_EQ(record.Size, 0);
    EXPECT_TRUE(record.IsToolbar);
    EXPECT_FALSE(record.IsX64);
    EXPECT_FALSE(record.Hidden);
}

// Each row lists the class under the current user, so a result of 0 comes from the class
// registration or the server path, not from a missing listing.
TEST_F(ToolbarInventoryTest, ToolbarsThatYieldNoRecord) {
    struct Case {
        const char* what;
        std::wstring server;
        // When false, no CLSID key is written and the row's server text is not used.
        bool registerClass;
    } cases[] = {
        {"class not registered", L"C:\\Program Files (x86)\\Handy\\handy.dll", false},
        {"server in the system folder", L"C:\\Windows\\system32\\handy.dll", true},
        {"server in the Windows folder", L"C:\\Windows\\handy.dll", true},
        {"server at a drive root", L"C:\\handy.dll", true},
        {"server on the desktop", L"C:\\Users\\Tester\\Desktop\\handy.dll", true},
        {"server with a variable", L"%ProgramFiles%\\Handy\\handy.dll", true},
        {"no server", L"", true},
    };
    for (const Case& c : cases) {
        // A separate fake for each row keeps one row's class registration from leaking into the
        // next.
        FakePlatform local;
        if (c.registerClass) {
            local.registry.AddKey(RootKey::ClassesRoot, std::wstring(L"CLSID\\") + kClassA);
            if (!c.server.empty()) {
                local.registry.SetValue(RootKey::ClassesRoot, std::wstring(L"CLSID\\") + kClassA + L"\\InprocServer32",
                                        RegValue::FromString(L"", c.server));
            }
        }
        local.registry.SetValue(RootKey::CurrentUser, kToolbarKey, RegValue::FromBinary(kClassA, {0}));
        std::vector<TSoftInfo> list;
        EXPECT_EQ(ScanToolbars(local.platform(), list, false), 0) << c.what;
    }
}

// A missing name does not drop the toolbar. The record keeps an empty DisplayName, a case the
// merge has to handle separately.
TEST_F(ToolbarInventoryTest, ClassWithoutNameGivesARecordWithAnEmptyName) {
    RegisterClass(kClassA, L"", L"C:\\Program Files (x86)\\Nameless\\bar.dll");
    ListToolbar(RootKey::LocalMachine, kClassA);
    std::vector<TSoftInfo> list;
    ASSERT_EQ(ScanToolbars(platform, list, false), 1);
    EXPECT_EQ(list[0].DisplayName, L"");
}

TEST_F(ToolbarInventoryTest, ToolbarUnderBothRootsIsListedOnceFromTheMachineRoot) {
    RegisterClass(kClassA, L"Handy Toolbar", L"C:\\Program Files (x86)\\Handy\\handy.dll");
    ListToolbar(RootKey::CurrentUser, kClassA);
    ListToolbar(RootKey::LocalMachine, kClassA);
    std::vector<TSoftInfo> list;
    // The count includes the hidden duplicate: both listings give a record, and the earlier one is
    // then flagged.
    ASSERT_EQ(ScanToolbars(platform, list, false), 2);
    EXPECT_TRUE(list[0].Hidden);   // from HKEY_CURRENT_USER
    EXPECT_FALSE(list[1].Hidden);  // the later one stays
}

TEST_F(ToolbarInventoryTest, DuplicateRuleNeedsTheSameClassAndFile) {
    RegisterClass(kClassA, L"A", L"C:\\Program Files (x86)\\Bar\\bar.dll");
    RegisterClass(kClassB, L"B", L"C:\\Program Files (x86)\\Bar\\bar.dll");
    ListToolbar(RootKey::CurrentUser, kClassA);
    ListToolbar(RootKey::CurrentUser, kClassB);
    ListToolbar(RootKey::LocalMachine, kClassA, L"ShellBrowser");
    std::vector<TSoftInfo> list;
    // Records 0 and 2 share class A and bar.dll, so the earlier is hidden. Record 1 has the same
    // file but class B, which is not enough to make it a duplicate.
    ASSERT_EQ(ScanToolbars(platform, list, false), 3);
    EXPECT_TRUE(list[0].Hidden);
    EXPECT_FALSE(list[1].Hidden);
    EXPECT_FALSE(list[2].Hidden);
}

TEST_F(ToolbarInventoryTest, DuplicateRuleLeavesRecordsBeforeTheScanAlone) {
    RegisterClass(kClassA, L"Handy Toolbar", L"C:\\Program Files (x86)\\Handy\\handy.dll");
    ListToolbar(RootKey::CurrentUser, kClassA);
    std::vector<TSoftInfo> list;
    ScanToolbars(platform, list, false);
    // Under WOW64 the user root is shared: the 64-bit scan finds it again, and both stay listed.
    fake.registry.AddKey(RootKey::ClassesRoot, std::wstring(L"CLSID\\") + kClassA, RegView::Wow64_64);
    fake.registry.SetValue(RootKey::ClassesRoot, std::wstring(L"CLSID\\") + kClassA + L"\\InprocServer32",
                           RegValue::FromString(L"", L"C:\\Program Files (x86)\\Handy\\handy.dll"), RegView::Wow64_64);
    // The expected 2 covers the record already in the list plus the new one: the result is the
    // size of the list after the scan, not the number added. Both records have the same class and
    // file, yet the first stays visible because the duplicate rule compares only records from the
    // current scan.
    ASSERT_EQ(ScanToolbars(platform, list, true), 2);
    EXPECT_FALSE(list[0].Hidden);
    EXPECT_FALSE(list[1].Hidden);
    EXPECT_FALSE(list[0].IsX64);
    EXPECT_TRUE(list[1].IsX64);
}

TEST_F(ToolbarInventoryTest, SixtyFourBitScanReadsTheSixtyFourBitClasses) {
    RegisterClass(kClassA, L"Wide Toolbar", L"C:\\Program Files\\Wide\\wide64.dll", RegView::Wow64_64);
    ListToolbar(RootKey::LocalMachine, kClassA, L"", RegView::Wow64_64);
    std::vector<TSoftInfo> normal;
    // The class and its listing exist only in the 64-bit view, so the normal scan must come back
    // empty. This guards against a scan that reads the wrong view or both.
    EXPECT_EQ(ScanToolbars(platform, normal, false), 0);
    std::vector<TSoftInfo> wide;
    ASSERT_EQ(ScanToolbars(platform, wide, true), 1);
    EXPECT_TRUE(wide[0].IsX64);
    EXPECT_EQ(wide[0].DisplayName, L"Wide Toolbar");
}

// ---- Firefox ----

TEST_F(ToolbarInventoryTest, FirefoxRequiresItsUninstallKey) {
    EXPECT_FALSE(IsFirefoxInstalled(platform));
    // Lower case and a suffix without a version number still count, so detection cannot depend on
    // the exact key name used by InstallFirefox.
    fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(L"mozilla firefox ESR"));
    EXPECT_TRUE(IsFirefoxInstalled(platform));
}

TEST_F(ToolbarInventoryTest, FirstProfilesExtensionsNamedToolbarAreListed) {
    InstallFirefox();
    // Profile0 is the profile that gets scanned. Its relative path is resolved against the Firefox
    // folder with the slash turned round, so Profiles/abcd.default becomes Profiles\abcd.default
    // below kFirefox.
    fake.files.AddFile(kFirefox + std::wstring(L"profiles.ini"),
                       "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=default\r\nIsRelative=1\r\n"
                       "Path=Profiles/abcd.default\r\n\r\n[Profile1]\r\nIsRelative=1\r\nPath=Profiles/other\r\n");
    const std::wstring extensions = kFirefox + std::wstring(L"Profiles\\abcd.default\\extensions");
    // The only entry that should survive. Its name is trimmed and gets " (Firefox)" appended. Tab
    // Helper lacks the word toolbar, v9toolbar is left out in either case, empty@example has no
    // install.rdf, the .xpi is a file rather than a folder, and Second Toolbar belongs to
    // Profile1.
    AddExtension(extensions, L"handy@example", "<em:name>  Handy Toolbar  </em:name>");
    AddExtension(extensions, L"tabs@example", "<em:name>Tab Helper</em:name>");
    AddExtension(extensions, L"v9@example", "<em:name>v9toolbar</em:name>");
    AddExtension(extensions, L"v9b@example", "<em:name>V9TOOLBAR</em:name>");
    fake.files.AddFolder(extensions + L"\\empty@example");
    fake.files.AddFile(extensions + L"\\packed@example.xpi", "PK");
    AddExtension(kFirefox + std::wstring(L"Profiles\\other\\extensions"), L"second@example",
                 "<em:name>Second Toolbar</em:name>");

    std::vector<TSoftInfo> list;
    ASSERT_EQ(ScanToolbars(platform, list, false), 1);
    const TSoftInfo& record = list[0];
    EXPECT_EQ(record.DisplayName, L"Handy Toolbar (Firefox)");
    EXPECT_EQ(record.ToolbarFile, extensions + L"\\handy@example\\install.rdf");
    EXPECT_EQ(record.InstallLocation, extensions + L"\\handy@example\\");
    EXPECT_EQ(record.ToolbarClassId, L"");
    EXPECT_TRUE(record.IsToolbar);
    EXPECT_FALSE(record.IsX64);
    EXPECT_EQ(record.Publisher, L"-");

    std::vector<TSoftInfo> wide;
    EXPECT_EQ(ScanToolbars(platform, wide, true), 0) << "Firefox is scanned in the normal view only";
}

TEST_F(ToolbarInventoryTest, ProfileWithAnAbsolutePath) {
    InstallFirefox();
    // With IsRelative=0 the path is used as it stands, so the extension is found on drive D and
    // not below the Firefox folder.
    fake.files.AddFile(kFirefox + std::wstring(L"profiles.ini"),
                       "[Profile0]\r\nIsRelative=0\r\nPath=D:\\Portable\\Profile\r\n");
    fake.files.AddDrive(L'D');
    AddExtension(L"D:\\Portable\\Profile\\extensions", L"x@y", "<em:name>Away Toolbar</em:name>");
    std::vector<TSoftInfo> list;
    ASSERT_EQ(ScanToolbars(platform, list, false), 1);
    EXPECT_EQ(list[0].ToolbarFile, L"D:\\Portable\\Profile\\extensions\\x@y\\install.rdf");
}

TEST_F(ToolbarInventoryTest, BrokenProfileListsGiveNoRecord) {
    InstallFirefox();
    // In order: an empty file, a first profile without Path, a list without Profile0, a value
    // other than 1 for IsRelative, and binary data. The last string needs its explicit length of
    // 11, since construction from the literal alone would stop at the first zero byte and keep
    // only two bytes.
    const std::string profiles[] = {
        "",
        "[Profile0]\r\nIsRelative=1\r\n",
        "[Profile1]\r\nIsRelative=1\r\nPath=Profiles/abcd.default\r\n",
        "[Profile0]\r\nIsRelative=yes\r\nPath=Profiles/abcd.default\r\n",  // not 1: taken as absolute
        std::string("\xFF\xFE\x00\x00garbage", 11),
    };
    // A matching extension sits in the usual profile folder, so a text wrongly resolved to that
    // folder would yield a record and fail the test.
    AddExtension(kFirefox + std::wstring(L"Profiles\\abcd.default\\extensions"), L"x@y",
                 "<em:name>A Toolbar</em:name>");
    for (const std::string& text : profiles) {
        fake.files.AddFile(kFirefox + std::wstring(L"profiles.ini"), text);
        std::vector<TSoftInfo> list;
        EXPECT_EQ(ScanToolbars(platform, list, false), 0);
    }
}

// ---- Branded toolbar ----

TEST_F(ToolbarInventoryTest, BrandedToolbarReplacesItsOwnRegistration) {
    const BrandedToolbarRow& row = kBrandedToolbars[0];
    // The uninstall key is what gets the toolbar detected; the class registration below supplies
    // the file path for the record.
    fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(row.detectionKey));
    fake.registry.SetValue(RootKey::ClassesRoot, L"CLSID\\" + std::wstring(row.classId) + L"\\InprocServer32",
                           RegValue::FromString(L"", L"C:\\Program Files (x86)\\Zentu\\Toolbar\\ztb.dll"));
    // These two records stand for programs collected before the scan. Unlike the duplicate rule,
    // the branded check reaches back to them and hides the one with the same display name,
    // ignoring case.
    std::vector<TSoftInfo> list(2);
    list[0].DisplayName = L"ZENTU TOOLBAR";  // its uninstall registration, another case
    list[0].UninstallString = L"C:\\Program Files (x86)\\Zentu\\Toolbar\\uninstall.exe";
    list[1].DisplayName = L"Something Else";

    ASSERT_EQ(ScanToolbars(platform, list, false), 3);
    EXPECT_TRUE(list[0].Hidden);
    EXPECT_FALSE(list[1].Hidden);
    const TSoftInfo& branded = list[2];
    EXPECT_FALSE(branded.Hidden);
    EXPECT_EQ(branded.DisplayName, row.displayName);
    // The new record carries this marker text, not the uninstall.exe path of the registration it
    // replaces, so that path survives only in the hidden record.
    EXPECT_EQ(branded.UninstallString, L"_SPECIAL_ZENTUTOOLBAR_");
    EXPECT_EQ(branded.RootKeyName, L"HKEY_CLASSES_ROOT");
    // KeyPath starts with a backslash, so RootKeyName followed by KeyPath reads as one full key
    // path.
    EXPECT_EQ(branded.KeyPath, L"\\CLSID\\" + std::wstring(row.classId));
    EXPECT_EQ(branded.ToolbarFile, L"C:\\Program Files (x86)\\Zentu\\Toolbar\\ztb.dll");
    EXPECT_EQ(branded.InstallLocation, L"C:\\Program Files (x86)\\Zentu\\Toolbar\\");
    EXPECT_EQ(branded.Size, 5084207);
    EXPECT_TRUE(branded.IsToolbar);
    EXPECT_FALSE(branded.IsX64);
    EXPECT_EQ(branded.ToolbarClassId, L"");
}

TEST_F(ToolbarInventoryTest, BrandedToolbarDetectedByBothScansIsListedOnce) {
    fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(kBrandedToolbars[1].detectionKey));
    std::vector<TSoftInfo> list;
    ScanToolbars(platform, list, false);
    ScanToolbars(platform, list, true);
    // Here, in contrast to ordinary toolbars, the second scan hides the record left by the first,
    // so two records remain but only the later one is visible.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Visible(list).size(), 1u);
    EXPECT_FALSE(list[1].Hidden);
}

TEST_F(ToolbarInventoryTest, BrandedToolbarFoundInABrowserFolderNamesNoRegistryKey) {
    const BrandedToolbarRow& row = kBrandedToolbars[2];
    const std::wstring folder = L"C:\\Users\\Tester\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Extensions\\" +
                                std::wstring(row.chromeExtensionId);
    // No uninstall key or class is planted, so the extension folder is the only trace. ToolbarFile
    // then holds the folder itself, without a trailing backslash.
    fake.files.AddFolder(folder);
    std::vector<TSoftInfo> list;
    ASSERT_EQ(ScanToolbars(platform, list, false), 1);
    EXPECT_EQ(list[0].ToolbarFile, folder);
    // RootKeyName is filled even though no key was found. Code acting on the record has to look at
    // KeyPath too, because the root name alone would point at the whole hive.
    EXPECT_EQ(list[0].RootKeyName, L"HKEY_CLASSES_ROOT");
    EXPECT_EQ(list[0].KeyPath, L"");  // never the root itself
}

// ---- Merge into programs ----

TSoftInfo Program(const std::wstring& name, const std::wstring& location = L"") {
    TSoftInfo record;
    record.DisplayName = name;
    record.InstallLocation = location;
    // A fixed command that lets the merge test check that the program keeps its own uninstaller.
    record.UninstallString = L"C:\\x\\uninst.exe";
    return record;
}

TSoftInfo Toolbar(const std::wstring& name, const std::wstring& location, const std::wstring& classId = kClassA) {
    TSoftInfo record;
    record.DisplayName = name;
    record.InstallLocation = location;
    record.ToolbarClassId = classId;
    record.ToolbarFile = location + L"bar.dll";
    record.IsToolbar = true;
    return record;
}

TEST_F(ToolbarInventoryTest, MergeAttachesAToolbarToTheProgramThatInstalledIt) {
    // Comparing short paths needs folders that exist, which is why these are created while C:\Gone
    // is not. Those two rows have the same layout, the program in a Bin folder below the toolbar's
    // folder, and differ only in existence. Identical folders match without existing, as
    // C:\Apps\MyToolbar shows.
    fake.files.AddFolder(L"C:\\Apps\\Suite\\Bin");
    fake.files.AddFolder(L"C:\\Apps\\Plain");
    // A toolbar merges if its name occurs in the program's name, ignoring case, or if the folders
    // are related and the program name or toolbar folder says toolbar. An empty name occurs in any
    // string, so the name rule has to skip nameless toolbars; otherwise "Anything" would match.
    struct Case {
        const char* what;
        TSoftInfo program;
        TSoftInfo toolbar;
        bool merges;
    } cases[] = {
        {"toolbar name inside the program name", Program(L"Handy Toolbar 2.1"), Toolbar(L"handy toolbar", L"C:\\H\\"),
         true},
        {"same folder, program named toolbar", Program(L"Suite Toolbar", L"C:\\Apps\\Plain\\"),
         Toolbar(L"Zap", L"c:\\apps\\plain\\"), true},
        {"same folder, toolbar folder named toolbar", Program(L"Suite", L"C:\\Apps\\MyToolbar\\"),
         Toolbar(L"Zap", L"C:\\Apps\\MyToolbar\\"), true},
        {"same folder but nothing says toolbar", Program(L"Suite", L"C:\\Apps\\Plain\\"),
         Toolbar(L"Zap", L"C:\\Apps\\Plain\\"), false},
        {"toolbar folder inside the program folder (short paths)", Program(L"Suite Toolbar", L"C:\\Apps\\Suite\\Bin\\"),
         Toolbar(L"Zap", L"C:\\Apps\\Suite\\"), true},
        {"short paths of folders that do not exist", Program(L"Suite Toolbar", L"C:\\Gone\\Bin\\"),
         Toolbar(L"Zap", L"C:\\Gone\\"), false},
        {"program name only contains toolbar", Program(L"Other Toolbar"), Toolbar(L"Zap", L"C:\\Elsewhere\\"), false},
        {"nameless toolbar joins only through the folder", Program(L"Anything"), Toolbar(L"", L"C:\\T\\"), false},
        {"nameless toolbar in a toolbar folder", Program(L"Anything", L"C:\\Toolbars\\"),
         Toolbar(L"", L"C:\\Toolbars\\"), true},
    };
    for (const Case& c : cases) {
        std::vector<TSoftInfo> list{c.program, c.toolbar};
        // The 1 is the number of programs at the front of the list; records from that index on are
        // the toolbars to place.
        MergeToolbarsIntoPrograms(platform, list, 1);
        EXPECT_EQ(list[0].IsToolbar, c.merges) << c.what;
        // A merge changes both records together: the program is flagged and takes over class id
        // and file, and the toolbar is hidden. Without a merge neither flag may change.
        EXPECT_EQ(list[1].Hidden, c.merges) << c.what;
        if (c.merges) {
            EXPECT_EQ(list[0].ToolbarClassId, c.toolbar.ToolbarClassId) << c.what;
            EXPECT_EQ(list[0].ToolbarFile, c.toolbar.ToolbarFile) << c.what;
            EXPECT_EQ(list[0].UninstallString, L"C:\\x\\uninst.exe") << c.what;
        }
    }
}

TEST_F(ToolbarInventoryTest, MergeTakesTheFirstVisibleProgram) {
    std::vector<TSoftInfo> list{Program(L"Handy Toolbar old"), Program(L"Handy Toolbar 1"), Program(L"Handy Toolbar 2"),
                                Toolbar(L"Handy Toolbar", L"C:\\H\\")};
    // All three program names contain "Handy Toolbar". Hiding the first shows that hidden programs
    // are passed over, and the search then stops at index 1, leaving index 2 untouched.
    list[0].Hidden = true;
    MergeToolbarsIntoPrograms(platform, list, 3);
    EXPECT_FALSE(list[0].IsToolbar);
    EXPECT_TRUE(list[1].IsToolbar);
    EXPECT_FALSE(list[2].IsToolbar);
    EXPECT_TRUE(list[3].Hidden);
}

TEST_F(ToolbarInventoryTest, MergeNeverUsesToolbarsAsProgramsNorHiddenToolbars) {
    // "Handy" occurs in "Handy Toolbar", so the last record would match record 1 if toolbars were
    // searched as programs. The only real program, "Unrelated", matches neither.
    std::vector<TSoftInfo> list{Program(L"Unrelated"), Toolbar(L"Handy Toolbar", L"C:\\H\\"),
                                Toolbar(L"Handy", L"C:\\H2\\")};
    list[1].Hidden = true;
    MergeToolbarsIntoPrograms(platform, list, 1);
    EXPECT_FALSE(list[0].IsToolbar);
    EXPECT_FALSE(list[2].Hidden) << "without a program it stays an entry of its own";
}

TEST_F(ToolbarInventoryTest, SurfingProtectionAddOnIsNeverListed) {
    // The program name contains the add-on's name, so the ordinary name rule would merge them. The
    // program staying unflagged shows that the add-on is hidden without being attached.
    std::vector<TSoftInfo> list{Program(L"Zentu Surf Guard Suite"), Toolbar(kSurfingProtectionName, L"C:\\Z\\")};
    // Replaces the name set by Toolbar, so the add-on has to be recognised whatever its case.
    list[1].DisplayName = L"ZENTU SURF GUARD";
    MergeToolbarsIntoPrograms(platform, list, 1);
    EXPECT_TRUE(list[1].Hidden);
    EXPECT_FALSE(list[0].IsToolbar);
}

TEST_F(ToolbarInventoryTest, MergeCopesWithACountBeyondTheList) {
    std::vector<TSoftInfo> list{Program(L"A")};
    // The list has one record but the count claims five programs. The merge has to limit the count
    // to the list's size, since indices 1 to 4 do not exist.
    EXPECT_NO_FATAL_FAILURE(MergeToolbarsIntoPrograms(platform, list, 5));
    EXPECT_FALSE(list[0].Hidden);
}

}  // namespace
}  // namespace zentu
