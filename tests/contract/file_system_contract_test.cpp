// File-system behaviour the logic relies on, checked against the fakes and against Windows alike.
#include <map>

#include "contract/contract_fixture.h"

namespace zentu {
namespace {

// Drives the file system through listing, reading, writing, attribute changes, moves and
// deletions, and judges each step by reading the state back through the same interface. Items live
// below the scratch folder of the environment made for the test, so a test starts empty and shares
// nothing with the others. Tests build paths with In, put files in place with Write and look at a
// folder through Listing. Results are checked as kinds of outcome (ok, not found, failed), and an
// exact error code is asked for only where the test compares one.
class FileSystemContract : public ContractTest {
protected:
    // The scratch folder comes without a trailing backslash, so exactly one separator ends up
    // between the two parts. A relative name may itself end in a backslash, a dot or a space; it
    // is passed on unchanged because some tests are about those endings.
    std::wstring In(const std::wstring& relative) { return folder() + L"\\" + relative; }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. That ends only
    // this helper: after a failed write the calling test is marked as failed but runs on.
    void Write(const std::wstring& relative, const std::string& bytes = "data") {
        // The wide name is narrowed one character at a time for the failure message, which is
        // enough for the ASCII names used in these tests.
        ASSERT_TRUE(files().WriteWholeFile(In(relative), bytes).ok()) << std::string(relative.begin(), relative.end());
    }
    // Maps the exact stored name to its attributes, so lookups in the result are case-sensitive
    // although paths are not. It returns a value, so it uses EXPECT_TRUE; a failed listing is
    // recorded and whatever entries were filled in is returned.
    std::map<std::wstring, uint32_t> Listing(const std::wstring& folderPath) {
        std::vector<FileEntry> entries;
        EXPECT_TRUE(files().ListFolder(folderPath, entries).ok());
        std::map<std::wstring, uint32_t> names;
        for (const auto& entry : entries) names[entry.name] = entry.attributes;
        return names;
    }
};

// Attribute checks are masked with these bits, since other bits, such as the archive bit, may
// differ between platforms without mattering to the logic.
constexpr uint32_t kVisibleBits = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kDirectory;

TEST_F(FileSystemContract, ListingShowsHiddenAndSystemEntriesButNotDotEntries) {
    Write(L"Visible.txt");
    Write(L"hidden.dat");
    Write(L"System.ini");
    ASSERT_TRUE(files().CreateFolders(In(L"Sub Folder")).ok());
    ASSERT_TRUE(files().SetAttributes(In(L"hidden.dat"), attr::kHidden).ok());
    ASSERT_TRUE(files().SetAttributes(In(L"System.ini"), attr::kSystem | attr::kHidden).ok());

    auto names = Listing(folder());
    // Three files and one folder. The count must be checked before the lookups below: operator[]
    // adds a missing name with attributes 0, and the check on Visible.txt would accept that.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.count(L"."), 0u);
    EXPECT_EQ(names.count(L".."), 0u);
    EXPECT_EQ(names[L"Visible.txt"] & kVisibleBits, 0u);
    EXPECT_EQ(names[L"hidden.dat"] & kVisibleBits, attr::kHidden);
    EXPECT_EQ(names[L"System.ini"] & kVisibleBits, attr::kSystem | attr::kHidden);
    EXPECT_EQ(names[L"Sub Folder"] & kVisibleBits, attr::kDirectory);
    // An empty folder is a successful listing without entries, not an absent folder; Listing
    // itself checks for success.
    EXPECT_TRUE(Listing(In(L"Sub Folder")).empty());
}

TEST_F(FileSystemContract, ListingIsTheSameEveryTime) {
    // The names mix cases and a leading underscore, but no particular order is demanded: the two
    // listings only have to agree entry by entry.
    for (const wchar_t* name : {L"b.txt", L"A.txt", L"c", L"_z"}) Write(name);
    std::vector<FileEntry> first, second;
    ASSERT_TRUE(files().ListFolder(folder(), first).ok());
    ASSERT_TRUE(files().ListFolder(folder(), second).ok());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].name, second[i].name);
}

TEST_F(FileSystemContract, AbsentPathsAreNotFound) {
    std::vector<FileEntry> entries;
    uint32_t attributes = 0;
    std::string bytes;
    EXPECT_TRUE(files().ListFolder(In(L"missing"), entries).notFound());
    EXPECT_TRUE(files().GetAttributes(In(L"missing.txt"), attributes).notFound());
    // Here the parent is missing as well. Win32 has separate codes for a missing file and a
    // missing path, and both must arrive as not found.
    EXPECT_TRUE(files().GetAttributes(In(L"missing\\deeper.txt"), attributes).notFound());
    EXPECT_TRUE(files().ReadWholeFile(In(L"missing.txt"), bytes).notFound());
    EXPECT_TRUE(files().RemoveFile(In(L"missing.txt")).notFound());
    EXPECT_TRUE(files().RemoveEmptyFolder(In(L"missing")).notFound());
    EXPECT_TRUE(files().DeleteTree(In(L"missing")).notFound());
    // Writing a file does not create its parent folder. The Exists check that follows also shows
    // that the refused write left no folder behind.
    EXPECT_TRUE(files().WriteWholeFile(In(L"missing\\new.txt"), "x").notFound());
    EXPECT_FALSE(files().Exists(In(L"missing")));
}

TEST_F(FileSystemContract, PathsMatchWhateverTheCaseAndSeparators) {
    Write(L"Mixed.TXT", "content");
    ASSERT_TRUE(files().CreateFolders(In(L"Folder")).ok());
    std::string bytes;
    EXPECT_TRUE(files().ReadWholeFile(In(L"mixed.txt"), bytes).ok());
    EXPECT_EQ(bytes, "content");
    EXPECT_TRUE(files().FileExists(In(L"MIXED.txt")));
    EXPECT_TRUE(files().FolderExists(In(L"folder\\")));
    // A forward slash separates as well as a backslash does, and a trailing separator on a folder,
    // as in the lines around this one, changes nothing.
    EXPECT_TRUE(files().FolderExists(folder() + L"/Folder"));
    EXPECT_TRUE(files().FolderExists(folder() + L"\\"));
    // Existence is asked by kind: a folder is no file and a file is no folder, though both paths
    // exist.
    EXPECT_FALSE(files().FileExists(In(L"Folder")));
    EXPECT_FALSE(files().FolderExists(In(L"Mixed.TXT")));
    // The map compares names exactly, so this shows that the file keeps the case it was created
    // with after being reached under other spellings.
    EXPECT_EQ(Listing(folder()).count(L"Mixed.TXT"), 1u);
}

TEST_F(FileSystemContract, CreateFoldersMakesEveryMissingParent) {
    EXPECT_TRUE(files().CreateFolders(In(L"a\\b\\c")).ok());
    EXPECT_TRUE(files().FolderExists(In(L"a\\b\\c")));
    EXPECT_TRUE(files().CreateFolders(In(L"a\\b\\c")).ok());  // exists already
    // Only d is missing here, and the trailing backslash must not count as a further, empty folder
    // name.
    EXPECT_TRUE(files().CreateFolders(In(L"a\\d\\")).ok());
    EXPECT_TRUE(files().FolderExists(In(L"a\\d")));
    Write(L"a\\file");
    // A file stands where a folder is wanted, first as the last part of the path and then as a
    // parent. Both must fail, unlike the call on an existing folder above, which succeeds.
    EXPECT_FALSE(files().CreateFolders(In(L"a\\file")).ok());
    EXPECT_FALSE(files().CreateFolders(In(L"a\\file\\below")).ok());
}

TEST_F(FileSystemContract, RemoveEmptyFolderRefusesAFolderWithContents) {
    ASSERT_TRUE(files().CreateFolders(In(L"full\\inner")).ok());
    // Callers can tell this code from other failures. The refusal must also leave the contents
    // alone, so the tree is then taken down from the inside out.
    EXPECT_EQ(files().RemoveEmptyFolder(In(L"full")).code(), err::kDirNotEmpty);
    EXPECT_TRUE(files().FolderExists(In(L"full\\inner")));
    EXPECT_TRUE(files().RemoveEmptyFolder(In(L"full\\inner")).ok());
    EXPECT_TRUE(files().RemoveEmptyFolder(In(L"full")).ok());
    EXPECT_FALSE(files().Exists(In(L"full")));
}

TEST_F(FileSystemContract, DeleteTreeRemovesEverythingBelowTheFolder) {
    ASSERT_TRUE(files().CreateFolders(In(L"tree\\a\\b")).ok());
    ASSERT_TRUE(files().CreateFolders(In(L"tree\\empty")).ok());
    Write(L"tree\\top.txt");
    // The length is given explicitly because the text begins with a zero byte; as a plain C string
    // it would end there and the file would be empty.
    Write(L"tree\\a\\b\\deep.bin", std::string("\0\1", 2));
    Write(L"tree\\a\\locked.txt");
    Write(L"tree\\a\\secret.txt");
    // RemoveFile refuses a read-only file, so DeleteTree has to deal with the attribute itself or
    // it would stop halfway through the tree.
    ASSERT_TRUE(files().SetAttributes(In(L"tree\\a\\locked.txt"), attr::kReadOnly).ok());
    ASSERT_TRUE(files().SetAttributes(In(L"tree\\a\\secret.txt"), attr::kHidden | attr::kSystem).ok());
    Write(L"sibling.txt");

    // The trailing backslash must not keep the folder itself from being removed along with its
    // contents.
    EXPECT_TRUE(files().DeleteTree(In(L"tree\\")).ok());
    EXPECT_FALSE(files().Exists(In(L"tree")));
    EXPECT_TRUE(files().FileExists(In(L"sibling.txt")));
    // A second deletion reports not found, so a caller can tell nothing to do from a failure.
    EXPECT_TRUE(files().DeleteTree(In(L"tree")).notFound());
}

TEST_F(FileSystemContract, AReadOnlyFileRefusesDeletionUntilTheBitIsCleared) {
    Write(L"readonly.txt");
    ASSERT_TRUE(files().SetAttributes(In(L"readonly.txt"), attr::kReadOnly).ok());
    // The refusal has to be this exact code, and the file must survive it. Setting kNormal then
    // clears the read-only bit, after which the same call succeeds.
    EXPECT_EQ(files().RemoveFile(In(L"readonly.txt")).code(), err::kAccessDenied);
    EXPECT_TRUE(files().FileExists(In(L"readonly.txt")));
    ASSERT_TRUE(files().SetAttributes(In(L"readonly.txt"), attr::kNormal).ok());
    EXPECT_TRUE(files().RemoveFile(In(L"readonly.txt")).ok());
    EXPECT_FALSE(files().Exists(In(L"readonly.txt")));
}

TEST_F(FileSystemContract, DeleteFileRefusesAFolder) {
    ASSERT_TRUE(files().CreateFolders(In(L"folder")).ok());
    // Which error it is stays open; the call has to fail, and the folder, though empty, has to
    // remain.
    EXPECT_TRUE(files().RemoveFile(In(L"folder")).failed());
    EXPECT_TRUE(files().FolderExists(In(L"folder")));
}

TEST_F(FileSystemContract, WholeFilesKeepEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    struct BytesCase {
        const char* what;
        std::string bytes;
    };
    // The cases run in order on one file, so each write must replace the previous contents
    // entirely: 7 bytes of text follow 256 bytes, and then none at all. A leftover tail would show
    // in the bytes read and in the size.
    const BytesCase cases[] = {
        {"every byte value", all},
        {"line ends untouched", "a\r\nb\nc\r"},
        {"empty", ""},
        {"shorter than before", "x"},
        {"larger than one read", std::string(200000, '\xAB')},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(files().WriteWholeFile(In(L"bytes.bin"), c.bytes).ok()) << c.what;
        std::string read;
        ASSERT_TRUE(files().ReadWholeFile(In(L"bytes.bin"), read).ok()) << c.what;
        EXPECT_EQ(read, c.bytes) << c.what;
        FileEntry info;
        ASSERT_TRUE(files().GetFileInfo(In(L"bytes.bin"), info).ok()) << c.what;
        // The size comes from a separate query and must agree with the bytes written, including 0
        // for the empty file.
        EXPECT_EQ(info.size, c.bytes.size()) << c.what;
    }
}

TEST_F(FileSystemContract, ReadFileStartStopsAtItsBound) {
    std::string content(150000, '\0');
    // The pattern repeats only every 256 bytes (index 37 gives 259, stored as 3), so a block that
    // is lost, doubled or shifted by another distance shows up in the comparison.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(files().WriteWholeFile(In(L"start.bin"), content).ok());
    struct StartCase {
        size_t maxBytes;
        size_t expected;
    };
    // The expected length is the smaller of the bound and the file size: nothing, one byte, a
    // part, exactly the whole file, and a bound of 4194304 that the 150000 bytes never reach. A
    // bound beyond the end is no error.
    const StartCase cases[] = {{0, 0}, {1, 1}, {100000, 100000}, {150000, 150000}, {4u << 20, 150000}};
    for (const auto& c : cases) {
        // Old contents must be replaced, not appended to, even when the bound is 0 and no byte is
        // read.
        std::string read = "stale";
        ASSERT_TRUE(files().ReadFileStart(In(L"start.bin"), c.maxBytes, read).ok()) << c.maxBytes;
        EXPECT_EQ(read, content.substr(0, c.expected)) << c.maxBytes;
    }
    std::string read = "stale";
    EXPECT_TRUE(files().ReadFileStart(In(L"missing.bin"), 10, read).notFound());
    // The output is cleared on failure too, so a caller cannot take old text for the file's
    // contents.
    EXPECT_TRUE(read.empty());
}

TEST_F(FileSystemContract, AttributesAndInfoDescribeTheEntry) {
    Write(L"file.txt", "12345");
    ASSERT_TRUE(files().CreateFolders(In(L"Folder")).ok());
    struct AttributeCase {
        uint32_t set;
        uint32_t expected;  // of kVisibleBits
    };
    // Windows reports kNormal alone after kNormal; Wine keeps kArchive on every file, so only the
    // bits that matter to deletion are compared.
    const AttributeCase cases[] = {
        {attr::kHidden, attr::kHidden},
        {attr::kReadOnly | attr::kHidden, attr::kReadOnly | attr::kHidden},
        {attr::kSystem, attr::kSystem},
        {attr::kNormal, 0},
    };
    // Each call sets the whole attribute word instead of adding bits: after read-only and hidden
    // together, setting kSystem must leave only the system bit of the compared ones.
    for (const auto& c : cases) {
        ASSERT_TRUE(files().SetAttributes(In(L"file.txt"), c.set).ok());
        uint32_t attributes = 0;
        ASSERT_TRUE(files().GetAttributes(In(L"file.txt"), attributes).ok());
        EXPECT_EQ(attributes & kVisibleBits, c.expected) << c.set;
        // A file without special attributes still reports some bit, such as kNormal, so 0 is never
        // the answer for an existing file.
        EXPECT_NE(attributes, 0u);
    }
    FileEntry info;
    ASSERT_TRUE(files().GetFileInfo(In(L"file.txt"), info).ok());
    EXPECT_EQ(info.name, L"file.txt");
    EXPECT_EQ(info.size, 5u);
    EXPECT_FALSE(info.IsFolder());
    EXPECT_NE(info.lastWriteTime, 0u);
    EXPECT_NE(info.creationTime, 0u);
    // The same entry is filled again, so the folder's data must overwrite what the file left in
    // it.
    ASSERT_TRUE(files().GetFileInfo(In(L"Folder"), info).ok());
    EXPECT_TRUE(info.IsFolder());
    EXPECT_FALSE(info.IsReparsePoint());
}

TEST_F(FileSystemContract, DelayUntilRestartAcceptsDeletionsAndMoves) {
    Write(L"busy.dll");
    Write(L"moved.dll");
    // Only the acceptance of the request can be checked, as the work itself waits for a restart.
    EXPECT_TRUE(files().DelayUntilRestart(In(L"busy.dll"), L"").ok());
    EXPECT_TRUE(files().DelayUntilRestart(In(L"moved.dll"), In(L"moved-later.dll")).ok());
    EXPECT_TRUE(files().FileExists(In(L"busy.dll")));  // nothing happens before the restart
}

TEST_F(FileSystemContract, MoveReplacingPutsTheFileInTheTargetsPlaceOrLeavesBoth) {
    Write(L"day.log", "old");
    Write(L"day.log.tmp", "new");
    std::string bytes;
    ASSERT_TRUE(files().MoveReplacing(In(L"day.log.tmp"), In(L"day.log")).ok());
    EXPECT_TRUE(files().ReadWholeFile(In(L"day.log"), bytes).ok());
    EXPECT_EQ(bytes, "new");
    EXPECT_FALSE(files().Exists(In(L"day.log.tmp")));

    Write(L"first.tmp", "first");
    // Replacing is allowed but not required: a target that does not exist yet is simply created by
    // the move.
    ASSERT_TRUE(files().MoveReplacing(In(L"first.tmp"), In(L"first.log")).ok());
    EXPECT_TRUE(files().FileExists(In(L"first.log")));

    Write(L"kept.log", "kept");
    ASSERT_TRUE(files().SetAttributes(In(L"kept.log"), attr::kReadOnly).ok());
    ASSERT_TRUE(files().CreateFolders(In(L"folder.log")).ok());
    Write(L"refused.tmp", "refused");
    // A read-only file and a folder both refuse to be replaced. The checks below make sure that
    // each refusal left the source and the target as they were.
    EXPECT_TRUE(files().MoveReplacing(In(L"refused.tmp"), In(L"kept.log")).failed());
    EXPECT_TRUE(files().MoveReplacing(In(L"refused.tmp"), In(L"folder.log")).failed());
    // A missing source is reported as not found, although the target exists.
    EXPECT_TRUE(files().MoveReplacing(In(L"missing.tmp"), In(L"first.log")).notFound());
    EXPECT_TRUE(files().ReadWholeFile(In(L"kept.log"), bytes).ok());
    EXPECT_EQ(bytes, "kept");
    EXPECT_TRUE(files().FolderExists(In(L"folder.log")));
    EXPECT_TRUE(files().FileExists(In(L"refused.tmp")));
    // Cleared so that the clean-up after the test does not meet a read-only file.
    files().SetAttributes(In(L"kept.log"), attr::kNormal);
}

// Such names are made through the extended form; the plain form would drop the dot or space and
// answer for another item, so a deletion could report success for an item it never touched.
TEST_F(FileSystemContract, NamesEndingInADotOrASpaceNameTheirOwnItems) {
    // The three names end in a dot, in a space and in both. "both. " is trimmed to "both" below,
    // and that shorter name must not exist at any point.
    for (const wchar_t* name : {L"dotted.", L"spaced ", L"both. "}) {
        const std::wstring path = In(name);
        ASSERT_TRUE(files().WriteWholeFile(path, "x").ok());
        std::wstring trimmed = name;
        while (trimmed.back() == L'.' || trimmed.back() == L' ') trimmed.pop_back();
        EXPECT_TRUE(files().FileExists(path));
        // Checked while the item still exists: if the ending had been dropped on creation, the
        // trimmed name would be found here.
        EXPECT_FALSE(files().Exists(In(trimmed)));
        EXPECT_TRUE(files().RemoveFile(path).ok());
        EXPECT_FALSE(files().Exists(path));
    }
    ASSERT_TRUE(files().CreateFolders(In(L"folder.")).ok());
    EXPECT_TRUE(files().FolderExists(In(L"folder.")));
    EXPECT_FALSE(files().Exists(In(L"folder")));
    EXPECT_TRUE(files().RemoveEmptyFolder(In(L"folder.")).ok());
    EXPECT_FALSE(files().Exists(In(L"folder.")));

    // Every level has such an ending, so DeleteTree must keep the names intact while it descends,
    // not just for the path it is given.
    ASSERT_TRUE(files().CreateFolders(In(L"tree \\inner.")).ok());
    ASSERT_TRUE(files().WriteWholeFile(In(L"tree \\inner.\\file "), "x").ok());
    EXPECT_EQ(Listing(In(L"tree ")).count(L"inner."), 1u);
    EXPECT_TRUE(files().DeleteTree(In(L"tree ")).ok());
    EXPECT_FALSE(files().Exists(In(L"tree ")));
}

}  // namespace
}  // namespace zentu
