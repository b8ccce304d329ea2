// Event log sources of the program are listed with their keys; the logs and the system's sources stay.
#include <string>
#include <vector>

#include "native/scan/families/system_rules_fixture.h"

namespace zentu::testing_system_rules {
namespace {

// The tests write event log keys into a fake registry, aim the scanner at the install folder, scan
// and compare the listed keys and values in order. Below the common path lies one key per log, and
// below that one key per source. A source belongs to the program when its data names a file in the
// install folder, and its key is then listed with its values. The target has to be set before the
// scan, and so does the pump at which a stop is asked for.
const std::wstring kEventLog = L"SYSTEM\\CurrentControlSet\\services\\eventlog\\";
// The path has no root key, as the helpers for writing a key and for the expected text both take
// it that way. Source(L"System", L"FooDriver") ends in eventlog\System\FooDriver.
std::wstring Source(const std::wstring& log, const std::wstring& name) { return kEventLog + log + L"\\" + name; }

using EventLogsTest = SystemRulesTest;

TEST_F(EventLogsTest, SourcesWithAFileInTheInstallFolderAreListedOnce) {
    // The log key's own values are the system's and are never examined.
    MachineKey(kEventLog + L"Application", {Expand(L"File", L"%SystemRoot%\\System32\\Winevt\\Logs\\Application.evtx"),
                                            Text(L"Note", L"C:\\Program Files\\Foo\\")});
    MachineKey(Source(L"Application", L"Application"),
               {Expand(L"EventMessageFile", L"%SystemRoot%\\System32\\wevtapi.dll")});
    // The number does not point to the install folder, but it is expected below as "7": one
    // matching value brings in the source's other values.
    MachineKey(Source(L"Application", L"FooSource"),
               {Expand(L"EventMessageFile", L"C:\\Program Files\\Foo\\msg.dll"), DWord(L"TypesSupported", 7)});
    // Foo2 begins with the same letters as Foo but is another folder, so this source must stay.
    MachineKey(Source(L"Application", L"Foo2Source"), {Text(L"EventMessageFile", L"C:\\Program Files\\Foo2\\msg.dll")});
    // The path is written with %ProgramFiles% and does not match the plain text of the install
    // folder, so this source is missing from the expected list.
    MachineKey(Source(L"Application", L"MacroSource"), {Expand(L"EventMessageFile", L"%ProgramFiles%\\Foo\\msg.dll")});
    // Both values match. The key must still appear once, followed by its two values.
    MachineKey(Source(L"Application", L"FooTwice"), {Text(L"EventMessageFile", L"C:\\Program Files\\Foo\\a.dll"),
                                                     Text(L"CategoryMessageFile", L"C:\\Program Files\\Foo\\a.dll")});
    // Other types are read as 8-bit text up to their first zero byte.
    const std::string binaryPath = "C:\\Program Files\\Foo\\b.dll";
    std::vector<uint8_t> bytes(binaryPath.begin(), binaryPath.end());
    // The zero byte ends the text and is not part of the listed data.
    bytes.push_back(0);
    MachineKey(Source(L"Application", L"FooBinary"), {RegValue::FromBinary(L"EventMessageFile", bytes)});
    // Case is ignored in the match, but the listed value keeps the stored spelling.
    MachineKey(Source(L"System", L"FooDriver"), {Text(L"EventMessageFile", L"c:\\program files\\foo\\drv.sys")});
    // The file lies in the install folder, yet nothing of this source is expected: the Security
    // log is left alone.
    MachineKey(Source(L"Security", L"FooAudit"), {Text(L"EventMessageFile", L"C:\\Program Files\\Foo\\audit.dll")});

    Target(kInstallFolder);
    ScanEventLogs(*scanner);

    // Application comes before System, and each key before its values. Sources follow the order in
    // which they were written, so FooTwice stands before FooBinary.
    const std::vector<std::wstring> expected = {
        Hklm(Source(L"Application", L"FooSource")),
        HklmValue(Source(L"Application", L"FooSource"), L"EventMessageFile", L"C:\\Program Files\\Foo\\msg.dll"),
        HklmValue(Source(L"Application", L"FooSource"), L"TypesSupported", L"7"),
        Hklm(Source(L"Application", L"FooTwice")),
        HklmValue(Source(L"Application", L"FooTwice"), L"EventMessageFile", L"C:\\Program Files\\Foo\\a.dll"),
        HklmValue(Source(L"Application", L"FooTwice"), L"CategoryMessageFile", L"C:\\Program Files\\Foo\\a.dll"),
        Hklm(Source(L"Application", L"FooBinary")),
        HklmValue(Source(L"Application", L"FooBinary"), L"EventMessageFile", L"C:\\Program Files\\Foo\\b.dll"),
        Hklm(Source(L"System", L"FooDriver")),
        HklmValue(Source(L"System", L"FooDriver"), L"EventMessageFile", L"c:\\program files\\foo\\drv.sys"),
    };
    EXPECT_EQ(Listed(), expected);
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

TEST_F(EventLogsTest, ALogWithoutItsKeyGetsNoGroup) {
    // The key of the Application log is not created, so the category may hold the System group
    // alone.
    MachineKey(Source(L"System", L"FooDriver"), {Text(L"EventMessageFile", L"C:\\Program Files\\Foo\\drv.sys")});
    Target(kInstallFolder);
    ScanEventLogs(*scanner);
    const CategoryList& category = scanner->Category(ScanCategory::EventLogs);
    ASSERT_EQ(category.Count(), 1u);
    EXPECT_EQ(category.NameAt(0), L"System");
    EXPECT_TRUE(category.At(0).SubGroups.Contains(L"FooDriver"));
}

TEST_F(EventLogsTest, StopIsSeenBeforeTheNextSource) {
    MachineKey(Source(L"Application", L"FooA"), {Text(L"EventMessageFile", L"C:\\Program Files\\Foo\\a.dll")});
    MachineKey(Source(L"Application", L"FooB"), {Text(L"EventMessageFile", L"C:\\Program Files\\Foo\\b.dll")});
    MachineKey(Source(L"System", L"FooC"), {Text(L"EventMessageFile", L"C:\\Program Files\\Foo\\c.dll")});
    Target(kInstallFolder);
    // FooA is handled after the first pump call. The second call asks for the stop, so neither
    // FooB nor the System log's FooC may appear.
    StopAtPump(2);
    ScanEventLogs(*scanner);
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{Hklm(Source(L"Application", L"FooA")),
                                                   HklmValue(Source(L"Application", L"FooA"), L"EventMessageFile",
                                                             L"C:\\Program Files\\Foo\\a.dll")}));
}

}  // namespace
}  // namespace zentu::testing_system_rules
