// The shell's approval lists naming a found class, and the toolbar scan by class id.
#include "class_scan_fixture.h"

namespace zentu {
namespace {

using testing_support::ClassScanTest;
using testing_support::kFooDll;

// Checks two scans that work from class ids. ScanShellExtensions takes the ids already recorded in
// the ClassIds category, so that category must be filled first, and lists the values named by them
// below the Shell Extensions key. ScanToolbar is handed an id and lists its toolbar value, its
// class registration and the user's browser value. The tests compare the items in order and then
// look at the label groups left in the scanner's categories.
const std::wstring kClassA = L"{F00A0001-0000-4000-8000-00000000000A}";
const std::wstring kOtherClass = L"{0E0E0E0E-0000-4000-8000-0000000000EE}";
const std::wstring kShellExtensions = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions";
const std::wstring kToolbar = L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";
const std::wstring kWebBrowser = L"Software\\Microsoft\\Internet Explorer\\Toolbar\\WebBrowser";

class ShellExtensionsTest : public ClassScanTest {};

TEST_F(ShellExtensionsTest, ListsEachFoundClassValueInALabelGroupOfItsOwn) {
    Str(RootKey::LocalMachine, kShellExtensions + L"\\Approved", kOtherClass, L"Other extension");
    Str(RootKey::LocalMachine, kShellExtensions + L"\\Approved", kClassA, L"Foo Shell Extension");
    // This name starts with the found class id but goes on after it. The whole name is compared,
    // so the value is not listed and Cached gets no label group.
    Str(RootKey::LocalMachine, kShellExtensions + L"\\Cached",
        kClassA + L" {000214E4-0000-0000-C000-000000000046} 0xFFFF", L"");
    Str(RootKey::LocalMachine, kShellExtensions + L"\\Blocked", kClassA, L"");
    // Does the part of an earlier class scan: the id counts as found because a group of that name
    // stands in ClassIds. kOtherClass is left out, so its approval must stay.
    AddLabelGroup(Scanner().Category(ScanCategory::ClassIds), kClassA);

    ScanShellExtensions(Scanner());

    EXPECT_EQ(Items(), (std::vector<std::wstring>{
                           L"HKLM\\" + kShellExtensions + L"\\Approved | " + kClassA + L" = Foo Shell Extension",
                           L"HKLM\\" + kShellExtensions + L"\\Blocked | " + kClassA + L" = ",
                       }));
    // Groups are named after the subkeys that gave a value, and a count of two proves that Cached
    // left no empty group behind.
    const CategoryList& labels = Scanner().Category(ScanCategory::ShellExtensions);
    ASSERT_EQ(labels.Count(), 2u);
    EXPECT_EQ(labels.NameAt(0), L"Approved");
    EXPECT_EQ(labels.NameAt(1), L"Blocked");
    EXPECT_TRUE(labels.At(0).Values.Contains(kClassA));
}

TEST_F(ShellExtensionsTest, NothingIsListedWithoutFoundClasses) {
    // The value would match, but ClassIds is empty here, so there is no id to compare it with.
    Str(RootKey::LocalMachine, kShellExtensions + L"\\Approved", kClassA, L"Foo Shell Extension");

    ScanShellExtensions(Scanner());

    EXPECT_TRUE(regItems.empty());
    EXPECT_TRUE(Scanner().Category(ScanCategory::ShellExtensions).Empty());
}

class ToolbarScanTest : public ClassScanTest {
protected:
    // Plants two classes side by side in the machine's toolbar key, below CLSID and in the user's
    // WebBrowser key. A scan for kClassA that took in more than its own id would show kOtherClass
    // in the result.
    void SetUpToolbars() {
        fake.registry.SetValue(RootKey::LocalMachine, kToolbar, RegValue::FromBinary(kOtherClass, {0}));
        fake.registry.SetValue(RootKey::LocalMachine, kToolbar, RegValue::FromString(kClassA, L"Foo Toolbar"));
        Default(RootKey::ClassesRoot, L"CLSID\\" + kClassA + L"\\InprocServer32", kFooDll);
        Default(RootKey::ClassesRoot, L"CLSID\\" + kOtherClass + L"\\InprocServer32", L"C:\\Other\\bar.dll");
        // The zero byte in the middle ends the text shown for the binary data: 'x', 0, 'y' is
        // listed as "x".
        fake.registry.SetValue(RootKey::CurrentUser, kWebBrowser, RegValue::FromBinary(kClassA, {'x', 0, 'y'}));
        fake.registry.SetValue(RootKey::CurrentUser, kWebBrowser, RegValue::FromBinary(kOtherClass, {0}));
    }
};

TEST_F(ToolbarScanTest, ListsTheToolbarValueTheClassAndTheUsersBrowserValue) {
    SetUpToolbars();

    ScanToolbar(Scanner(), kClassA);

    // The class key stands between the two toolbar values, with its subtree. The default value of
    // InprocServer32 has an empty name, hence the gap between the bar and the equals sign.
    EXPECT_EQ(Items(), (std::vector<std::wstring>{
                           L"HKLM\\" + kToolbar + L" | " + kClassA + L" = Foo Toolbar",
                           L"HKCR\\CLSID\\" + kClassA,
                           L"HKCR\\CLSID\\" + kClassA + L"\\InprocServer32",
                           L"HKCR\\CLSID\\" + kClassA + L"\\InprocServer32 |  = " + kFooDll,
                           L"HKCU\\" + kWebBrowser + L" | " + kClassA + L" = x",
                       }));
    const TRegeditItemGroup* classLabel = Scanner().Category(ScanCategory::ClassIds).Find(L"CLSID");
    ASSERT_NE(classLabel, nullptr);
    EXPECT_TRUE(classLabel->SubGroups.Contains(kClassA));
}

TEST_F(ToolbarScanTest, AClassIdThatIsBlankOrNotOneKeyNameListsNothing) {
    SetUpToolbars();
    // Joined to CLSID, an empty id would name the whole class list, and an id with a backslash
    // would name a key below a class instead of the class. Such ids have to be refused although
    // matching registrations are planted.
    for (const std::wstring& classId : std::vector<std::wstring>{L"", L"   ", L"\\", kClassA + L"\\InprocServer32"}) {
        ScanToolbar(Scanner(), classId);
        EXPECT_EQ(Items(), std::vector<std::wstring>{});
    }
    EXPECT_TRUE(Scanner().Category(ScanCategory::ClassIds).Empty());
}

TEST_F(ToolbarScanTest, AToolbarWithoutRegistrationsLeavesOnlyItsLabels) {
    // The two toolbar labels appear even when no value was found, whereas ClassIds gains a group
    // only with a registration.
    ScanToolbar(Scanner(), kClassA);

    EXPECT_TRUE(regItems.empty());
    EXPECT_TRUE(Scanner().Category(ScanCategory::ToolbarLabel).Contains(L"Toolbar"));
    EXPECT_TRUE(Scanner().Category(ScanCategory::WebBrowserLabel).Contains(L"WebBrowser"));
    EXPECT_TRUE(Scanner().Category(ScanCategory::ClassIds).Empty());
}

}  // namespace
}  // namespace zentu
