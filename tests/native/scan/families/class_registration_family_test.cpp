// The class-registration rules in their scan order over one machine: a program's COM server, its references and
// shell integration are all found, and a neighbouring vendor's and the system's registrations are not.
#include <set>

#include "class_scan_fixture.h"
#include "scan/scan_all.h"

namespace zentu {
namespace {

using testing_support::ClassScanTest;
using testing_support::kFoo2Dll;
using testing_support::kFooDll;
using testing_support::kOle32;

// The hub of Foo's registrations: ProgIDs, type library, AppID and one interface are tied to this
// id, and only its server path ties it to the install folder.
const std::wstring kFooClass = L"{F00A0001-0000-4000-8000-00000000000A}";
// A second class of the same program, used by the context menu handler and the Approved value. It
// has no ProgID, type library or AppID of its own.
const std::wstring kFooShellClass = L"{F00A0002-0000-4000-8000-00000000005E}";
const std::wstring kFooAppId = L"{F00AA1D0-0000-4000-8000-0000000000A1}";
const std::wstring kFooLib = L"{F00071B0-0000-4000-8000-0000000000B1}";
// Tied to Foo through its TypeLib key, while kFooProxied has only a ProxyStubClsid32, so the two
// cover both ways an interface can be claimed.
const std::wstring kFooInterface = L"{F001F001-0000-4000-8000-000000000001}";
const std::wstring kFooProxied = L"{F001F002-0000-4000-8000-000000000002}";
const std::wstring kFoo2Class = L"{F0020001-0000-4000-8000-00000000000B}";
// Its server lies in Foo2's folder although its TypeLib names Foo's library; the reference alone
// must not make it Foo's.
const std::wstring kFoo2UsesFooLib = L"{F0020002-0000-4000-8000-00000000000C}";
const std::wstring kFoo2AppId = L"{F002A1D0-0000-4000-8000-0000000000A2}";
const std::wstring kFoo2Lib = L"{F00271B0-0000-4000-8000-0000000000B2}";
const std::wstring kStdOle = L"{00020430-0000-0000-C000-000000000046}";

// Plants one machine with Foo's registrations and look-alikes, then runs the rules in sequence on
// the shared scanner, so that what one rule finds is there for the next.
class ClassRegistrationFamilyTest : public ClassScanTest {
protected:
    // Few entries name a file in the install folder: the two servers, the type library and the
    // Foo.File command. The others are reachable only by following ids or names from those, for
    // example from foo.dll to kFooClass, then to kFooAppId, then to AppID\foo.exe.
    void PlantFoo() {
        const std::wstring cls = L"CLSID\\" + kFooClass;
        InprocClass(kFooClass, kFooDll);
        Classes(cls + L"\\ProgID", L"Foo.App.1");
        Classes(cls + L"\\VersionIndependentProgID", L"Foo.App");
        Classes(cls + L"\\TypeLib", kFooLib);
        Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\" + cls, L"AppID", kFooAppId);
        InprocClass(kFooShellClass, L"C:\\Program Files\\Foo\\fooshell.dll");
        Classes(L"Foo.App.1\\CLSID", kFooClass);
        Classes(L"Foo.App\\CLSID", kFooClass);
        Classes(L"Foo.App\\CurVer", L"Foo.App.1");
        Classes(L"TypeLib\\" + kFooLib + L"\\1.0\\0\\win32", kFooDll);
        Classes(L"Interface\\" + kFooInterface + L"\\TypeLib", kFooLib);
        // No TypeLib is planted here, so the proxy class is the only thing that can claim this
        // interface.
        Classes(L"Interface\\" + kFooProxied + L"\\ProxyStubClsid32", kFooClass);
        Classes(L"AppID\\" + kFooAppId, L"Foo");
        Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\AppID\\foo.exe", L"AppID", kFooAppId);
        Classes(L"*\\shellex\\ContextMenuHandlers\\FooShell", kFooShellClass);
        // The class id is the value's name and the label its data. The Approved key is shared by
        // every vendor, so only this value may be listed, not the key.
        Str(RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved",
            kFooShellClass, L"Foo Shell");
        // No class id leads here; the command path is the only link, and .foo is in turn claimed
        // only through Foo.File.
        Classes(L"Foo.File\\shell\\open\\command", L"\"C:\\Program Files\\Foo\\foo.exe\" \"%1\"");
        Classes(L".foo", L"Foo.File");
    }

    // A vendor whose folder starts like Foo's, one of whose classes even uses Foo's type library, and the
    // system's own registrations.
    void PlantDecoys() {
        // Mirrors Foo's chain entry by entry with ids and paths of its own, so a rule that
        // compares too loosely shows up as an extra item.
        InprocClass(kFoo2Class, kFoo2Dll);
        Classes(L"CLSID\\" + kFoo2Class + L"\\ProgID", L"Foo2.App");
        Classes(L"CLSID\\" + kFoo2Class + L"\\TypeLib", kFoo2Lib);
        Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\" + kFoo2Class, L"AppID", kFoo2AppId);
        InprocClass(kFoo2UsesFooLib, L"C:\\Program Files\\Foo2\\plugin.dll");
        Classes(L"CLSID\\" + kFoo2UsesFooLib + L"\\TypeLib", kFooLib);
        Classes(L"Foo2.App\\CLSID", kFoo2Class);
        Classes(L"TypeLib\\" + kFoo2Lib + L"\\1.0\\0\\win32", kFoo2Dll);
        Classes(L"TypeLib\\" + kStdOle + L"\\2.0\\0\\win32", L"C:\\Windows\\SysWOW64\\stdole2.tlb");
        Classes(L"Interface\\{F002F001-0000-4000-8000-000000000001}\\TypeLib", kFoo2Lib);
        Classes(L"Interface\\{00020400-0000-0000-C000-000000000046}\\TypeLib", kStdOle);
        // The proxy named here is not one of Foo's classes, so the interface must be left alone.
        Classes(L"Interface\\{F002F002-0000-4000-8000-000000000002}\\ProxyStubClsid32",
                L"{00020424-0000-0000-C000-000000000046}");
        Classes(L"AppID\\" + kFoo2AppId, L"Foo2");
        Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\AppID\\foo2.exe", L"AppID", kFoo2AppId);
        Classes(L"*\\shellex\\ContextMenuHandlers\\Foo2Shell", kFoo2Class);
        Str(RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved",
            kFoo2Class, L"Foo2 Shell");
        Classes(L"Foo2.File\\shell\\open\\command", L"\"C:\\Program Files\\Foo2\\foo2.exe\" \"%1\"");
        Classes(L".foo2", L"Foo2.File");
        InprocClass(L"{0000031A-0000-0000-C000-000000000046}", kOle32);
        Classes(L"txtfile\\shell\\open\\command", L"C:\\Windows\\system32\\notepad.exe \"%1\"");
        Classes(L".txt", L"txtfile");
        // This command holds only placeholders and no path, so there is no folder to match.
        Classes(L"exefile\\shell\\open\\command", L"\"%1\" %*");
        Classes(L"Directory\\shell\\cmd\\command", L"cmd.exe /s /k pushd \"%V\"");
    }

    // The class pass comes first because the later rules consult the sets it fills. The flag in
    // each step tells whether it needs an install folder: ScanAppIds alone has false and still
    // runs when the folder is empty. ScanClassKeys appears twice, once per root, each with its own
    // category.
    void RunClassRules() {
        const std::vector<ScanAllStep> steps = {
            {L"ScanClassIdPass", true, [](TRegeditScanClasses& s, const ScanAllContext&) { ScanClassIdPass(s); }},
            {L"ScanAppIds", false, [](TRegeditScanClasses& s, const ScanAllContext&) { ScanAppIds(s); }},
            {L"ScanShellTypes", true, [](TRegeditScanClasses& s, const ScanAllContext&) { ScanShellTypes(s); }},
            {L"ScanClassKeys", true,
             [](TRegeditScanClasses& s, const ScanAllContext&) {
                 ScanClassKeys(s, RootKey::CurrentUser, L"\\Software\\Classes", ScanCategory::ProgIdsUser);
             }},
            {L"ScanClassKeys", true,
             [](TRegeditScanClasses& s, const ScanAllContext&) {
                 ScanClassKeys(s, RootKey::LocalMachine, L"\\Software\\Classes", ScanCategory::ProgIds);
             }},
            {L"ScanInterfaces", true, [](TRegeditScanClasses& s, const ScanAllContext&) { ScanInterfaces(s); }},
            {L"ScanShellExtensions", true,
             [](TRegeditScanClasses& s, const ScanAllContext&) { ScanShellExtensions(s); }},
        };
        RunScanAll(Scanner(), steps);
    }

    // Paths reach the list both as SOFTWARE\Classes and as Software\Classes, depending on the
    // rule, so keys are compared in lower case.
    static std::wstring Lower(const std::wstring& text) { return LowerCase(text); }
};

TEST_F(ClassRegistrationFamilyTest, FindsEveryPlantedRegistrationAndNothingElse) {
    PlantFoo();
    PlantDecoys();
    fake.registry.SetSortSubKeys(true);  // the order Windows enumerates in

    RunClassRules();

    // Keys planted for Foo, machine side and class-root twin (the shell-found class has no twin). Foo's type
    // library, and the interface it describes, stay: a class of Foo2 uses that library too.
    const std::vector<std::wstring> planted = {
        L"HKLM\\SOFTWARE\\Classes\\CLSID\\" + kFooClass,
        L"HKCR\\CLSID\\" + kFooClass,
        L"HKLM\\SOFTWARE\\Classes\\CLSID\\" + kFooShellClass,
        L"HKCR\\CLSID\\" + kFooShellClass,
        L"HKLM\\SOFTWARE\\Classes\\AppID\\" + kFooAppId,
        L"HKCR\\AppID\\" + kFooAppId,
        L"HKLM\\SOFTWARE\\Classes\\AppID\\foo.exe",
        L"HKCR\\AppID\\foo.exe",
        L"HKLM\\SOFTWARE\\Classes\\Foo.App.1",
        L"HKCR\\Foo.App.1",
        L"HKLM\\SOFTWARE\\Classes\\Foo.App",
        L"HKCR\\Foo.App",
        L"HKLM\\SOFTWARE\\Classes\\*\\shellex\\ContextMenuHandlers\\FooShell",
        L"HKCR\\*\\shellex\\ContextMenuHandlers\\FooShell",
        L"HKLM\\SOFTWARE\\Classes\\Foo.File",
        L"HKLM\\SOFTWARE\\Classes\\.foo",
        L"HKCR\\.foo",
        L"HKLM\\SOFTWARE\\Classes\\Interface\\" + kFooProxied,
        L"HKCR\\Interface\\" + kFooProxied,
    };
    std::set<std::wstring> listedKeys;
    for (const auto& key : Keys()) listedKeys.insert(Lower(key));
    for (const auto& key : planted) EXPECT_EQ(listedKeys.count(Lower(key)), 1u) << "missing: " << Utf8FromWide(key);

    const std::wstring approved = L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved | " +
                                  kFooShellClass + L" = Foo Shell";
    std::set<std::wstring> seen;
    for (const auto& item : regItems) {
        const std::wstring text = Describe(item);
        EXPECT_TRUE(seen.insert(Lower(text)).second) << "listed twice: " << Utf8FromWide(text);
        if (text == approved) continue;
        const std::wstring keyText = Lower(RootShortName(item.RootKey) + L"\\" + item.KeyPath);
        bool belowPlanted = false;
        for (const auto& key : planted) {
            const std::wstring top = Lower(key);
            belowPlanted |= keyText == top || keyText.starts_with(top + L"\\");
        }
        EXPECT_TRUE(belowPlanted) << "not Foo's: " << Utf8FromWide(text);
    }
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

// The class pass needs a folder and is skipped, so the AppID rule runs without the sets it would
// fill and has to end with an empty list.
TEST_F(ClassRegistrationFamilyTest, OnlyTheAppIdRuleRunsWithoutAnInstallFolder) {
    PlantFoo();
    // Has to come before RunClassRules, whose first call to Scanner() hands the record to the
    // scanner.
    record.InstallLocation = L"";

    RunClassRules();

    EXPECT_TRUE(regItems.empty());
}

// Runs each rule directly on a scanner of its own, so a stop or a found set from one rule cannot
// affect the next.
TEST_F(ClassRegistrationFamilyTest, EachRuleSeesAStopRequestBeforeItsFirstKey) {
    PlantFoo();
    struct Rule {
        const char* name;
        void (*run)(TRegeditScanClasses&);
    };
    const Rule rules[] = {
        {"ScanClassIdPass", [](TRegeditScanClasses& s) { ScanClassIdPass(s); }},
        {"ScanAppIds", [](TRegeditScanClasses& s) { ScanAppIds(s); }},
        {"ScanShellTypes", [](TRegeditScanClasses& s) { ScanShellTypes(s); }},
        {"ScanClassKeys",
         [](TRegeditScanClasses& s) {
             ScanClassKeys(s, RootKey::LocalMachine, L"\\Software\\Classes", ScanCategory::ProgIds);
         }},
        {"ScanInterfaces", [](TRegeditScanClasses& s) { ScanInterfaces(s); }},
        {"ScanShellExtensions", [](TRegeditScanClasses& s) { ScanShellExtensions(s); }},
    };
    for (const Rule& rule : rules) {
        // Compared by address: only the first entry is the pass itself, which must not run
        // beforehand in its own case.
        const bool followsThePass = &rule != &rules[0];
        TRegeditScanClasses classScanner(platform, filter);
        std::vector<TShowRegInfo> found;
        classScanner.SetTarget(found, fileItems, record, images);
        if (followsThePass) ScanClassIdPass(classScanner);  // the sets the later rules consult
        // The preparing pass has already listed items for the later rules, so the check is that
        // the count does not grow, not that it is zero.
        const size_t before = found.size();
        classScanner.State = scan_state::kScanning;
        // Installed only after the preparing pass, which would otherwise be stopped too. The first
        // pump call inside the rule requests the stop, so a rule that lists a key before pumping
        // fails.
        classScanner.SetMessagePump([&] { classScanner.Stop(); });

        rule.run(classScanner);

        EXPECT_EQ(found.size(), before) << rule.name;
    }
}

}  // namespace
}  // namespace zentu
