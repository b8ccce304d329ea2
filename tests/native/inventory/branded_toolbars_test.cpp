/*
 * Checks the detection of a fixed table of toolbars against a faked registry, file system, shell
 * and system. The detection tests plant a trace such as an uninstall key or an extension folder,
 * call DetectBrandedToolbar and compare the name, class key and file it reports. Expected texts
 * are mostly built from the table rows, but the row indexes matter, because the rows differ in
 * which uninstall key reveals them. The other tests cover the rules for the table itself and the
 * helpers for version codes, the Chrome folder, name lookup and subfolder listing.
 */
#include "inventory/branded_toolbars.h"

#include <gtest/gtest.h>

#include <set>

#include "frame/text_encoding.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

constexpr wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// Tests that plant folders here do not call SetOs, so they rely on the fake's default version
// using the AppData\Local layout.
constexpr wchar_t kChromeExtensions[] =
    L"C:\\Users\\Tester\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Extensions\\";
constexpr wchar_t kProfiles[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\";

class BrandedToolbarsTest : public ::testing::Test {
protected:
    FakePlatform fake;
    // Must stay below fake: members are initialised in the order of their declaration, and this
    // one is made from fake.
    Platform platform = fake.platform();

    // Reads the current version first and changes three fields, so the rest keep the fake's
    // values. The default platformId 2 is Windows NT; 1 is the Windows 9x line.
    void SetOs(uint32_t major, uint32_t minor, uint32_t platformId = 2) {
        OsVersion version = fake.system.GetOsVersion();
        version.major = major;
        version.minor = minor;
        version.platformId = platformId;
        fake.system.SetOsVersion(version);
    }
};

TEST_F(BrandedToolbarsTest, TableRowsAreWellFormed) {
    // Names are upper-cased before they go into the set, so two rows that differ only in case
    // collapse into one entry and the size check after the loop fails. Lookup by name ignores
    // case, so one of two such rows could not be found.
    std::set<std::wstring> names;
    for (const BrandedToolbarRow& row : kBrandedToolbars) {
        names.insert(UpperCase(row.displayName));
        // 38 is 32 digits, 4 hyphens and 2 braces. It is an ASSERT because front() and back() on
        // an empty view are undefined.
        ASSERT_EQ(row.classId.size(), 38u);
        EXPECT_EQ(row.classId.front(), L'{');
        EXPECT_EQ(row.classId.back(), L'}');
        EXPECT_EQ(std::wstring(row.firefoxExtensionId), LowerCase(row.classId));
        // The letter loop below would pass on an empty id, so the length is checked first.
        ASSERT_EQ(row.chromeExtensionId.size(), 32u);
        for (wchar_t ch : row.chromeExtensionId) EXPECT_TRUE(ch >= L'a' && ch <= L'z');
        EXPECT_EQ(row.vendorKey.substr(0, 9), L"SOFTWARE\\");
        EXPECT_EQ(row.vendorKey.substr(row.vendorKey.size() - 8), L"\\toolbar");
        EXPECT_EQ(row.uninstallKey1, row.displayName);
        EXPECT_EQ(row.uninstallKey1.size(), row.uninstallKey2.size());
        EXPECT_NE(row.uninstallKey2.find(L'_'), std::wstring_view::npos);
    }
    EXPECT_EQ(names.size(), kBrandedToolbars.size());
    // The first row is revealed by its first uninstall key, the other two by their second.
    // OnlyTheDetectionKeyCounts depends on this for row 1.
    EXPECT_EQ(kBrandedToolbars[0].detectionKey, kBrandedToolbars[0].uninstallKey1);
    EXPECT_EQ(kBrandedToolbars[1].detectionKey, kBrandedToolbars[1].uninstallKey2);
    EXPECT_EQ(kBrandedToolbars[2].detectionKey, kBrandedToolbars[2].uninstallKey2);
}

TEST_F(BrandedToolbarsTest, OsVersionCodes) {
    // From 5.0 to 6.2 the code is major * 10 + minor, so 6.1 gives 61. Versions 3.51 and 4.0 share
    // 34, and versions outside the known set, such as 5.3, 6.3 and 10.0, give 0, as does 4.10 on
    // platform 1.
    struct Case {
        uint32_t major, minor, platformId;
        int code;
    } cases[] = {
        {4, 10, 1, 0}, {3, 51, 2, 34}, {4, 0, 2, 34}, {5, 0, 2, 50}, {5, 1, 2, 51}, {5, 2, 2, 52},
        {6, 0, 2, 60}, {6, 1, 2, 61},  {6, 2, 2, 62}, {6, 3, 2, 0},  {10, 0, 2, 0}, {5, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SetOs(c.major, c.minor, c.platformId);
        EXPECT_EQ(GetOSVersionCode(fake.system), c.code) << c.major << "." << c.minor;
    }
}

TEST_F(BrandedToolbarsTest, ChromeFolderFollowsTheSystemsLayout) {
    // The 5.1 case keeps the fake's default user folder, which gives a mixed path: the version
    // decides only what follows the parent of the application data folder.
    struct Case {
        uint32_t major, minor;
        std::wstring folder;
    } cases[] = {
        {5, 1, L"C:\\Users\\Tester\\AppData\\Local Settings\\Application Data\\Google\\Chrome"},
        {6, 1, L"C:\\Users\\Tester\\AppData\\Local\\Google\\Chrome"},
        {10, 0, L"C:\\Users\\Tester\\AppData\\Local\\Google\\Chrome"},
    };
    for (const Case& c : cases) {
        SetOs(c.major, c.minor);
        EXPECT_EQ(GetChromeFolder(platform), c.folder) << c.major << "." << c.minor;
    }
    // On XP the application data lies in the profile itself.
    SetOs(5, 1);
    // 0x1A is the shell's number for the roaming application data folder. Without its last part,
    // C:\Documents and Settings\Ann is left, and the tail for 5.1 is added to that.
    fake.shell.SetSpecialFolder(0x1A, L"C:\\Documents and Settings\\Ann\\Application Data");
    EXPECT_EQ(GetChromeFolder(platform),
              L"C:\\Documents and Settings\\Ann\\Local Settings\\Application Data\\Google\\Chrome");
}

TEST_F(BrandedToolbarsTest, NothingInstalledGivesThreeEmptyTexts) {
    BrandedToolbar found = DetectBrandedToolbar(platform);
    EXPECT_EQ(found.displayName, L"");
    EXPECT_EQ(found.classKey, L"");
    EXPECT_EQ(found.file, L"");
}

TEST_F(BrandedToolbarsTest, UninstallKeyRevealsTheToolbarWithItsServer) {
    const BrandedToolbarRow& row = kBrandedToolbars[1];
    fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(row.detectionKey));
    fake.registry.SetValue(RootKey::ClassesRoot, L"CLSID\\" + std::wstring(row.classId) + L"\\InprocServer32",
                           RegValue::FromString(L"", L"C:\\Program Files (x86)\\ZS\\zsbar.dll"));
    BrandedToolbar found = DetectBrandedToolbar(platform);
    EXPECT_EQ(found.displayName, row.displayName);
    // The class key is relative to ClassesRoot and stops before InprocServer32.
    EXPECT_EQ(found.classKey, L"CLSID\\" + std::wstring(row.classId));
    EXPECT_EQ(found.file, L"C:\\Program Files (x86)\\ZS\\zsbar.dll");
}

TEST_F(BrandedToolbarsTest, OnlyTheDetectionKeyCounts) {
    // The second row is revealed by its second uninstall key, not by the first.
    const BrandedToolbarRow& row = kBrandedToolbars[1];
    fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(row.uninstallKey1));
    EXPECT_EQ(DetectBrandedToolbar(platform).displayName, L"");
}

TEST_F(BrandedToolbarsTest, ServerThatCannotBeReadLeavesTheFileEmpty) {
    const BrandedToolbarRow& row = kBrandedToolbars[0];
    fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(row.detectionKey));
    // No class is registered for the row here, so the server lookup fails while the uninstall key
    // still yields the name.
    BrandedToolbar found = DetectBrandedToolbar(platform);
    EXPECT_EQ(found.displayName, row.displayName);
    EXPECT_EQ(found.file, L"");
}

TEST_F(BrandedToolbarsTest, ChromeOnlyToolbarIsFoundByItsFolderWithoutClassKey) {
    const BrandedToolbarRow& row = kBrandedToolbars[2];
    // The version folder lies below the id, yet the id folder is what gets reported.
    fake.files.AddFolder(kChromeExtensions + std::wstring(row.chromeExtensionId) + L"\\1.0_0");
    BrandedToolbar found = DetectBrandedToolbar(platform);
    EXPECT_EQ(found.displayName, row.displayName);
    EXPECT_EQ(found.classKey, L"");
    EXPECT_EQ(found.file, kChromeExtensions + std::wstring(row.chromeExtensionId));
}

TEST_F(BrandedToolbarsTest, FirefoxToolbarIsFoundInAnyProfile) {
    const BrandedToolbarRow& row = kBrandedToolbars[0];
    // This profile has an extensions folder without the toolbar, so the search has to go on to the
    // next profile.
    fake.files.AddFolder(kProfiles + std::wstring(L"aaaa.default\\extensions"));
    fake.files.AddFolder(kProfiles + std::wstring(L"bbbb.work\\extensions\\") + std::wstring(row.firefoxExtensionId));
    BrandedToolbar found = DetectBrandedToolbar(platform);
    EXPECT_EQ(found.displayName, row.displayName);
    EXPECT_EQ(found.classKey, L"");
    EXPECT_EQ(found.file, kProfiles + std::wstring(L"bbbb.work\\extensions\\") + std::wstring(row.firefoxExtensionId));
}

TEST_F(BrandedToolbarsTest, RegistryWinsOverChromeAndChromeOverFirefox) {
    // The traces pile up on one fake, from the weakest source to the strongest, each for a
    // different row. In the reverse order the registry match would hide the later ones and the
    // name would never change.
    fake.files.AddFolder(kProfiles + std::wstring(L"p\\extensions\\") +
                         std::wstring(kBrandedToolbars[0].firefoxExtensionId));
    EXPECT_EQ(DetectBrandedToolbar(platform).displayName, kBrandedToolbars[0].displayName);
    fake.files.AddFolder(kChromeExtensions + std::wstring(kBrandedToolbars[1].chromeExtensionId));
    EXPECT_EQ(DetectBrandedToolbar(platform).displayName, kBrandedToolbars[1].displayName);
    fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(kBrandedToolbars[2].detectionKey));
    EXPECT_EQ(DetectBrandedToolbar(platform).displayName, kBrandedToolbars[2].displayName);
}

TEST_F(BrandedToolbarsTest, RowsAreFoundByNameIgnoringCase) {
    // Compares addresses: the result points into the table and is no copy.
    EXPECT_EQ(FindBrandedToolbarRow(UpperCase(kBrandedToolbars[1].displayName)), &kBrandedToolbars[1]);
    EXPECT_EQ(FindBrandedToolbarRow(L"Some Other Toolbar"), nullptr);
    EXPECT_EQ(FindBrandedToolbarRow(L""), nullptr);
}

TEST_F(BrandedToolbarsTest, SubfoldersAreListedWithTrailingBackslash) {
    fake.files.AddFolder(L"C:\\P\\one");
    // The file lies between the two folders and must be left out without disturbing their order.
    fake.files.AddFile(L"C:\\P\\file.txt");
    fake.files.AddFolder(L"C:\\P\\two");
    std::vector<std::wstring> expected{L"C:\\P\\one\\", L"C:\\P\\two\\"};
    EXPECT_EQ(ListSubfolders(fake.files, L"C:\\P"), expected);
    EXPECT_EQ(ListSubfolders(fake.files, L"C:\\P\\"), expected);
    EXPECT_TRUE(ListSubfolders(fake.files, L"C:\\Missing").empty());
}

}  // namespace
}  // namespace zentu
