// Extensions that name the program's own ProgIDs: the extension whole when nothing else is in it, else only the
// values that name the program.
#include <ostream>
#include <string>
#include <vector>

#include "class_scan_fixture.h"
#include "scan/scan_all.h"

namespace zentu {
namespace {

using testing_support::ClassScanTest;

const std::wstring kMachine = L"HKLM\\Software\\Classes\\";
const std::wstring kTwin = L"HKCR\\";

// A value below the extension: sub-key ("" for the extension itself), name and text.
struct ExtensionValue {
    std::wstring subKey;
    std::wstring name;
    std::wstring text;
};

struct ExtensionCase {
    const char* what;
    std::vector<ExtensionValue> values;  // below HKLM\SOFTWARE\Classes\.foo
    std::vector<std::wstring> listed;    // below the machine's classes; each has its twin
};

void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << c.what; }

class ProgIdExtensionTest : public ClassScanTest, public ::testing::WithParamInterface<ExtensionCase> {
protected:
    // What the class steps found: a ProgID of a class served from the folder, a class found by its command, a
    // user's ProgID, and the label the shell-type step leaves for a built-in type.
    void FoundClasses() {
        AddLabelGroup(Scanner().Category(ScanCategory::ProgIds), L"Foo.Doc.1");
        AddLabelGroup(Scanner().Category(ScanCategory::ProgIds), L"Foo.File");
        AddLabelGroup(Scanner().Category(ScanCategory::ProgIds), L"lnkfile");
        AddLabelGroup(Scanner().Category(ScanCategory::ProgIdsUser), L"Foo.UserDoc");
    }
};

TEST_P(ProgIdExtensionTest, TheExtensionOrOnlyItsValuesNamingTheProgramAreListed) {
    const ExtensionCase& c = GetParam();
    for (const ExtensionValue& value : c.values) {
        const std::wstring path = L"SOFTWARE\\Classes\\.foo" + (value.subKey.empty() ? L"" : L"\\" + value.subKey);
        Str(RootKey::LocalMachine, path, value.name, value.text);
    }
    FoundClasses();

    ScanProgIdExtensions(Scanner(), RootKey::LocalMachine, L"\\Software\\Classes", ScanCategory::ProgIds);

    // A key listed whole is followed by its twin's tree; a single value by its twin's value.
    const bool whole = !c.listed.empty() && c.listed.front().find(L" | ") == std::wstring::npos;
    std::vector<std::wstring> expected;
    for (const std::wstring& item : c.listed) {
        expected.push_back(kMachine + item);
        if (!whole) expected.push_back(kTwin + item);
    }
    for (const std::wstring& item : c.listed) {
        if (whole) expected.push_back(kTwin + item);
    }
    EXPECT_EQ(Items(), expected);
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgIdExtensionTest,
    ::testing::Values(
        ExtensionCase{"default names an own ProgID", {{L"", L"", L"Foo.Doc.1"}}, {L".foo", L".foo |  = Foo.Doc.1"}},
        ExtensionCase{"any capitals", {{L"", L"", L"FOO.doc.1"}}, {L".foo", L".foo |  = FOO.doc.1"}},
        ExtensionCase{
            "a class found by its command, a user's ProgID",
            {{L"", L"", L"Foo.File"}, {L"OpenWithProgids", L"Foo.UserDoc", L""}},
            {L".foo", L".foo\\OpenWithProgids", L".foo\\OpenWithProgids | Foo.UserDoc = ", L".foo |  = Foo.File"}},
        ExtensionCase{"with a content type",
                      {{L"", L"", L"Foo.Doc.1"}, {L"", L"Content Type", L"application/x-foo"}},
                      {L".foo |  = Foo.Doc.1"}},
        ExtensionCase{"with a perceived type",
                      {{L"", L"", L"Foo.Doc.1"}, {L"", L"PerceivedType", L"document"}},
                      {L".foo |  = Foo.Doc.1"}},
        ExtensionCase{"with a sub-key of its own",
                      {{L"", L"", L"Foo.Doc.1"}, {L"ShellNew", L"NullFile", L""}},
                      {L".foo |  = Foo.Doc.1"}},
        ExtensionCase{
            "opened with another program too",
            {{L"", L"", L"Foo.Doc.1"}, {L"OpenWithProgids", L"Foo.Doc.1", L""}, {L"OpenWithProgids", L"Bar.Doc", L""}},
            {L".foo |  = Foo.Doc.1", L".foo\\OpenWithProgids | Foo.Doc.1 = "}},
        // The system's type with the program added to its list: the program's entry alone goes.
        ExtensionCase{"another type's extension",
                      {{L"", L"", L"txtfile"},
                       {L"", L"PerceivedType", L"text"},
                       {L"OpenWithProgids", L"Foo.Doc.1", L""},
                       {L"OpenWithProgids", L"txtfile", L""}},
                      {L".foo\\OpenWithProgids | Foo.Doc.1 = "}},
        ExtensionCase{"another type's extension opened only with the program",
                      {{L"", L"", L"txtfile"}, {L"OpenWithProgids", L"Foo.Doc.1", L""}},
                      {L".foo\\OpenWithProgids | Foo.Doc.1 = "}},
        // Near misses: names that only start alike, a built-in type's label, nothing of the program.
        ExtensionCase{"a longer name", {{L"", L"", L"Foo.Doc.10"}, {L"OpenWithProgids", L"Foo.Doc.1x", L""}}, {}},
        ExtensionCase{"a shorter name", {{L"", L"", L"Foo.Doc"}}, {}},
        ExtensionCase{"a built-in type", {{L"", L"", L"lnkfile"}, {L"OpenWithProgids", L"lnkfile", L""}}, {}},
        ExtensionCase{"an empty default", {{L"", L"", L""}, {L"OpenWithProgids", L"", L""}}, {}}));

using ProgIdExtensionsTest = ClassScanTest;

TEST_F(ProgIdExtensionsTest, WithoutFoundClassesNoExtensionIsRead) {
    Classes(L".foo", L"Foo.Doc.1");
    AddLabelGroup(Scanner().Category(ScanCategory::ProgIds), L"lnkfile");
    AddLabelGroup(Scanner().Category(ScanCategory::ProgIds), L".lnk");

    ScanProgIdExtensions(Scanner(), RootKey::LocalMachine, L"\\Software\\Classes", ScanCategory::ProgIds);

    EXPECT_TRUE(Items().empty());
}

// The class steps and these steps as the scan runs them: a user's extension sees the classes found below the
// machine's, and an extension the shell-found rule listed whole is not listed again.
TEST_F(ProgIdExtensionsTest, InTheScanAUsersExtensionSeesTheMachinesClasses) {
    Classes(L"Foo.File\\shell\\open\\command", L"\"C:\\Program Files\\Foo\\foo.exe\" \"%1\"");
    Classes(L".foo", L"Foo.File");
    Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\.foo", L"Content Type", L"application/x-foo");
    Classes(L".txt", L"txtfile");
    Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\.txt\\OpenWithProgids", L"Foo.File", L"");
    Str(RootKey::CurrentUser, L"Software\\Classes\\.txt\\OpenWithProgids", L"Foo.File", L"");
    Str(RootKey::CurrentUser, L"Software\\Classes\\.txt\\OpenWithProgids", L"Bar.File", L"");
    std::vector<ScanAllStep> steps;
    for (const ScanAllStep& step : ScanAllSteps()) {
        const std::wstring name = step.name;
        if (name == L"ScanClassKeys" || name == L"ScanProgIdExtensions") steps.push_back(step);
    }

    RunScanAll(Scanner(), steps);

    const std::vector<std::wstring> expected = {
        kMachine + L"Foo.File",
        kMachine + L"Foo.File\\shell",
        kMachine + L"Foo.File\\shell\\open",
        kMachine + L"Foo.File\\shell\\open\\command",
        kMachine + L"Foo.File\\shell\\open\\command |  = \"C:\\Program Files\\Foo\\foo.exe\" \"%1\"",
        kMachine + L".foo",
        kMachine + L".foo |  = Foo.File",
        kMachine + L".foo | Content Type = application/x-foo",
        kTwin + L".foo",
        kTwin + L".foo |  = Foo.File",
        kTwin + L".foo | Content Type = application/x-foo",
        L"HKCU\\Software\\Classes\\.txt\\OpenWithProgids | Foo.File = ",
        kMachine + L".txt\\OpenWithProgids | Foo.File = ",
        kTwin + L".txt\\OpenWithProgids | Foo.File = ",
    };
    EXPECT_EQ(Items(), expected);
}

}  // namespace
}  // namespace zentu
