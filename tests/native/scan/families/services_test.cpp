// Services of the install folder and the device keys their Enum entries name; other services stay.
#include <string>
#include <vector>

#include "native/scan/families/system_rules_fixture.h"

namespace zentu::testing_system_rules {
namespace {

// Plants services and device keys in the fake registry, runs ScanServices or ScanEnumKeys over
// them and compares the listed items, in order, with the expected paths. A service is taken when a
// string value of its own names the install folder; the numbered entries of its Enum subkey then
// lead to device keys below the system's Enum key, which are listed after it. The tests plant
// their keys first, then call Target, then scan, and read the outcome from Listed, regItems or the
// scanner's categories.
const std::wstring kServices = L"SYSTEM\\CurrentControlSet\\services";
const std::wstring kEnum = L"SYSTEM\\CurrentControlSet\\Enum";

std::wstring Service(const std::wstring& name) { return kServices + L"\\" + name; }
std::wstring Device(const std::wstring& path) { return kEnum + L"\\" + path; }

// Copies the characters as single bytes with no closing NUL, so a table row can hold the folder's
// text in a value that is not a string.
RegValue AnsiBinary(const std::wstring& name, const std::string& text) {
    return RegValue::FromBinary(name, std::vector<uint8_t>(text.begin(), text.end()));
}

class ServicesTest : public SystemRulesTest {
protected:
    // Takes away the whole services tree between table rows. Device keys live below kEnum and
    // survive it, so a test can plant them once for its whole table.
    void ClearServices() { fake.registry.DeleteTree(RootKey::LocalMachine, kServices, RegView::Native); }
    // The Service value says FooSvc whatever the path is. The device of BarSvc therefore carries
    // that name too, and its staying unlisted shows that devices are reached through a matching
    // service's entries and not through this value.
    void PlantDevice(const std::wstring& path) { MachineKey(Device(path), {Text(L"Service", L"FooSvc")}); }
};

TEST_F(ServicesTest, ServiceMatchesWhenAStringValueNamesTheInstallFolderAsStored) {
    // The stored text is searched as it stands: macros are not expanded, case is ignored, and the
    // folder may follow a quote, an @ or a native prefix. The folder's closing backslash is part
    // of what is looked for, so "Foo\foosvc.exe" matches while "Foo2\svc.exe" and a bare "Foo" do
    // not. Multi-string and binary data do not count even when they hold the right path.
    const struct {
        const char* what;
        RegValue value;
        bool matches;
    } cases[] = {
        {"unexpanded macro", Expand(L"ImagePath", L"%ProgramFiles%\\Foo\\foosvc.exe"), false},
        {"expandable plain path", Expand(L"ImagePath", L"C:\\Program Files\\Foo\\foosvc.exe"), true},
        {"quoted, arguments, other case", Text(L"ImagePath", L"\"C:\\PROGRAM FILES\\FOO\\foosvc.exe\" -service"), true},
        {"native path prefix", Text(L"ImagePath", L"\\??\\C:\\Program Files\\Foo\\foo.sys"), true},
        {"any other string value", Text(L"Description", L"@C:\\Program Files\\Foo\\res.dll,-101"), true},
        {"folder whose name starts the same", Text(L"ImagePath", L"C:\\Program Files\\Foo2\\svc.exe"), false},
        {"the folder without its backslash", Text(L"ImagePath", L"C:\\Program Files\\Foo"), false},
        {"system service", Expand(L"ImagePath", L"%SystemRoot%\\System32\\svchost.exe -k netsvcs"), false},
        {"multi-string", RegValue::FromMultiString(L"DependOnService", {L"C:\\Program Files\\Foo\\a.exe"}), false},
        {"binary", AnsiBinary(L"ImagePath", "C:\\Program Files\\Foo\\foosvc.exe"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share the service name FooSvc. An ImagePath left from the row before could make
        // the Description row match for the wrong reason.
        ClearServices();
        MachineKey(Service(L"FooSvc"), {c.value});
        Target(kInstallFolder);
        ScanServices(*scanner);
        std::vector<std::wstring> expected;
        if (c.matches) {
            // A match gives exactly two items, the service key and then its one value. AsString
            // puts the data in the form in which the item list shows it.
            expected = {Hklm(Service(L"FooSvc")), HklmValue(Service(L"FooSvc"), c.value.name, c.value.AsString())};
        }
        EXPECT_EQ(Listed(), expected);
    }
}

TEST_F(ServicesTest, MatchingServiceIsListedWithItsTreeAndItsDevicesOthersStay) {
    MachineKey(Service(L"Tcpip"), {Expand(L"ImagePath", L"System32\\drivers\\tcpip.sys")});
    // Foo2 begins with the same letters as the install folder, so this service must stay although
    // its path looks close.
    MachineKey(Service(L"BarSvc"), {Text(L"ImagePath", L"C:\\Program Files\\Foo2\\bar.exe")});
    // A shared host's own values name the system; the program's file is named only below it.
    MachineKey(Service(L"HostedSvc"), {Expand(L"ImagePath", L"%SystemRoot%\\System32\\svchost.exe -k foo")});
    MachineKey(Service(L"HostedSvc") + L"\\Parameters", {Text(L"ServiceDll", L"C:\\Program Files\\Foo\\hosted.dll")});
    MachineKey(Service(L"FooSvc"), {Text(L"ImagePath", L"C:\\Program Files\\Foo\\foosvc.exe"), DWord(L"Start", 2)});
    // Count says two entries, named 0 and 1, and each holds an instance path relative to the
    // system's Enum key. NextInstance is no entry; it is listed merely as one of the key's values.
    MachineKey(Service(L"FooSvc") + L"\\Enum", {DWord(L"Count", 2), Text(L"0", L"Root\\LEGACY_FOOSVC\\0000"),
                                                Text(L"1", L"Root\\LEGACY_FOOSVC\\0001"), DWord(L"NextInstance", 2)});
    // This entry is well formed and its device exists, but it must not be followed because BarSvc
    // itself does not match.
    MachineKey(Service(L"BarSvc") + L"\\Enum", {DWord(L"Count", 1), Text(L"0", L"Root\\LEGACY_BARSVC\\0000")});
    PlantDevice(L"Root\\LEGACY_FOOSVC\\0000");
    PlantDevice(L"Root\\LEGACY_FOOSVC\\0001");
    PlantDevice(L"Root\\LEGACY_BARSVC\\0000");

    Target(kInstallFolder);
    ScanServices(*scanner);

    const std::wstring service = Service(L"FooSvc");
    // The device key is the instance path cut at its last backslash: Root\LEGACY_FOOSVC\0000 and
    // Root\LEGACY_FOOSVC\0001 both give Root\LEGACY_FOOSVC. Two entries thus lead to one key,
    // which has to be listed once.
    const std::wstring device = Device(L"Root\\LEGACY_FOOSVC");
    // The order is part of the check: a key comes first, then its subkeys with their contents,
    // then its own values. That is why the values of Enum stand before ImagePath, and the devices
    // follow the complete service.
    const std::vector<std::wstring> expected = {
        Hklm(service),
        Hklm(service + L"\\Enum"),
        HklmValue(service + L"\\Enum", L"Count", L"2"),
        HklmValue(service + L"\\Enum", L"0", L"Root\\LEGACY_FOOSVC\\0000"),
        HklmValue(service + L"\\Enum", L"1", L"Root\\LEGACY_FOOSVC\\0001"),
        HklmValue(service + L"\\Enum", L"NextInstance", L"2"),
        HklmValue(service, L"ImagePath", L"C:\\Program Files\\Foo\\foosvc.exe"),
        HklmValue(service, L"Start", L"2"),
        Hklm(device),
        Hklm(device + L"\\0000"),
        HklmValue(device + L"\\0000", L"Service", L"FooSvc"),
        Hklm(device + L"\\0001"),
        HklmValue(device + L"\\0001", L"Service", L"FooSvc"),
    };
    EXPECT_EQ(Listed(), expected);
    // The scan just collects items, so it must not open a single key for writing.
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

TEST_F(ServicesTest, EnumCountDecidesWhichEntriesAreRead) {
    // Count must be a DWORD of proper size, and entries are looked up by the names 0 to Count - 1.
    // With Count 1 the entry "1" is ignored; with Count 3 and no "1" the entry "2" is still read.
    // 0xFFFFFFFF is -1 as a signed number and reads nothing, and "00" is not taken for "0".
    const struct {
        const char* what;
        std::vector<RegValue> values;
        // Names as the category holds them, the last part of the device key: Root\LEGACY_A\0000
        // gives LEGACY_A.
        std::vector<std::wstring> devices;
    } cases[] = {
        {"count 0", {DWord(L"Count", 0), Text(L"0", L"Root\\LEGACY_A\\0000")}, {}},
        {"negative count", {DWord(L"Count", 0xFFFFFFFFu), Text(L"0", L"Root\\LEGACY_A\\0000")}, {}},
        {"count as text", {Text(L"Count", L"1"), Text(L"0", L"Root\\LEGACY_A\\0000")}, {}},
        {"count as QWORD", {RegValue::FromQWord(L"Count", 1), Text(L"0", L"Root\\LEGACY_A\\0000")}, {}},
        {"count of 8 bytes",
         {RegValue::FromBinary(L"Count", {1, 0, 0, 0, 0, 0, 0, 0}, RegType::DWord),
          Text(L"0", L"Root\\LEGACY_A\\0000")},
         {}},
        {"entries beyond the count",
         {DWord(L"Count", 1), Text(L"0", L"Root\\LEGACY_A\\0000"), Text(L"1", L"Root\\LEGACY_B\\0000")},
         {L"LEGACY_A"}},
        {"missing entry",
         {DWord(L"Count", 3), Text(L"0", L"Root\\LEGACY_A\\0000"), Text(L"2", L"Root\\LEGACY_B\\0000")},
         {L"LEGACY_A", L"LEGACY_B"}},
        {"entries in index order",
         {DWord(L"Count", 2), Text(L"1", L"Root\\LEGACY_B\\0000"), Text(L"0", L"Root\\LEGACY_A\\0000")},
         {L"LEGACY_A", L"LEGACY_B"}},
        {"huge count", {DWord(L"Count", 0x7FFFFFFF), Text(L"0", L"Root\\LEGACY_A\\0000")}, {L"LEGACY_A"}},
        {"name with a leading zero",
         {DWord(L"Count", 2), Text(L"00", L"Root\\LEGACY_A\\0000"), Text(L"1", L"Root\\LEGACY_B\\0000")},
         {L"LEGACY_B"}},
        {"entry not a string", {DWord(L"Count", 1), DWord(L"0", 7)}, {}},
        {"empty entry", {DWord(L"Count", 1), Text(L"0", L"")}, {}},
    };
    // Both devices exist for the whole table, so an empty result means that the entry was not
    // followed and not that its key was absent.
    PlantDevice(L"Root\\LEGACY_A\\0000");
    PlantDevice(L"Root\\LEGACY_B\\0000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearServices();
        MachineKey(Service(L"FooSvc"), {Text(L"ImagePath", L"C:\\Program Files\\Foo\\foosvc.exe")});
        MachineKey(Service(L"FooSvc") + L"\\Enum");
        // Values are stored in the order of the row. The row that stores "1" before "0" shows that
        // the result follows the entry numbers and not the storage order.
        for (const RegValue& value : c.values) {
            fake.registry.SetValue(RootKey::LocalMachine, Service(L"FooSvc") + L"\\Enum", value);
        }
        Target(kInstallFolder);
        ScanServices(*scanner);
        // The category is read instead of the item list because the matching service adds items of
        // its own in each row.
        const CategoryList& devices = scanner->Category(ScanCategory::DeviceEnumKeys);
        std::vector<std::wstring> names;
        for (size_t i = 0; i < devices.Count(); ++i) names.push_back(devices.NameAt(i));
        EXPECT_EQ(names, c.devices);
    }
}

TEST_F(ServicesTest, DeviceKeyIsTheInstancePathWithoutItsInstance) {
    const struct {
        std::wstring devicePath;
        std::vector<std::wstring> listed;
    } cases[] = {
        {L"Root\\LEGACY_A\\0000", {Device(L"Root\\LEGACY_A"), Device(L"Root\\LEGACY_A\\0000")}},
        {L"ROOT\\legacy_a\\0001", {Device(L"ROOT\\legacy_a"), Device(L"ROOT\\legacy_a\\0000")}},
        {L"Root\\LEGACY_A\\0000\\", {Device(L"Root\\LEGACY_A\\0000")}},
        // Without its instance part the path would name a whole enumerator with every device below it.
        {L"Root\\LEGACY_A", {}},
        {L"Root", {}},
        {L"", {}},
        {L"\\Root\\LEGACY_A", {}},
        {L"Root\\\\LEGACY_A\\0000", {}},
        {L"Root\\LEGACY_GONE\\0000", {}},
    };
    MachineKey(Device(L"Root\\LEGACY_A\\0000"));
    // No row expects this device. It would turn up if a short path were cut down to Root and the
    // whole enumerator listed.
    MachineKey(Device(L"Root\\LEGACY_B\\0000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.devicePath));
        Target(kInstallFolder);
        ScanEnumKeys(*scanner, {c.devicePath});
        // The sizes are compared apart from the contents because the loop below ends at the
        // shorter of the two lists, which also keeps its indexes in range.
        EXPECT_EQ(Listed().size(), c.listed.size());
        for (size_t i = 0; i < c.listed.size() && i < regItems.size(); ++i) {
            // Case is ignored, so the row written as ROOT\legacy_a passes whether the item carries
            // the spelling of the path or that of the stored key.
            EXPECT_TRUE(EqualsIgnoreCase(Listed()[i], Hklm(c.listed[i]))) << testing::PrintToString(Listed()[i]);
        }
    }
}

TEST_F(ServicesTest, StopEndsTheServiceLoopBeforeTheNextServiceAndTheDevices) {
    MachineKey(Service(L"FooA"), {Text(L"ImagePath", L"C:\\Program Files\\Foo\\a.exe")});
    MachineKey(Service(L"FooA") + L"\\Enum", {DWord(L"Count", 1), Text(L"0", L"Root\\LEGACY_A\\0000")});
    MachineKey(Service(L"FooB"), {Text(L"ImagePath", L"C:\\Program Files\\Foo\\b.exe")});
    // The device exists and FooA's entry names it, so its absence from the result can come only
    // from the stop.
    PlantDevice(L"Root\\LEGACY_A\\0000");

    Target(kInstallFolder);
    StopAtPump(2);  // inside the listing of FooA, which runs to its end
    ScanServices(*scanner);

    // FooA is complete down to ImagePath, which follows its Enum subkey. FooB is missing although
    // it matches, and so is the device.
    const std::vector<std::wstring> expected = {
        Hklm(Service(L"FooA")),
        Hklm(Service(L"FooA") + L"\\Enum"),
        HklmValue(Service(L"FooA") + L"\\Enum", L"Count", L"1"),
        HklmValue(Service(L"FooA") + L"\\Enum", L"0", L"Root\\LEGACY_A\\0000"),
        HklmValue(Service(L"FooA"), L"ImagePath", L"C:\\Program Files\\Foo\\a.exe"),
    };
    EXPECT_EQ(Listed(), expected);
}

TEST_F(ServicesTest, ServiceThatVanishesMidScanIsSkipped) {
    MachineKey(Service(L"FooA"), {Text(L"ImagePath", L"C:\\Program Files\\Foo\\a.exe")});
    MachineKey(Service(L"FooB"), {Text(L"ImagePath", L"C:\\Program Files\\Foo\\b.exe")});
    // FooA is lost between the reading of the key names and its own turn. It must leave no item
    // behind and must not keep the loop from reaching FooB.
    fake.registry.VanishAfterEnumeration(RootKey::LocalMachine, kServices, L"FooA");

    Target(kInstallFolder);
    ScanServices(*scanner);

    EXPECT_EQ(Listed(),
              (std::vector<std::wstring>{Hklm(Service(L"FooB")),
                                         HklmValue(Service(L"FooB"), L"ImagePath", L"C:\\Program Files\\Foo\\b.exe")}));
}

TEST_F(ServicesTest, NothingMatchesWithoutAnInstallFolder) {
    MachineKey(Service(L"FooSvc"), {Text(L"ImagePath", L"C:\\Program Files\\Foo\\foosvc.exe")});
    // With no folder to look for, a plain text search would succeed in every value, so this case
    // needs its own answer: nothing is listed.
    Target(L"");
    ScanServices(*scanner);
    EXPECT_TRUE(regItems.empty());
}

}  // namespace
}  // namespace zentu::testing_system_rules
