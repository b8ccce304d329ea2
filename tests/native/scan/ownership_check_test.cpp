// Only what is the scanned program's alone reaches the review tree: broad and shared install locations, keys
// that hold other programs' or the system's data, and folders of other programs inside or around its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/registry_routines.h"
#include "frame/text_encoding.h"
#include "native/scan/scan_test_support.h"
#include "scan/leftover_scan_driver.h"

namespace zentu {
namespace {

using testing_scan::RecordingImageList;
using testing_scan::Text;

constexpr wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kQuill[] = L"C:\\Program Files (x86)\\Quill\\Quill";
constexpr wchar_t kDraw[] = L"C:\\Program Files (x86)\\Quill\\Quill Draw";

class OwnershipTest : public ::testing::Test {
protected:
    FakePlatform fake;
    TFileterManage filter{TFileterManage::EmptyTable{}};

    void Value(RootKey root, const std::wstring& path, const std::wstring& name, const std::wstring& data,
               RegView view = RegView::Native) {
        fake.registry.SetValue(root, path, Text(name, data), view);
    }
    // An installed program's uninstall entry.
    void Register(const std::wstring& keyName, const std::wstring& name, const std::wstring& publisher,
                  const std::wstring& location, const std::wstring& uninstaller) {
        const std::wstring key = kUninstall + keyName;
        Value(RootKey::LocalMachine, key, L"DisplayName", name);
        Value(RootKey::LocalMachine, key, L"Publisher", publisher);
        Value(RootKey::LocalMachine, key, L"InstallLocation", location);
        Value(RootKey::LocalMachine, key, L"UninstallString", L"\"" + uninstaller + L"\"");
    }
    TSoftInfo Record(const std::wstring& keyName, const std::wstring& name, const std::wstring& publisher,
                     const std::wstring& location, const std::wstring& uninstaller) const {
        TSoftInfo record;
        record.DisplayName = name;
        record.Publisher = publisher;
        record.RootKeyName = L"HKEY_LOCAL_MACHINE";
        record.KeyPath = L"\\" + std::wstring(kUninstall) + keyName;
        record.InstallLocation = location;
        record.UninstallString = L"\"" + uninstaller + L"\"";
        return record;
    }

    // The texts of every listed item: registry items as the tree shows them, files as "F path".
    std::vector<std::wstring> Scan(const TSoftInfo& record) {
        SoftwareRecords records;
        records.Append(record);
        TLeftoverScanDriver driver(fake.platform(), records, filter);
        ReviewTree tree;
        RecordingImageList images;
        driver.ScanLeftovers(0, tree, L"", images);
        std::vector<std::wstring> texts;
        for (size_t p = 0; p < tree.RootCount(); ++p) {
            const ReviewNode& program = tree.Root(p);
            for (size_t g = 0; g < program.ChildCount(); ++g) {
                const ReviewNode& group = program.Child(g);
                for (size_t i = 0; i < group.ChildCount(); ++i) {
                    const ReviewNode& item = group.Child(i);
                    texts.push_back(item.Data && item.Data->Kind == tree_data_kind::kFile ? L"F " + item.Text
                                                                                         : item.Text);
                }
            }
        }
        return texts;
    }
};

std::vector<std::wstring> Containing(const std::vector<std::wstring>& texts, const std::wstring& part) {
    std::vector<std::wstring> found;
    const std::wstring lowerPart = LowerCase(part);
    for (const auto& text : texts) {
        if (LowerCase(text).find(lowerPart) != std::wstring::npos) found.push_back(text);
    }
    return found;
}

std::string Lines(const std::vector<std::wstring>& texts) {
    std::wstring all;
    for (const auto& text : texts) all += L"\n  " + text;
    return Utf8FromWide(all);
}

// A location that is a drive root, a system or shared folder, or a folder of other programs would make every
// registration naming a path below it the program's. Its uninstaller's own folder serves instead, when it
// has one; otherwise no rule that matches a folder runs.
TEST_F(OwnershipTest, ABroadOrSharedInstallLocationGivesWayToTheUninstallersFolder) {
    const std::wstring own = L"C:\\Program Files (x86)\\Fern\\Fern";
    // What the system and other programs keep below the broad folders.
    Register(L"Other", L"Other Tool", L"Other Co", L"C:\\Program Files (x86)\\Other\\", L"C:\\Program Files (x86)\\Other\\uninst.exe");
    Register(L"Sister", L"Fern Sketch", L"Fern", L"C:\\Program Files (x86)\\Fern\\Fern Sketch\\",
             L"C:\\Program Files (x86)\\Fern\\Fern Sketch\\uninst.exe");
    Register(L"Shared", L"Shared Pack", L"Pack Co", L"C:\\Tools\\Shared\\", L"C:\\Tools\\Shared\\uninst.exe");
    Value(RootKey::LocalMachine, kRun, L"OtherTray", L"\"C:\\Program Files (x86)\\Other\\tray.exe\"");
    Value(RootKey::LocalMachine, kRun, L"SketchTray", L"\"C:\\Program Files (x86)\\Fern\\Fern Sketch\\tray.exe\"");
    Value(RootKey::LocalMachine, kRun, L"Defender", L"C:\\Windows\\system32\\defender.exe");
    Value(RootKey::LocalMachine, kRun, L"Downloaded", L"C:\\Users\\Tester\\Downloads\\tool.exe");
    Value(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\{AAAA0000-0000-0000-0000-000000000001}\\InprocServer32",
          L"", L"C:\\Windows\\system32\\shell32.dll");
    Value(RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\services\\Spooler", L"ImagePath",
          L"C:\\Windows\\System32\\spoolsv.exe");
    fake.files.AddFile(L"C:\\Users\\Tester\\Downloads\\tool.exe");
    fake.files.AddFile(L"C:\\Tools\\Shared\\pack.dll");
    fake.files.AddFile(L"C:\\Program Files (x86)\\Other\\tray.exe");
    // The program's own files and Run value, in its own folder.
    fake.files.AddFile(own + L"\\fern.exe");
    Value(RootKey::LocalMachine, kRun, L"FernTray", L"\"" + own + L"\\fern.exe\" /tray");

    const struct {
        const wchar_t* location;
        bool uninstallerInOwnFolder;
    } cases[] = {
        {L"C:\\", true},
        {L"C:\\Program Files (x86)", true},
        {L"C:\\Program Files\\", true},
        {L"C:\\Program Files (x86)\\Common Files", true},
        {L"C:\\ProgramData", true},
        {L"C:\\Windows\\SysWOW64\\", true},
        {L"C:\\Users", true},
        {L"C:\\Users\\Tester", true},
        {L"C:\\Users\\Tester\\Downloads", true},
        {L"C:\\Users\\Tester\\Documents\\", true},
        {L"C:\\Users\\Tester\\AppData\\Local\\Programs", true},
        {L"C:\\Program Files (x86)\\Fern", true},  // the vendor's folder, holding its sister product
        {L"C:\\Tools\\Shared", true},              // another program's folder
        {L"C:\\", false},
        {L"C:\\Users\\Tester\\Downloads", false},
        {L"C:\\Program Files (x86)\\Fern\\", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.location) + (c.uninstallerInOwnFolder ? "" : ", uninstaller in Windows"));
        const std::wstring uninstaller =
            c.uninstallerInOwnFolder ? own + L"\\uninst.exe" : L"C:\\Windows\\SysWOW64\\fernuninst.exe";
        const std::vector<std::wstring> listed = Scan(Record(L"Fern", L"Fern", L"Fern", c.location, uninstaller));
        std::vector<std::wstring> strays;
        for (const auto& text : listed) {
            if (Containing({text}, L"\\fern\\fern\\").empty() && Containing({text}, L"fern.exe").empty())
                strays.push_back(text);
        }
        EXPECT_TRUE(strays.empty()) << "not the program's:" << Lines(strays);
        EXPECT_EQ(Containing(listed, L"FernTray").size(), c.uninstallerInOwnFolder ? 1u : 0u) << Lines(listed);
        EXPECT_EQ(Containing(listed, L"F c:\\program files (x86)\\fern\\fern\\fern.exe").size(),
                  c.uninstallerInOwnFolder ? 1u : 0u)
            << Lines(listed);
    }
}

// A vendor key named like the program holds the sister products' keys: it is never listed whole, only what
// in it names the program.
TEST_F(OwnershipTest, AVendorKeyNamedLikeTheProgramGivesOnlyTheProgramsOwnPart) {
    Register(L"Quill Draw", L"Quill Draw", L"Quill", std::wstring(kDraw) + L"\\", std::wstring(kDraw) + L"\\uninst.exe");
    for (const RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
        Value(root, L"SOFTWARE\\Quill\\Quill Draw", L"InstallDir", kDraw);
        Value(root, L"SOFTWARE\\Quill\\Quill Draw\\Recent", L"File1", L"C:\\Users\\Tester\\Documents\\a.qd");
        Value(root, L"SOFTWARE\\Quill", L"Language", L"en");
        Value(root, L"SOFTWARE\\Quill\\Settings", L"InstallDir", kQuill);
    }
    const std::vector<std::wstring> listed =
        Scan(Record(L"Quill", L"Quill", L"Quill", std::wstring(kQuill) + L"\\", std::wstring(kQuill) + L"\\uninst.exe"));

    const std::vector<std::wstring> expected = {
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill\\Settings",
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill\\Settings | InstallDir - " + std::wstring(kQuill),
        L"HKEY_CURRENT_USER\\SOFTWARE\\Quill\\Settings",
        L"HKEY_CURRENT_USER\\SOFTWARE\\Quill\\Settings | InstallDir - " + std::wstring(kQuill),
    };
    std::vector<std::wstring> registry;
    for (const auto& text : listed) {
        if (text.rfind(L"F ", 0) != 0) registry.push_back(text);
    }
    EXPECT_EQ(Containing(registry, L"Draw"), std::vector<std::wstring>{}) << Lines(registry);
    EXPECT_EQ(Containing(registry, L"Language"), std::vector<std::wstring>{}) << Lines(registry);
    for (const auto& text : expected) {
        EXPECT_EQ(std::count(registry.begin(), registry.end(), text), 1) << Utf8FromWide(text) << Lines(registry);
    }
    EXPECT_TRUE(std::find(registry.begin(), registry.end(), L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill") == registry.end());
}

// The system's text-file type to which the program added one verb: the verb goes, the type stays; the same
// for the program's own type, which is listed whole.
TEST_F(OwnershipTest, AVerbAddedToTheSystemsFileTypeIsListedAloneAndTheTypeStays) {
    const std::wstring own = L"C:\\Program Files (x86)\\Inkpad";
    const std::wstring classes = L"SOFTWARE\\Classes\\";
    // Sorted before "open", so the verb decides the type's match.
    Value(RootKey::LocalMachine, classes + L"txtfile\\shell\\InkpadEdit\\command", L"", L"\"" + own + L"\\ink.exe\" \"%1\"");
    Value(RootKey::LocalMachine, classes + L"txtfile\\shell\\open\\command", L"",
          L"%SystemRoot%\\system32\\NOTEPAD.EXE %1");
    Value(RootKey::LocalMachine, classes + L"txtfile\\DefaultIcon", L"", L"%SystemRoot%\\system32\\imageres.dll,-102");
    Value(RootKey::LocalMachine, classes + L"txtfile", L"EditFlags", L"65536");
    Value(RootKey::LocalMachine, classes + L".txt", L"", L"txtfile");
    Value(RootKey::LocalMachine, classes + L".txt", L"Content Type", L"text/plain");
    // The program's own type.
    Value(RootKey::LocalMachine, classes + L"Inkpad.Note\\shell\\open\\command", L"", L"\"" + own + L"\\ink.exe\" \"%1\"");
    Value(RootKey::LocalMachine, classes + L"Inkpad.Note\\DefaultIcon", L"", own + L"\\ink.exe,0");
    Value(RootKey::LocalMachine, classes + L".inote", L"", L"Inkpad.Note");

    const std::vector<std::wstring> listed =
        Scan(Record(L"Inkpad", L"Inkpad", L"Ink Co", own, own + L"\\uninst.exe"));
    // Types found through their verbs are listed on the machine side; an extension naming one with its twin.
    const std::wstring machine = L"HKEY_LOCAL_MACHINE\\Software\\Classes\\";
    const std::wstring twin = L"HKEY_CLASSES_ROOT\\";
    for (const std::wstring& text : {machine + L"txtfile\\shell\\InkpadEdit", machine + L"Inkpad.Note",
                                     machine + L".inote", twin + L".inote"}) {
        EXPECT_EQ(std::count(listed.begin(), listed.end(), text), 1) << Utf8FromWide(text) << Lines(listed);
    }
    EXPECT_EQ(Containing(listed, L"\\txtfile\\shell\\open"), std::vector<std::wstring>{}) << Lines(listed);
    for (const std::wstring& text : {machine + L"txtfile", twin + L"txtfile", machine + L".txt", twin + L".txt",
                                     machine + L"txtfile\\shell"}) {
        EXPECT_EQ(std::count(listed.begin(), listed.end(), text), 0) << Utf8FromWide(text) << Lines(listed);
    }
    EXPECT_EQ(Containing(listed, L"notepad"), std::vector<std::wstring>{});
    EXPECT_EQ(Containing(listed, L"imageres"), std::vector<std::wstring>{});
    EXPECT_EQ(Containing(listed, L"EditFlags"), std::vector<std::wstring>{});
}

// Two installed versions share one upgrade code: removing the one must leave the other's value and the key.
TEST_F(OwnershipTest, AKeyHoldingAnotherProductsCodeKeepsItAndLosesOnlyTheProgramsValue) {
    const std::wstring code = L"{12345678-ABCD-EF01-2345-6789ABCDEF01}";
    const std::wstring otherCode = L"{22345678-ABCD-EF01-2345-6789ABCDEF01}";
    const std::wstring packed = L"87654321DCBA10FE32547698BADCFE10";
    const std::wstring otherPacked = L"87654322DCBA10FE32547698BADCFE10";
    const std::wstring upgrade = L"SOFTWARE\\Classes\\Installer\\UpgradeCodes\\AAAA0000AAAA0000AAAA0000AAAA0000";
    Register(otherCode, L"Blendo 4.2", L"Blendo", L"C:\\Program Files (x86)\\Blendo 4.2\\",
             L"C:\\Program Files (x86)\\Blendo 4.2\\uninst.exe");
    Value(RootKey::LocalMachine, kUninstall + code, L"DisplayName", L"Blendo 4.4");
    Value(RootKey::LocalMachine, kUninstall + code, L"Comments", L"Blendo");
    Value(RootKey::LocalMachine, upgrade, packed, L"");
    Value(RootKey::LocalMachine, upgrade, otherPacked, L"");
    Value(RootKey::LocalMachine, L"SOFTWARE\\Classes\\Installer\\Products\\" + packed, L"ProductName", L"Blendo 4.4");

    const std::vector<std::wstring> listed = Scan(Record(code, L"Blendo 4.4", L"Blendo",
                                                         L"C:\\Program Files (x86)\\Blendo 4.4\\",
                                                         L"C:\\Windows\\SysWOW64\\msiexec.exe"));
    EXPECT_EQ(Containing(listed, otherPacked), std::vector<std::wstring>{}) << Lines(listed);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), L"HKEY_LOCAL_MACHINE\\" + upgrade), 0) << Lines(listed);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), L"HKEY_LOCAL_MACHINE\\" + upgrade + L" | " + packed + L" - "), 1)
        << Lines(listed);
    // Its own product key is its registration, kept whole.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Installer\\Products\\" + packed),
              1)
        << Lines(listed);
}

// A plugin registered as a program of its own lives in the host's folder: scanning the host leaves the
// plugin's folder, its files and what names them, and does not offer the host's folder as a whole.
TEST_F(OwnershipTest, APluginInsideTheHostsFolderIsLeftWithEverythingNamingIt) {
    const std::wstring host = L"C:\\Program Files (x86)\\Host";
    const std::wstring plugin = host + L"\\Plugins\\Zap";
    Register(L"Zap", L"Zap Plugin", L"Zap Co", plugin + L"\\", plugin + L"\\uninst.exe");
    fake.files.AddFile(host + L"\\host.exe");
    fake.files.AddFile(host + L"\\Plugins\\readme.txt");
    fake.files.AddFile(plugin + L"\\zap.dll");
    Value(RootKey::LocalMachine, kRun, L"HostTray", host + L"\\host.exe /tray");
    Value(RootKey::LocalMachine, kRun, L"ZapAgent", plugin + L"\\agent.exe");
    Value(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\{BBBB0000-0000-0000-0000-000000000001}\\InprocServer32",
          L"", plugin + L"\\zap.dll");

    const std::vector<std::wstring> listed = Scan(Record(L"Host", L"Host", L"Host Co", host, host + L"\\uninst.exe"));
    EXPECT_EQ(Containing(listed, L"zap"), std::vector<std::wstring>{}) << Lines(listed);
    EXPECT_EQ(Containing(listed, L"HostTray").size(), 1u) << Lines(listed);
    EXPECT_EQ(Containing(listed, L"F c:\\program files (x86)\\host\\host.exe").size(), 1u) << Lines(listed);
    EXPECT_EQ(Containing(listed, L"readme.txt").size(), 1u) << Lines(listed);
    // Deleting the host's folder or its Plugins folder would delete the plugin.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), L"F c:\\program files (x86)\\host\\"), 0) << Lines(listed);
    EXPECT_EQ(Containing(listed, L"F c:\\program files (x86)\\host\\Plugins").size(), 1u) << Lines(listed);
}

// Settings kept in one folder by several installed versions, or by the user's and the machine's copy of one
// product, belong to none of them alone.
TEST_F(OwnershipTest, AFolderFoundByNameThatAnotherRegisteredProgramAnswersToIsLeft) {
    const std::wstring roaming = L"C:\\Users\\Tester\\AppData\\Roaming";
    fake.files.AddFile(roaming + L"\\Blendo\\Blendo\\settings.ini");
    fake.files.AddFile(roaming + L"\\Tiller\\prefs.ini");
    fake.files.AddFile(roaming + L"\\Other Co\\Update\\queue.dat");
    Register(L"Blendo 4.2", L"Blendo 4.2", L"Blendo", L"C:\\Program Files (x86)\\Blendo 4.2\\",
             L"C:\\Program Files (x86)\\Blendo 4.2\\uninst.exe");
    fake.registry.SetValue(RootKey::CurrentUser, std::wstring(kUninstall) + L"Tiller", Text(L"DisplayName", L"Tiller"));
    fake.registry.SetValue(RootKey::CurrentUser, std::wstring(kUninstall) + L"Tiller",
                           Text(L"InstallLocation", L"C:\\Users\\Tester\\AppData\\Local\\Programs\\Tiller\\"));
    Register(L"OtherUpdate", L"Other Updater", L"Other Co", L"C:\\Program Files (x86)\\Other Co\\",
             L"C:\\Program Files (x86)\\Other Co\\uninst.exe");

    const struct {
        const wchar_t* name;
        const wchar_t* publisher;
        const wchar_t* folder;
    } cases[] = {
        {L"Blendo 4.4", L"Blendo", L"C:\\Program Files (x86)\\Blendo 4.4"},
        {L"Tiller", L"Tiller", L"C:\\Program Files (x86)\\Tiller"},
        {L"Update", L"-", L"C:\\Program Files (x86)\\Update"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.name));
        const std::vector<std::wstring> listed =
            Scan(Record(c.name, c.name, c.publisher, c.folder, std::wstring(c.folder) + L"\\uninst.exe"));
        EXPECT_EQ(Containing(listed, roaming), std::vector<std::wstring>{}) << Lines(listed);
    }
}

}  // namespace
}  // namespace zentu
