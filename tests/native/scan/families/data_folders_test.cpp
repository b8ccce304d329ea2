// Data folders below the application data folders and Start menu folders, found by publisher and name.
#include "frame/app_frame.h"
#include "tests/native/scan/families/file_stage_fixture.h"

namespace zentu::testing_files {
namespace {

using DataFoldersTest = FileStageTest;

// Runs the data folder search and FindFolderByName on the fake machine of FileStageTest. A search
// case plants files through fake.files, calls Scan with a lower-case name, a publisher and one
// special folder id, and compares the texts that Items() builds from fileItems. The planted files
// and the scanner last for the whole test, so a case can plant more and scan again to show which
// added path changes the answer. The parameterized suite and the stop test call FindFolderByName
// directly and compare the path it returns, where an empty text means no folder.
const std::wstring kData = kProgramData;
const std::wstring kRoaming = kAppData;

// The items ScanDataFolders finds below one special folder, on its own.
class DataFolderSearch : public FileStageTest {
protected:
    // Clearing fileItems and starting with an empty seen list makes each call report its own
    // result. Without that, a second call in the same test would also show the items of the first,
    // or leave out paths already seen.
    std::vector<std::wstring> Scan(const std::wstring& name, const std::wstring& publisher, int csidl) {
        fileItems.clear();
        SeenPaths seen;
        zentu::ScanDataFolders(Scanner(), name, publisher, seen, csidl);
        return Items();
    }
};

TEST_F(DataFolderSearch, TheNameDirectlyBelowThePublisherFolderIsFoundAndOnlyItsContentsAreListed) {
    fake.files.AddFile(kData + L"\\Foo Inc\\Bar\\bar.cfg");
    fake.files.AddFile(kData + L"\\Foo Inc\\Foo\\data.bin");
    fake.files.AddFile(kData + L"\\Foo Inc\\Foo\\Logs\\1.log");
    fake.files.AddFile(kData + L"\\Foo Inc\\Stuff\\Foo\\deep.bin");  // deeper: another product's folder
    fake.files.AddFile(kData + L"\\Foo\\decoy.bin");  // a folder named Foo directly below: the publisher's wins
    // The folder that was found has no "D" entry of its own, but its subfolder Logs has one,
    // placed before the file inside it. The lower-case arguments match folders planted as "Foo
    // Inc" and "Foo", and the paths keep the planted case.
    const std::vector<std::wstring> expected = {
        L"F " + kData + L"\\Foo Inc\\Foo\\data.bin",
        L"D " + kData + L"\\Foo Inc\\Foo\\Logs",
        L"F " + kData + L"\\Foo Inc\\Foo\\Logs\\1.log",
    };
    EXPECT_EQ(Scan(L"foo", L"foo inc", csidl::kCommonAppData), expected);
}

// A search of the whole tree for a name would land in other programs' folders ("Update", "Tools").
TEST_F(DataFolderSearch, WithoutThePublisherFolderOnlyAFolderOfTheNameDirectlyInTheDataFolderIsTaken) {
    // This Foo lies one level too deep, below a folder that is neither the name nor the publisher.
    // The first scan must stay empty, and the second takes only the Foo planted directly in the
    // data folder.
    fake.files.AddFile(kData + L"\\Alpha\\Foo\\alpha.bin");
    EXPECT_TRUE(Scan(L"foo", L"foo inc", csidl::kCommonAppData).empty());
    fake.files.AddFile(kData + L"\\Foo\\foo.bin");
    EXPECT_EQ(Scan(L"foo", L"foo inc", csidl::kCommonAppData),
              std::vector<std::wstring>{L"F " + kData + L"\\Foo\\foo.bin"});
}

TEST_F(DataFolderSearch, TheNameWithoutItsVersionFindsTheFolderTheProgramKeepsItsDataIn) {
    fake.files.AddFile(kRoaming + L"\\Foo Inc\\Foo\\settings.ini");
    // "foo version 4.4" is reduced to "foo" for the comparison, which then matches the folder Foo
    // below the publisher's folder.
    EXPECT_EQ(Scan(L"foo version 4.4", L"foo inc", csidl::kAppData),
              std::vector<std::wstring>{L"F " + kRoaming + L"\\Foo Inc\\Foo\\settings.ini"});
    // Here the place decides and not the name: there is no folder "-", and Foo lies below Foo Inc
    // and not directly in the data folder, so nothing is found.
    EXPECT_EQ(Scan(L"foo 4.4", L"-", csidl::kAppData), std::vector<std::wstring>{});
}

TEST_F(DataFolderSearch, APublisherFolderWithoutTheNameFallsBackToTheWholeSearch) {
    // The publisher's folder exists but has no Foo in it. The search must go on to the data folder
    // itself, and Bar must not be listed in place of the missing folder.
    fake.files.AddFile(kData + L"\\Foo Inc\\Bar\\bar.cfg");
    fake.files.AddFile(kData + L"\\Foo\\foo.bin");
    EXPECT_EQ(Scan(L"foo", L"foo inc", csidl::kCommonAppData),
              std::vector<std::wstring>{L"F " + kData + L"\\Foo\\foo.bin"});
}

TEST_F(DataFolderSearch, AMissingPublisherSearchesForTheDashFolder) {
    // The dash is handled like any other publisher folder name, so "-\Foo" is preferred to the Foo
    // directly below the data folder, as it would be for a real publisher.
    fake.files.AddFile(kData + L"\\-\\Foo\\dash.bin");
    fake.files.AddFile(kData + L"\\Foo\\foo.bin");
    EXPECT_EQ(Scan(L"foo", L"-", csidl::kCommonAppData),
              std::vector<std::wstring>{L"F " + kData + L"\\-\\Foo\\dash.bin"});
}

TEST_F(DataFolderSearch, NoNameAndNoPublisherOrOnlyAPublisherListNothing) {
    fake.files.AddFile(kData + L"\\Foo Inc\\x.bin");
    EXPECT_TRUE(Scan(L"", L"", csidl::kCommonAppData).empty());
    // A publisher alone must not be enough, or x.bin and all other contents of the shared
    // publisher folder would be listed.
    EXPECT_TRUE(Scan(L"", L"foo inc", csidl::kCommonAppData).empty());
}

// A folder named like the publisher is shared by all of the publisher's products: a program whose name is
// the publisher's must not take its sister products' data with it.
TEST_F(DataFolderSearch, APublisherFolderThatTheNameAlsoMatchesIsLeftAlone) {
    fake.files.AddFile(kData + L"\\Foo\\foo.cfg");
    fake.files.AddFile(kData + L"\\Foo\\Bar\\bar.cfg");
    EXPECT_TRUE(Scan(L"foo", L"foo", csidl::kCommonAppData).empty());
    // ... but the program's own folder below it is found.
    fake.files.AddFile(kData + L"\\Foo\\Foo\\own.cfg");
    // Only the inner Foo is taken. foo.cfg and Bar, which lie directly in the publisher's folder,
    // stay out although the outer folder carries the searched name too.
    EXPECT_EQ(Scan(L"foo", L"foo", csidl::kCommonAppData),
              std::vector<std::wstring>{L"F " + kData + L"\\Foo\\Foo\\own.cfg"});
}

TEST_F(DataFolderSearch, AFolderOfTheNameThatHoldsThePublisherFolderIsLeftAlone) {
    // Foo matches the name, but walking it would also list Foo Inc\Bar, another product's data.
    // The whole folder is refused, so even x.cfg beside it is not listed.
    fake.files.AddFile(kData + L"\\Foo\\Foo Inc\\Bar\\bar.cfg");
    fake.files.AddFile(kData + L"\\Foo\\x.cfg");
    EXPECT_TRUE(Scan(L"foo", L"foo inc", csidl::kCommonAppData).empty());
}

// Names that match shared or system folders below the application data folders.
TEST_F(DataFolderSearch, AFolderFoundByNameThatIsSharedOrSystemIsNotWalked) {
    fake.files.AddFile(kData + L"\\Microsoft\\Crypto\\keys.bin");
    fake.files.AddFile(kRoaming + L"\\Microsoft\\Windows\\Recent\\a.lnk");
    fake.files.AddFile(kRoaming + L"\\Microsoft\\Windows\\Start Menu\\Programs\\Word.lnk");
    fake.files.AddFile(kRoaming + L"\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\run.lnk");
    // Microsoft lies directly below both data folders and Startup directly below kPrograms, so
    // these names match a folder in the right place and must be refused for what the folder is.
    // Names such as "recent" and "start menu" belong to folders that lie deeper.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"microsoft", csidl::kCommonAppData},  {L"windows", csidl::kCommonAppData},
        {L"start menu", csidl::kCommonAppData}, {L"programs", csidl::kCommonAppData},
        {L"microsoft", csidl::kAppData},        {L"windows", csidl::kAppData},
        {L"recent", csidl::kAppData},           {L"start menu", csidl::kAppData},
        {L"programs", csidl::kAppData},         {L"startup", csidl::kPrograms},
        {L"startup", csidl::kCommonPrograms},   {L"administrative tools", csidl::kCommonPrograms},
    };
    for (const auto& [name, csidl] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Scan(name, L"-", csidl).empty());
    }
}

// The system's keys, credentials and certificates live below "Microsoft" in the data folders.
TEST_F(DataFolderSearch, NothingBelowTheSystemsOwnDataFolderIsTaken) {
    fake.files.AddFile(kData + L"\\Microsoft\\Crypto\\RSA\\MachineKeys\\k1");
    fake.files.AddFile(kData + L"\\Microsoft\\Network\\Downloader\\q.dat");
    fake.files.AddFile(kRoaming + L"\\Microsoft\\Protect\\S-1-5-21\\masterkey");
    fake.files.AddFile(kRoaming + L"\\Microsoft\\Credentials\\c1");
    // Publisher and name both match here, but the pair lies below Microsoft and not directly in
    // the data folder, so the search for "foo" by "zentu" must not reach it.
    fake.files.AddFile(kRoaming + L"\\Microsoft\\Zentu\\Foo\\x.bin");
    const std::pair<const wchar_t*, int> cases[] = {
        {L"crypto", csidl::kCommonAppData},  {L"machinekeys", csidl::kCommonAppData},
        {L"network", csidl::kCommonAppData}, {L"protect", csidl::kAppData},
        {L"credentials", csidl::kAppData},   {L"foo", csidl::kAppData},
    };
    for (const auto& [name, csidl] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Scan(name, L"zentu", csidl).empty());
    }
}

TEST_F(DataFolderSearch, JunctionsAreNeitherMatchedNorEnteredAndLoopsEnd) {
    fake.files.AddFile(L"C:\\Windows\\notepad.exe");
    // Three kinds of junction are planted: one back to the folder that holds it, one that carries
    // the searched name, and one to the drive root. Following the second would list notepad.exe as
    // the program's data.
    fake.files.AddJunction(kData + L"\\Loop", kData);
    fake.files.AddJunction(kData + L"\\Foo", L"C:\\Windows");
    fake.files.AddJunction(kData + L"\\Up\\Out", L"C:\\");
    EXPECT_TRUE(Scan(L"foo", L"foo inc", csidl::kCommonAppData).empty());
    fake.files.AddFile(kData + L"\\Foo Inc\\Foo\\ok.bin");
    // Inside a found folder the junction itself is listed as a folder item, but nothing behind it
    // is. Entering Back would lead to the data folder and from there to Foo Inc\Foo again.
    fake.files.AddJunction(kData + L"\\Foo Inc\\Foo\\Back", kData);
    const std::vector<std::wstring> expected = {
        L"F " + kData + L"\\Foo Inc\\Foo\\ok.bin",
        L"D " + kData + L"\\Foo Inc\\Foo\\Back",
    };
    EXPECT_EQ(Scan(L"foo", L"foo inc", csidl::kCommonAppData), expected);
}

TEST_F(DataFolderSearch, AnUnreadablePublisherFolderFallsBackToTheName) {
    fake.files.AddFile(kData + L"\\Foo Inc\\Foo\\hidden.bin");
    // A publisher folder that can't be listed counts as one without the name: hidden.bin stays
    // unknown, and the search goes on to the Foo directly in the data folder instead of ending.
    fake.files.SetUnreadable(kData + L"\\Foo Inc");
    fake.files.AddFile(kData + L"\\Foo\\found.bin");
    EXPECT_EQ(Scan(L"foo", L"foo inc", csidl::kCommonAppData),
              std::vector<std::wstring>{L"F " + kData + L"\\Foo\\found.bin"});
}

TEST_F(DataFolderSearch, AStartMenuFolderListsItsShortcutsButNeverTheStartMenuItself) {
    const std::wstring common = kCommonPrograms;
    const std::wstring user = kPrograms;
    fake.files.AddFile(common + L"\\Foo Inc\\Foo\\Foo.lnk");
    fake.files.AddFile(common + L"\\Foo Inc\\Bar\\Bar.lnk");
    fake.files.AddFile(common + L"\\Accessories\\Paint.lnk");
    fake.files.AddFile(user + L"\\Foo\\Uninstall Foo.lnk");
    // The two Programs folders are searched separately. The common one has Foo Inc\Foo, while the
    // user's has no publisher folder and falls back to its own Foo.
    EXPECT_EQ(Scan(L"foo", L"foo inc", csidl::kCommonPrograms),
              std::vector<std::wstring>{L"F " + common + L"\\Foo Inc\\Foo\\Foo.lnk"});
    EXPECT_EQ(Scan(L"foo", L"foo inc", csidl::kPrograms),
              std::vector<std::wstring>{L"F " + user + L"\\Foo\\Uninstall Foo.lnk"});
}

TEST_F(DataFolderSearch, TheSeenListKeepsAPathFromBeingListedTwice) {
    fake.files.AddFile(kData + L"\\Foo\\a.bin");
    fake.files.AddFile(kData + L"\\Foo\\b.bin");
    // Seen paths are stored in lower case, so a.bin is skipped whatever case the disk uses. Scan
    // can't be used here because it starts with an empty list. The empty publisher also shows that
    // a name alone is enough to search.
    SeenPaths seen{LowerCase(kData + L"\\Foo\\a.bin")};
    zentu::ScanDataFolders(Scanner(), L"foo", L"", seen, csidl::kCommonAppData);
    EXPECT_EQ(Items(), std::vector<std::wstring>{L"F " + kData + L"\\Foo\\b.bin"});
}

// ---- FindFolderByName

struct FindCase {
    const wchar_t* base;
    // Has to be lower case already: the case with "Target" finds nothing, although folders of that
    // name exist.
    const wchar_t* lowerName;
    const wchar_t* expected;
};

class FindFolderByNameTest : public FileStageTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindFolderByNameTest, AnswersTheFirstFolderOfTheNameDepthFirst) {
    fake.files.AddFile(L"C:\\Base\\foo.txt");          // a file of the name is no folder
    fake.files.AddFile(L"C:\\Base\\.hid\\Target\\x");  // dot-names are not entered
    // One is searched to its end before its sibling Target is considered, so One\TARGET wins
    // although C:\Base\Target lies nearer to the base. The answer keeps the case of the disk.
    fake.files.AddFile(L"C:\\Base\\One\\TARGET\\x");
    fake.files.AddFile(L"C:\\Base\\Target\\x");
    fake.files.AddFile(L"C:\\Base\\Two\\Deep\\Other\\x");
    const FindCase& c = GetParam();
    EXPECT_EQ(zentu::FindFolderByName(Scanner(), c.base, c.lowerName), c.expected);
}

// A trailing backslash on the base must not give a doubled one in the answer. An empty or blank
// base, a missing base and an empty name all answer with an empty text.
INSTANTIATE_TEST_SUITE_P(Cases, FindFolderByNameTest,
                         ::testing::Values(FindCase{L"C:\\Base", L"target", L"C:\\Base\\One\\TARGET"},
                                           FindCase{L"C:\\Base\\", L"target", L"C:\\Base\\One\\TARGET"},
                                           FindCase{L"C:\\Base\\Two", L"other", L"C:\\Base\\Two\\Deep\\Other"},
                                           FindCase{L"C:\\Base", L"foo.txt", L""}, FindCase{L"C:\\Base", L"hid", L""},
                                           FindCase{L"C:\\Base", L".hid", L""}, FindCase{L"C:\\Base", L"Target", L""},
                                           FindCase{L"", L"target", L""}, FindCase{L"   ", L"target", L""},
                                           FindCase{L"C:\\Missing", L"target", L""}, FindCase{L"C:\\Base", L"", L""}));

TEST_F(DataFoldersTest, ASearchStopsAtAStopRequest) {
    fake.files.AddFile(kData + L"\\A\\B\\C\\Foo\\x.bin");
    int pumps = 0;
    // Foo lies four levels down, and the stop comes with the second pump call, before the search
    // gets there. The count of exactly two shows that no further pump follows the stop.
    Scanner().SetMessagePump([&] {
        if (++pumps == 2) Scanner().Stop();
    });
    EXPECT_EQ(zentu::FindFolderByName(Scanner(), kData, L"foo"), L"");
    EXPECT_EQ(pumps, 2);
}

}  // namespace
}  // namespace zentu::testing_files
