// ProgIDs and class keys below a Classes root, and the extensions opened by shell-found classes.
#include "class_scan_fixture.h"

namespace zentu {
namespace {

using testing_support::ClassScanTest;

// Each test seeds this class as already found, so a key whose CLSID names it counts as the
// program's. kOtherClass is never seeded.
const std::wstring kClassA = L"{F00A0001-0000-4000-8000-00000000000A}";
const std::wstring kOtherClass = L"{0E0E0E0E-0000-4000-8000-0000000000EE}";
const std::wstring kFooOpen = L"\"C:\\Program Files\\Foo\\foo.exe\" \"%1\"";

class ClassKeysTest : public ClassScanTest {
protected:
    // The same registrations below HKLM or HKCU\Software\Classes.
    void SetUpClasses(RootKey root) {
        const std::wstring base = root == RootKey::LocalMachine ? L"SOFTWARE\\Classes\\" : L"Software\\Classes\\";
        auto set = [&](const std::wstring& path, const std::wstring& text) { Default(root, base + path, text); };
        set(L".foo", L"Foo.File");    // extensions come after the classes, whatever their position
        set(L".foodoc", L"Foo.Doc");  // a class found through CLSID: its extension stays
        set(L".txt", L"txtfile");
        set(L".empty", L"");
        set(L"Foo.App\\CurVer", L"Foo.App.1");
        set(L"Foo.App\\CLSID", kOtherClass);  // CurVer decides alone
        set(L"Bar.App\\CurVer", L"Bar.App.1");
        set(L"Bar.App\\CLSID", kClassA);  // not reached: CurVer points elsewhere
        set(L"Foo.Doc\\CLSID", kClassA);
        set(L"Foo2.Doc\\CLSID", kOtherClass);
        set(L"Foo.File\\shell\\open\\command", kFooOpen);
        set(L"Foo2.File\\shell\\open\\command", L"\"C:\\Program Files\\Foo2\\foo2.exe\" \"%1\"");
        set(L"Foo.Multi\\shell\\edit\\command", L"notepad.exe \"%1\"");  // any verb in the folder counts
        set(L"Foo.Multi\\shell\\open\\command", kFooOpen);
        set(L"Foo.NoCmd\\shell\\open", L"");  // no command: the next verb decides
        set(L"Foo.NoCmd\\shell\\edit\\command", kFooOpen);
        set(L"exefile\\shell\\open\\command", kFooOpen);
        set(L"txtfile\\shell\\open\\command", L"notepad.exe \"%1\"");
        AddLabelGroup(Scanner().Category(ScanCategory::ProgIds), L"Foo.App.1");
        AddLabelGroup(Scanner().Category(ScanCategory::ClassIds), kClassA);
    }
};

TEST_F(ClassKeysTest, MachineClassesAreListedWithTwinsAndShellFoundOnesWithout) {
    SetUpClasses(RootKey::LocalMachine);

    ScanClassKeys(Scanner(), RootKey::LocalMachine, L"\\Software\\Classes", ScanCategory::ProgIds);

    const std::wstring hklm = L"HKLM\\Software\\Classes\\";
    EXPECT_EQ(Keys(), (std::vector<std::wstring>{
                          hklm + L"Foo.App",
                          hklm + L"Foo.App\\CurVer",
                          hklm + L"Foo.App\\CLSID",
                          L"HKCR\\Foo.App",
                          L"HKCR\\Foo.App\\CurVer",
                          L"HKCR\\Foo.App\\CLSID",
                          hklm + L"Foo.Doc",
                          hklm + L"Foo.Doc\\CLSID",
                          L"HKCR\\Foo.Doc",
                          L"HKCR\\Foo.Doc\\CLSID",
                          hklm + L"Foo.File",
                          hklm + L"Foo.File\\shell",
                          hklm + L"Foo.File\\shell\\open",
                          hklm + L"Foo.File\\shell\\open\\command",
                          hklm + L"Foo.Multi",
                          hklm + L"Foo.Multi\\shell",
                          hklm + L"Foo.Multi\\shell\\edit",
                          hklm + L"Foo.Multi\\shell\\edit\\command",
                          hklm + L"Foo.Multi\\shell\\open",
                          hklm + L"Foo.Multi\\shell\\open\\command",
                          hklm + L"Foo.NoCmd",
                          hklm + L"Foo.NoCmd\\shell",
                          hklm + L"Foo.NoCmd\\shell\\open",
                          hklm + L"Foo.NoCmd\\shell\\edit",
                          hklm + L"Foo.NoCmd\\shell\\edit\\command",
                          hklm + L".foo",
                          L"HKCR\\.foo",
                      }));
    // The shell-found classes join the category after the extensions.
    const CategoryList& progIds = Scanner().Category(ScanCategory::ProgIds);
    EXPECT_GT(progIds.FindIndex(L"Foo.File"), progIds.FindIndex(L".foo"));
    EXPECT_TRUE(progIds.Contains(L"Foo.NoCmd"));
    EXPECT_FALSE(Scanner().Category(ScanCategory::ProgIdsTwin).Contains(L"Foo.File"));
}

TEST_F(ClassKeysTest, UserClassesGoToTheUserCategoryWithoutTwins) {
    SetUpClasses(RootKey::CurrentUser);

    ScanClassKeys(Scanner(), RootKey::CurrentUser, L"\\Software\\Classes", ScanCategory::ProgIdsUser);

    std::vector<std::wstring> tops;
    for (const auto& item : regItems) {
        EXPECT_EQ(item.RootKey, RootKey::CurrentUser) << Describe(item);
    }
    const CategoryList& user = Scanner().Category(ScanCategory::ProgIdsUser);
    for (size_t i = 0; i < user.Count(); ++i) tops.push_back(user.NameAt(i));
    EXPECT_EQ(tops, (std::vector<std::wstring>{L"Foo.App", L"Foo.Doc", L".foo", L"Foo.File", L"Foo.Multi", L"Foo.NoCmd"}));
    EXPECT_TRUE(Scanner().Category(ScanCategory::ProgIdsTwin).Empty());
}

// With ProgIds empty there is nothing to compare CurVer with, so the CLSID decides and kClassA
// claims the key. Bar.App in the shared set-up has the same shape, but there ProgIds holds
// Foo.App.1, CurVer alone decides, and the key stays out.
TEST_F(ClassKeysTest, WithoutAnyFoundProgIdTheClassTestDecidesForAVersionedKey) {
    Classes(L"Foo.App\\CurVer", L"Foo.App.1");
    Classes(L"Foo.App\\CLSID", kClassA);
    AddLabelGroup(Scanner().Category(ScanCategory::ClassIds), kClassA);

    ScanClassKeys(Scanner(), RootKey::LocalMachine, L"\\Software\\Classes", ScanCategory::ProgIds);

    EXPECT_TRUE(Scanner().Category(ScanCategory::ProgIds).Contains(L"Foo.App"));
    EXPECT_TRUE(Scanner().Category(ScanCategory::ProgIdsTwin).Contains(L"Foo.App"));
}

// Each planted key misses by one condition. The Foo2 command begins with the text C:\Program
// Files\Foo, so a plain prefix comparison without a folder boundary would wrongly list it.
TEST_F(ClassKeysTest, NothingIsFoundWithoutReferencesOrCommandsInTheFolder) {
    Classes(L".txt", L"txtfile");
    Classes(L"txtfile\\shell\\open\\command", L"notepad.exe \"%1\"");
    Classes(L"Foo2.File\\shell\\open\\command", L"\"C:\\Program Files\\Foo2\\foo2.exe\" \"%1\"");
    Classes(L"Foo2.Doc\\CLSID", kOtherClass);
    Classes(L"Other.App\\CurVer", L"Other.App.2");
    // The command is binary data whose bytes spell C: and a terminator; a value of this type must
    // not get the key listed.
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Classes\\Odd.File\\shell\\open\\command",
                           RegValue::FromBinary(L"", {'C', ':', 0}));
    // Filled sets make the empty result meaningful: the CLSID and CurVer checks have something to
    // compare with and still reject kOtherClass and Other.App.2.
    AddLabelGroup(Scanner().Category(ScanCategory::ClassIds), kClassA);
    AddLabelGroup(Scanner().Category(ScanCategory::ProgIds), L"Foo.App.1");

    ScanClassKeys(Scanner(), RootKey::LocalMachine, L"\\Software\\Classes", ScanCategory::ProgIds);

    EXPECT_EQ(Items(), std::vector<std::wstring>{});
}

}  // namespace
}  // namespace zentu
