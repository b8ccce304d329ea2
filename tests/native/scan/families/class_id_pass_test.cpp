// The class-id pass: which classes belong to the program, what it lists for them and in which order.
#include <algorithm>
#include <cwchar>
#include <optional>

#include "class_scan_fixture.h"

namespace zentu {
namespace {

using testing_support::ClassScanTest;
using testing_support::kFoo2Dll;
using testing_support::kFooDll;
using testing_support::kFooExe;
using testing_support::kOle32;

// Wherever a test depends on the order of classes, kClassA is registered before kClassB and also
// sorts before it.
const std::wstring kClassA = L"{F00A0001-0000-4000-8000-00000000000A}";
const std::wstring kClassB = L"{F00B0002-0000-4000-8000-00000000000B}";
const std::wstring kAppId = L"{F00AA1D0-0000-4000-8000-0000000000A1}";
const std::wstring kTypeLib = L"{F00071B0-0000-4000-8000-0000000000B1}";

// Items() gives keys and values as text, a value as "key | name = data" with nothing before the
// equals sign's blank for a default value. Keys() leaves the values out. Both keep the order in
// which the pass listed things, so comparing them with a vector checks the order as well.
class ClassIdPassTest : public ClassScanTest {};

TEST_F(ClassIdPassTest, ListsTheClassItsTwinAndEveryRegistrationItReferencesInRuleOrder) {
    const std::wstring cls = L"SOFTWARE\\Classes\\CLSID\\" + kClassA;
    // This server path inside the install folder is what ties the class to the program. Everything
    // registered below is reached from the class id or from a reference stored in the class key.
    InprocClass(kClassA, kFooDll);
    Classes(L"CLSID\\" + kClassA + L"\\ProgID", L"Foo.App.1");
    Classes(L"CLSID\\" + kClassA + L"\\TypeLib", kTypeLib);
    Str(RootKey::LocalMachine, cls, L"AppID", kAppId);
    // This default value is expected under HKCU alone; the HKCR twin in the expected list carries
    // the machine key's content.
    Default(RootKey::CurrentUser, L"Software\\Classes\\CLSID\\" + kClassA, L"Foo per user");
    Classes(L"AppID\\" + kAppId, L"Foo");
    Classes(L"TypeLib\\" + kTypeLib + L"\\1.0", L"Foo 1.0 Type Library");
    Classes(L"Foo.App.1\\CLSID", kClassA);
    // Here the class id is the name of a value in a key shared with other programs. The value must
    // be listed and the Toolbar key must not, because listing the key would offer the other
    // programs' entries as well.
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar",
                           RegValue::FromBinary(kClassA, {0}));
    Str(RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Internet Explorer\\Extensions\\" + kClassA, L"ButtonText",
        L"Foo");
    Key(RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\PreApproved\\" + kClassA);
    // The second SOFTWARE is part of the path, and the expected list spells it the same way.
    // Although the key lies below Classes, it is listed without an HKCR twin.
    Key(RootKey::LocalMachine,
        L"SOFTWARE\\Classes\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\" + kClassA);
    fake.registry.SetValue(RootKey::CurrentUser,
                           L"Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\" + kClassA,
                           RegValue::FromDWord(L"Flags", 1));
    Key(RootKey::CurrentUser, L"Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Stats\\" + kClassA);
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Microsoft\\Internet Explorer\\Toolbar\\WebBrowser",
                           RegValue::FromBinary(kClassA, {0}));
    Key(RootKey::LocalMachine,
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\" + kClassA);

    ScanClassIdPass(Scanner());

    const std::wstring twin = L"HKCR\\CLSID\\" + kClassA;
    const std::wstring machine = L"HKLM\\" + cls;
    // Within a listed key the sub-keys come before the key's own values, which is why AppID
    // follows TypeLib. The references then come as AppID, TypeLib and ProgID, each under HKLM
    // first and HKCR second, and the browser and Explorer registrations close the list.
    const std::vector<std::wstring> expected = {
        machine,
        machine + L"\\InprocServer32",
        machine + L"\\InprocServer32 |  = " + kFooDll,
        machine + L"\\ProgID",
        machine + L"\\ProgID |  = Foo.App.1",
        machine + L"\\TypeLib",
        machine + L"\\TypeLib |  = " + kTypeLib,
        machine + L" | AppID = " + kAppId,
        twin,
        twin + L"\\InprocServer32",
        twin + L"\\InprocServer32 |  = " + kFooDll,
        twin + L"\\ProgID",
        twin + L"\\ProgID |  = Foo.App.1",
        twin + L"\\TypeLib",
        twin + L"\\TypeLib |  = " + kTypeLib,
        twin + L" | AppID = " + kAppId,
        L"HKCU\\Software\\Classes\\CLSID\\" + kClassA,
        L"HKCU\\Software\\Classes\\CLSID\\" + kClassA + L" |  = Foo per user",
        L"HKLM\\SOFTWARE\\Classes\\AppID\\" + kAppId,
        L"HKLM\\SOFTWARE\\Classes\\AppID\\" + kAppId + L" |  = Foo",
        L"HKCR\\AppID\\" + kAppId,
        L"HKCR\\AppID\\" + kAppId + L" |  = Foo",
        L"HKLM\\SOFTWARE\\Classes\\TypeLib\\" + kTypeLib,
        L"HKLM\\SOFTWARE\\Classes\\TypeLib\\" + kTypeLib + L"\\1.0",
        L"HKLM\\SOFTWARE\\Classes\\TypeLib\\" + kTypeLib + L"\\1.0 |  = Foo 1.0 Type Library",
        L"HKCR\\TypeLib\\" + kTypeLib,
        L"HKCR\\TypeLib\\" + kTypeLib + L"\\1.0",
        L"HKCR\\TypeLib\\" + kTypeLib + L"\\1.0 |  = Foo 1.0 Type Library",
        L"HKLM\\SOFTWARE\\Classes\\Foo.App.1",
        L"HKLM\\SOFTWARE\\Classes\\Foo.App.1\\CLSID",
        L"HKLM\\SOFTWARE\\Classes\\Foo.App.1\\CLSID |  = " + kClassA,
        L"HKCR\\Foo.App.1",
        L"HKCR\\Foo.App.1\\CLSID",
        L"HKCR\\Foo.App.1\\CLSID |  = " + kClassA,
        L"HKLM\\SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar | " + kClassA + L" = ",
        L"HKLM\\SOFTWARE\\Microsoft\\Internet Explorer\\Extensions\\" + kClassA,
        L"HKLM\\SOFTWARE\\Microsoft\\Internet Explorer\\Extensions\\" + kClassA + L" | ButtonText = Foo",
        L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\PreApproved\\" + kClassA,
        L"HKLM\\SOFTWARE\\Classes\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\" + kClassA,
        L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\" + kClassA,
        L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\" + kClassA + L" | Flags = 1",
        L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Stats\\" + kClassA,
        L"HKCU\\Software\\Microsoft\\Internet Explorer\\Toolbar\\WebBrowser | " + kClassA + L" = ",
        L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\" + kClassA,
    };
    EXPECT_EQ(Items(), expected);

    // The sets later rules consult.
    EXPECT_TRUE(Scanner().Category(ScanCategory::ClassIds).Contains(kClassA));
    EXPECT_TRUE(Scanner().Category(ScanCategory::AppIds).Contains(kAppId));
    EXPECT_TRUE(Scanner().Category(ScanCategory::TypeLibs).Contains(kTypeLib));
    // Asked for in lower case although it was registered as Foo.App.1: the set must ignore case,
    // as the registry does.
    EXPECT_TRUE(Scanner().Category(ScanCategory::ProgIds).Contains(L"foo.app.1"));
    // The pass may only read; opening a key for writing would already fail here.
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

// An absent optional means that the server key is not created at all, which differs from a key
// whose server text is empty.
struct ServerCase {
    const char* what;
    std::optional<RegValue> inproc;
    std::optional<RegValue> local;
    bool matches;
};

// The value name is empty because COM keeps a server's path in the default value of its key.
RegValue ServerText(const std::wstring& text, RegType type = RegType::String) {
    return RegValue::FromString(L"", text, type);
}

TEST_F(ClassIdPassTest, ServerMatchesTheInstallFolderInItsLongFormIgnoringCase) {
    // Only foo.dll gets a short name. The short path to gone.dll therefore has no long form to
    // compare with the install folder, and that case must not match.
    files.AddShortName(L"C:\\PROGRA~1\\Foo\\foo.dll", kFooDll);
    // The folder has to match as a whole path component: "C:\Program Files\Foo Bar\foo.dll" begins
    // with the text of the install folder, but a blank follows where a backslash would have to be.
    // The local server decides when the in-process one is empty or lies elsewhere, and data that
    // is not text never counts as a path.
    const std::vector<ServerCase> cases = {
        {"in-process server in the folder", ServerText(kFooDll), {}, true},
        {"upper-case path", ServerText(L"C:\\PROGRAM FILES\\FOO\\FOO.DLL"), {}, true},
        {"short 8.3 form", ServerText(L"C:\\PROGRA~1\\Foo\\foo.dll"), {}, true},
        {"short form padded with blanks", ServerText(L"  C:\\PROGRA~1\\Foo\\foo.dll \t"), {}, true},
        {"short form of a file that is gone", ServerText(L"C:\\PROGRA~1\\Foo\\gone.dll"), {}, false},
        {"expandable string", ServerText(kFooDll, RegType::ExpandString), {}, true},
        {"local server quoted with arguments",
         {},
         ServerText(L"\"C:\\Program Files\\Foo\\foo.exe\" /automation"),
         true},
        {"in-process elsewhere, local server in the folder", ServerText(kOle32), ServerText(kFooExe), true},
        {"empty in-process server, local server in the folder", ServerText(L""), ServerText(kFooExe), true},
        {"neighbour folder Foo2", ServerText(kFoo2Dll), {}, false},
        {"folder with a longer name", ServerText(L"C:\\Program Files\\Foo Bar\\foo.dll"), {}, false},
        {"system server", ServerText(kOle32), ServerText(L"%SystemRoot%\\system32\\dllhost.exe"), false},
        {"folder name inside the file name only", ServerText(L"C:\\Tools\\program files foo.dll"), {}, false},
        {"server as binary data", RegValue::FromBinary(L"", {'C', ':', '\\', 0}), {}, false},
        {"server as a number", RegValue::FromDWord(L"", 7), {}, false},
        {"only blanks", ServerText(L"   "), {}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Starting at 10 keeps the number at two digits for all sixteen cases, 10 to 25, so the
        // last group of the id stays twelve digits long. The checking loop below must build the
        // ids the same way.
        const std::wstring classId = L"{CA5E0000-0000-4000-8000-0000000000" + std::to_wstring(10 + i) + L"}";
        const std::wstring cls = L"SOFTWARE\\Classes\\CLSID\\" + classId;
        Key(RootKey::LocalMachine, cls);
        if (cases[i].inproc) fake.registry.SetValue(RootKey::LocalMachine, cls + L"\\InprocServer32", *cases[i].inproc);
        if (cases[i].local) fake.registry.SetValue(RootKey::LocalMachine, cls + L"\\LocalServer32", *cases[i].local);
    }

    // One pass covers all cases together, so a match in one class must not spill over to its
    // neighbours.
    ScanClassIdPass(Scanner());

    for (size_t i = 0; i < cases.size(); ++i) {
        const std::wstring classId = L"{CA5E0000-0000-4000-8000-0000000000" + std::to_wstring(10 + i) + L"}";
        EXPECT_EQ(Scanner().Category(ScanCategory::ClassIds).Contains(classId), cases[i].matches) << cases[i].what;
    }
}

TEST_F(ClassIdPassTest, ClassesOfOtherProgramsAndOfTheSystemAreNotListed) {
    InprocClass(L"{0000031A-0000-0000-C000-000000000046}", kOle32);
    // A complete foreign program, with ProgID and type library pointing at each other. Since its
    // server lies outside the install folder, none of these references may be followed.
    InprocClass(kClassB, kFoo2Dll);
    Classes(L"CLSID\\" + kClassB + L"\\ProgID", L"Foo2.App");
    Classes(L"CLSID\\" + kClassB + L"\\TypeLib", kTypeLib);
    Classes(L"Foo2.App\\CLSID", kClassB);
    Classes(L"TypeLib\\" + kTypeLib + L"\\1.0\\0\\win32", kFoo2Dll);
    // A folder with the program's name in another place: the full path decides, not the last
    // folder's name.
    Classes(L"CLSID\\{F00C0003-0000-4000-8000-00000000000C}\\LocalServer32",
            L"\"C:\\Program Files\\Common Files\\Foo\\helper.exe\"");
    Classes(L"CLSID\\{F00D0004-0000-4000-8000-00000000000D}\\shell\\open\\command",
            L"C:\\Program Files\\Foo2\\foo2.exe \"%1\"");
    // The program's folder under the 64-bit view is another program for a 32-bit record.
    Default(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\{F00E0005-0000-4000-8000-00000000000E}\\InprocServer32",
            kFooDll, RegView::Wow64_64);

    ScanClassIdPass(Scanner());

    EXPECT_EQ(Items(), std::vector<std::wstring>{});
}

TEST_F(ClassIdPassTest, TheRecordsViewDecidesWhichClassesAreSeen) {
    struct Case {
        bool isX64;
        std::wstring expectedClass;
    };
    // Both classes name the same DLL, so nothing but the registry view tells them apart. The
    // 32-bit record must find the one in the native view, the 64-bit record the one written under
    // Wow64_64.
    for (const Case& c : {Case{false, kClassA}, Case{true, kClassB}}) {
        FakePlatform machine;
        TFileterManage emptyFilter{TFileterManage::EmptyTable{}};
        machine.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\" + kClassA + L"\\InprocServer32",
                                  RegValue::FromString(L"", kFooDll), RegView::Native);
        machine.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\" + kClassB + L"\\InprocServer32",
                                  RegValue::FromString(L"", kFooDll), RegView::Wow64_64);
        TSoftInfo program = record;
        program.IsX64 = c.isX64;
        // The pass fills this list after SetTarget has returned, so the list has to outlive the
        // scanner's use of it; hence it is declared before the scanner.
        std::vector<TShowRegInfo> found;
        std::vector<TFileInfo> foundFiles;
        CountingImageList icons;
        TRegeditScanClasses classScanner(machine.platform(), emptyFilter);
        classScanner.SetTarget(found, foundFiles, program, icons);

        ScanClassIdPass(classScanner);

        // An ASSERT, because the checks below read index 3 and would run past the end of a shorter
        // list.
        ASSERT_EQ(found.size(), 6u) << c.isX64;  // class, server, its value; and the twin of each
        EXPECT_EQ(found[0].KeyPath, L"SOFTWARE\\Classes\\CLSID\\" + c.expectedClass);
        EXPECT_EQ(found[3].RootKey, RootKey::ClassesRoot);
        EXPECT_EQ(found[3].KeyPath, L"CLSID\\" + c.expectedClass);
    }
}

TEST_F(ClassIdPassTest, AClassWithoutServerIsFoundThroughItsVerbAndOnlyTheVerbKeyIsListed) {
    const std::wstring cls = L"CLSID\\" + kClassA;
    // The class key's own text must not appear in the result: the class has no server in the
    // folder, so the key as a whole is not claimed.
    Classes(cls, L"Foo Document");
    Classes(cls + L"\\ProgID", L"Foo.Doc");  // not followed for a class found by its verb
    Classes(L"Foo.Doc\\CLSID", kClassA);
    Classes(cls + L"\\shell\\open\\command", L"\"C:\\Program Files\\Foo\\foo.exe\" \"%1\"");

    ScanClassIdPass(Scanner());

    // The verb is the parent of the command key. For shell\open\command that is shell\open, which
    // is listed with everything below it.
    const std::wstring verb = L"SOFTWARE\\Classes\\" + cls + L"\\shell\\open";
    const std::vector<std::wstring> expected = {
        L"HKLM\\" + verb,
        L"HKLM\\" + verb + L"\\command",
        L"HKLM\\" + verb + L"\\command |  = \"C:\\Program Files\\Foo\\foo.exe\" \"%1\"",
        L"HKCR\\" + cls + L"\\shell\\open",
        L"HKCR\\" + cls + L"\\shell\\open\\command",
        L"HKCR\\" + cls + L"\\shell\\open\\command |  = \"C:\\Program Files\\Foo\\foo.exe\" \"%1\"",
    };
    EXPECT_EQ(Items(), expected);
    // The class id is recorded even though the class key itself is not listed, while the ProgID,
    // which was not followed, stays out of its set.
    EXPECT_TRUE(Scanner().Category(ScanCategory::ClassIds).Contains(kClassA));
    EXPECT_FALSE(Scanner().Category(ScanCategory::ProgIds).Contains(L"Foo.Doc"));
}

TEST_F(ClassIdPassTest, TheCommandSearchGoesBreadthFirstAndTakesTheShallowestVerb) {
    const std::wstring cls = L"CLSID\\" + kClassA;
    // Level by level, the walk meets shell\open\command on the third level below the class and
    // a\b\c\command on the fourth, so shell\open wins although "a" sorts before "shell".
    Classes(cls + L"\\a\\b\\c\\command", kFooExe);  // deeper, but first in a depth-first walk
    Classes(cls + L"\\shell\\open\\command", kFooExe);
    Classes(cls + L"\\shell\\print\\command", L"notepad.exe /p");
    // With the command directly below the class, the parent of the command is the class key, so
    // here the entire class is listed.
    Classes(L"CLSID\\" + kClassB + L"\\command", kFooExe);  // the class key itself holds the command

    ScanClassIdPass(Scanner());

    // One verb per class: neither the deeper match under "a" nor the print verb, which starts a
    // program outside the folder, may appear.
    EXPECT_EQ(Keys(), (std::vector<std::wstring>{
                          L"HKLM\\SOFTWARE\\Classes\\" + cls + L"\\shell\\open",
                          L"HKLM\\SOFTWARE\\Classes\\" + cls + L"\\shell\\open\\command",
                          L"HKCR\\" + cls + L"\\shell\\open",
                          L"HKCR\\" + cls + L"\\shell\\open\\command",
                          L"HKLM\\SOFTWARE\\Classes\\CLSID\\" + kClassB,
                          L"HKLM\\SOFTWARE\\Classes\\CLSID\\" + kClassB + L"\\command",
                          L"HKCR\\CLSID\\" + kClassB,
                          L"HKCR\\CLSID\\" + kClassB + L"\\command",
                      }));
}

TEST_F(ClassIdPassTest, CommandsOutsideTheFolderOrEmptyFindNothing) {
    Classes(L"CLSID\\" + kClassA + L"\\shell\\open\\command", L"C:\\Windows\\notepad.exe \"%1\"");
    // The command exists but its text is empty. It must not be read as a path that matches the
    // folder.
    Classes(L"CLSID\\" + kClassB + L"\\shell\\open\\command", L"");
    // The same file name as the program's, in the neighbouring folder. The quotes have to be taken
    // off before the folder is compared, and Foo2 is still not Foo.
    Classes(L"CLSID\\{F00C0003-0000-4000-8000-00000000000C}\\shell\\open\\command",
            L"\"C:\\Program Files\\Foo2\\foo.exe\" \"%1\"");

    ScanClassIdPass(Scanner());

    EXPECT_EQ(Items(), std::vector<std::wstring>{});
}

TEST_F(ClassIdPassTest, APathologicalClassTreeIsCutOffAndThePassGoesOn) {
    // One class 200 keys deep with its command at the bottom, one with 5,000 sub-keys and its command under
    // the last; neither stalls the pass, and the class after them is still found.
    std::wstring deep = L"CLSID\\{00000001-DEEP-4000-8000-000000000001}";
    // The test fixes no exact limit; it only demands that a command below 200 levels lies beyond
    // the search.
    for (int level = 0; level < 200; ++level) deep += L"\\k";
    Classes(deep + L"\\command", kFooExe);
    const std::wstring wide = L"CLSID\\{00000002-0000-4000-8000-0000000000F1}";
    // Created as bare keys, so the width alone has to use up the search before it reaches the
    // command in v4999.
    for (int i = 0; i < 5000; ++i)
        Key(RootKey::LocalMachine, L"SOFTWARE\\Classes\\" + wide + L"\\v" + std::to_wstring(i));
    Classes(wide + L"\\v4999\\command", kFooExe);
    InprocClass(kClassA, kFooDll);

    ScanClassIdPass(Scanner());

    const CategoryList& classIds = Scanner().Category(ScanCategory::ClassIds);
    EXPECT_FALSE(classIds.Contains(L"{00000001-DEEP-4000-8000-000000000001}"));
    EXPECT_FALSE(classIds.Contains(L"{00000002-0000-4000-8000-0000000000F1}"));
    // This class was added last and sorts behind the two large ones, so finding it proves that
    // giving up on a class does not end the pass.
    EXPECT_TRUE(classIds.Contains(kClassA));
}

TEST_F(ClassIdPassTest, SharedReferencesAreListedOnce) {
    // Two classes with the same ProgID, type library and AppID. Both lead to the same keys, which
    // the user would otherwise see twice.
    for (const auto& classId : {kClassA, kClassB}) {
        InprocClass(classId, kFooDll);
        Classes(L"CLSID\\" + classId + L"\\ProgID", L"Foo.App");
        Classes(L"CLSID\\" + classId + L"\\TypeLib", kTypeLib);
        Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\" + classId, L"AppID", kAppId);
    }
    Classes(L"Foo.App", L"Foo Application");
    Classes(L"TypeLib\\" + kTypeLib, L"");
    Key(RootKey::LocalMachine, L"SOFTWARE\\Classes\\AppID\\" + kAppId);

    ScanClassIdPass(Scanner());

    // Compares the full text of an item, so sub-keys and values below a shared key do not add to
    // its count.
    auto count = [&](const std::wstring& text) {
        return std::count_if(regItems.begin(), regItems.end(),
                             [&](const TShowRegInfo& item) { return Describe(item) == text; });
    };
    // One entry per root is right: the HKLM key and its HKCR twin are separate items.
    EXPECT_EQ(count(L"HKLM\\SOFTWARE\\Classes\\Foo.App"), 1);
    EXPECT_EQ(count(L"HKCR\\Foo.App"), 1);
    EXPECT_EQ(count(L"HKLM\\SOFTWARE\\Classes\\TypeLib\\" + kTypeLib), 1);
    EXPECT_EQ(count(L"HKCR\\TypeLib\\" + kTypeLib), 1);
    EXPECT_EQ(count(L"HKLM\\SOFTWARE\\Classes\\AppID\\" + kAppId), 1);
    EXPECT_EQ(count(L"HKCR\\AppID\\" + kAppId), 1);
}

TEST_F(ClassIdPassTest, EmptyOrMalformedReferencesNeverListAKey) {
    // An empty reference would name the whole AppID, TypeLib or Classes key; one with a backslash another
    // program's key below it.
    struct Case {
        std::wstring appId;
        std::wstring typeLib;
        std::wstring progId;
    };
    const std::vector<Case> cases = {
        {L"", L"", L""},
        {L"..\\CLSID", L"{F00071B0-0000-4000-8000-0000000000B1}\\1.0", L"CLSID\\" + kClassB},
    };
    for (const Case& c : cases) {
        // A new machine and scanner for each case, so that ids recorded in the first do not
        // influence the second.
        FakePlatform machine;
        TFileterManage emptyFilter{TFileterManage::EmptyTable{}};
        const std::wstring cls = L"SOFTWARE\\Classes\\CLSID\\" + kClassA;
        auto set = [&](const std::wstring& path, const std::wstring& name, const std::wstring& text) {
            machine.registry.SetValue(RootKey::LocalMachine, path, RegValue::FromString(name, text));
        };
        set(cls + L"\\InprocServer32", L"", kFooDll);
        set(cls, L"AppID", c.appId);
        set(cls + L"\\TypeLib", L"", c.typeLib);
        set(cls + L"\\ProgID", L"", c.progId);
        set(L"SOFTWARE\\Classes\\CLSID\\" + kClassB + L"\\InprocServer32", L"", kFoo2Dll);
        set(L"SOFTWARE\\Classes\\AppID\\{OTHER}", L"", L"other");
        set(L"SOFTWARE\\Classes\\TypeLib\\" + kTypeLib + L"\\1.0", L"", L"other");
        std::vector<TShowRegInfo> found;
        std::vector<TFileInfo> foundFiles;
        CountingImageList icons;
        TRegeditScanClasses classScanner(machine.platform(), emptyFilter);
        classScanner.SetTarget(found, foundFiles, record, icons);

        ScanClassIdPass(classScanner);

        // Whatever is listed must lie under the program's own class, either by its HKLM path or by
        // the HKCR path, which has no SOFTWARE\Classes in front.
        for (const auto& item : found) {
            EXPECT_TRUE(item.KeyPath.starts_with(L"SOFTWARE\\Classes\\CLSID\\" + kClassA) ||
                        item.KeyPath.starts_with(L"CLSID\\" + kClassA))
                << Describe(item);
        }
        // With an empty list the loop above would check nothing, and the class itself must still
        // be found despite its bad references.
        EXPECT_FALSE(found.empty());
    }
}

TEST_F(ClassIdPassTest, NothingIsListedWithoutAnInstallFolder) {
    // Every path begins with an empty text, so an empty folder used as a prefix would claim all
    // classes on the machine. It is cleared before the scanner is first asked for.
    record.InstallLocation = L"";
    InprocClass(kClassA, L"foo.dll");
    Classes(L"CLSID\\" + kClassB + L"\\shell\\open\\command", L"foo.exe");

    ScanClassIdPass(Scanner());

    EXPECT_TRUE(regItems.empty());
}

TEST_F(ClassIdPassTest, AStopRequestIsSeenBeforeTheNextClass) {
    InprocClass(kClassA, kFooDll);
    InprocClass(kClassB, kFooDll);
    TRegeditScanClasses& classScanner = Scanner();
    classScanner.State = scan_state::kScanning;
    // The stop is asked for once something has been listed, that is, after the pass has reached
    // kClassA. Without that condition, a pump that runs earlier could end the pass with nothing
    // found.
    classScanner.SetMessagePump([&] {
        if (!regItems.empty()) classScanner.Stop();
    });

    ScanClassIdPass(classScanner);

    EXPECT_TRUE(classScanner.Category(ScanCategory::ClassIds).Contains(kClassA));
    // The second class also belongs to the program, so its absence can only come from the stop.
    EXPECT_FALSE(classScanner.Category(ScanCategory::ClassIds).Contains(kClassB));
}

TEST_F(ClassIdPassTest, AClassThatVanishesDuringThePassIsSkipped) {
    InprocClass(L"{00000000-60NE-4000-8000-000000000000}", kFooDll);
    InprocClass(kClassA, kFooDll);
    // The pass is left holding a name that it can no longer open. It must skip that class and go
    // on to kClassA, which sorts after it.
    fake.registry.VanishAfterEnumeration(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID",
                                         L"{00000000-60NE-4000-8000-000000000000}");

    ScanClassIdPass(Scanner());

    // Comparing the whole list also rules out a partial entry for the vanished class.
    EXPECT_EQ(Keys(), (std::vector<std::wstring>{
                          L"HKLM\\SOFTWARE\\Classes\\CLSID\\" + kClassA,
                          L"HKLM\\SOFTWARE\\Classes\\CLSID\\" + kClassA + L"\\InprocServer32",
                          L"HKCR\\CLSID\\" + kClassA,
                          L"HKCR\\CLSID\\" + kClassA + L"\\InprocServer32",
                      }));
}

// CLSID on a real machine holds tens of thousands of classes: reading its names must let the window (and a
// stop) in between pages, not only between the classes once all names are read.
TEST_F(ClassIdPassTest, ALongClassListIsReadInPagesWithThePumpAndAStopBetweenThem) {
    constexpr int kClasses = 20000;
    for (int i = 0; i < kClasses; ++i) {
        // The formatted id takes 38 characters and the closing zero one more, so 40 is enough.
        wchar_t name[40];
        std::swprintf(name, 40, L"{%08X-0000-4000-8000-000000000000}", i);
        Key(RootKey::LocalMachine, std::wstring(L"SOFTWARE\\Classes\\CLSID\\") + name);
    }
    // This one class belongs to the program and sorts behind the 20,000 others. It gives the pass
    // something to list if it ignored the stop at the end of the test.
    InprocClass(kClassA, kFooDll);
    TRegeditScanClasses& scanner = Scanner();
    const ScanKey classIds = scanner.OpenKey(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID");
    // Read in a single call, as the reference for the paged reading below.
    std::vector<std::wstring> whole;
    ASSERT_TRUE(classIds->EnumSubKeys(whole).ok());

    int pumps = 0;
    scanner.SetMessagePump([&] { ++pumps; });
    EXPECT_EQ(scanner.SubKeyNames(classIds), whole) << "paging changed the names or their order";
    // The pump runs between pages, so a number of pages needs at least one pump fewer. If a page
    // held 1,000 names, 20 pages would need 19 pumps. It is a lower bound, so extra pumps do no
    // harm.
    EXPECT_GE(pumps, kClasses / static_cast<int>(TRegeditScanClasses::kSubKeyPage) - 1);

    // A stop asked for at the first pump ends the reading at that page, and the pass lists nothing.
    scanner.SetMessagePump([&] { scanner.Stop(); });
    // Two pages leave room for the pump to run before or after a page is added; reading on to the
    // end would go far beyond that.
    EXPECT_LE(scanner.SubKeyNames(classIds).size(), 2 * TRegeditScanClasses::kSubKeyPage);
    // Runs on the scanner that has already been stopped, and its pump asks for the stop again.
    ScanClassIdPass(scanner);
    EXPECT_TRUE(Keys().empty());
}

}  // namespace
}  // namespace zentu
