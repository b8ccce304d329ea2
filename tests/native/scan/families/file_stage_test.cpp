// The whole file stage on one machine: the order of its steps, one listing per folder, decoys left alone.
#include "frame/app_frame.h"
#include "tests/native/scan/families/file_stage_fixture.h"

namespace zentu::testing_files {
namespace {

// Plants what one program left behind together with look-alikes on one machine, runs the whole
// file stage and compares the complete list of items in order. The constructor changes the record,
// adds a filter entry and plants the files, all before Scanner() is first called. A test may then
// set component folders with AimComponents, which creates the scanner, and start the stage.
// Because the whole list is compared, a decoy that is taken and a step that runs out of turn both
// make the test fail.
class FileStageOrderTest : public FileStageTest {
protected:
    FileStageOrderTest() {
        record.Publisher = L"Zentu";
        record.DisplayName = L"Foo";
        // The entry is keyed by publisher and name in lower case, matching the record set above.
        // It names the Extra folder, which has neither the program's name nor a place in its
        // folder and which shows up at the end of the expected list.
        filter.AddEntry(L"zentu foo", L"", L"CSIDL_APPDATA\\Zentu\\Extra", L"");
        const std::wstring foo = kFoo;
        const std::wstring data = kProgramData;
        const std::wstring roaming = kAppData;
        const std::wstring code = kProductCode;
        // What the program left.
        fake.files.AddFile(foo + L"\\foo.exe");
        fake.files.AddFile(foo + L"\\bin\\foo.dll");
        fake.files.AddFile(L"C:\\Program Files (x86)\\Common Files\\Foo\\shared.dll");
        fake.files.AddFile(data + L"\\Zentu\\Foo\\common.bin");
        fake.files.AddFile(roaming + L"\\Zentu\\Foo\\user.bin");
        fake.files.AddFile(data + L"\\Microsoft\\Installer\\" + code + L"\\foo.ico");
        fake.files.AddFile(std::wstring(kCommonPrograms) + L"\\Zentu\\Foo\\Foo.lnk");
        fake.files.AddFile(std::wstring(kPrograms) + L"\\Foo\\Readme.lnk");
        AddLink(std::wstring(kDesktop) + L"\\Foo.lnk", foo + L"\\foo.exe");
        // The target tool.exe is not planted as a file. The shortcut belongs to the program
        // because its target lies in the install folder, not because the target exists.
        AddLink(std::wstring(kCommonDesktop) + L"\\Foo Tools.lnk", foo + L"\\bin\\tool.exe");
        fake.files.AddFile(roaming + L"\\Zentu\\Extra\\extra.txt");
        // Decoys: other programs' files, shared and system folders, look-alike names.
        fake.files.AddFile(L"C:\\Program Files (x86)\\Foo2\\foo2.exe");
        fake.files.AddFile(L"C:\\Program Files (x86)\\Common Files\\System\\ole.dll");
        fake.files.AddFile(data + L"\\Zentu\\Bar\\bar.bin");
        fake.files.AddFile(data + L"\\Microsoft\\Installer\\{OTHER}\\x.ico");
        fake.files.AddFile(data + L"\\Microsoft\\Crypto\\key.bin");
        fake.files.AddFile(roaming + L"\\Zentu\\Foo2\\foo2.bin");
        fake.files.AddFile(std::wstring(kCommonPrograms) + L"\\Accessories\\Paint.lnk");
        fake.files.AddFile(std::wstring(kCommonPrograms) + L"\\Zentu\\Bar\\Bar.lnk");
        // The target begins with the same characters as the install folder but lies in Foo2, so a
        // plain comparison of the beginnings without the backslash would take this shortcut.
        AddLink(std::wstring(kDesktop) + L"\\Foo2.lnk", L"C:\\Program Files (x86)\\Foo2\\foo2.exe");
        AddLink(std::wstring(kDesktop) + L"\\Notepad.lnk", L"C:\\Windows\\notepad.exe");
        fake.files.AddJunction(data + L"\\Loop", data);
        // Lies inside a folder that is taken: the link is listed as a folder item, but notepad.exe
        // behind it must not appear.
        fake.files.AddJunction(roaming + L"\\Zentu\\Foo\\Link", L"C:\\Windows");
        fake.files.AddFile(L"C:\\Windows\\notepad.exe");
    }

    void AimComponents() {
        // The first folder lies in the install folder and must not be listed again, the second
        // adds a folder elsewhere, and the third is the shared parent, which must be refused so
        // that System\ole.dll stays out.
        Scanner().ComponentFolders = {L"c:\\program files (x86)\\foo\\bin\\",
                                      L"c:\\program files (x86)\\common files\\foo\\",
                                      L"c:\\program files (x86)\\common files\\"};
    }
};

TEST_F(FileStageOrderTest, StepsRunInTheirOrderAndListOnlyWhatTheProgramLeft) {
    AimComponents();
    ScanFiles();
    const std::wstring data = kProgramData;
    const std::wstring roaming = kAppData;
    const std::wstring code = kProductCode;
    // The install folder and the component folders appear in lower case with a trailing backslash,
    // the others as they are on disk. A data folder found by name has no item of its own, unlike
    // the installer cache folder and the folder from the filter entry.
    const std::vector<std::wstring> expected = {
        L"D c:\\program files (x86)\\foo\\",
        L"F c:\\program files (x86)\\foo\\foo.exe",
        L"D c:\\program files (x86)\\foo\\bin",
        L"F c:\\program files (x86)\\foo\\bin\\foo.dll",
        L"D c:\\program files (x86)\\common files\\foo\\",
        L"F c:\\program files (x86)\\common files\\foo\\shared.dll",
        // Only the publisher's folder directly in the data folder counts: the Start menu's "Zentu" deep below
        // "Microsoft" is not taken for it.
        L"F " + data + L"\\Zentu\\Foo\\common.bin",
        L"F " + roaming + L"\\Zentu\\Foo\\user.bin",
        L"D " + roaming + L"\\Zentu\\Foo\\Link",
        L"D " + data + L"\\Microsoft\\Installer\\" + code,
        L"F " + data + L"\\Microsoft\\Installer\\" + code + L"\\foo.ico",
        L"F " + std::wstring(kCommonPrograms) + L"\\Zentu\\Foo\\Foo.lnk",
        L"F " + std::wstring(kPrograms) + L"\\Foo\\Readme.lnk",
        L"F " + std::wstring(kDesktop) + L"\\Foo.lnk",
        L"F " + std::wstring(kCommonDesktop) + L"\\Foo Tools.lnk",
        L"D " + roaming + L"\\Zentu\\Extra",
        L"F " + roaming + L"\\Zentu\\Extra\\extra.txt",
    };
    EXPECT_EQ(Items(), expected);
    // The stage uses up the component folders, so none of them is left for a later scan.
    EXPECT_TRUE(Scanner().ComponentFolders.empty());
}

TEST_F(FileStageOrderTest, EveryFolderIsListedAtMostOnceAndNothingIsWritten) {
    AimComponents();
    ScanFiles();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ListedTwice().empty()) << ListedTwice().front();
    EXPECT_EQ(files.writes, 0);
    EXPECT_EQ(fake.shell.iconsLive(), 0u);
}

TEST_F(FileStageOrderTest, AStopDuringOneStepEndsTheWholeStage) {
    // The pump watches the result instead of counting calls: once bin is the third item, the stop
    // keeps foo.dll inside it and all later steps from adding anything.
    Scanner().SetMessagePump([this] {
        if (fileItems.size() >= 3) Scanner().Stop();
    });
    ScanFiles();
    const std::vector<std::wstring> expected = {L"D c:\\program files (x86)\\foo\\",
                                                L"F c:\\program files (x86)\\foo\\foo.exe",
                                                L"D c:\\program files (x86)\\foo\\bin"};
    EXPECT_EQ(Items(), expected);
}

TEST_F(FileStageOrderTest, APathScanListsTheFilesFolderButNeverTheInstallerCache) {
    // Set before the first Scanner() call. The install location now names a file, and the scan has
    // to list the folder that holds it. The installer cache folder of the product code is planted
    // but must not appear.
    record.Publisher = L"";
    record.DisplayName = L"foo.exe";
    record.InstallLocation = L"C:\\Program Files (x86)\\Foo\\foo.exe";
    Scanner().ScanFilesOnly();
    const std::vector<std::wstring> expected = {
        L"D c:\\program files (x86)\\foo\\",           L"F c:\\program files (x86)\\foo\\foo.exe",
        L"D c:\\program files (x86)\\foo\\bin",        L"F c:\\program files (x86)\\foo\\bin\\foo.dll",
        L"F " + std::wstring(kDesktop) + L"\\Foo.lnk", L"F " + std::wstring(kCommonDesktop) + L"\\Foo Tools.lnk",
    };
    EXPECT_EQ(Items(), expected);
}

}  // namespace
}  // namespace zentu::testing_files
