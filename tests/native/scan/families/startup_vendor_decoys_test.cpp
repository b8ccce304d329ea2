// One program's startup entries, registrations and vendor keys on a machine crowded with look-alikes: every
// rule of the family together lists exactly what the program left and nothing of its neighbours, and never
// opens a key for writing.
#include <gtest/gtest.h>

#include <functional>

#include "native/scan/families/startup_vendor_fixture.h"

namespace zentu::testing_startup_vendor {
namespace {

// Builds a fake registry holding what Foo Writer left next to entries of neighbours that share its
// vendor, part of its name or the start of its folder path, then runs the family's rules over it.
// SetUp plants this before each test, so no test sees another's changes. RunFamily calls the rules
// in turn on one scanner, their finds collect in the fixture's regItems, and Listed turns those
// into text. The tests compare that text as a whole, check that the registry stayed untouched, and
// run each rule alone with an early stop.
constexpr RegView k64 = RegView::Wow64_64;
const std::wstring kWriter = L"C:\\Program Files\\Foo Corp\\Foo Writer";
const std::wstring kSheets = L"C:\\Program Files\\Foo Corp\\Foo Sheets";
// This path begins with the whole of kWriter, so a bare prefix comparison would take it for Foo
// Writer's. A match has to end at the end of the path or at a backslash.
const std::wstring kWriterPro = L"C:\\Program Files\\Foo Corp\\Foo Writer Pro";

class StartupVendorDecoysTest : public StartupVendorTest {
protected:
    void SetUp() override {
        const RootKey lm = RootKey::LocalMachine;
        const RootKey cu = RootKey::CurrentUser;
        // What Foo Writer left behind.
        SetText(lm, kRunPath, L"FooWriterTray", L"\"" + kWriter + L"\\tray.exe\" /background", k64);
        // The folder appears here without quotes, while the machine's tray entry has it inside
        // quotes with an argument behind. Both forms are expected in the list.
        SetText(cu, kRunPath, L"FooWriterSync", kWriter + L"\\sync.exe");
        // An empty name writes the key's default value, which the expected list shows as
        // "Default".
        SetText(lm, std::wstring(kAppPathsPath) + L"\\foowriter.exe", L"", kWriter + L"\\foowriter.exe", k64);
        SetText(lm, std::wstring(kAppPathsPath) + L"\\foowriter.exe", L"Path", kWriter, k64);
        SetText(lm, L"SOFTWARE\\Foo Corp\\Foo Writer", L"InstallDir", kWriter, k64);
        SetText(lm, L"SOFTWARE\\Foo Corp\\Foo Writer", L"Edition", L"Home", k64);
        SetText(cu, L"Software\\Foo Writer\\Recent", L"File1", L"C:\\Users\\Tester\\Documents\\a.fwd");
        SetText(lm, kCplsPath, L"FooWriterPanel", kWriter + L"\\fwpanel.cpl", k64);
        // Only the default value of the deepest key names the folder, yet the client's own key and
        // each level down to command are expected in the list.
        SetText(lm, Mail(L"Foo Writer Mail") + L"\\shell\\open\\command", L"", L"\"" + kWriter + L"\\mail.exe\"", k64);
        // Here the value's name holds the program path and its data the caption, the reverse of a
        // Run entry, so the match has to come from the name.
        SetText(cu, kMuiCachePath, kWriter + L"\\foowriter.exe", L"Foo Writer");

        // The vendor's other product, a product whose folder starts like this one's, and the system.
        SetText(lm, kRunPath, L"FooSheetsTray", kSheets + L"\\tray.exe", k64);
        SetText(lm, kRunPath, L"FooWriterProTray", kWriterPro + L"\\tray.exe", k64);
        SetText(lm, kRunPath, L"SecurityHealth", L"%windir%\\system32\\SecurityHealthSystray.exe", k64);
        SetText(cu, kRunPath, L"OneDrive",
                L"\"C:\\Users\\Tester\\AppData\\Local\\OneDrive\\OneDrive.exe\" /background");
        SetText(lm, std::wstring(kAppPathsPath) + L"\\foosheets.exe", L"", kSheets + L"\\foosheets.exe", k64);
        SetText(lm, std::wstring(kAppPathsPath) + L"\\foowriterpro.exe", L"Path", kWriterPro, k64);
        SetText(lm, L"SOFTWARE\\Foo Corp", L"SharedComponents", L"C:\\Program Files\\Foo Corp\\Shared", k64);
        // This is the parent of the install folder, not a path inside it. A test that asked
        // whether the install folder starts with the data would wrongly list it.
        SetText(lm, L"SOFTWARE\\Foo Corp", L"Root", L"C:\\Program Files\\Foo Corp", k64);
        SetText(lm, L"SOFTWARE\\Foo Corp\\Foo Sheets", L"InstallDir", kSheets, k64);
        SetText(lm, L"SOFTWARE\\Foo Writer Pro", L"InstallDir", kWriterPro, k64);
        // Apart from its capitals this is the name of the user key that is listed whole, but it
        // sits under the machine root and was written through the native view. The expected list
        // has no line for it.
        SetText(lm, L"SOFTWARE\\foo writer", L"Unrelated", L"spelt in other capitals, walked only", RegView::Native);
        SetText(cu, L"Software\\Foo Corp\\Foo Sheets", L"LastFolder", kSheets);
        // Keys the walk never enters, although they name the install folder.
        SetText(lm, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Foo Writer", L"InstallLocation", kWriter,
                k64);
        SetText(lm, L"SOFTWARE\\Classes\\FooWriter.Document\\shell\\open\\command", L"", kWriter + L"\\fw.exe \"%1\"",
                k64);
        SetText(cu, L"Software\\Classes\\Applications\\foowriter.exe\\shell\\open\\command", L"",
                kWriter + L"\\foowriter.exe \"%1\"");
        SetText(lm, L"SOFTWARE\\Wow6432Node\\Foo Corp\\Foo Writer", L"InstallDir", kWriter, k64);
        SetText(cu, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs", L"Folder", kWriter);
        SetText(lm, kCplsPath, L"FooSheetsPanel", kSheets + L"\\fspanel.cpl", k64);
        SetText(lm, Mail(L"Foo Sheets Mail") + L"\\shell\\open\\command", L"", kSheets + L"\\mail.exe", k64);
        SetText(lm, Mail(L"Foo Writer Pro Mail") + L"\\Capabilities", L"ApplicationName", L"Foo Writer Pro", k64);
        SetText(cu, kMuiCachePath, kWriterPro + L"\\fwp.exe", L"Foo Writer Pro");
        // Ignoring case, this begins with the install folder's full text, but the next characters
        // are ".exe" and not a backslash. It is a file beside the folder, so it must stay out.
        SetText(cu, kMuiCachePath, L"C:\\Program Files\\Foo Corp\\foo writer.exe", L"Lookalike file");
    }

    static std::wstring Mail(const std::wstring& client) { return std::wstring(kClientsPath) + L"\\Mail\\" + client; }

    TRegeditScanClasses& ScannerForWriter() {
        // The last argument marks the program as 64-bit, in line with the k64 view that holds its
        // machine entries. Each call replaces the fixture's scanner, so a reference from an
        // earlier call is dead afterwards.
        return ScannerFor(ProgramRecord(L"Foo Writer", L"Foo Corp", kWriter, true));
    }

    // The family's rules in the scan's order.
    static void RunFamily(TRegeditScanClasses& scan) {
        // The order of these calls decides the order of regItems, and the first test compares the
        // list in order. Moving a call means moving its lines there too.
        ScanRunKey(scan, RootKey::LocalMachine, kRunArgument, ScanCategory::RunMachine);
        ScanRunKey(scan, RootKey::CurrentUser, kRunArgument, ScanCategory::RunUser);
        ScanAppPaths(scan);
        ScanSoftwareKeys(scan, RootKey::LocalMachine, L"\\SOFTWARE", ScanCategory::SoftwareKeysMachine);
        ScanSoftwareKeys(scan, RootKey::CurrentUser, L"\\SOFTWARE", ScanCategory::SoftwareKeysUser);
        ScanControlPanel(scan);
        ScanClients(scan);
        ScanMuiCache(scan);
        // This rule adds no line in the first test, which leaves the filter empty. The other two
        // tests add a filter entry for it first.
        ScanMakerKeys(scan);
    }
};

TEST_F(StartupVendorDecoysTest, FamilyListsExactlyWhatTheProgramLeft) {
    TRegeditScanClasses& scan = ScannerForWriter();

    RunFamily(scan);

    const std::wstring lm = L"HKEY_LOCAL_MACHINE\\";
    const std::wstring cu = L"HKEY_CURRENT_USER\\";
    const std::wstring appPath = lm + kAppPathsPath + L"\\foowriter.exe";
    const std::wstring mail = lm + Mail(L"Foo Writer Mail");
    // Vector equality also catches a wrong order, a duplicate or an extra line. Under the vendor's
    // key only InstallDir is expected, without its key and without Edition, which does not mention
    // the folder. The user's own Foo Writer key is expected with all that lies below it.
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{
                            lm + kRunPath + L" | FooWriterTray - \"" + kWriter + L"\\tray.exe\" /background",
                            cu + kRunPath + L" | FooWriterSync - " + kWriter + L"\\sync.exe",
                            appPath,
                            appPath + L" | Default - " + kWriter + L"\\foowriter.exe",
                            appPath + L" | Path - " + kWriter,
                            lm + L"SOFTWARE\\Foo Corp\\Foo Writer | InstallDir - " + kWriter,
                            cu + L"SOFTWARE\\Foo Writer",
                            cu + L"SOFTWARE\\Foo Writer\\Recent",
                            cu + L"SOFTWARE\\Foo Writer\\Recent | File1 - C:\\Users\\Tester\\Documents\\a.fwd",
                            lm + kCplsPath + L" | FooWriterPanel - " + kWriter + L"\\fwpanel.cpl",
                            mail,
                            mail + L"\\shell",
                            mail + L"\\shell\\open",
                            mail + L"\\shell\\open\\command",
                            mail + L"\\shell\\open\\command | Default - \"" + kWriter + L"\\mail.exe\"",
                            cu + kMuiCachePath + L" | " + kWriter + L"\\foowriter.exe - Foo Writer",
                        }));
    EXPECT_TRUE(fileItems.empty());
}

TEST_F(StartupVendorDecoysTest, FamilyNeverOpensAKeyForWriting) {
    // The first argument is the record's publisher and display name in lower case, joined by a
    // space. It has to fit the record from ScannerForWriter.
    filter.AddEntry(L"foo corp foo writer", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo Writer", L"", L"");
    AddKey(RootKey::LocalMachine, L"SOFTWARE\\Zentu\\Foo Writer", k64);
    TRegeditScanClasses& scan = ScannerForWriter();
    const std::wstring before = fake.registry.PhysicalPath(RootKey::LocalMachine, L"SOFTWARE", k64);
    // Taken after the last key is planted, or the planting itself would show up as a difference.
    // The comparison covers only the machine's SOFTWARE tree in the 64-bit view. The write-open
    // count also catches a key that was opened for writing but left as it was.
    const std::vector<std::wstring> treeBefore = fake.registry.ListTree(RootKey::LocalMachine, L"SOFTWARE", k64);

    RunFamily(scan);

    // Without this the test would pass even if the rules had done nothing.
    EXPECT_FALSE(regItems.empty());
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
    EXPECT_EQ(fake.registry.ListTree(RootKey::LocalMachine, L"SOFTWARE", k64), treeBefore);
}

TEST_F(StartupVendorDecoysTest, EveryRuleStopsBeforeItsFirstEntry) {
    filter.AddEntry(L"foo corp foo writer", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo Writer", L"", L"");
    // Every rule of RunFamily appears here with the same arguments, so a rule added there needs a
    // row here as well. The text only names the rule in a failure message.
    const std::pair<const char*, std::function<void(TRegeditScanClasses&)>> rules[] = {
        {"Run (machine)",
         [](TRegeditScanClasses& s) { ScanRunKey(s, RootKey::LocalMachine, kRunArgument, ScanCategory::RunMachine); }},
        {"Run (user)",
         [](TRegeditScanClasses& s) { ScanRunKey(s, RootKey::CurrentUser, kRunArgument, ScanCategory::RunUser); }},
        {"App Paths", [](TRegeditScanClasses& s) { ScanAppPaths(s); }},
        {"software keys (machine)",
         [](TRegeditScanClasses& s) {
             ScanSoftwareKeys(s, RootKey::LocalMachine, L"\\SOFTWARE", ScanCategory::SoftwareKeysMachine);
         }},
        {"software keys (user)",
         [](TRegeditScanClasses& s) {
             ScanSoftwareKeys(s, RootKey::CurrentUser, L"\\SOFTWARE", ScanCategory::SoftwareKeysUser);
         }},
        {"Control Panel", [](TRegeditScanClasses& s) { ScanControlPanel(s); }},
        {"Clients", [](TRegeditScanClasses& s) { ScanClients(s); }},
        {"MUICache", [](TRegeditScanClasses& s) { ScanMuiCache(s); }},
        {"maker keys", [](TRegeditScanClasses& s) { ScanMakerKeys(s); }},
    };
    for (const auto& [name, rule] : rules) {
        SCOPED_TRACE(name);
        TRegeditScanClasses& scan = ScannerForWriter();
        // The list belongs to the fixture and outlives each round, so the finds of the previous
        // rule must go first.
        regItems.clear();
        rule(scan);
        // A failure here ends the whole test, not just this round. It also gives the empty list
        // below its meaning, since a rule that finds nothing would pass without ever stopping.
        ASSERT_FALSE(regItems.empty());  // the rule finds something on this machine

        // This destroys the scanner that scan refers to, so scan must not be used from here on.
        TRegeditScanClasses& stopped = ScannerForWriter();
        regItems.clear();
        // The pump is set on the current scanner, so this has to follow ScannerForWriter. With 1
        // the stop comes at the first pump call, and an item listed before that call would fail
        // the check below.
        StopAtPump(1);
        rule(stopped);
        EXPECT_TRUE(regItems.empty());
    }
}

}  // namespace
}  // namespace zentu::testing_startup_vendor
