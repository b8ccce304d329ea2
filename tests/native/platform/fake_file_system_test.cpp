// The fake drive tree: junctions, simulated failures, restart operations and Windows' error codes.
#include "platform/fake/fake_file_system.h"

#include <gtest/gtest.h>

namespace zentu {
namespace {

// Keeps the order in which the folder was listed. A caller that expects a failure passes status,
// since an empty result alone could also be an empty folder.
std::vector<std::wstring> Names(const FakeFileSystem& files, const std::wstring& folder, Status* status = nullptr) {
    std::vector<FileEntry> entries;
    Status result = files.ListFolder(folder, entries);
    if (status != nullptr) *status = result;
    std::vector<std::wstring> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
}

// The code depends on which part of the path is missing. C:\Apps exists, so a missing name
// directly in it is "file not found"; if a parent folder or the drive is missing, or the path does
// not start at a drive root, it is "path not found".
TEST(FakeFileSystemPaths, MissingEntriesAndMissingFoldersHaveWindowsCodes) {
    FakeFileSystem files;
    files.AddFolder(L"C:\\Apps");
    struct Case {
        std::wstring path;
        uint32_t code;
    };
    const Case cases[] = {
        {L"C:\\Apps\\missing.txt", err::kFileNotFound},
        {L"C:\\Apps\\missing\\file.txt", err::kPathNotFound},
        {L"D:\\anything", err::kPathNotFound},
        {L"relative\\path", err::kPathNotFound},
        {L"", err::kPathNotFound},
        {L"C:relative", err::kPathNotFound},
    };
    for (const auto& c : cases) {
        uint32_t attributes = 0;
        EXPECT_EQ(files.GetAttributes(c.path, attributes).code(), c.code) << std::string(c.path.begin(), c.path.end());
    }
}

TEST(FakeFileSystemPaths, SpellingsOfOnePathReachTheSameEntry) {
    FakeFileSystem files;
    files.AddFile(L"C:\\Program Files (x86)\\App\\app.exe", "MZ");
    for (const wchar_t* path :
         {L"C:\\Program Files (x86)\\App\\app.exe", L"c:\\program files (x86)\\APP\\App.EXE",
          L"C:/Program Files (x86)/App/app.exe", L"\\\\?\\C:\\Program Files (x86)\\App\\app.exe",
          L"C:\\Program Files (x86)\\Other\\..\\App\\.\\app.exe", L"C:\\\\Program Files (x86)\\App\\\\app.exe"}) {
        EXPECT_TRUE(files.FileExists(path)) << std::string(path, path + wcslen(path));
    }
    EXPECT_TRUE(files.FolderExists(L"C:\\Program Files (x86)\\App\\"));
    EXPECT_TRUE(files.FolderExists(L"C:\\"));
    // A bare drive letter with its colon counts as the root, while "C:relative" in the test above
    // is refused.
    EXPECT_TRUE(files.FolderExists(L"c:"));
}

TEST(FakeFileSystemSetUp, AddedEntriesKeepAttributesTimesAndOrder) {
    FakeFileSystem files;
    files.AddDrive(L'd');
    files.AddFile(L"D:\\Data\\b.txt", "bb", attr::kHidden | attr::kReadOnly, {100, 200, 300});
    files.AddFile(L"D:\\Data\\a.txt", "a");
    files.AddFolder(L"D:\\Data\\Sub", attr::kSystem);
    // Listings come in the order of adding, b.txt before a.txt, so code that relies on sorted
    // names shows up in tests. Sorting is a switch on the listing alone and can be turned off
    // again.
    EXPECT_EQ(Names(files, L"D:\\Data"), (std::vector<std::wstring>{L"b.txt", L"a.txt", L"Sub"}));
    files.SetSortListings(true);
    EXPECT_EQ(Names(files, L"D:\\Data"), (std::vector<std::wstring>{L"a.txt", L"b.txt", L"Sub"}));
    files.SetSortListings(false);
    FileEntry info;
    ASSERT_TRUE(files.GetFileInfo(L"d:\\data\\B.TXT", info).ok());
    // The lookup ignores case, but the entry reports its name as it was first written.
    EXPECT_EQ(info.name, L"b.txt");
    EXPECT_EQ(info.attributes, attr::kHidden | attr::kReadOnly);
    EXPECT_EQ(info.size, 2u);
    EXPECT_EQ(info.creationTime, 100u);
    EXPECT_EQ(info.lastAccessTime, 200u);
    EXPECT_EQ(info.lastWriteTime, 300u);
    ASSERT_TRUE(files.GetFileInfo(L"D:\\Data\\a.txt", info).ok());
    // No times were given for a.txt, so it took the fake clock's current value.
    EXPECT_EQ(info.lastWriteTime, files.now());
    uint32_t attributes = 0;
    ASSERT_TRUE(files.GetAttributes(L"D:\\Data\\Sub", attributes).ok());
    // AddFolder adds the directory bit itself; the caller passes just the extra attributes.
    EXPECT_EQ(attributes, attr::kDirectory | attr::kSystem);
    EXPECT_EQ(files.FileContent(L"D:\\Data\\b.txt"), std::optional<std::string>("bb"));
    EXPECT_EQ(files.FileContent(L"D:\\Data\\Sub"), std::nullopt);
}

TEST(FakeFileSystemJunctions, AJunctionListsItsTargetAndAFollowingWalkerLoops) {
    FakeFileSystem files;
    files.AddFile(L"C:\\Users\\Tester\\AppData\\Local\\file.txt");
    // The junction lies inside its own target, so each further "Application Data" leads back to
    // the same folder and the path can be extended again and again.
    files.AddJunction(L"C:\\Users\\Tester\\AppData\\Local\\Application Data", L"C:\\Users\\Tester\\AppData\\Local");
    FileEntry info;
    ASSERT_TRUE(files.GetFileInfo(L"C:\\Users\\Tester\\AppData\\Local\\Application Data", info).ok());
    EXPECT_TRUE(info.IsFolder());
    EXPECT_TRUE(info.IsReparsePoint());
    // The listing is that of the target, and so it contains the junction itself.
    EXPECT_EQ(Names(files, L"C:\\Users\\Tester\\AppData\\Local\\Application Data"),
              (std::vector<std::wstring>{L"file.txt", L"Application Data"}));
    EXPECT_TRUE(files.FileExists(L"C:\\Users\\Tester\\AppData\\Local\\Application Data\\Application Data\\file.txt"));

    // A walker that follows reparse points ends only at the depth Windows gives up at.
    std::wstring path = L"C:\\Users\\Tester\\AppData\\Local";
    Status status;
    int depth = 0;
    // Each round makes the path 17 characters longer. The limit of 100 keeps the test finite, and
    // the status check after the loop tells a real refusal from a loop that merely ran out.
    for (; depth < 100; ++depth) {
        Names(files, path, &status);
        if (!status.ok()) break;
        path += L"\\Application Data";
    }
    EXPECT_GT(depth, 10);
    EXPECT_TRUE(status.failed());
}

// The link is removed once as part of a tree and once directly. In both cases only the link may
// go; a deletion that walked through it would take keep.txt along.
TEST(FakeFileSystemJunctions, RemovingAJunctionLeavesItsTarget) {
    FakeFileSystem files;
    files.AddFile(L"C:\\Target\\keep.txt");
    files.AddJunction(L"C:\\Tree\\Link", L"C:\\Target");
    files.AddJunction(L"C:\\Alone", L"C:\\Target");
    EXPECT_TRUE(files.DeleteTree(L"C:\\Tree").ok());
    EXPECT_TRUE(files.RemoveEmptyFolder(L"C:\\Alone").ok());  // whatever the target holds
    EXPECT_FALSE(files.Exists(L"C:\\Tree"));
    EXPECT_FALSE(files.Exists(L"C:\\Alone"));
    EXPECT_TRUE(files.FileExists(L"C:\\Target\\keep.txt"));
}

TEST(FakeFileSystemFailures, UnreadableEntriesRefuseListingReadingAndTreeDeletion) {
    FakeFileSystem files;
    files.AddFile(L"C:\\Locked\\inner.txt", "x");
    files.AddFile(L"C:\\Secret.txt", "x");
    files.SetUnreadable(L"C:\\Locked");
    files.SetUnreadable(L"C:\\Secret.txt");
    Status status;
    EXPECT_TRUE(Names(files, L"C:\\Locked", &status).empty());
    EXPECT_EQ(status.code(), err::kAccessDenied);
    std::string bytes;
    EXPECT_EQ(files.ReadWholeFile(L"C:\\Secret.txt", bytes).code(), err::kAccessDenied);
    // A folder that cannot be listed cannot be emptied, so the deletion fails and the inner file
    // stays.
    EXPECT_EQ(files.DeleteTree(L"C:\\Locked").code(), err::kAccessDenied);
    EXPECT_TRUE(files.FileExists(L"C:\\Locked\\inner.txt"));
    uint32_t attributes = 0;
    EXPECT_TRUE(files.GetAttributes(L"C:\\Locked", attributes).ok());  // still seen from outside
}

TEST(FakeFileSystemFailures, ALockedFileStaysAndKeepsItsFoldersInATreeDeletion) {
    FakeFileSystem files;
    files.AddFile(L"C:\\App\\bin\\busy.dll");
    files.AddFile(L"C:\\App\\bin\\free.dll");
    files.AddFile(L"C:\\App\\readme.txt");
    files.SetLocked(L"C:\\App\\bin\\busy.dll");
    EXPECT_EQ(files.RemoveFile(L"C:\\App\\bin\\busy.dll").code(), err::kSharingViolation);
    EXPECT_EQ(files.WriteWholeFile(L"C:\\App\\bin\\busy.dll", "x").code(), err::kSharingViolation);
    // The deletion goes on past the file it cannot remove: free.dll and readme.txt are gone, while
    // bin and App stay because busy.dll is still below them. The error of the locked file is what
    // the caller gets.
    EXPECT_EQ(files.DeleteTree(L"C:\\App").code(), err::kSharingViolation);
    // ListTree leaves out the folder it starts from and names a folder before its contents.
    EXPECT_EQ(files.ListTree(L"C:\\App"), (std::vector<std::wstring>{L"C:\\App\\bin", L"C:\\App\\bin\\busy.dll"}));
    files.SetLocked(L"C:\\App\\bin\\busy.dll", false);
    EXPECT_TRUE(files.DeleteTree(L"C:\\App").ok());
}

TEST(FakeFileSystemFailures, WindowsRefusalsHaveTheirCodes) {
    FakeFileSystem files;
    files.AddFile(L"C:\\Hidden.ini", "x", attr::kHidden);
    files.AddFile(L"C:\\plain.txt", "x");
    files.AddFolder(L"C:\\ReadOnlyFolder", attr::kReadOnly);
    // The file exists and is hidden, and overwriting it without regard to that attribute is
    // refused, as CreateFile does with CREATE_ALWAYS.
    EXPECT_EQ(files.WriteWholeFile(L"C:\\Hidden.ini", "y").code(), err::kAccessDenied);
    files.AddFile(L"C:\\ReadOnly.txt", "x", attr::kReadOnly);
    // Wine run as root lets this write through; Windows refuses it.
    EXPECT_EQ(files.WriteWholeFile(L"C:\\ReadOnly.txt", "y").code(), err::kAccessDenied);
    // Setting kNormal takes the read-only bit away, and the attributes then read back as kNormal
    // and not as zero.
    ASSERT_TRUE(files.SetAttributes(L"C:\\ReadOnly.txt", attr::kNormal).ok());
    uint32_t attributes = 0;
    ASSERT_TRUE(files.GetAttributes(L"C:\\ReadOnly.txt", attributes).ok());
    EXPECT_EQ(attributes, attr::kNormal);  // what Windows reports for a file without attributes
    EXPECT_EQ(files.RemoveEmptyFolder(L"C:\\plain.txt").code(), 267u);  // ERROR_DIRECTORY
    EXPECT_EQ(files.RemoveEmptyFolder(L"C:\\ReadOnlyFolder").code(), err::kAccessDenied);
    EXPECT_EQ(files.RemoveEmptyFolder(L"C:\\").code(), err::kAccessDenied);
    EXPECT_EQ(files.DeleteTree(L"C:\\").code(), err::kAccessDenied);
    // The two cases differ by one level. A file that has the folder's own name gives "already
    // exists"; a file in the place of a parent gives a not-found status.
    EXPECT_EQ(files.CreateFolders(L"C:\\plain.txt").code(), err::kAlreadyExists);
    EXPECT_TRUE(files.CreateFolders(L"C:\\plain.txt\\below").notFound());
    std::string bytes;
    // Reading a folder as a file is an access error, so callers cannot take it for a missing file.
    EXPECT_EQ(files.ReadWholeFile(L"C:\\ReadOnlyFolder", bytes).code(), err::kAccessDenied);
    EXPECT_TRUE(files.FileExists(L"C:\\plain.txt"));
}

TEST(FakeFileSystemRestart, RequestsAreKeptInOrderUnlessRefused) {
    FakeFileSystem files;
    EXPECT_TRUE(files.DelayUntilRestart(L"C:\\App\\a.dll", L"").ok());
    EXPECT_TRUE(files.DelayUntilRestart(L"C:\\App\\b.tmp", L"C:\\App\\b.dll").ok());
    // The folder is requested after the files in it. Windows carries out such requests in the
    // order they were made, and a folder can be removed only when it is empty, so the order must
    // be kept.
    EXPECT_TRUE(files.DelayUntilRestart(L"C:\\App", L"").ok());
    files.SetDelayUntilRestartFailure(err::kAccessDenied);
    EXPECT_EQ(files.DelayUntilRestart(L"C:\\App\\c.dll", L"").code(), err::kAccessDenied);
    const auto& operations = files.RestartOperations();
    // The refused request for c.dll left no record, so there are three operations after four
    // calls. None of the paths was added to the tree; requests are recorded all the same.
    ASSERT_EQ(operations.size(), 3u);
    EXPECT_EQ(operations[0].path, L"C:\\App\\a.dll");
    EXPECT_TRUE(operations[0].newPath.empty());
    EXPECT_EQ(operations[1].newPath, L"C:\\App\\b.dll");
    EXPECT_EQ(operations[2].path, L"C:\\App");
}

TEST(FakeFileSystemWrites, NewFilesGetTheClockAndTheArchiveBit) {
    FakeFileSystem files;
    files.SetNow(5000);
    ASSERT_TRUE(files.WriteWholeFile(L"C:\\new.txt", "abc").ok());
    FileEntry info;
    ASSERT_TRUE(files.GetFileInfo(L"C:\\new.txt", info).ok());
    EXPECT_EQ(info.attributes, attr::kArchive);
    EXPECT_EQ(info.creationTime, 5000u);
    files.SetNow(6000);
    // Writing under another spelling replaces the content of the existing file. Its name and
    // creation time stay, 5000 here, while the write time moves to 6000 and the size to 4.
    ASSERT_TRUE(files.WriteWholeFile(L"C:\\NEW.txt", "abcd").ok());
    ASSERT_TRUE(files.GetFileInfo(L"C:\\new.txt", info).ok());
    EXPECT_EQ(info.name, L"new.txt");
    EXPECT_EQ(info.creationTime, 5000u);
    EXPECT_EQ(info.lastWriteTime, 6000u);
    EXPECT_EQ(info.size, 4u);
}

}  // namespace
}  // namespace zentu
