// The folders and files that the protected-items table names for the maker's own products.
#include "frame/app_frame.h"
#include "tests/native/scan/families/file_stage_fixture.h"

namespace zentu::testing_files {
namespace {

// Checks how the paths column of a protected-items row becomes listed files and folders. The
// fixture sets up a row named "zentu foo" with valid and unusable entries, and the tests run the
// path scan alone or inside a full scan. The row is found through the publisher and display name,
// or, in the derived fixture, through a file's product name. The set of seen paths is passed into
// the scan and keeps a path from being listed twice.
class MakerPathsTest : public FileStageTest {
protected:
    MakerPathsTest() {
        // Publisher and display name together give "zentu foo pro", which contains the row name,
        // so the row applies to this edition too.
        record.Publisher = L"Zentu";
        record.DisplayName = L"Foo Pro";
        // Of the eight entries four give paths. The unknown prefix, the lower-case prefix, the
        // entry without a backslash and the one climbing out with ".." are skipped; the last entry
        // gives the install folder.
        filter.AddEntry(L"zentu foo", L"",
                        L"CSIDL_COMMON_PROGRAMS\\Zentu Foo,CSIDL_APPDATA\\Zentu\\Foo\\settings.ini,"
                        L"CSIDL_APPDATA\\Zentu\\Gone,BADPREFIX\\x,csidl_appdata\\lower,NoBackslash,"
                        L"CSIDL_COMMON_APPDATA\\..\\Windows,CSIDL_LOCAPTION\\",
                        L"");
        fake.files.AddFile(std::wstring(kCommonPrograms) + L"\\Zentu Foo\\Foo.lnk");
        fake.files.AddFile(std::wstring(kAppData) + L"\\Zentu\\Foo\\settings.ini", "12345");
    }

    std::vector<std::wstring> Scan() {
        SeenPaths seen;
        zentu::ScanMakerPaths(Scanner(), seen);
        return Items();
    }
};

TEST_F(MakerPathsTest, TableEntriesAreListedInOrderFilesByThemselvesFoldersWithTheirContents) {
    const std::vector<std::wstring> expected = {
        L"D " + std::wstring(kCommonPrograms) + L"\\Zentu Foo",
        L"F " + std::wstring(kCommonPrograms) + L"\\Zentu Foo\\Foo.lnk",
        L"F " + std::wstring(kAppData) + L"\\Zentu\\Foo\\settings.ini",
        L"D " + std::wstring(kAppData) + L"\\Zentu\\Gone",  // listed even though it does not exist
        L"D C:\\Program Files (x86)\\Foo\\",
    };
    EXPECT_EQ(Scan(), expected);
    // The file holds five bytes, so a zero here shows that the size is not read for a file named
    // by the table.
    EXPECT_EQ(fileItems[2].FileSize, 0);  // files listed by name carry no size
}

TEST_F(MakerPathsTest, PathsAlreadySeenAreNotListedAgain) {
    // Seen paths are kept in lower case, so the test must lower-case them to match. Marking the
    // folder hides only its own line: the shortcut inside is still listed.
    SeenPaths seen{LowerCase(std::wstring(kCommonPrograms) + L"\\Zentu Foo"),
                   LowerCase(std::wstring(kAppData) + L"\\Zentu\\Foo\\settings.ini")};
    zentu::ScanMakerPaths(Scanner(), seen);
    const std::vector<std::wstring> expected = {
        L"F " + std::wstring(kCommonPrograms) + L"\\Zentu Foo\\Foo.lnk",
        L"D " + std::wstring(kAppData) + L"\\Zentu\\Gone",
        L"D C:\\Program Files (x86)\\Foo\\",
    };
    EXPECT_EQ(Items(), expected);
}

TEST_F(MakerPathsTest, AProgramWithoutARowGetsNothing) {
    record.Publisher = L"-";
    record.DisplayName = L"Foo";  // key text "- foo" holds no row name
    EXPECT_TRUE(Scan().empty());
}

TEST_F(MakerPathsTest, TheInstallFolderThroughTheTableIsListedOnceInAFullScan) {
    fake.files.AddFile(L"C:\\Program Files (x86)\\Foo\\foo.exe");
    ScanFiles();
    EXPECT_EQ(ItemsContaining(L"Program Files (x86)\\Foo\\").size(), 2u);  // the folder and foo.exe
}

class MakerPathsByFileTest : public MakerPathsTest {
protected:
    MakerPathsByFileTest() {
        // With both names empty the row can't be found through the record, which leaves the file's
        // version resource as the only way to it.
        record.Publisher = L"";
        record.DisplayName = L"";
        record.InstallLocation = L"C:\\Tools\\Foo\\foo.exe";
        VersionResource version;
        version.language = 0x409;
        version.codePage = 1200;
        version.strings[L"ProductName"] = L"Zentu Foo";
        fake.versions.SetVersion(L"C:\\Tools\\Foo\\foo.exe", version);
        fake.files.AddFile(L"C:\\Tools\\Foo\\foo.exe");
    }
};

TEST_F(MakerPathsByFileTest, TheRowNamedByTheFilesProductNameGivesThePaths) {
    SeenPaths seen;
    zentu::ScanMakerPathsByFile(Scanner(), seen, L"C:\\Tools\\Foo\\foo.exe");
    ASSERT_FALSE(Items().empty());
    EXPECT_EQ(Items().front(), L"D " + std::wstring(kCommonPrograms) + L"\\Zentu Foo");
    EXPECT_EQ(ItemsContaining(L"settings.ini").size(), 1u);
}

// The exact match is stricter than the record lookup, where "Zentu" with "Foo Pro" does find the
// row. Both calls add to one listing, so the single check at the end covers them both.
TEST_F(MakerPathsByFileTest, AFileWithoutVersionOrWithAnotherProductNameGivesNothing) {
    SeenPaths seen;
    zentu::ScanMakerPathsByFile(Scanner(), seen, L"C:\\Tools\\Foo\\other.exe");
    VersionResource version;
    version.strings[L"ProductName"] = L"Zentu Foo Pro";  // the name must be the row's exactly
    fake.versions.SetVersion(L"C:\\Tools\\Foo\\pro.exe", version);
    zentu::ScanMakerPathsByFile(Scanner(), seen, L"C:\\Tools\\Foo\\pro.exe");
    EXPECT_TRUE(Items().empty());
}

TEST_F(MakerPathsByFileTest, APathScanOfARecordWithoutNameOrPublisherUsesTheScannedFile) {
    Scanner().ScanFilesOnly();
    EXPECT_EQ(ItemsContaining(L"Zentu Foo\\Foo.lnk").size(), 1u);
    // The install location names a file, yet the scan starts with the folder holding it, in lower
    // case and with a closing backslash.
    EXPECT_EQ(Items().front(), L"D c:\\tools\\foo\\");
}

}  // namespace
}  // namespace zentu::testing_files
