// Interfaces of the program's type libraries and proxy classes, and the type library search.
#include "class_scan_fixture.h"

namespace zentu {
namespace {

using testing_support::ClassScanTest;
using testing_support::kFoo2Dll;
using testing_support::kFooDll;

// Checks which interface keys a scan lists and how the type library search decides that a library
// belongs to the program. The tests fill a fake registry through the fixture, run the scan and
// compare the listed keys. An interface can qualify through a library already labelled as found, a
// library whose win32 server lies in the install folder, or a proxy class already labelled as
// found. The second test calls the folder search directly with different key layouts.
const std::wstring kClassA = L"{F00A0001-0000-4000-8000-00000000000A}";
const std::wstring kFoundLib = L"{F00071B0-0000-4000-8000-0000000000B1}";
const std::wstring kFooLib = L"{F00071B2-0000-4000-8000-0000000000B2}";   // not found yet, server in the folder
const std::wstring kFoo2Lib = L"{F00271B3-0000-4000-8000-0000000000B3}";  // another program's
const std::wstring kStdOle = L"{00020430-0000-0000-C000-000000000046}";   // shared by everyone
const std::wstring kUniversalProxy = L"{00020424-0000-0000-C000-000000000046}";

// Adding 10 keeps the number at two digits for n from 0 to 89, so the last group stays twelve
// digits long: n = 3 ends in 13.
std::wstring Interface(int n) { return L"{1F000000-0000-4000-8000-0000000000" + std::to_wstring(10 + n) + L"}"; }

class InterfacesTest : public ClassScanTest {
protected:
    void InterfaceRef(int n, const std::wstring& subKey, const std::wstring& target) {
        Classes(L"Interface\\" + Interface(n) + L"\\" + subKey, target);
    }
    // FLAGS and HELPDIR sit beside the locale key 0, so the search has to get past sub-keys that
    // hold no server.
    void TypeLibServer(const std::wstring& typeLib, const std::wstring& server) {
        Classes(L"TypeLib\\" + typeLib + L"\\1.0\\0\\win32", server);
        Classes(L"TypeLib\\" + typeLib + L"\\1.0\\FLAGS", L"0");
        Classes(L"TypeLib\\" + typeLib + L"\\1.0\\HELPDIR", L"");
    }
};

TEST_F(InterfacesTest, ListsInterfacesOfFoundOrInFolderTypeLibrariesAndOfFoundProxyClasses) {
    TypeLibServer(kFooLib, kFooDll);
    TypeLibServer(kFoo2Lib, kFoo2Dll);
    TypeLibServer(kStdOle, L"C:\\Windows\\SysWOW64\\stdole2.tlb");
    InterfaceRef(0, L"TypeLib", kFoundLib);
    InterfaceRef(1, L"TypeLib", kFooLib);
    InterfaceRef(2, L"TypeLib", kFoo2Lib);
    InterfaceRef(3, L"ProxyStubClsid32", kClassA);
    InterfaceRef(4, L"ProxyStubClsid32", kUniversalProxy);
    InterfaceRef(5, L"TypeLib", L"");  // a TypeLib sub-key decides even when empty
    // This class is a found one and is enough for interface 3, so interface 5 stays out only
    // because its empty TypeLib is consulted first.
    InterfaceRef(5, L"ProxyStubClsid32", kClassA);
    InterfaceRef(6, L"TypeLib", kFooLib);  // shares the library of interface 1
    InterfaceRef(7, L"TypeLib", kStdOle);
    InterfaceRef(7, L"ProxyStubClsid32", kUniversalProxy);
    // The library is in the folder, but the value has a version appended and so isn't its exact
    // id; interface 8 is not expected.
    InterfaceRef(8, L"TypeLib", kFooLib + L"\\1.0");
    // The labels stand for what earlier stages found and must be there before the scan. The found
    // library has no server registered here, so interface 0 can qualify only through its label.
    AddLabelGroup(Scanner().Category(ScanCategory::TypeLibs), kFoundLib);
    AddLabelGroup(Scanner().Category(ScanCategory::ClassIds), kClassA);

    ScanInterfaces(Scanner());

    std::vector<std::wstring> expected;
    // Four keys per interface: the key and the deciding sub-key, first under HKLM and then under
    // HKCR.
    for (int n : {0, 1, 3, 6}) {
        expected.push_back(L"HKLM\\SOFTWARE\\Classes\\Interface\\" + Interface(n));
        expected.push_back(L"HKLM\\SOFTWARE\\Classes\\Interface\\" + Interface(n) +
                           (n == 3 ? L"\\ProxyStubClsid32" : L"\\TypeLib"));
        expected.push_back(L"HKCR\\Interface\\" + Interface(n));
        expected.push_back(L"HKCR\\Interface\\" + Interface(n) + (n == 3 ? L"\\ProxyStubClsid32" : L"\\TypeLib"));
    }
    EXPECT_EQ(Keys(), expected);
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

TEST_F(InterfacesTest, TypeLibrarySearchReachesVersionAndLocaleLevels) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, std::wstring>> keys;  // below the library key: path, default value
        bool names;
    };
    std::wstring deep;
    // Forty levels put the server beyond the depth the search follows, so the last case expects
    // false although the server path itself would match.
    for (int level = 0; level < 40; ++level) deep += L"\\k";
    const std::vector<Case> cases = {
        {"win32 right below the library", {{L"\\win32", kFooDll}}, true},
        {"version and locale levels", {{L"\\1.0\\0\\win32", kFooDll}, {L"\\1.0\\FLAGS", L"0"}}, true},
        {"64-bit server only", {{L"\\1.0\\0\\win64", kFooDll}}, false},
        {"second locale after a foreign one",
         {{L"\\1.0\\0\\win32", kFoo2Dll}, {L"\\1.0\\9\\win32", L"C:\\PROGRAM FILES\\FOO\\FOO.TLB"}},
         true},
        {"a win32 level answers for its key", {{L"\\1.0\\win32", kFoo2Dll}, {L"\\1.0\\0\\win32", kFooDll}}, false},
        {"second version", {{L"\\1.0\\0\\win32", kFoo2Dll}, {L"\\2.0\\0\\win32", kFooDll}}, true},
        {"neighbour folder", {{L"\\1.0\\0\\win32", kFoo2Dll}}, false},
        {"no server at all", {{L"\\1.0\\HELPDIR", L"C:\\Program Files\\Foo"}}, false},
        {"beyond any real nesting", {{deep + L"\\win32", kFooDll}}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A separate library key per case keeps the servers of one layout from answering for
        // another.
        const std::wstring library = L"SOFTWARE\\Classes\\TypeLib\\{CA5E" + std::to_wstring(i) + L"}";
        for (const auto& [path, text] : cases[i].keys) Default(RootKey::LocalMachine, library + path, text);
        EXPECT_EQ(TypeLibNamesInstallDir(Scanner(), L"\\" + library), cases[i].names) << cases[i].what;
    }
    EXPECT_FALSE(TypeLibNamesInstallDir(Scanner(), L"\\SOFTWARE\\Classes\\TypeLib\\{MISSING}"));
}

}  // namespace
}  // namespace zentu
