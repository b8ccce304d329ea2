/*
 * Tests how the V9 toolbar's leftovers are found and deleted on a fake machine. The collecting
 * functions read the registry, the Firefox profiles and the Chrome folder and fill lists of full
 * registry paths and file paths. DeleteRegistryPath and DeletePath then delete single items,
 * subject to the guard carried by the context, and RemoveV9Leftovers does the whole job. Much of
 * the setup is about other programs' classes, because a name, server or type library that one of
 * them uses has to stay.
 */
#include "toolbars/v9_toolbar_cleanup.h"

#include <algorithm>

#include "frame/text_encoding.h"
#include "toolbar_fixture.h"

namespace zentu {
namespace {

using toolbar_test::ToolbarTest;

// These two have to be the ids the cleanup itself looks for: CollectV9RegistryItems and
// RemoveV9Leftovers are given no class id, yet the tests expect them to find these classes.
constexpr wchar_t kToolbar[] = L"{742E70CF-7770-412d-86CB-230B322E807C}";
constexpr wchar_t kHelper[] = L"{4DE0953E-490E-4D6F-BDDA-0516C372F3AF}";
// An invented id will do here, since the cleanup learns the library from the class's own TypeLib
// value.
constexpr wchar_t kTypeLib[] = L"{11111111-2222-3333-4444-555555555555}";
constexpr wchar_t kServer[] = L"C:\\Program Files (x86)\\V9\\v9tb.dll";
// Ends in a backslash, as the other folder constant does, so that names can be appended directly.
constexpr wchar_t kFirefox[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Mozilla\\Firefox\\";
constexpr wchar_t kChromeExtensions[] =
    L"C:\\Users\\Tester\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Extensions\\";
constexpr wchar_t kHtmlFileClass[] = L"{25336920-03F9-11CF-8FD0-00AA00686F13}";

class V9CleanupTest : public ToolbarTest {
protected:
    // The toolbar's class as its installer registers it, with names that are its own.
    void RegisterToolbarClass(const std::wstring& classId, const std::wstring& name, const std::wstring& server) {
        // The link runs both ways: the class names its ProgIDs, and each ProgID's CLSID key names
        // the class. Collecting relies on the way back to tell the toolbar's own names from
        // borrowed ones, so a setup without it would leave the names untaken.
        const std::wstring key = L"CLSID\\" + classId;
        AddClassesKey(key, name);
        AddClassesKey(key + L"\\InprocServer32", server);
        AddClassesKey(key + L"\\TypeLib", kTypeLib);
        AddClassesKey(key + L"\\ProgID", name + L".1");
        AddClassesKey(key + L"\\VersionIndependentProgID", name);
        for (const std::wstring& progId : {name, name + L".1"}) AddClassesKey(progId + L"\\CLSID", classId);
        fake.files.AddFile(server, "MZ");
    }
    // Another program's (or the system's) class.
    void RegisterOtherClass(const std::wstring& classId, const std::wstring& name, const std::wstring& server) {
        AddClassesKey(L"CLSID\\" + classId, name);
        AddClassesKey(L"CLSID\\" + classId + L"\\InprocServer32", server);
        AddClassesKey(name + L"\\CLSID", classId);
        fake.files.AddFile(server, "MZ");
    }

    // The two ids passed to ReadOtherClassesUse are the toolbar's own classes, which don't count
    // as other users. Without kHelper in that list, a server or library shared by the toolbar's
    // two classes would look as if another program needed it.
    V9Leftovers Collect(const std::wstring& classId) {
        V9Leftovers found;
        CollectClsidKeys(Context(), classId, ReadOtherClassesUse(Context(), {kToolbar, kHelper}), found);
        return found;
    }
    // Registry names don't depend on letter case, so a plain comparison could miss an entry that
    // is there.
    static bool Has(const std::vector<std::wstring>& list, const std::wstring& item) {
        return std::any_of(list.begin(), list.end(), [&](const std::wstring& x) { return EqualsIgnoreCase(x, item); });
    }
};

TEST_F(V9CleanupTest, AClassGivesItsKeyServerTypeLibraryAndTheNamesThatAreItsOwn) {
    RegisterToolbarClass(kToolbar, L"V9.Toolbar", kServer);
    AddClassesKey(std::wstring(L"Typelib\\") + kTypeLib + L"\\1.0\\0\\win32", kServer);

    const V9Leftovers found = Collect(kToolbar);
    // Comparing whole vectors fixes the order too: class, type library, then names. V9.Toolbar
    // stands in the setup both as the class's default value and as its VersionIndependentProgID,
    // but is listed once.
    EXPECT_EQ(found.keys, (std::vector<std::wstring>{
                              std::wstring(L"HKEY_CLASSES_ROOT\\CLSID\\") + kToolbar,
                              std::wstring(L"HKEY_CLASSES_ROOT\\Typelib\\") + kTypeLib,
                              L"HKEY_CLASSES_ROOT\\V9.Toolbar",
                              L"HKEY_CLASSES_ROOT\\V9.Toolbar.1",
                          }));
    EXPECT_EQ(found.files, std::vector<std::wstring>{kServer});
    EXPECT_EQ(found.typeLibraries, std::vector<std::wstring>{kTypeLib});
}

TEST_F(V9CleanupTest, AClassThatIsNotRegisteredGivesNothing) {
    const V9Leftovers found = Collect(kToolbar);
    EXPECT_TRUE(found.keys.empty());
    EXPECT_TRUE(found.files.empty());
    EXPECT_TRUE(found.typeLibraries.empty());
}

TEST_F(V9CleanupTest, ANameIsTakenOnlyWhenItIsOneKeyWhoseClassIsThisOne) {
    // The system's classes keep their keys whatever the toolbar's class calls itself.
    RegisterOtherClass(kHtmlFileClass, L"htmlfile", L"C:\\Windows\\System32\\mshtml.dll");
    RegisterOtherClass(L"{8856F961-340A-11D0-A96B-00C04FD705A2}", L"Shell.Explorer",
                       L"C:\\Windows\\System32\\ieframe.dll");
    AddClassesKey(L"NoClass");  // a key without a CLSID value
    const struct {
        std::wstring name;
        bool taken;
    } cases[] = {
        {L"htmlfile", false},        {L"Shell.Explorer", false},
        {L"NoClass", false},         {std::wstring(L"CLSID\\") + kHtmlFileClass, false},
        {L"htmlfile\\CLSID", false}, {L"", false},
        {L"V9.Own", true},
    };
    // The one name in the table whose CLSID value leads back to the toolbar, and so the one that
    // is taken.
    AddClassesKey(L"V9.Own\\CLSID", kToolbar);
    for (const auto& c : cases) {
        // The class has to be rebuilt for each case. AddClassesKey writes no value for an empty
        // string, so without this the case with the empty name would still see the name from the
        // case before.
        fake.registry.DeleteTree(RootKey::ClassesRoot, std::wstring(L"CLSID\\") + kToolbar, RegView::Native);
        AddClassesKey(std::wstring(L"CLSID\\") + kToolbar, c.name);
        AddClassesKey(std::wstring(L"CLSID\\") + kToolbar + L"\\ProgID", c.name);
        AddClassesKey(std::wstring(L"CLSID\\") + kToolbar + L"\\VersionIndependentProgID", c.name);
        const V9Leftovers found = Collect(kToolbar);
        // The class's own key is found in each case, which makes one; a name that is taken makes
        // two.
        EXPECT_EQ(found.keys.size(), c.taken ? 2u : 1u) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(Has(found.keys, L"HKEY_CLASSES_ROOT\\" + c.name), c.taken)
            << std::string(c.name.begin(), c.name.end());
    }
}

TEST_F(V9CleanupTest, TheServerIsTakenOnlyOutsideTheWindowsFolderAndWhenNoOtherClassLoadsIt) {
    const struct {
        std::wstring server;
        std::wstring otherClassServer;  // empty: no other class
        bool taken;
    } cases[] = {
        {kServer, L"", true},
        {L"C:\\Windows\\System32\\shdocvw.dll", L"", false},
        {L"%SystemRoot%\\System32\\v9.dll", L"", false},
        {L"c:/windows/v9.dll", L"", false},
        {L"C:\\Program Files\\..\\Windows\\v9.dll", L"", false},
        {L"\"C:\\Windows\\v9.dll\"", L"", false},
        {kServer, kServer, false},
        {kServer, L"c:\\program files (x86)\\v9\\V9TB.DLL", false},
        {kServer, L"\"C:\\Program Files (x86)\\V9\\v9tb.dll\"", false},
        {kServer, L"C:\\Program Files (x86)\\V9\\other.dll", true},
        {L"C:\\Missing\\v9.dll", L"", false},
        {L"v9tb.dll", L"", false},
    };
    for (const auto& c : cases) {
        // Clears the toolbar's classes and the other program's class from the previous case. Files
        // stay on the fake disk between cases, so a server that is meant to be missing needs a
        // path that no case creates.
        fake.registry.DeleteTree(RootKey::ClassesRoot, L"CLSID", RegView::Native);
        RegisterToolbarClass(kToolbar, L"V9.Toolbar", kServer);
        // Overwrites the server that RegisterToolbarClass has just written, while the file at
        // kServer still exists.
        AddClassesKey(std::wstring(L"CLSID\\") + kToolbar + L"\\InprocServer32", c.server);
        if (c.server != L"C:\\Missing\\v9.dll" && c.server != L"v9tb.dll") {
            // The file is put where the written path really leads: "C:\Windows\v9.dll" in quotes
            // becomes C:\WINDOWS\V9.DLL. A server in the Windows folder is then refused for its
            // place and not because the file is absent.
            fake.files.AddFile(ComparablePath(fake.platform(), c.server), "MZ");
        }
        // The toolbar's other class may share its server.
        RegisterToolbarClass(kHelper, L"V9.Helper", kServer);
        if (!c.otherClassServer.empty()) {
            RegisterOtherClass(L"{AAAAAAAA-0000-0000-0000-000000000001}", L"Other.Class", L"C:\\Other\\x.dll");
            // Replaces the harmless server from the line before with the one under test. In the
            // case with V9TB.DLL in capitals the two texts differ but name the same file, so the
            // toolbar's server has to stay.
            AddClassesKey(L"CLSID\\{AAAAAAAA-0000-0000-0000-000000000001}\\InprocServer32", c.otherClassServer);
        }
        const V9Leftovers found = Collect(kToolbar);
        EXPECT_EQ(found.files.size(), c.taken ? 1u : 0u)
            << std::string(c.server.begin(), c.server.end()) << " / "
            << std::string(c.otherClassServer.begin(), c.otherClassServer.end());
    }
}

// A LocalServer32 value is a command line, here an unquoted path with blanks in it followed by a
// switch. Comparing the whole value with the server's path would find no match and the file would
// be taken from the other class.
TEST_F(V9CleanupTest, AServerThatAnotherClassStartsAsALocalServerStays) {
    RegisterToolbarClass(kToolbar, L"V9.Toolbar", kServer);
    AddClassesKey(L"CLSID\\{AAAAAAAA-0000-0000-0000-000000000002}\\LocalServer32",
                  std::wstring(kServer) + L" /automation");
    EXPECT_TRUE(Collect(kToolbar).files.empty());
}

TEST_F(V9CleanupTest, ATypeLibrarySharedByInterfacesTakesTheirLinksButOneAnotherClassNamesStays) {
    RegisterToolbarClass(kToolbar, L"V9.Toolbar", kServer);
    AddClassesKey(std::wstring(L"Typelib\\") + kTypeLib);
    for (int i = 0; i < 25; ++i) {
        // Starting at 10 keeps the number at two digits (10 to 34), so the last group of the id
        // has its twelve digits.
        const std::wstring id = L"{00000000-0000-0000-0000-0000000000" + std::to_wstring(10 + i) + L"}";
        // Of the 25 interfaces, the 13 with an even i name the toolbar's library and the 12 others
        // name a different one, whose links must not be collected.
        AddClassesKey(L"Interface\\" + id + L"\\Typelib",
                      i % 2 == 0 ? std::wstring(kTypeLib) : L"{99999999-0000-0000-0000-000000000000}");
    }
    AddClassesKey(L"Interface\\{00000000-0000-0000-0000-000000000099}\\Typelib",
                  L" {11111111-2222-3333-4444-555555555555} ");
    V9Leftovers found;
    CollectV9RegistryItems(Context(), found);
    size_t links = 0;
    for (const auto& key : found.keys) {
        if (key.find(L"\\Interface\\") != std::wstring::npos) {
            ++links;
            // The entry has to end at the link itself, a backslash and seven letters, because the
            // interface's key above it may hold other subkeys that must stay.
            EXPECT_EQ(key.substr(key.size() - 8), L"\\Typelib");
        }
    }
    EXPECT_EQ(links, 14u);  // the 13 even ones and the one written with blanks
    EXPECT_TRUE(Has(found.keys, std::wstring(L"HKEY_CLASSES_ROOT\\Typelib\\") + kTypeLib));

    // Another program's class names the same library: it and the interfaces' links stay.
    AddClassesKey(L"CLSID\\{AAAAAAAA-0000-0000-0000-000000000003}\\TypeLib", kTypeLib);
    // A fresh list, so that entries from the first pass can't be taken for results of the second.
    V9Leftovers shared;
    CollectV9RegistryItems(Context(), shared);
    EXPECT_TRUE(shared.typeLibraries.empty());
    for (const auto& key : shared.keys) {
        EXPECT_EQ(key.find(L"Interface"), std::wstring::npos);
        EXPECT_EQ(key.find(L"Typelib"), std::wstring::npos);
    }
}

TEST_F(V9CleanupTest, TheExplorerAddOnAndTheUninstallKeyAreTakenWhenPresent) {
    V9Leftovers none;
    CollectV9RegistryItems(Context(), none);
    EXPECT_TRUE(none.keys.empty());

    fake.registry.AddKey(RootKey::LocalMachine, v9_toolbar::kBrowserHelperKey);
    fake.registry.AddKey(RootKey::LocalMachine, v9_toolbar::kUninstallKey);
    V9Leftovers found;
    CollectV9RegistryItems(Context(), found);
    // The entries carry the full root name in front, the spelling that DeleteRegistryPath accepts.
    EXPECT_EQ(found.keys,
              (std::vector<std::wstring>{L"HKEY_LOCAL_MACHINE\\" + std::wstring(v9_toolbar::kBrowserHelperKey),
                                         L"HKEY_LOCAL_MACHINE\\" + std::wstring(v9_toolbar::kUninstallKey)}));
}

// A profile's path is joined to the Firefox folder when IsRelative is 1 and used as it stands when
// it is 0. Profiles/xpi therefore leads to Profiles\xpi below the Firefox folder, with the slash
// turned, while the second profile lies on drive D.
TEST_F(V9CleanupTest, FirefoxProfilesAreSearchedRelativeAndAbsoluteWithUtf8Paths) {
    const std::wstring ext = v9_toolbar::kFirefoxExtensionId;
    const std::wstring relative = std::wstring(kFirefox) + L"Profiles\\j\u00fcrgen.default\\";
    const std::wstring absolute = L"D:\\Profil\u00e9s\\\u4e2d\u6587\\";
    const std::wstring xpiOnly = std::wstring(kFirefox) + L"Profiles\\xpi\\";
    fake.files.AddFolder(relative + L"extensions\\" + ext);
    fake.files.AddFile(relative + L"extensions\\" + ext + L".xpi");  // the folder wins
    fake.files.AddFolder(absolute + L"extensions\\" + ext);
    fake.files.AddFile(xpiOnly + L"extensions\\" + ext + L".xpi");
    // A profile that has an extensions folder but not this add-on must add nothing.
    fake.files.AddFolder(std::wstring(kFirefox) + L"Profiles\\clean\\extensions");
    // The text starts with a UTF-8 byte order mark and mixes both kinds of line ending, and the
    // reader has to cope with each. The absolute path is written without its last backslash, which
    // the variable has only for joining.
    const std::string ini =
        "\xEF\xBB\xBF[General]\r\nStartWithLastProfile=1\r\nPath=Profiles/general\r\n\r\n"
        "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/" +
        Utf8FromWide(L"j\u00fcrgen") +
        ".default\r\n\r\n[Profile1]\r\nIsRelative=0\r\nPath=" + Utf8FromWide(absolute.substr(0, absolute.size() - 1)) +
        "\r\n[Profile2]\nIsRelative=1\nPath=Profiles/xpi\n[Profile3]\nIsRelative=1\nPath=Profiles/clean\n"
        "[Profile4]\nIsRelative=1\nPath=Profiles/missing\n[Profile5]\nIsRelative=1\n";
    fake.files.AddFile(std::wstring(kFirefox) + L"profiles.ini", ini);
    fake.files.AddFolder(std::wstring(kFirefox) + L"extensions\\" + ext);  // an empty Path: never the Firefox folder

    std::vector<std::wstring> files;
    CollectV9FirefoxItems(Context(), files);
    // Results follow the order of the profiles. The first has both the folder and the .xpi file
    // but gives one entry; the .xpi counts only where there is no folder.
    EXPECT_EQ(files, (std::vector<std::wstring>{relative + L"extensions\\" + ext, absolute + L"extensions\\" + ext,
                                                xpiOnly + L"extensions\\" + ext + L".xpi"}));
}

TEST_F(V9CleanupTest, NoFirefoxFolderGivesNothing) {
    // Removing the folder first makes the test hold whatever the fake machine starts with.
    fake.files.DeleteTree(L"C:\\Users\\Tester\\AppData\\Roaming\\Mozilla");
    std::vector<std::wstring> files;
    CollectV9FirefoxItems(Context(), files);
    EXPECT_TRUE(files.empty());
}

TEST_F(V9CleanupTest, ChromeLosesBothTheCrxAndTheExtensionFolder) {
    std::vector<std::wstring> files;
    CollectV9ChromeItems(Context(), files);
    EXPECT_TRUE(files.empty());

    fake.files.AddFile(std::wstring(kChromeExtensions) + L"v9-toolbar.crx");
    fake.files.AddFolder(std::wstring(kChromeExtensions) + L"dkdkpmmkgdbglmfmmmmehbkmnkopingb\\1.0");
    fake.files.AddFolder(std::wstring(kChromeExtensions) + L"otherextensionaaaaaaaaaaaaaaaaaaa");
    CollectV9ChromeItems(Context(), files);
    // The extension's folder is listed by its id and not by the version folder 1.0 inside it, so
    // deleting it takes each version along. The other extension isn't listed.
    EXPECT_EQ(files,
              (std::vector<std::wstring>{std::wstring(kChromeExtensions) + L"v9-toolbar.crx",
                                         std::wstring(kChromeExtensions) + L"dkdkpmmkgdbglmfmmmmehbkmnkopingb"}));
}

// The root has to match letter for letter: the lower-case spelling and the short form HKLM are
// turned down though they name the same roots. A path with a good root still has to pass the
// guard, which stops the bare CLSID and the maker's key.
TEST_F(V9CleanupTest, ARegistryPathIsDeletedOnlyUnderTheTwoRootsSpelledExactly) {
    const struct {
        std::wstring text;
        bool deleted;
    } cases[] = {
        {L"HKEY_CLASSES_ROOT\\V9.Toolbar", true},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\V9\\Toolbar", true},
        {L"hkey_classes_root\\V9.Toolbar", false},
        {L"HKEY_CURRENT_USER\\Software\\V9\\Toolbar", false},
        {L"HKLM\\SOFTWARE\\V9\\Toolbar", false},
        {L"HKEY_CLASSES_ROOT", false},
        {L"HKEY_CLASSES_ROOT\\", false},
        {L"HKEY_CLASSES_ROOT\\CLSID", false},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\ShieldWall", false},  // the maker's product
    };
    for (const auto& c : cases) {
        // The keys are put back for each case, because a case that succeeds deletes what a later
        // one needs.
        AddClassesKey(L"V9.Toolbar\\CLSID", kToolbar);
        AddClassesKey(L"CLSID\\{AAAAAAAA-0000-0000-0000-000000000009}");
        for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
            // The same path exists under both roots, so a deletion that fell on the wrong root
            // would show in the checks after the loop. The Settings subkey makes sure that a key
            // with subkeys can go.
            fake.registry.AddKey(root, L"SOFTWARE\\V9\\Toolbar\\Settings");
        }
        fake.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Zentu\\ShieldWall");
        EXPECT_EQ(DeleteRegistryPath(Context(), c.text), c.deleted) << std::string(c.text.begin(), c.text.end());
    }
    EXPECT_TRUE(ClassesKeyExists(L"CLSID\\{AAAAAAAA-0000-0000-0000-000000000009}"));
    EXPECT_TRUE(
        fake.registry.OpenKey(RootKey::CurrentUser, L"Software\\V9\\Toolbar", RegView::Native, RegAccess::Read));
    EXPECT_TRUE(MachineKeyExists(L"SOFTWARE\\Zentu\\ShieldWall"));
    // The loop restored this key after the case that deleted it, so there is something to delete
    // again and the next line can check that it is gone.
    EXPECT_TRUE(DeleteRegistryPath(Context(), L"HKEY_LOCAL_MACHINE\\SOFTWARE\\V9\\Toolbar"));
    EXPECT_FALSE(MachineKeyExists(L"SOFTWARE\\V9\\Toolbar"));
}

// The result tells whether the path was deleted: a locked file, a missing path and a path the
// guard refuses each give false.
TEST_F(V9CleanupTest, APathIsDeletedAsAFileElseAsAFolderWithItsContents) {
    const std::wstring folder = L"C:\\Program Files (x86)\\V9\\";
    fake.files.AddFile(folder + L"v9tb.dll");
    fake.files.AddFile(folder + L"locked.dll");
    fake.files.SetLocked(folder + L"locked.dll");
    fake.files.AddFile(folder + L"data\\a\\b.txt");
    EXPECT_TRUE(DeletePath(Context(), folder + L"v9tb.dll"));
    EXPECT_FALSE(fake.files.Exists(folder + L"v9tb.dll"));
    EXPECT_FALSE(DeletePath(Context(), folder + L"locked.dll"));  // in use: it stays, nothing at restart
    EXPECT_TRUE(fake.files.Exists(folder + L"locked.dll"));
    EXPECT_TRUE(fake.files.RestartOperations().empty());
    EXPECT_TRUE(DeletePath(Context(), folder + L"data"));
    EXPECT_FALSE(fake.files.Exists(folder + L"data"));
    EXPECT_FALSE(DeletePath(Context(), folder + L"missing"));
    EXPECT_FALSE(DeletePath(Context(), L"C:\\Windows\\System32"));
    EXPECT_TRUE(fake.files.Exists(L"C:\\Windows\\System32"));
}

TEST_F(V9CleanupTest, TheWholeRemovalTakesEverythingNamedAndLeavesTheSystemsClass) {
    RegisterToolbarClass(kToolbar, L"V9.Toolbar", kServer);
    // Both classes name the same type library. As neither counts as another program's class, the
    // library can still go.
    RegisterToolbarClass(kHelper, L"V9.Helper", L"C:\\Program Files (x86)\\V9\\v9bho.dll");
    AddClassesKey(std::wstring(L"Typelib\\") + kTypeLib);
    AddClassesKey(L"Interface\\{00000000-0000-0000-0000-000000000001}\\Typelib", kTypeLib);
    AddClassesKey(L"Interface\\{00000000-0000-0000-0000-000000000001}\\ProxyStubClsid32", L"{x}");
    RegisterOtherClass(kHtmlFileClass, L"htmlfile", L"C:\\Windows\\System32\\mshtml.dll");
    // The toolbar's class says its name is the system's.
    AddClassesKey(std::wstring(L"CLSID\\") + kToolbar + L"\\VersionIndependentProgID", L"htmlfile");
    fake.registry.AddKey(RootKey::LocalMachine, v9_toolbar::kBrowserHelperKey);
    fake.registry.AddKey(RootKey::LocalMachine, v9_toolbar::kUninstallKey);
    fake.files.AddFile(std::wstring(kChromeExtensions) + L"v9-toolbar.crx");

    // The class now gives htmlfile as its version-independent name, so its default value is the
    // one left that says V9.Toolbar, and that key is still expected to go. htmlfile stays because
    // its CLSID value leads to the system's class.
    RemoveV9Leftovers(Context());

    for (const std::wstring& key :
         {std::wstring(L"CLSID\\") + kToolbar, std::wstring(L"CLSID\\") + kHelper,
          std::wstring(L"Typelib\\") + kTypeLib, std::wstring(L"V9.Toolbar"), std::wstring(L"V9.Toolbar.1"),
          std::wstring(L"V9.Helper"), std::wstring(L"Interface\\{00000000-0000-0000-0000-000000000001}\\Typelib")}) {
        EXPECT_FALSE(ClassesKeyExists(key)) << std::string(key.begin(), key.end());
    }
    // Only the link to the library is removed from the interface; its other subkey shows that the
    // interface's key is still there.
    EXPECT_TRUE(ClassesKeyExists(L"Interface\\{00000000-0000-0000-0000-000000000001}\\ProxyStubClsid32"));
    EXPECT_TRUE(ClassesKeyExists(L"htmlfile\\CLSID"));
    EXPECT_TRUE(ClassesKeyExists(std::wstring(L"CLSID\\") + kHtmlFileClass));
    EXPECT_FALSE(MachineKeyExists(v9_toolbar::kBrowserHelperKey));
    EXPECT_FALSE(MachineKeyExists(v9_toolbar::kUninstallKey));
    // The uninstall key goes without the parent that lists other programs.
    EXPECT_TRUE(MachineKeyExists(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
    EXPECT_FALSE(fake.files.Exists(kServer));
    EXPECT_FALSE(fake.files.Exists(L"C:\\Program Files (x86)\\V9\\v9bho.dll"));
    EXPECT_TRUE(fake.files.Exists(L"C:\\Windows\\System32\\mshtml.dll"));
    EXPECT_FALSE(fake.files.Exists(std::wstring(kChromeExtensions) + L"v9-toolbar.crx"));
    // The removal has to pump messages at least once while it works.
    EXPECT_GT(pump.count, 0);
}

TEST_F(V9CleanupTest, ProtectedItemsStayEvenWhenTheToolbarNamesThem) {
    // Starts from an empty table, so that the one entry added below is the only thing protected by
    // a table.
    TFileterManage own{TFileterManage::EmptyTable{}};
    own.AddEntry(L"shared tool",
                 L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\V9Software\\Keep", L"",
                 L"CSIDL_COMMON_APPDATA\\Shared\\keep.dll");
    ToolbarDeletionGuard ownGuard(fake.platform(), own);
    const ToolbarCleanupContext context{fake.platform(), pump, ownGuard, 0};
    RegisterToolbarClass(kToolbar, L"V9.Toolbar", L"C:\\ProgramData\\Shared\\keep.dll");
    // The protected key lies below the toolbar's uninstall key. Deleting the uninstall key would
    // take it along, so the guard has to refuse the parent as well.
    fake.registry.AddKey(RootKey::LocalMachine, std::wstring(v9_toolbar::kUninstallKey) + L"\\Keep");

    RemoveV9Leftovers(context);

    EXPECT_TRUE(fake.files.Exists(L"C:\\ProgramData\\Shared\\keep.dll"));
    EXPECT_TRUE(MachineKeyExists(std::wstring(v9_toolbar::kUninstallKey) + L"\\Keep"));
    // A refused item doesn't stop the rest: the class's key goes though its server and the
    // uninstall key stay.
    EXPECT_FALSE(ClassesKeyExists(std::wstring(L"CLSID\\") + kToolbar));
}

}  // namespace
}  // namespace zentu
