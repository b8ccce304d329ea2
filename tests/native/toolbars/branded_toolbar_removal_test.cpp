#include "toolbars/branded_toolbar_removal.h"

#include "frame/text_encoding.h"
#include "inventory/branded_toolbars.h"
#include "toolbar_fixture.h"

namespace zentu {
namespace {

using toolbar_test::ToolbarTest;

constexpr wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kChromeExtensions[] =
    L"C:\\Users\\Tester\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Extensions\\";
constexpr wchar_t kProfiles[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\";

class BrandedRemovalTest : public ToolbarTest {
protected:
    const BrandedToolbarRow& first = kBrandedToolbars[0];
    const BrandedToolbarRow& second = kBrandedToolbars[1];

    std::wstring ChromeFolder(const BrandedToolbarRow& row) {
        return kChromeExtensions + std::wstring(row.chromeExtensionId);
    }
    std::wstring FirefoxFolder(const std::wstring& profile, const BrandedToolbarRow& row) {
        return kProfiles + profile + L"\\extensions\\" + std::wstring(row.firefoxExtensionId);
    }
    void Install(const BrandedToolbarRow& row) {
        fake.files.AddFile(ChromeFolder(row) + L"\\1.0\\manifest.json");
        for (const wchar_t* profile : {L"a.default", L"b.work"})
            fake.files.AddFile(FirefoxFolder(profile, row) + L"\\chrome.manifest");
        AddClassesKey(L"CLSID\\" + std::wstring(row.classId) + L"\\InprocServer32",
                      L"C:\\Program Files (x86)\\Bar\\bar.dll");
        fake.registry.AddKey(RootKey::LocalMachine, std::wstring(row.vendorKey) + L"\\Settings");
        fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(row.uninstallKey1));
        fake.registry.AddKey(RootKey::LocalMachine, kUninstall + std::wstring(row.uninstallKey2));
    }
    bool Installed(const BrandedToolbarRow& row) {
        return fake.files.Exists(ChromeFolder(row)) || fake.files.Exists(FirefoxFolder(L"a.default", row)) ||
               fake.files.Exists(FirefoxFolder(L"b.work", row)) ||
               ClassesKeyExists(L"CLSID\\" + std::wstring(row.classId)) ||
               MachineKeyExists(std::wstring(row.vendorKey)) ||
               MachineKeyExists(kUninstall + std::wstring(row.uninstallKey1)) ||
               MachineKeyExists(kUninstall + std::wstring(row.uninstallKey2));
    }
};

TEST_F(BrandedRemovalTest, RemovesTheNamedToolbarEverywhereInAnyLetterCaseAndNoOther) {
    Install(first);
    Install(second);
    RemoveBrandedToolbar(Context(), UpperCase(std::wstring(first.displayName)));
    EXPECT_FALSE(Installed(first));
    EXPECT_TRUE(fake.files.Exists(ChromeFolder(second)));
    EXPECT_TRUE(fake.files.Exists(FirefoxFolder(L"b.work", second)));
    EXPECT_TRUE(ClassesKeyExists(L"CLSID\\" + std::wstring(second.classId)));
    EXPECT_TRUE(MachineKeyExists(kUninstall + std::wstring(second.uninstallKey2)));
    // Beside them: the profiles' extension folders and the vendor's company key stay.
    EXPECT_TRUE(fake.files.Exists(std::wstring(kProfiles) + L"a.default\\extensions"));
    EXPECT_TRUE(MachineKeyExists(L"SOFTWARE\\Zentu"));
}

TEST_F(BrandedRemovalTest, ANameOfNoRowRemovesNothing) {
    Install(first);
    for (const wchar_t* name : {L"", L"Zentu", L"Zentu Toolbar 2", L" Zentu Toolbar"}) {
        RemoveBrandedToolbar(Context(), name);
        EXPECT_TRUE(fake.files.Exists(ChromeFolder(first)));
        EXPECT_TRUE(MachineKeyExists(kUninstall + std::wstring(first.uninstallKey1)));
    }
}

TEST_F(BrandedRemovalTest, AToolbarInChromeOnlyIsRemovedFromThere) {
    fake.files.AddFile(ChromeFolder(second) + L"\\2.1\\manifest.json");
    const BrandedToolbar detected = DetectBrandedToolbar(fake.platform());
    ASSERT_EQ(detected.displayName, second.displayName);
    RemoveBrandedToolbar(Context(), detected.displayName);
    EXPECT_FALSE(fake.files.Exists(ChromeFolder(second)));
    EXPECT_TRUE(fake.files.Exists(kChromeExtensions));
    EXPECT_EQ(DetectBrandedToolbar(fake.platform()).displayName, L"");
    const auto& debug = fake.system.debugOutput();
    ASSERT_GE(debug.size(), 2u);
    EXPECT_EQ(debug[debug.size() - 2], L"UninstallGhromeToolbar");
    EXPECT_EQ(debug.back(), L"********* GetGhromeInstallPath: C:\\Users\\Tester\\AppData\\Local\\Google\\Chrome");
}

TEST_F(BrandedRemovalTest, OnWindowsXpChromesFolderIsUnderLocalSettings) {
    OsVersion xp = fake.system.GetOsVersion();
    xp.major = 5;
    xp.minor = 1;
    fake.system.SetOsVersion(xp);
    const std::wstring xpExtensions =
        L"C:\\Users\\Tester\\AppData\\Local Settings\\Application Data\\Google\\Chrome\\User "
        L"Data\\Default\\Extensions\\";
    fake.files.AddFile(xpExtensions + std::wstring(first.chromeExtensionId) + L"\\1.0\\manifest.json");
    fake.files.AddFile(ChromeFolder(first) + L"\\1.0\\manifest.json");  // the newer layout is not looked at
    RemoveBrandedToolbar(Context(), std::wstring(first.displayName));
    EXPECT_FALSE(fake.files.Exists(xpExtensions + std::wstring(first.chromeExtensionId)));
    EXPECT_TRUE(fake.files.Exists(ChromeFolder(first)));
}

}  // namespace
}  // namespace zentu
