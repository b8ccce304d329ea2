// The uninstall key and Windows Installer rules: what an installed product leaves, and what stays.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "native/review/review_tree_fixture.h"
#include "native/scan/families/system_rules_fixture.h"
#include "review/check_states.h"
#include "review/leftover_deletion.h"
#include "review/review_messages.h"

namespace zentu::testing_system_rules {
namespace {

// Checks which registry keys and values of an installed product are listed and which stay because
// others need them. A test plants the uninstall key and the installer's registrations in the fake
// registry, aims the scanner with Target, runs ScanUninstallKey or ScanInstallerData alone, and
// compares the texts from Listed(). Component folders found on the way are collected in
// scanner->ComponentFolders for the file stage. Two things run through the cases: values of other
// products must survive, and each item has to remember the registry view it was found in. The last
// test carries the items on into the deletion.
constexpr wchar_t kProductCode[] = L"{12345678-ABCD-EF01-2345-6789ABCDEF01}";
// The form of kProductCode used in the installer's key and value names. The first three groups are
// reversed, so 12345678 becomes 87654321 and EF01 becomes 10FE. In the rest each pair of
// characters is swapped, so 2345 becomes 3254.
constexpr wchar_t kPacked[] = L"87654321DCBA10FE32547698BADCFE10";
constexpr wchar_t kOtherPacked[] = L"11111111111111111111111111111111";
constexpr wchar_t kPermanent[] = L"00000000000000000000000000000000";
constexpr wchar_t kUpgradeCode[] = L"AAAA0000AAAA0000AAAA0000AAAA0000";
constexpr wchar_t kOtherUpgradeCode[] = L"BBBB0000BBBB0000BBBB0000BBBB0000";
constexpr wchar_t kFileComponent[] = L"C0000000000000000000000000000001";
constexpr wchar_t kFolderComponent[] = L"C0000000000000000000000000000002";
constexpr wchar_t kSystemComponent[] = L"C0000000000000000000000000000003";
constexpr wchar_t kOtherComponent[] = L"C0000000000000000000000000000004";
// The local system account, below which Windows Installer registers products installed for the
// whole machine.
constexpr wchar_t kSystemSid[] = L"S-1-5-18";
constexpr wchar_t kUserSid[] = L"S-1-5-21-1-2-3-1001";

// These prefixes end in a backslash, so a subkey name is appended directly. kUserInstaller is used
// below the current user's root, the other two below the local machine.
const std::wstring kInstaller = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\";
const std::wstring kClassesInstaller = L"SOFTWARE\\Classes\\Installer\\";
const std::wstring kUserInstaller = L"Software\\Microsoft\\Installer\\";

std::wstring ProductKey() { return std::wstring(kUninstallPath) + L"\\" + kProductCode; }
std::wstring UserData(const std::wstring& sid) { return kInstaller + L"UserData\\" + sid; }
// In a component key each value is named after the packed code of a product that uses the
// component, and its data is the component's path. One key can therefore hold values of several
// products.
std::wstring Component(const std::wstring& sid, const std::wstring& component) {
    return UserData(sid) + L"\\Components\\" + component;
}
// Expects the path without SOFTWARE\Classes, since the classes root shows the contents of that key
// directly.
std::wstring Hkcr(const std::wstring& path) { return KeyText(RootKey::ClassesRoot, path); }
std::wstring HkcrValue(const std::wstring& path, const std::wstring& name, const std::wstring& data) {
    return ValueText(RootKey::ClassesRoot, path, name, data);
}

// Adds the planting of one product to the system rules fixture. PlantUninstallKey writes to the
// record's 32-bit view, while PlantProductKey writes to the 64-bit view, where the installer keeps
// its data on 64-bit Windows.
class InstallerDataTest : public SystemRulesTest {
protected:
    // An installer-made uninstall entry of the product.
    void PlantUninstallKey(bool withComments = true) {
        MachineKey(ProductKey(), {Text(L"DisplayName", L"Foo")});
        // The Comments value is what marks the entry as made by the installer. Without it the key
        // is still listed, but the installer rules do not run.
        if (withComments) fake.registry.SetValue(RootKey::LocalMachine, ProductKey(), Text(L"Comments", L"Foo"));
    }
    void PlantProductKey(const std::wstring& sid, const std::wstring& packed = kPacked) {
        // Planting InstallProperties also creates the product key above it, which is why a scan
        // lists both.
        InstallerKey(UserData(sid) + L"\\Products\\" + packed + L"\\InstallProperties", {Text(L"DisplayName", L"Foo")});
    }

    void ScanProduct() { ScanUninstallKey(*scanner, record.KeyPath, kProductCode, kPacked); }
};

TEST(PackGuidTest, ReordersTheGroupsOfABracedCode) {
    // The letters in the third case show the moves: ABCDEFGH turns into HGFEDCBA, while QRST turns
    // into RQTS. Braces and dashes are dropped and upper or lower case is kept. A text that is not
    // 38 characters long, such as a code without braces, gives an empty result.
    const struct {
        std::wstring text;
        std::wstring packed;
    } cases[] = {
        {L"{12345678-ABCD-EF01-2345-6789ABCDEF01}", L"87654321DCBA10FE32547698BADCFE10"},
        {L"{12345678-abcd-ef01-2345-6789abcdef01}", L"87654321dcba10fe32547698badcfe10"},
        // The characters are not checked, only the length.
        {L"(ABCDEFGH_IJKL_MNOP_QRST_UVWXYZabcdef)", L"HGFEDCBALKJIPONMRQTSVUXWZYbadcfe"},
        {L"12345678-ABCD-EF01-2345-6789ABCDEF01", L""},
        {L"{12345678-ABCD-EF01-2345-6789ABCDEF01}x", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(PackGuid(c.text), c.packed);
    }
}

TEST_F(InstallerDataTest, UninstallKeyIsLookedForBelowTheRootItsRecordNames) {
    const struct {
        std::wstring rootName;
        RootKey expected;
    } cases[] = {
        {L"HKEY_CURRENT_USER", RootKey::CurrentUser}, {L"hkey_current_user", RootKey::CurrentUser},
        {L"HKEY_CLASSES_ROOT", RootKey::ClassesRoot}, {L"HKEY_LOCAL_MACHINE", RootKey::LocalMachine},
        {L"HKEY_USERS", RootKey::LocalMachine},       {L"", RootKey::LocalMachine},
    };
    const std::wstring path = std::wstring(kUninstallPath) + L"\\Foo";
    // The same path exists below all three roots, so only the root name in the record can decide
    // which key is listed. Root names are compared without regard to case, and an unsupported or
    // empty one leads to the local machine.
    for (RootKey root : {RootKey::CurrentUser, RootKey::ClassesRoot, RootKey::LocalMachine}) Key(root, path);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rootName));
        Target(kInstallFolder, L"Foo", c.rootName);
        // The empty packed code keeps the installer rules out, so the uninstall key is the only
        // item.
        ScanUninstallKey(*scanner, record.KeyPath, L"Foo", L"");
        EXPECT_EQ(Listed(), std::vector<std::wstring>{KeyText(c.expected, path)});
    }
}

TEST_F(InstallerDataTest, EveryInstallerRegistrationOfTheProductIsListedInOrder) {
    // Needed for the check of ComponentFolders at the end: a component's folder is handed on only
    // if it exists.
    fake.files.AddFolder(L"C:\\Program Files\\Foo\\Data");
    PlantUninstallKey();
    // In this key the value name is the folder and the data is empty. Foo2 only looks like the
    // install folder, and Program Files is its parent; neither may be listed.
    InstallerKey(kInstaller + L"Folders",
                 {Text(L"C:\\Program Files\\Foo\\", L""), Text(L"C:\\Program Files\\Foo2\\", L""),
                  Text(L"C:\\Program Files\\", L""), Text(L"C:\\Program Files\\Bar\\", L""),
                  Text(L"C:\\Program Files\\Foo\\Data\\", L"")});
    InstallerKey(kInstaller + L"UpgradeCodes\\" + kUpgradeCode, {Text(kPacked, L"")});
    InstallerKey(kInstaller + L"UpgradeCodes\\" + kOtherUpgradeCode, {Text(kOtherPacked, L"")});
    PlantProductKey(kSystemSid);
    PlantProductKey(kSystemSid, kOtherPacked);
    // The four components cover a file, a folder, a system folder and another product's file.
    // foo.exe is not planted on the disk, so listing a component key does not depend on its file.
    InstallerKey(Component(kSystemSid, kFileComponent), {Text(kPacked, L"C:\\Program Files\\Foo\\foo.exe")});
    InstallerKey(Component(kSystemSid, kFolderComponent), {Text(kPacked, L"C:\\Program Files\\Foo\\Data\\")});
    InstallerKey(Component(kSystemSid, kSystemComponent), {Text(kPacked, L"C:\\Windows\\system32\\")});
    InstallerKey(Component(kSystemSid, kOtherComponent), {Text(kOtherPacked, L"C:\\Program Files\\Bar\\bar.exe")});
    // Planted once below the local machine but expected twice, since the classes root shows the
    // same key.
    MachineKey(kClassesInstaller + L"Features\\" + kPacked, {Text(L"Complete", L"")});
    MachineKey(kClassesInstaller + L"Products\\" + kPacked, {Text(L"ProductName", L"Foo")});
    MachineKey(kClassesInstaller + L"Products\\" + kOtherPacked, {Text(L"ProductName", L"Bar")});
    MachineKey(kClassesInstaller + L"UpgradeCodes\\" + kUpgradeCode, {Text(kPacked, L"")});
    MachineKey(kClassesInstaller + L"UpgradeCodes\\" + kOtherUpgradeCode, {Text(kOtherPacked, L"")});
    Key(RootKey::CurrentUser, kUserInstaller + L"Products\\" + kPacked, {Text(L"ProductName", L"Foo")});
    Key(RootKey::CurrentUser, kUserInstaller + L"Products\\" + kOtherPacked, {Text(L"ProductName", L"Bar")});

    Target(kInstallFolder, kProductCode);
    ScanProduct();

    const std::wstring upgrade = kInstaller + L"UpgradeCodes\\" + kUpgradeCode;
    const std::wstring product = UserData(kSystemSid) + L"\\Products\\" + kPacked;
    const std::wstring fileComponent = Component(kSystemSid, kFileComponent);
    const std::wstring folderComponent = Component(kSystemSid, kFolderComponent);
    const std::wstring features = L"Installer\\Features\\" + std::wstring(kPacked);
    const std::wstring products = L"Installer\\Products\\" + std::wstring(kPacked);
    const std::wstring upgrades = L"Installer\\UpgradeCodes\\" + std::wstring(kUpgradeCode);
    const std::wstring userProduct = kUserInstaller + L"Products\\" + kPacked;
    // The order is part of the check. The uninstall key comes first, then the upgrade codes,
    // product keys and components. The Folders values follow the components because a component
    // folder can tie an entry to the program. The classes and the current user's products come
    // last. Of the Folders key only single values are listed, as the key is shared by all
    // products.
    const std::vector<std::wstring> expected = {
        Hklm(ProductKey()),
        HklmValue(ProductKey(), L"DisplayName", L"Foo"),
        HklmValue(ProductKey(), L"Comments", L"Foo"),
        Hklm(upgrade),
        HklmValue(upgrade, kPacked, L""),
        Hklm(product),
        Hklm(product + L"\\InstallProperties"),
        HklmValue(product + L"\\InstallProperties", L"DisplayName", L"Foo"),
        Hklm(fileComponent),
        HklmValue(fileComponent, kPacked, L"C:\\Program Files\\Foo\\foo.exe"),
        Hklm(folderComponent),
        HklmValue(folderComponent, kPacked, L"C:\\Program Files\\Foo\\Data\\"),
        HklmValue(kInstaller + L"Folders", L"C:\\Program Files\\Foo\\", L""),
        HklmValue(kInstaller + L"Folders", L"C:\\Program Files\\Foo\\Data\\", L""),
        Hklm(L"SOFTWARE\\Classes\\" + features),
        HklmValue(L"SOFTWARE\\Classes\\" + features, L"Complete", L""),
        Hkcr(features),
        HkcrValue(features, L"Complete", L""),
        Hklm(L"SOFTWARE\\Classes\\" + products),
        HklmValue(L"SOFTWARE\\Classes\\" + products, L"ProductName", L"Foo"),
        Hkcr(products),
        HkcrValue(products, L"ProductName", L"Foo"),
        Hklm(L"SOFTWARE\\Classes\\" + upgrades),
        HklmValue(L"SOFTWARE\\Classes\\" + upgrades, kPacked, L""),
        Hkcr(upgrades),
        HkcrValue(upgrades, kPacked, L""),
        KeyText(RootKey::CurrentUser, userProduct),
        ValueText(RootKey::CurrentUser, userProduct, L"ProductName", L"Foo"),
    };
    EXPECT_EQ(Listed(), expected);
    // Only the component whose path is an existing folder is handed on, in lower case. The file
    // component adds nothing, and the system folder is refused.
    EXPECT_EQ(scanner->ComponentFolders, std::vector<std::wstring>{L"c:\\program files\\foo\\data\\"});
    // Scanning must only read, so no key may have been opened for writing.
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

TEST_F(InstallerDataTest, TheInstallerRulesNeedAnInstallerMadeEntryThatStillExists) {
    // The counts add up from what is planted. With everything in place there are the uninstall
    // key, its two values and the product key, which makes 4. Without Comments only the key and
    // DisplayName remain, which makes 2. With "Foo" as key name the key and both values are listed
    // but no installer data, which makes 3.
    const struct {
        const char* what;
        bool plantKey;
        bool withComments;
        std::wstring keyName;
        size_t expectedItems;
    } cases[] = {
        {"installer entry", true, true, kProductCode, 4},  // key, two values, the product key below UserData
        {"no Comments value", true, false, kProductCode, 2},
        {"key name is no product code", true, true, L"Foo", 3},
        {"key removed by the uninstaller", false, true, kProductCode, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The registry is kept through the loop, so the key of the previous case has to go first.
        // Otherwise the last case, which plants none, would still find one.
        fake.registry.DeleteTree(RootKey::LocalMachine, kUninstallPath, RegView::Native);
        const std::wstring path = std::wstring(kUninstallPath) + L"\\" + c.keyName;
        if (c.plantKey) {
            MachineKey(path, {Text(L"DisplayName", L"Foo")});
            if (c.withComments) fake.registry.SetValue(RootKey::LocalMachine, path, Text(L"Comments", L"Foo"));
        }
        InstallerKey(UserData(kSystemSid) + L"\\Products\\" + kPacked);
        Target(kInstallFolder, c.keyName);
        // For "Foo" PackGuid returns an empty text, because the length is wrong, and the installer
        // rules have no code to look for.
        ScanUninstallKey(*scanner, record.KeyPath, c.keyName, PackGuid(c.keyName));
        EXPECT_EQ(regItems.size(), c.expectedItems);
    }
}

// One component of the product below S-1-5-18: what is listed, and whether the file stage gets its folder.
struct ComponentCase {
    const char* what;
    // The product's own value has to come first, since the test takes values.front() as the one to
    // look for.
    std::vector<RegValue> values;
    // The key is listed whole only if no other product has a value in it. If one has, just the
    // product's value is listed, and for a guarded folder nothing is.
    enum Listing { kWholeKey, kProductValueOnly, kNothing } listing;
    std::vector<std::wstring> componentFolders;
};

// Makes a failing case appear by its description instead of as raw bytes.
void PrintTo(const ComponentCase& c, std::ostream* out) { *out << c.what; }

class InstallerComponentTest : public InstallerDataTest, public ::testing::WithParamInterface<ComponentCase> {};

TEST_P(InstallerComponentTest, ComponentIsListedUnlessSharedOrGuarded) {
    const ComponentCase& c = GetParam();
    // Both folders are on the disk, so the cases with empty component folders that point to Data
    // are empty because of the sharing and not because the folder is missing.
    fake.files.AddFolder(L"C:\\Program Files\\Foo\\Data");
    fake.files.AddFolder(L"C:\\Program Files\\Common Files\\Foo Shared");
    PlantUninstallKey();
    InstallerKey(UserData(kSystemSid) + L"\\Products\\" + kPacked);
    const std::wstring component = Component(kSystemSid, kFileComponent);
    InstallerKey(component);
    for (const RegValue& value : c.values)
        fake.registry.SetValue(RootKey::LocalMachine, component, value, RegView::Wow64_64);

    Target(kInstallFolder, kProductCode);
    ScanProduct();

    const std::vector<std::wstring> listed = Listed();
    const auto holds = [&listed](const std::wstring& text) {
        return std::find(listed.begin(), listed.end(), text) != listed.end();
    };
    const std::wstring ourValue = HklmValue(component, kPacked, c.values.front().AsString());
    // The two checks together tell the three outcomes apart: key and value, value without key, or
    // neither.
    EXPECT_EQ(holds(Hklm(component)), c.listing == ComponentCase::kWholeKey);
    EXPECT_EQ(holds(ourValue), c.listing != ComponentCase::kNothing);
    for (const RegValue& value : c.values) {
        // The loop looks for values of other products, which must never be listed, whatever
        // happens to the product's own.
        if (value.name == kPacked) continue;
        EXPECT_FALSE(holds(HklmValue(component, value.name, value.AsString()))) << "another product's value";
    }
    EXPECT_EQ(scanner->ComponentFolders, c.componentFolders);
}

// A path is handed on in lower case but otherwise as written, so "Foo Shared" stays without its
// trailing backslash and "Data\" keeps it. Existing folders are held back if another value shares
// the key, and system folders are refused in any case and with or without the backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerComponentTest,
    ::testing::Values(
        ComponentCase{"file in the install folder",
                      {Text(kPacked, L"C:\\Program Files\\Foo\\foo.exe")},
                      ComponentCase::kWholeKey,
                      {}},
        ComponentCase{"folder in the install folder",
                      {Text(kPacked, L"C:\\Program Files\\Foo\\Data\\")},
                      ComponentCase::kWholeKey,
                      {L"c:\\program files\\foo\\data\\"}},
        ComponentCase{"folder of its own elsewhere",
                      {Text(kPacked, L"C:\\Program Files\\Common Files\\Foo Shared")},
                      ComponentCase::kWholeKey,
                      {L"c:\\program files\\common files\\foo shared"}},
        ComponentCase{"folder that no longer exists",
                      {Text(kPacked, L"C:\\Program Files\\Foo\\Gone\\")},
                      ComponentCase::kWholeKey,
                      {}},
        ComponentCase{"registry key path", {Text(kPacked, L"02:\\SOFTWARE\\Foo\\")}, ComponentCase::kWholeKey, {}},
        ComponentCase{"system folder", {Text(kPacked, L"C:\\Windows\\system32\\")}, ComponentCase::kNothing, {}},
        ComponentCase{
            "Windows folder, other case, no backslash", {Text(kPacked, L"c:\\WINDOWS")}, ComponentCase::kNothing, {}},
        ComponentCase{"drive root", {Text(kPacked, L"C:\\")}, ComponentCase::kNothing, {}},
        ComponentCase{
            "shared with another product",
            {Text(kPacked, L"C:\\Program Files\\Foo\\Data\\"), Text(kOtherPacked, L"C:\\Program Files\\Foo\\Data\\")},
            ComponentCase::kProductValueOnly,
            {}},
        ComponentCase{
            "permanent component",
            {Text(kPacked, L"C:\\Program Files\\Foo\\foo.dll"), Text(kPermanent, L"C:\\Program Files\\Foo\\foo.dll")},
            ComponentCase::kProductValueOnly,
            {}}));

TEST_F(InstallerDataTest, ComponentOfAUserWithoutTheProductKeyIsListedToo) {
    PlantUninstallKey();
    // The user without the product comes first in the registry; the users with it are examined first.
    InstallerKey(Component(kUserSid, kFileComponent), {Text(kPacked, L"C:\\Program Files\\Foo\\foo.exe")});
    InstallerKey(Component(kUserSid, kOtherComponent), {Text(kOtherPacked, L"C:\\Program Files\\Bar\\bar.exe")});
    // The same component id as one of the product's below the system account, but with another
    // product's value. The id alone must not be enough: the value name has to match in each user's
    // key.
    InstallerKey(Component(kUserSid, kFolderComponent), {Text(kOtherPacked, L"C:\\Program Files\\Bar\\")});
    InstallerKey(UserData(kSystemSid) + L"\\Products\\" + kPacked);
    InstallerKey(Component(kSystemSid, kFileComponent), {Text(kPacked, L"C:\\Program Files\\Foo\\foo.exe")});
    InstallerKey(Component(kSystemSid, kFolderComponent), {Text(kPacked, L"C:\\Program Files\\Foo\\Data\\")});

    Target(kInstallFolder, kProductCode);
    ScanProduct();

    const std::vector<std::wstring> expected = {
        Hklm(ProductKey()),
        HklmValue(ProductKey(), L"DisplayName", L"Foo"),
        HklmValue(ProductKey(), L"Comments", L"Foo"),
        Hklm(UserData(kSystemSid) + L"\\Products\\" + kPacked),
        Hklm(Component(kSystemSid, kFileComponent)),
        HklmValue(Component(kSystemSid, kFileComponent), kPacked, L"C:\\Program Files\\Foo\\foo.exe"),
        Hklm(Component(kSystemSid, kFolderComponent)),
        HklmValue(Component(kSystemSid, kFolderComponent), kPacked, L"C:\\Program Files\\Foo\\Data\\"),
        Hklm(Component(kUserSid, kFileComponent)),
        HklmValue(Component(kUserSid, kFileComponent), kPacked, L"C:\\Program Files\\Foo\\foo.exe"),
        // The second user's key of that component belongs to another product.
    };
    EXPECT_EQ(Listed(), expected);
}

TEST_F(InstallerDataTest, FolderEntriesMustLieInTheInstallFolderOrAComponentFolder) {
    // Of the eight planted entries the first case keeps four, two by the install folder and two by
    // the component folder. Without an install location the two on drive C lose their tie to the
    // program, and the two on drive D remain.
    const struct {
        const char* what;
        std::wstring installLocation;
        std::vector<std::wstring> listedEntries;
    } cases[] = {
        {"install folder",
         kInstallFolder,
         {L"C:\\Program Files\\Foo\\", L"c:\\program files\\foo\\bin\\", L"D:\\Apps\\Foo\\", L"D:\\Apps\\Foo\\Sub\\"}},
        // Without an install folder only the component folder ties an entry to the program.
        {"no install folder", L"", {L"D:\\Apps\\Foo\\", L"D:\\Apps\\Foo\\Sub\\"}},
    };
    fake.files.AddDrive(L'D');
    // The component folder has to exist, or it would not be collected and could not tie the
    // entries on drive D to the program.
    fake.files.AddFolder(L"D:\\Apps\\Foo");
    PlantUninstallKey();
    InstallerKey(
        kInstaller + L"Folders",
        {Text(L"C:\\Program Files\\Foo\\", L""), Text(L"C:\\Program Files\\Foo2\\", L""),
         Text(L"c:\\program files\\foo\\bin\\", L""), Text(L"C:\\Program Files\\", L""), Text(L"D:\\Apps\\Foo\\", L""),
         Text(L"D:\\Apps\\Foo2\\", L""), Text(L"D:\\Apps\\Foo\\Sub\\", L""), Text(L"D:\\Apps\\", L"")});
    InstallerKey(UserData(kSystemSid) + L"\\Products\\" + kPacked);
    // Written without a trailing backslash, it still has to match "D:\Apps\Foo\" and the Sub
    // folder below it, but not "D:\Apps\Foo2\", so whole folder names must be compared.
    InstallerKey(Component(kSystemSid, kFolderComponent), {Text(kPacked, L"D:\\Apps\\Foo")});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Target(c.installLocation, kProductCode);
        // Called directly, without the uninstall key, since only the installer rules are of
        // interest here.
        ScanInstallerData(*scanner, kPacked);
        std::vector<std::wstring> entries;
        for (const auto& item : regItems) {
            if (item.KeyPath == kInstaller + L"Folders") entries.push_back(item.ValueName);
        }
        EXPECT_EQ(entries, c.listedEntries);
    }
}

TEST_F(InstallerDataTest, UpgradeCodeSharedWithAnotherProductKeepsTheirValue) {
    PlantUninstallKey();
    // The other product's value comes first in one key and second in the other, so the result
    // can't depend on which value is read first.
    InstallerKey(kInstaller + L"UpgradeCodes\\" + kUpgradeCode, {Text(kOtherPacked, L""), Text(kPacked, L"")});
    MachineKey(kClassesInstaller + L"UpgradeCodes\\" + kUpgradeCode, {Text(kPacked, L""), Text(kOtherPacked, L"")});

    Target(kInstallFolder, kProductCode);
    ScanProduct();

    const std::wstring classesUpgrade = L"Installer\\UpgradeCodes\\" + std::wstring(kUpgradeCode);
    // Neither upgrade code key appears itself, only the product's value in it. Deleting the key
    // would take the other product's value along.
    const std::vector<std::wstring> expected = {
        Hklm(ProductKey()),
        HklmValue(ProductKey(), L"DisplayName", L"Foo"),
        HklmValue(ProductKey(), L"Comments", L"Foo"),
        HklmValue(kInstaller + L"UpgradeCodes\\" + kUpgradeCode, kPacked, L""),
        HklmValue(L"SOFTWARE\\Classes\\" + classesUpgrade, kPacked, L""),
        HkcrValue(classesUpgrade, kPacked, L""),
    };
    EXPECT_EQ(Listed(), expected);
}

TEST_F(InstallerDataTest, StopDuringTheUpgradeCodesEndsTheInstallerRules) {
    fake.files.AddFolder(L"C:\\Program Files\\Foo\\Data");
    PlantUninstallKey();
    InstallerKey(kInstaller + L"Folders", {Text(L"C:\\Program Files\\Foo\\", L"")});
    InstallerKey(kInstaller + L"UpgradeCodes\\" + kUpgradeCode, {Text(kPacked, L"")});
    PlantProductKey(kSystemSid);
    InstallerKey(Component(kSystemSid, kFolderComponent), {Text(kPacked, L"C:\\Program Files\\Foo\\Data\\")});
    MachineKey(kClassesInstaller + L"Products\\" + kPacked);

    Target(kInstallFolder, kProductCode);
    // The stop comes with the first pump call, while the upgrade codes are read. Upgrade code,
    // product, component, folder entry and classes key are all planted, so any of them in the list
    // would mean that a rule went on after the stop.
    StopAtPump(1);
    ScanProduct();

    EXPECT_EQ(regItems.size(), 3u);  // the uninstall key and its two values
    EXPECT_TRUE(scanner->ComponentFolders.empty());
}

TEST_F(InstallerDataTest, ComponentKeyThatVanishesIsSkipped) {
    PlantUninstallKey();
    PlantProductKey(kSystemSid);
    InstallerKey(Component(kSystemSid, kFileComponent), {Text(kPacked, L"C:\\Program Files\\Foo\\foo.exe")});
    InstallerKey(Component(kSystemSid, kFolderComponent), {Text(kPacked, L"C:\\Program Files\\Foo\\bar.exe")});
    // The name is still returned when the components are enumerated, but the key is gone when it
    // is opened, as when another program deletes it during the scan.
    fake.registry.VanishAfterEnumeration(RootKey::LocalMachine, UserData(kSystemSid) + L"\\Components", kFileComponent,
                                         RegView::Wow64_64);

    Target(kInstallFolder, kProductCode);
    ScanInstallerData(*scanner, kPacked);

    const std::vector<std::wstring> listed = Listed();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), Hklm(Component(kSystemSid, kFileComponent))), 0);
    // The component after the vanished one is still listed, so a key that can't be opened is
    // skipped and does not end the loop.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), Hklm(Component(kSystemSid, kFolderComponent))), 1);
}

TEST_F(InstallerDataTest, A64BitRecordIsScannedInThe64BitView) {
    const std::wstring products = kClassesInstaller + L"Products\\" + kPacked;
    // Both keys exist in the 64-bit view only, so the result depends on the view that goes with
    // the record.
    Key(RootKey::LocalMachine, ProductKey(), {Text(L"Comments", L"Foo")}, RegView::Wow64_64);
    Key(RootKey::LocalMachine, products, {}, RegView::Wow64_64);
    Target(kInstallFolder, kProductCode, L"HKEY_LOCAL_MACHINE", true);
    ScanProduct();
    EXPECT_EQ(Listed(),
              (std::vector<std::wstring>{Hklm(ProductKey()), HklmValue(ProductKey(), L"Comments", L"Foo"),
                                         Hklm(products), Hkcr(L"Installer\\Products\\" + std::wstring(kPacked))}));

    // The same registry with a 32-bit record: the uninstall key is not found in that view, and
    // without it the installer rules do not run either, so the classes key stays out too.
    Target(kInstallFolder, kProductCode, L"HKEY_LOCAL_MACHINE", false);
    ScanProduct();
    EXPECT_TRUE(regItems.empty());
}

// Where the product's installer data lies: 64-bit Windows keeps it in its 64-bit view for 32-bit products too, and
// a copy in the 32-bit view (below Wow6432Node) is no registration of the system's.
struct ViewCase {
    const char* what;
    bool windows64;
    bool recordX64;
    // The view that gets the installer data. The uninstall key is planted separately, in the view
    // of the record.
    RegView plantedIn;
    bool found;
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.what; }

class InstallerDataViewTest : public InstallerDataTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(InstallerDataViewTest, InstallerDataIsReadInTheViewTheSystemKeepsItIn) {
    const ViewCase& c = GetParam();
    // The registry and the system information have to agree on the kind of Windows, since both are
    // part of the fake platform that the scan works on.
    fake.registry.SetIs64BitSystem(c.windows64);
    fake.system.SetIsWow64(c.windows64);
    const RegView recordView = ViewFor(c.recordX64);
    Key(RootKey::LocalMachine, ProductKey(), {Text(L"Comments", L"Foo")}, recordView);
    const std::wstring upgrade = kInstaller + L"UpgradeCodes\\" + kUpgradeCode;
    const std::wstring product = UserData(kSystemSid) + L"\\Products\\" + kPacked;
    const std::wstring component = Component(kSystemSid, kFileComponent);
    const std::wstring folders = kInstaller + L"Folders";
    Key(RootKey::LocalMachine, upgrade, {Text(kPacked, L"")}, c.plantedIn);
    Key(RootKey::LocalMachine, product, {}, c.plantedIn);
    Key(RootKey::LocalMachine, component, {Text(kPacked, L"C:\\Program Files\\Foo\\foo.exe")}, c.plantedIn);
    Key(RootKey::LocalMachine, folders, {Text(L"C:\\Program Files\\Foo\\", L"")}, c.plantedIn);
    // More of the product in the 32-bit view of 64-bit Windows, where the installer keeps nothing.
    if (c.windows64 && c.plantedIn == RegView::Wow64_64) {
        // These registrations name the same product but lie in the wrong view. If the scan also
        // read the 32-bit view, they would appear as additional items and the comparison would
        // fail.
        Key(RootKey::LocalMachine, kInstaller + L"UpgradeCodes\\" + kOtherUpgradeCode, {Text(kPacked, L"")},
            RegView::Native);
        Key(RootKey::LocalMachine, Component(kSystemSid, kOtherComponent),
            {Text(kPacked, L"C:\\Program Files\\Foo\\bar.exe")}, RegView::Native);
    }

    Target(kInstallFolder, kProductCode, L"HKEY_LOCAL_MACHINE", c.recordX64);
    ScanUninstallKey(*scanner, record.KeyPath, kProductCode, kPacked);

    std::vector<std::wstring> expected = {Hklm(ProductKey()), HklmValue(ProductKey(), L"Comments", L"Foo")};
    // If the data lies in the wrong view, only the uninstall key and its Comments value are
    // expected.
    if (c.found) {
        expected.insert(expected.end(),
                        {Hklm(upgrade), HklmValue(upgrade, kPacked, L""), Hklm(product), Hklm(component),
                         HklmValue(component, kPacked, L"C:\\Program Files\\Foo\\foo.exe"),
                         HklmValue(folders, L"C:\\Program Files\\Foo\\", L"")});
    }
    EXPECT_EQ(Listed(), expected);
    // The uninstall key goes with the record's view; the installer's items carry the view they were found in.
    for (size_t i = 0; i < regItems.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(Listed()[i]));
        // The first two items are the uninstall key and its value. They carry no view, which means
        // that the record's view applies. The later ones need their own, because a 32-bit
        // product's data lies in the 64-bit view.
        if (i < 2) {
            EXPECT_FALSE(regItems[i].View.has_value());
        } else {
            EXPECT_EQ(regItems[i].View, c.plantedIn);
        }
    }
}

// The second case shares the 64-bit view with its record, while in the first the two differ. On
// 32-bit Windows there is just the native view, and the items found there have to carry it.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerDataViewTest,
    ::testing::Values(ViewCase{"32-bit product, 64-bit Windows", true, false, RegView::Wow64_64, true},
                      ViewCase{"64-bit product, 64-bit Windows", true, true, RegView::Wow64_64, true},
                      ViewCase{"32-bit product, only a 32-bit view copy", true, false, RegView::Native, false},
                      ViewCase{"32-bit Windows", false, false, RegView::Native, true}));

TEST_F(InstallerDataTest, ItemsFoundInTheSixtyFourBitViewAreDeletedInIt) {
    PlantUninstallKey();
    const std::wstring product = UserData(kSystemSid) + L"\\Products\\" + kPacked;
    const std::wstring component = Component(kSystemSid, kFileComponent);
    InstallerKey(product, {Text(L"DisplayName", L"Foo")});
    InstallerKey(component, {Text(kPacked, L"C:\\Program Files\\Foo\\foo.exe")});
    // The same paths in the 32-bit view: what a deletion in the record's view would wrongly take.
    MachineKey(product, {Text(L"DisplayName", L"Foo")});
    MachineKey(component, {Text(kPacked, L"C:\\Program Files\\Foo\\foo.exe")});

    Target(kInstallFolder, kProductCode);
    ScanProduct();
    ReviewTree tree;
    // The scan result goes through the review tree, as the deletion works on checked nodes and not
    // on the item lists. The view of each item has to survive this step.
    AddScanResultNodes(tree, ScanTreeTexts{}, record, 0, regItems, fileItems);
    SetAllStates(tree, check_state::kChecked);
    SilentDeletionProgress progress;
    testing_review::RecordingLog log;
    const DeletionReport report =
        DeleteCheckedItems(fake.platform(), tree, DefaultReviewMessages(), progress, log, DeletionOptions{0});

    EXPECT_EQ(report.failed, 0);
    // The uninstall key carries no view of its own, so it has to be deleted in the view of the
    // 32-bit record.
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, ProductKey(), RegView::Native));
    for (const std::wstring& path : {product, component}) {
        SCOPED_TRACE(testing::PrintToString(path));
        // Both checks are needed. The first shows that the registration is gone where it was
        // found, the second that the key of the same path in the other view was not touched.
        EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, path, RegView::Wow64_64));
        EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, path, RegView::Native));
    }
}

}  // namespace
}  // namespace zentu::testing_system_rules
