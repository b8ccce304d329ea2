// The install folder, its protected files, the component folders and the Installer cache folder.
#include "tests/native/scan/families/file_stage_fixture.h"

namespace zentu::testing_files {
namespace {

using InstallFolderTest = FileStageTest;

// Held as a wstring so that the tests can append literals to it with plus.
const std::wstring kFooDir = kFoo;

// Sub was added first, so it comes before A.dll, and Deeper is finished before the walk returns to
// A.dll although it was added last. The install folder's own item is in lower case and ends in a
// backslash; names found below it keep their case and get no trailing backslash.
TEST_F(InstallFolderTest, ListsTheFolderThenItsContentsDepthFirstInListingOrder) {
    fake.files.AddFile(kFooDir + L"\\Sub\\B.txt", "bb");
    fake.files.AddFile(kFooDir + L"\\A.dll", "12345");
    fake.files.AddFile(kFooDir + L"\\Sub\\Deeper\\C.ini", "c");
    ScanFiles();
    const std::vector<std::wstring> expected = {
        L"D c:\\program files (x86)\\foo\\",
        L"D c:\\program files (x86)\\foo\\Sub",
        L"F c:\\program files (x86)\\foo\\Sub\\B.txt",
        L"D c:\\program files (x86)\\foo\\Sub\\Deeper",
        L"F c:\\program files (x86)\\foo\\Sub\\Deeper\\C.ini",
        L"F c:\\program files (x86)\\foo\\A.dll",
    };
    EXPECT_EQ(Items(), expected);
    // The checks below index into the list, so a wrong size has to end the test here.
    ASSERT_EQ(fileItems.size(), expected.size());
    // Sizes are the byte counts of the planted contents, bb and 12345; a folder item carries 0.
    EXPECT_EQ(fileItems[2].FileSize, 2);
    EXPECT_EQ(fileItems[5].FileSize, 5);
    EXPECT_EQ(fileItems[0].FileSize, 0);
    // The scan only reads; a write to the file system would show up in this counter.
    EXPECT_EQ(files.writes, 0);
}

// The same kind of tree as above, but now the listing itself delivers A.dll before Sub. The items
// follow, which shows that the scanner takes the order from the listing and puts neither files nor
// folders first by itself.
TEST_F(InstallFolderTest, SortedListingOrderIsKept) {
    fake.files.SetSortListings(true);
    fake.files.AddFile(kFooDir + L"\\Sub\\B.txt");
    fake.files.AddFile(kFooDir + L"\\A.dll");
    ScanFiles();
    const std::vector<std::wstring> expected = {
        L"D c:\\program files (x86)\\foo\\",
        L"F c:\\program files (x86)\\foo\\A.dll",
        L"D c:\\program files (x86)\\foo\\Sub",
        L"F c:\\program files (x86)\\foo\\Sub\\B.txt",
    };
    EXPECT_EQ(Items(), expected);
}

// Each junction gives one folder item and nothing from behind it. Following Loop would come back
// to the install folder without end, Up would lead to the programs of others and System into the
// Windows folder, where notepad.exe is planted to reveal a walk that went through.
TEST_F(InstallFolderTest, ReparsePointsAreListedButNeverEntered) {
    fake.files.AddFile(kFooDir + L"\\foo.exe");
    fake.files.AddJunction(kFooDir + L"\\Loop", kFooDir);  // a cycle
    fake.files.AddJunction(kFooDir + L"\\Sub\\Up", L"C:\\Program Files (x86)");
    fake.files.AddJunction(kFooDir + L"\\System", L"C:\\Windows");
    fake.files.AddFile(L"C:\\Windows\\notepad.exe");
    fake.files.AddFile(kFooDir + L"\\Sub\\x.txt");
    ScanFiles();
    const std::vector<std::wstring> expected = {
        L"D c:\\program files (x86)\\foo\\",        L"F c:\\program files (x86)\\foo\\foo.exe",
        L"D c:\\program files (x86)\\foo\\Loop",    L"D c:\\program files (x86)\\foo\\Sub",
        L"D c:\\program files (x86)\\foo\\Sub\\Up", L"F c:\\program files (x86)\\foo\\Sub\\x.txt",
        L"D c:\\program files (x86)\\foo\\System",
    };
    EXPECT_EQ(Items(), expected);
    EXPECT_TRUE(ItemsContaining(L"notepad").empty());
}

// The rule for junctions holds for the starting folder too: its own item is listed, but
// notepad.exe behind it is not.
TEST_F(InstallFolderTest, AnInstallFolderThatIsItselfAJunctionIsNotWalked) {
    fake.files.AddFile(L"C:\\Windows\\notepad.exe");
    fake.files.AddJunction(kFooDir, L"C:\\Windows");
    ScanFiles();
    EXPECT_EQ(Items(), std::vector<std::wstring>{L"D c:\\program files (x86)\\foo\\"});
}

// A leading dot in the name is enough to leave an entry out. For a folder such as .git this
// includes its contents, so config does not appear either.
TEST_F(InstallFolderTest, DotNamesAreNeitherListedNorEntered) {
    fake.files.AddFile(kFooDir + L"\\.git\\config");
    fake.files.AddFile(kFooDir + L"\\.hidden");
    fake.files.AddFile(kFooDir + L"\\keep.txt");
    ScanFiles();
    const std::vector<std::wstring> expected = {L"D c:\\program files (x86)\\foo\\",
                                                L"F c:\\program files (x86)\\foo\\keep.txt"};
    EXPECT_EQ(Items(), expected);
}

// The attributes do not filter anything here; the hidden folder and the hidden system file are
// listed like ordinary entries.
TEST_F(InstallFolderTest, HiddenAndSystemEntriesAreListed) {
    fake.files.AddFile(kFooDir + L"\\h.dat", "", attr::kHidden | attr::kSystem);
    fake.files.AddFolder(kFooDir + L"\\Cache", attr::kHidden);
    ScanFiles();
    const std::vector<std::wstring> expected = {L"D c:\\program files (x86)\\foo\\",
                                                L"F c:\\program files (x86)\\foo\\h.dat",
                                                L"D c:\\program files (x86)\\foo\\Cache"};
    EXPECT_EQ(Items(), expected);
}

// A folder whose listing fails still gets its own item, because its parent could be read. The
// failure ends only that branch: after.txt, which follows Locked in the listing, is still reached.
TEST_F(InstallFolderTest, AnUnreadableFolderIsListedAndSkippedAndTheWalkGoesOn) {
    fake.files.AddFile(kFooDir + L"\\Locked\\secret.txt");
    fake.files.AddFile(kFooDir + L"\\after.txt");
    fake.files.SetUnreadable(kFooDir + L"\\Locked");
    ScanFiles();
    const std::vector<std::wstring> expected = {L"D c:\\program files (x86)\\foo\\",
                                                L"D c:\\program files (x86)\\foo\\Locked",
                                                L"F c:\\program files (x86)\\foo\\after.txt"};
    EXPECT_EQ(Items(), expected);
}

// When the listing fails for the starting folder itself, its item remains as the single result.
TEST_F(InstallFolderTest, AnUnreadableInstallFolderIsListedWithoutContents) {
    fake.files.AddFile(kFooDir + L"\\foo.exe");
    fake.files.SetUnreadable(kFooDir);
    ScanFiles();
    EXPECT_EQ(Items(), std::vector<std::wstring>{L"D c:\\program files (x86)\\foo\\"});
}

// Two cases share this test: first the folder does not exist, then the location names an existing
// file. In the second case the scanner must not fall back to the parent folder, which would bring
// in other-tool.exe.
TEST_F(InstallFolderTest, AMissingInstallFolderOrOneNamingAFileListsNothingOfIt) {
    ScanFiles();
    EXPECT_TRUE(Items().empty());

    fake.files.AddFile(L"C:\\Tools\\foo.exe");
    fake.files.AddFile(L"C:\\Tools\\other-tool.exe");
    record.InstallLocation = L"C:\\Tools\\foo.exe";
    // ScanFiles works with a fresh scanner after this reset. Without it the second scan could
    // still use what was set up for the previous location.
    scanner.reset();
    ScanFiles();
    EXPECT_TRUE(Items().empty());
}

// The four spellings differ in case, slashes, doubled separators and outer blanks, yet name one
// folder. Later comparisons rely on this single lower-case form with one trailing backslash.
TEST_F(InstallFolderTest, TrailingBackslashMixedCaseAndBlanksGiveTheSameItems) {
    fake.files.AddFile(kFooDir + L"\\A.dll");
    for (const wchar_t* location : {L"C:\\Program Files (x86)\\Foo\\", L"  c:\\PROGRAM FILES (X86)\\foo  ",
                                    L"C:/Program Files (x86)/Foo", L"C:\\Program Files (x86)\\\\Foo\\\\"}) {
        SCOPED_TRACE(location);
        record.InstallLocation = location;
        scanner.reset();
        // Items pile up across scans, so the list is emptied for each spelling.
        fileItems.clear();
        ScanFiles();
        const std::vector<std::wstring> expected = {L"D c:\\program files (x86)\\foo\\",
                                                    L"F c:\\program files (x86)\\foo\\A.dll"};
        EXPECT_EQ(Items(), expected);
    }
}

// Install locations that are shared or system folders, or that cannot be used safely: nothing at all is
// listed, not even the data folders, Start menu folders or desktop shortcuts that would match the program.
TEST_F(InstallFolderTest, GuardedOrUnsafeInstallLocationsListNothingAtAll) {
    // These files are bait: the first two would match the program by its name Foo, the others lie
    // in the folders that some of the locations below name. An empty result therefore means that
    // the location was rejected, not that there was nothing to find.
    fake.files.AddFile(std::wstring(kProgramData) + L"\\Foo\\data.bin");
    fake.files.AddFile(std::wstring(kPrograms) + L"\\Foo\\Foo.lnk");
    fake.files.AddFile(L"C:\\Windows\\System32\\drivers\\disk.sys");
    fake.files.AddFile(L"C:\\Users\\Other\\ntuser.dat");
    fake.files.AddFile(L"C:\\Program Files (x86)\\Common Files\\shared.dll");
    fake.files.AddFile(L"C:\\Program Files\\Common Files\\shared64.dll");
    // The list mixes guarded folders with forms that are refused outright. C:\Windows. is read as
    // C:\Windows and then guarded, while C:\Windows.. is refused because of its two dots; both
    // have to end with no items. The relative and unexpanded forms at the end must not be
    // completed from a current folder or an environment variable.
    const wchar_t* const locations[] = {
        L"",
        L"   ",
        L"C:",
        L"C:\\",
        L"c:/",
        L"C:\\Windows",
        L"c:\\windows\\",
        L"C:\\Windows\\System32\\drivers",
        L"C:\\Windows\\SysWOW64",
        L"C:\\Program Files (x86)",
        L"C:\\Program Files",
        L"C:\\Program Files (x86)\\Common Files",
        L"C:\\Program Files\\Common Files",
        L"C:\\ProgramData",
        L"C:\\ProgramData\\Microsoft",
        L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu",
        L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
        L"C:\\Users",
        L"C:\\Users\\Public",
        L"C:\\Users\\Public\\Desktop",
        L"C:\\Users\\Tester",
        L"C:\\Users\\Tester\\AppData",
        L"C:\\Users\\Tester\\AppData\\Roaming",
        L"C:\\Users\\Tester\\AppData\\Local",
        L"C:\\Users\\Tester\\Desktop",
        L"C:\\Users\\Tester\\Documents",
        L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
        L"C:/Windows",
        L"C:\\\\Windows",
        L"C:\\Windows.",
        L"C:\\Windows..",
        L"C:\\Windows. ",
        L"C:\\Windows \\",
        L"\\\\?\\C:\\Windows",
        L"\\\\.\\C:\\Windows",
        L"C:\\Program Files (x86)\\Foo\\..\\..",
        L"C:\\Program Files (x86)\\.\\Common Files",
        L"%ProgramFiles%\\Foo",
        L"Foo",
        L"\\Windows",
        L"C:Windows",
        L"\\\\server",
    };
    for (const wchar_t* location : locations) {
        SCOPED_TRACE(location);
        record.InstallLocation = location;
        record.DisplayName = L"Foo";
        scanner.reset();
        fileItems.clear();
        // The shortcut points into the location under test, so it would count as the program's own
        // if the scan went on after rejecting the location.
        AddLink(std::wstring(kDesktop) + L"\\Foo.lnk", std::wstring(location) + L"\\foo.exe");
        ScanFiles();
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(Items().empty()) << Items().front();
    }
    EXPECT_EQ(files.writes, 0);
}

// Windows drops a trailing dot from a component, so Foo Inc. and Foo Inc are one folder. The items
// carry the form without the dot, which is the name found on disk.
TEST_F(InstallFolderTest, AComponentWithOneTrailingDotNamesTheFolderWindowsReadsItAs) {
    fake.files.AddFile(L"C:\\Program Files (x86)\\Foo Inc\\Foo\\foo.exe");
    record.InstallLocation = L"C:\\Program Files (x86)\\Foo Inc.\\Foo";
    ScanFiles();
    const std::vector<std::wstring> expected = {L"D c:\\program files (x86)\\foo inc\\foo\\",
                                                L"F c:\\program files (x86)\\foo inc\\foo\\foo.exe"};
    EXPECT_EQ(Items(), expected);
}

// Foo2 and Foo Tools both begin with the text of the install folder. They stay out because a
// folder counts as inside only when its path goes on after a backslash, not after further letters
// of the name.
TEST_F(InstallFolderTest, SiblingFolderSharingTheNamePrefixIsNotTouched) {
    fake.files.AddFile(kFooDir + L"\\foo.exe");
    fake.files.AddFile(L"C:\\Program Files (x86)\\Foo2\\foo2.exe");
    fake.files.AddFile(L"C:\\Program Files (x86)\\Foo Tools\\tool.exe");
    ScanFiles();
    const std::vector<std::wstring> expected = {L"D c:\\program files (x86)\\foo\\",
                                                L"F c:\\program files (x86)\\foo\\foo.exe"};
    EXPECT_EQ(Items(), expected);
}

// ---- Protected files of the maker's products

class ProtectedFilesTest : public FileStageTest {
protected:
    // Sets up a product for which the filter names protected files, and plants an unprotected
    // neighbour next to each of the three in the install folder. Tests can thus tell a file that
    // was held back from a folder that was not walked.
    ProtectedFilesTest() {
        record.Publisher = L"Zentu";
        record.DisplayName = L"Foo 2";  // the row name occurs in "zentu foo 2"
        // The last field is a comma-separated list. A path after CSIDL_LOCAPTION is taken below
        // the install folder and one after CSIDL_COMMON_APPDATA below ProgramData, as the tests'
        // results show; the NOPREFIX entry must not upset the others.
        filter.AddEntry(L"zentu foo", L"", L"",
                        L"CSIDL_LOCAPTION\\key.dat,CSIDL_LOCAPTION\\Sub\\lic.dat,CSIDL_LOCAPTION\\A\\B\\deep.dat,"
                        L"CSIDL_COMMON_APPDATA\\Zentu\\Foo 2\\Keys\\vault.db,NOPREFIX\\x.dat");
        fake.files.AddFile(kFooDir + L"\\key.dat");
        fake.files.AddFile(kFooDir + L"\\foo.exe");
        fake.files.AddFile(kFooDir + L"\\Sub\\lic.dat");
        fake.files.AddFile(kFooDir + L"\\Sub\\other.txt");
        fake.files.AddFile(kFooDir + L"\\A\\B\\deep.dat");
        fake.files.AddFile(kFooDir + L"\\A\\B\\near.txt");
        fake.files.AddFile(kFooDir + L"\\A\\a.txt");
    }
};

// No folder item appears at all. A protected file holds back its folder and the folders above it
// up to the install folder: deep.dat keeps out A\B, A and Foo. The other files are still listed
// one by one.
TEST_F(ProtectedFilesTest, ProtectedFilesAndEveryFolderHoldingOneStayOut) {
    ScanFiles();
    const std::vector<std::wstring> expected = {
        L"F c:\\program files (x86)\\foo\\foo.exe",
        L"F c:\\program files (x86)\\foo\\Sub\\other.txt",
        L"F c:\\program files (x86)\\foo\\A\\B\\near.txt",
        L"F c:\\program files (x86)\\foo\\A\\a.txt",
    };
    EXPECT_EQ(Items(), expected);
}

// Protection applies to the paths, not to one walk. The data folder is found in a later step, and
// there too vault.db holds back Keys and Foo 2 while their other files are listed.
TEST_F(ProtectedFilesTest, AProtectedFileOutsideTheInstallFolderStaysOutOfLaterWalks) {
    // The data folder "Foo 2" below the publisher folder "Zentu" holds a protected file in a sub-folder.
    fake.files.AddFile(L"C:\\ProgramData\\Zentu\\Foo 2\\cache.bin");
    fake.files.AddFile(L"C:\\ProgramData\\Zentu\\Foo 2\\Keys\\vault.db");
    fake.files.AddFile(L"C:\\ProgramData\\Zentu\\Foo 2\\Keys\\old.db");
    ScanFiles();
    const std::vector<std::wstring> expected = {L"F C:\\ProgramData\\Zentu\\Foo 2\\cache.bin",
                                                L"F C:\\ProgramData\\Zentu\\Foo 2\\Keys\\old.db"};
    EXPECT_EQ(ItemsContaining(L"ProgramData"), expected);
}

// The filter entry has an empty list of protected files, so it holds back neither key.dat nor the
// folder around it.
TEST_F(InstallFolderTest, ARowWithoutProtectedFilesListsTheInstallFolder) {
    record.Publisher = L"Zentu";
    filter.AddEntry(L"zentu foo", L"", L"", L"");
    fake.files.AddFile(kFooDir + L"\\key.dat");
    ScanFiles();
    const std::vector<std::wstring> expected = {L"D c:\\program files (x86)\\foo\\",
                                                L"F c:\\program files (x86)\\foo\\key.dat"};
    EXPECT_EQ(Items(), expected);
}

// The protected paths are built from the install location, so they must be brought to the same
// form as the walked paths before they are compared. Otherwise a slash or a doubled backslash in
// the record would let key.dat through.
TEST_F(ProtectedFilesTest, ProtectedFilesStayOutWhateverFormTheInstallLocationIsWrittenIn) {
    for (const wchar_t* location : {L"C:/Program Files (x86)/Foo", L"c:\\PROGRAM FILES (X86)\\\\Foo\\"}) {
        SCOPED_TRACE(location);
        record.InstallLocation = location;
        scanner.reset();
        fileItems.clear();
        ScanFiles();
        EXPECT_TRUE(ItemsContaining(L"key.dat").empty());
        EXPECT_TRUE(ItemsContaining(L"lic.dat").empty());
        // Shows that the walk took place; the two checks above would also pass on an empty list.
        EXPECT_EQ(ItemsContaining(L"foo.exe").size(), 1u);
    }
}

TEST_F(ProtectedFilesTest, ProtectedFilesAreKeptOutAlsoWhenTheInstallFolderIsGone) {
    fake.files.DeleteTree(kFooDir);
    fake.files.AddFile(L"C:\\ProgramData\\Zentu\\Foo 2\\Keys\\vault.db");
    ScanFiles();
    EXPECT_TRUE(Items().empty());
}

// ---- Component folders

TEST_F(InstallFolderTest, ComponentFoldersThatExistAreListedOnceWithTheirContents) {
    fake.files.AddFile(kFooDir + L"\\bin\\foo.dll");
    fake.files.AddFile(L"C:\\Program Files (x86)\\Common Files\\Foo Shared\\s.dll");
    fake.files.AddFile(L"C:\\Program Files (x86)\\Common Files\\other.dll");
    fake.files.AddFile(L"C:\\Windows\\System32\\kernel32.dll");
    fake.files.AddFile(L"C:\\Program Files (x86)\\Foo Inc\\Foo\\f.dll");
    fake.files.AddFile(L"C:\\Program Files (x86)\\Foo Inc\\Bar\\bar.dll");
    // The folders are handed over through the scanner, so the same instance has to be filled here
    // and then used by ScanFiles.
    TRegeditScanClasses& s = Scanner();
    // Nine candidates, of which one adds items. The first two are covered by the install folder's
    // walk and must not appear again; the rest are dropped for the reasons beside them. The
    // accepted folder comes after the whole install folder in the result.
    s.ComponentFolders = {
        L"c:\\program files (x86)\\foo\\",                       // the install folder itself
        L"c:\\program files (x86)\\foo\\bin\\",                  // already walked with it
        L"c:\\program files (x86)\\common files\\foo shared\\",  // the program's own, elsewhere
        L"c:\\program files (x86)\\common files\\",              // guarded
        L"c:\\windows\\system32\\",                              // guarded
        L"c:\\windows\\system32\\drivers\\",                     // inside the Windows folder
        L"c:\\program files (x86)\\",                            // guarded, above the install folder
        L"c:\\missing\\",                                        // gone
        L"c:\\program files (x86)\\foo\\..\\..\\",               // climbs out
    };
    ScanFiles();
    const std::vector<std::wstring> expected = {
        L"D c:\\program files (x86)\\foo\\",
        L"D c:\\program files (x86)\\foo\\bin",
        L"F c:\\program files (x86)\\foo\\bin\\foo.dll",
        L"D c:\\program files (x86)\\common files\\foo shared\\",
        L"F c:\\program files (x86)\\common files\\foo shared\\s.dll",
    };
    EXPECT_EQ(Items(), expected);
    // The file stage uses the list up, so that folders of one product cannot reach the scan of the
    // next.
    EXPECT_TRUE(s.ComponentFolders.empty());
    EXPECT_TRUE(ListedTwice().empty());
}

// Foo Inc is not on the list of system folders, so the guard alone would let it through. It is
// dropped because it lies above the install folder: walking it would list Bar, a neighbouring
// product.
TEST_F(InstallFolderTest, AComponentFolderAboveTheInstallFolderIsTheMakersAndIsLeftAlone) {
    record.InstallLocation = L"C:\\Program Files (x86)\\Foo Inc\\Foo";
    fake.files.AddFile(L"C:\\Program Files (x86)\\Foo Inc\\Foo\\f.dll");
    fake.files.AddFile(L"C:\\Program Files (x86)\\Foo Inc\\Bar\\bar.dll");
    Scanner().ComponentFolders = {L"c:\\program files (x86)\\foo inc\\"};
    ScanFiles();
    EXPECT_TRUE(ItemsContaining(L"bar").empty());
    const std::vector<std::wstring> expected = {L"D c:\\program files (x86)\\foo inc\\foo\\",
                                                L"F c:\\program files (x86)\\foo inc\\foo\\f.dll"};
    EXPECT_EQ(Items(), expected);
}

// An empty location ends the scan early, and the list has to be cleared on that way out too.
// Leftover folders would otherwise be taken for those of the next product.
TEST_F(InstallFolderTest, ComponentFoldersAreEmptiedAlsoWhenNothingIsScanned) {
    record.InstallLocation = L"";
    Scanner().ComponentFolders = {L"c:\\program files (x86)\\foo\\"};
    ScanFiles();
    EXPECT_TRUE(Scanner().ComponentFolders.empty());
}

// ---- The Installer's cache folder of the product

TEST_F(InstallFolderTest, InstallerCacheFoldersOfTheProductCodeAreListedOnAFullScan) {
    const std::wstring common = std::wstring(kProgramData) + L"\\Microsoft\\Installer\\" + kProductCode;
    const std::wstring user = std::wstring(kAppData) + L"\\Microsoft\\Installer\\" + kProductCode;
    fake.files.AddFile(common + L"\\foo.ico");
    fake.files.AddFile(user + L"\\bar.ico");
    fake.files.AddFile(std::wstring(kProgramData) + L"\\Microsoft\\Installer\\{OTHER}\\x.ico");
    ScanFiles();
    const std::vector<std::wstring> expected = {L"D " + common, L"F " + common + L"\\foo.ico", L"D " + user,
                                                L"F " + user + L"\\bar.ico"};
    EXPECT_EQ(ItemsContaining(L"\\Installer\\"), expected);
}

// The key name becomes part of a path, so a bad one would lead elsewhere: an empty name or {X}\..
// would give the whole Installer folder, and .. the Microsoft folder above it. The two planted
// files lie where such a walk would find them.
TEST_F(InstallFolderTest, InstallerCacheFolderIsNeverListedByAPathScanOrForAnUnsafeKeyName) {
    fake.files.AddFile(std::wstring(kProgramData) + L"\\Microsoft\\Installer\\{X}\\x.ico");
    fake.files.AddFile(std::wstring(kProgramData) + L"\\Microsoft\\Windows\\Start Menu\\Programs\\Word.lnk");
    for (const wchar_t* keyName : {L"", L".", L"..", L"...", L"..\\..", L"../..", L"{X}\\..", L"C:", L"*"}) {
        SCOPED_TRACE(keyName);
        scanner.reset();
        ScanFiles(keyName);
        EXPECT_TRUE(ItemsContaining(L"ProgramData\\Microsoft").empty());
    }
}

// ---- Stop

TEST_F(InstallFolderTest, AStopIsSeenBeforeTheNextFolderEntry) {
    for (int i = 0; i < 10; ++i) fake.files.AddFile(kFooDir + L"\\f" + std::to_wstring(i) + L".txt");
    // Would match the program by name in a later step, so its absence shows that the stop ends the
    // whole stage and not just the current folder.
    fake.files.AddFile(std::wstring(kProgramData) + L"\\Foo\\data.bin");
    int pumps = 0;
    Scanner().SetMessagePump([&] {
        if (++pumps == 4) Scanner().Stop();
    });
    ScanFiles();
    // The folder item and the three entries seen before the fourth pump.
    const std::vector<std::wstring> expected = {
        L"D c:\\program files (x86)\\foo\\", L"F c:\\program files (x86)\\foo\\f0.txt",
        L"F c:\\program files (x86)\\foo\\f1.txt", L"F c:\\program files (x86)\\foo\\f2.txt"};
    EXPECT_EQ(Items(), expected);
    // No further pump call follows the stop.
    EXPECT_EQ(pumps, 4);
}

// Not even the install folder's own item appears, unlike in the test above, where it was listed
// before the first entry. Starting a scan does not clear an earlier stop request.
TEST_F(InstallFolderTest, AStopRequestedBeforehandListsNothing) {
    fake.files.AddFile(kFooDir + L"\\foo.exe");
    Scanner().Stop();
    ScanFiles();
    EXPECT_TRUE(Items().empty());
}

}  // namespace
}  // namespace zentu::testing_files
