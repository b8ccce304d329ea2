/*
 * Deletes checked leftovers from a fake registry and file system and compares what is gone, what
 * the report counts and the exact log lines. A test fills the fakes, describes the items with
 * AddProgram, checks nodes and then deletes; checking has to follow AddProgram, because it works
 * on the nodes already in the tree. A section starts with four header lines and a group heading,
 * so the first item's line is log.lines[5], an index many tests rely on. The progress double
 * records positions and labels and can cancel at a chosen pump.
 */
#include "review/leftover_deletion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/review/review_tree_fixture.h"
#include "platform/fake/fake_platform.h"
#include "review/check_states.h"
#include "review/review_messages.h"

namespace zentu {
namespace {

using namespace testing_review;

constexpr wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The fake platform's time as a section header shows it. The day's log file checked further down
// is named after the same date, 2024-03-15.
constexpr wchar_t kDate[] = L"Date:3/15/2024 2:30:00 PM";

// Records what the window would show; cancels once it has pumped cancelAfterPumps times.
class RecordingProgress final : public DeletionProgress {
public:
    void SetPosition(int percent) override { positions.push_back(percent); }
    void SetPathLabel(const std::wstring& text) override { labels.push_back(text); }
    void PumpMessages() override {
        ++pumps;
        // With cancelAfterPumps at 3, pumps one to three pass and the fourth cancels. The default
        // of -1 switches this off, and once cancelled is set it stays set.
        if (cancelAfterPumps >= 0 && pumps > cancelAfterPumps) cancelled = true;
    }
    bool CancelRequested() const override { return cancelled; }

    std::vector<int> positions;
    std::vector<std::wstring> labels;
    int pumps = 0;
    int cancelAfterPumps = -1;
    bool cancelled = false;
};

class LeftoverDeletionTest : public ::testing::Test {
protected:
    // Uses the fixture's platform, log and progress. Tests that need another platform or log call
    // DeleteCheckedItems themselves.
    DeletionReport Delete() {
        return DeleteCheckedItems(fake.platform(), tree, texts, progress, log, DeletionOptions{0});
    }
    void CheckAll() { SetAllStates(tree, check_state::kChecked); }
    // A program has a group only for the kinds of items it was given, so without registry items
    // its files are in group 0.
    ReviewNode& Item(size_t program, size_t group, size_t item) { return tree.Root(program).Child(group).Child(item); }

    FakePlatform fake;
    ReviewTree tree;
    MessageTexts texts = DefaultReviewMessages();
    RecordingProgress progress;
    RecordingLog log;
};

TEST_F(LeftoverDeletionTest, AFullCleanRemovesEverythingAndWritesTheSection) {
    // The key has a subkey, so deleting the listed key has to take its whole tree. The value Other
    // shares the Run key with the listed value and has to stay.
    fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Example\\Settings");
    fake.registry.SetValue(RootKey::LocalMachine, kRun, RegValue::FromString(L"ExampleTray", L"C:\\Example\\tray.exe"));
    fake.registry.SetValue(RootKey::LocalMachine, kRun, RegValue::FromString(L"Other", L"C:\\Other\\o.exe"));
    fake.files.AddFile(L"C:\\Example\\tray.exe");
    AddProgram(tree, L"Example App",
               {Key(RootKey::CurrentUser, L"Software\\Example"),
                Value(RootKey::LocalMachine, kRun, L"ExampleTray", L"C:\\Example\\tray.exe")},
               {File(L"C:\\Example\\tray.exe"), Folder(L"C:\\Example")});
    CheckAll();

    const DeletionReport report = Delete();

    EXPECT_EQ(log.lines, (std::vector<std::wstring>{
                             L"[Example App]",
                             L"Operation:Powerful Scan",
                             kDate,
                             L"",
                             L"------Registry------",
                             L"Deleted Registry Key HKEY_CURRENT_USER\\Software\\Example",
                             L"Deleted Registry Value HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
                             L"\\Run | ExampleTray - C:\\Example\\tray.exe",
                             L"",
                             L"------File------",
                             L"Delete File C:\\Example\\tray.exe",
                             L"Delete Folder C:\\Example",
                             L"",
                         }));
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\Example"));
    EXPECT_FALSE(fake.registry.ValueExists(RootKey::LocalMachine, kRun, L"ExampleTray"));
    EXPECT_TRUE(fake.registry.ValueExists(RootKey::LocalMachine, kRun, L"Other"));
    EXPECT_FALSE(fake.files.Exists(L"C:\\Example"));
    EXPECT_EQ(report.deleted, 4);
    EXPECT_EQ(report.scheduledAtRestart, 0);
    EXPECT_EQ(report.failed, 0);
    EXPECT_TRUE(report.logWritten);
    // The whole section goes to the log in one call, not line by line.
    EXPECT_EQ(log.calls, 1);
    EXPECT_TRUE(tree.Empty());
}

TEST_F(LeftoverDeletionTest, CheckedSubFoldersGoBeforeTheCheckedInstallFolder) {
    // Listed top-down, as the scan lists them: a top-to-bottom pass would leave the install folder behind.
    fake.files.AddFolder(L"C:\\Program Files\\Foo\\data\\cache");
    fake.files.AddFolder(L"C:\\Program Files\\Foo\\logs");
    AddProgram(tree, L"Foo", {},
               {Folder(L"C:\\Program Files\\Foo\\"), Folder(L"C:\\Program Files\\Foo\\data"),
                Folder(L"C:\\Program Files\\Foo\\data\\cache\\"), Folder(L"C:\\Program Files\\Foo\\logs")});
    CheckAll();

    const DeletionReport report = Delete();

    EXPECT_FALSE(fake.files.Exists(L"C:\\Program Files\\Foo"));
    EXPECT_TRUE(fake.files.FolderExists(L"C:\\Program Files"));
    EXPECT_EQ(report.deleted, 4);
    // The report lists items in the order they were deleted, unlike the log lines compared below.
    ASSERT_EQ(report.items.size(), 4u);
    EXPECT_EQ(report.items[0].text, L"C:\\Program Files\\Foo\\data\\cache\\");
    EXPECT_EQ(report.items[3].text, L"C:\\Program Files\\Foo\\");
    // The log keeps the tree's order.
    EXPECT_EQ(
        std::vector<std::wstring>(log.lines.begin() + 5, log.lines.begin() + 9),
        (std::vector<std::wstring>{
            L"Delete Folder C:\\Program Files\\Foo\\", L"Delete Folder C:\\Program Files\\Foo\\data",
            L"Delete Folder C:\\Program Files\\Foo\\data\\cache\\", L"Delete Folder C:\\Program Files\\Foo\\logs"}));
}

TEST_F(LeftoverDeletionTest, AFolderHoldingAnUncheckedFileStaysAndIsLoggedAsNotDeleted) {
    fake.files.AddFile(L"C:\\Foo\\keep.txt");
    fake.files.AddFile(L"C:\\Foo\\foo.exe");
    // Only the second and third items get checked. Since keep.txt stays, the folder is not empty
    // when its turn comes, and the deletion must not fall back on removing the whole tree.
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\keep.txt"), File(L"C:\\Foo\\foo.exe"), Folder(L"C:\\Foo")});
    ReviewChecks checks(tree, texts);
    checks.ClickCheckPicture(Item(0, 0, 1));
    checks.ClickCheckPicture(Item(0, 0, 2));

    const DeletionReport report = Delete();

    EXPECT_TRUE(fake.files.FileExists(L"C:\\Foo\\keep.txt"));
    EXPECT_FALSE(fake.files.Exists(L"C:\\Foo\\foo.exe"));
    EXPECT_TRUE(fake.files.FolderExists(L"C:\\Foo"));
    EXPECT_EQ(std::vector<std::wstring>(log.lines.begin() + 5, log.lines.end()),
              (std::vector<std::wstring>{L"Delete File C:\\Foo\\foo.exe", L"Could not delete C:\\Foo", L""}));
    EXPECT_EQ(report.deleted, 1);
    EXPECT_EQ(report.failed, 1);
}

TEST_F(LeftoverDeletionTest, AFailedRegistryDeletionIsLoggedAsCouldNotDelete) {
    fake.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Locked\\Sub");
    // The key is read-only, so deleting it and deleting its value both fail. Each failure gets its
    // own log line and counts once, which makes failed 2. The value set on the next line is still
    // stored, as the check after the deletion shows.
    fake.registry.SetKeyReadOnly(RootKey::LocalMachine, L"SOFTWARE\\Locked");
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Locked", RegValue::FromString(L"Path", L"C:\\Foo"));
    AddProgram(tree, L"Foo",
               {Key(RootKey::LocalMachine, L"SOFTWARE\\Locked"),
                Value(RootKey::LocalMachine, L"SOFTWARE\\Locked", L"Path", L"C:\\Foo")},
               {});
    CheckAll();

    const DeletionReport report = Delete();

    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Locked\\Sub"));
    EXPECT_TRUE(fake.registry.ValueExists(RootKey::LocalMachine, L"SOFTWARE\\Locked", L"Path"));
    EXPECT_EQ(
        std::vector<std::wstring>(log.lines.begin() + 5, log.lines.end()),
        (std::vector<std::wstring>{L"Could not delete HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked",
                                   L"Could not delete HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked | Path - C:\\Foo", L""}));
    EXPECT_EQ(report.failed, 2);
    EXPECT_EQ(report.deleted, 0);
    ASSERT_EQ(report.items.size(), 2u);
    EXPECT_EQ(report.items[0].kind, DeletedItemKind::RegistryKey);
    EXPECT_EQ(report.items[1].kind, DeletedItemKind::RegistryValue);
}

TEST_F(LeftoverDeletionTest, ALockedFileIsScheduledForTheRestartAndLoggedAsScheduled) {
    fake.files.AddFile(L"C:\\Foo\\service.exe");
    // The lock makes the immediate deletion fail, and the file is then handed over for deletion at
    // the next restart. That counts as scheduled, a result of its own beside deleted and failed.
    fake.files.SetLocked(L"C:\\Foo\\service.exe");
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\service.exe")});
    CheckAll();

    const DeletionReport report = Delete();

    ASSERT_EQ(fake.files.RestartOperations().size(), 1u);
    EXPECT_EQ(fake.files.RestartOperations()[0].path, L"C:\\Foo\\service.exe");
    // An empty new path means delete rather than rename, as with MoveFileEx.
    EXPECT_TRUE(fake.files.RestartOperations()[0].newPath.empty());
    EXPECT_EQ(log.lines[5], L"Delete File at restart C:\\Foo\\service.exe");
    EXPECT_EQ(report.scheduledAtRestart, 1);
    EXPECT_EQ(report.items[0].result, DeletionResult::ScheduledAtRestart);
}

TEST_F(LeftoverDeletionTest, AReadOnlyFileIsDeletedNow) {
    // Windows refuses to delete a file that has the read-only attribute, so the attribute has to
    // be cleared first. The empty list of restart operations below shows that the file was not
    // merely put off.
    fake.files.AddFile(L"C:\\Foo\\readme.txt", "r", attr::kReadOnly | attr::kArchive);
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\readme.txt")});
    CheckAll();

    const DeletionReport report = Delete();

    EXPECT_FALSE(fake.files.Exists(L"C:\\Foo\\readme.txt"));
    EXPECT_TRUE(fake.files.RestartOperations().empty());
    EXPECT_EQ(log.lines[5], L"Delete File C:\\Foo\\readme.txt");
    EXPECT_EQ(report.deleted, 1);
}

// Answers success for a deletion of a name ending in a dot or a space and leaves the item, as the
// plain Win32 form does when it trims the name to another one that is not there.
class TrimmingFiles final : public FileSystem {
public:
    // Keeps only a reference, so the fake has to outlive the wrapper. All calls except the two
    // removals go straight through, so a look at the attributes still finds an item whose removal
    // reported success.
    explicit TrimmingFiles(FakeFileSystem& real) : real_(real) {}
    Status GetAttributes(const std::wstring& p, uint32_t& a) const override { return real_.GetAttributes(p, a); }
    Status SetAttributes(const std::wstring& p, uint32_t a) override { return real_.SetAttributes(p, a); }
    Status GetFileInfo(const std::wstring& p, FileEntry& i) const override { return real_.GetFileInfo(p, i); }
    Status ListFolder(const std::wstring& f, std::vector<FileEntry>& e) const override {
        return real_.ListFolder(f, e);
    }
    Status CreateFolders(const std::wstring& p) override { return real_.CreateFolders(p); }
    // A path such as C:\Foo\dotted. gets a success without reaching the fake, so the file stays;
    // other paths are really removed.
    Status RemoveFile(const std::wstring& p) override { return Trimmed(p) ? Status::Ok() : real_.RemoveFile(p); }
    Status RemoveEmptyFolder(const std::wstring& p) override {
        return Trimmed(p) ? Status::Ok() : real_.RemoveEmptyFolder(p);
    }
    Status DeleteTree(const std::wstring& p) override { return real_.DeleteTree(p); }
    Status DelayUntilRestart(const std::wstring& p, const std::wstring& n) override {
        return real_.DelayUntilRestart(p, n);
    }
    Status ReadWholeFile(const std::wstring& p, std::string& b) const override { return real_.ReadWholeFile(p, b); }
    Status WriteWholeFile(const std::wstring& p, const std::string& b) override { return real_.WriteWholeFile(p, b); }

private:
    // Only the last character of the whole path decides. back() needs a path that is not empty.
    static bool Trimmed(const std::wstring& path) { return path.back() == L'.' || path.back() == L' '; }
    FakeFileSystem& real_;
};

TEST_F(LeftoverDeletionTest, AnItemThatIsStillThereAfterASuccessIsNotLoggedAsDeleted) {
    fake.files.AddFile(L"C:\\Foo\\dotted.");
    fake.files.AddFolder(L"C:\\Foo\\spaced ");
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\dotted."), Folder(L"C:\\Foo\\spaced ")});
    CheckAll();
    TrimmingFiles files(fake.files);
    // The wrapper takes the place of the file system and the other services are the fixture's
    // fakes. The members are filled by position, so their order has to match Platform.
    const Platform platform{fake.registry, files,         fake.shell,  fake.processes,
                            fake.system,   fake.versions, fake.crypto, fake.http};

    const DeletionReport report = DeleteCheckedItems(platform, tree, texts, progress, log, DeletionOptions{0});

    // A success is not believed while the item is still there. The file then goes the way of a
    // locked one and is scheduled for the restart; the folder is logged as not deleted.
    EXPECT_EQ(report.deleted, 0);
    EXPECT_EQ(log.lines[5], L"Delete File at restart C:\\Foo\\dotted.");
    EXPECT_EQ(log.lines[6], L"Could not delete C:\\Foo\\spaced ");
}

TEST_F(LeftoverDeletionTest, ASectionThatCouldNotBeLoggedIsReported) {
    fake.files.AddFile(L"C:\\Foo\\a.txt");
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\a.txt")});
    CheckAll();
    // The log refuses the section, and the report has to pass that on to the caller.
    log.writable = false;

    EXPECT_FALSE(Delete().logWritten);
}

TEST_F(LeftoverDeletionTest, AFileThatCannotEvenBeScheduledIsLoggedAsCouldNotDelete) {
    fake.files.AddFile(L"C:\\Foo\\service.exe");
    fake.files.SetLocked(L"C:\\Foo\\service.exe");
    // Both ways are now closed: the lock stops the immediate deletion and this stops the fallback
    // to the restart. The file then counts as failed.
    fake.files.SetDelayUntilRestartFailure(err::kAccessDenied);
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\service.exe")});
    CheckAll();

    const DeletionReport report = Delete();

    EXPECT_EQ(log.lines[5], L"Could not delete C:\\Foo\\service.exe");
    EXPECT_EQ(report.failed, 1);
}

TEST_F(LeftoverDeletionTest, UncheckedItemsAreUntouchedButTheirProgramStillGetsItsLines) {
    fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Foo");
    fake.files.AddFile(L"C:\\Foo\\foo.exe");
    AddProgram(tree, L"Foo", {Key(RootKey::CurrentUser, L"Software\\Foo")}, {File(L"C:\\Foo\\foo.exe")});
    AddProgram(tree, L"Bar", {}, {File(L"C:\\Bar\\bar.exe")});
    fake.files.AddFile(L"C:\\Bar\\bar.exe");
    ReviewChecks checks(tree, texts);
    checks.ClickCheckPicture(Item(1, 0, 0));

    const DeletionReport report = Delete();

    EXPECT_TRUE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\Foo"));
    EXPECT_TRUE(fake.files.FileExists(L"C:\\Foo\\foo.exe"));
    EXPECT_FALSE(fake.files.Exists(L"C:\\Bar\\bar.exe"));
    // Foo has nothing checked, yet its header and both group headings are logged with no item
    // lines beneath them. Bar was given no registry items, so it has no Registry heading at all.
    EXPECT_EQ(log.lines,
              (std::vector<std::wstring>{L"[Foo]", L"Operation:Powerful Scan", kDate, L"", L"------Registry------", L"",
                                         L"------File------", L"", L"[Bar]", L"Operation:Powerful Scan", kDate, L"",
                                         L"------File------", L"Delete File C:\\Bar\\bar.exe", L""}));
    EXPECT_EQ(report.deleted, 1);
}

TEST_F(LeftoverDeletionTest, ADefaultValueItemRemovesOnlyThatValue) {
    fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Foo\\Sub");
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo", RegValue::FromString(L"", L"C:\\Foo"));
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo", RegValue::FromString(L"Other", L"1"));
    // The item names the key's default value. It has to be handled as a value and not as the key
    // itself, or Other and Sub would go with it. The log prints its name as Default.
    AddProgram(tree, L"Foo", {Value(RootKey::CurrentUser, L"Software\\Foo", L"", L"C:\\Foo")}, {});
    CheckAll();

    Delete();

    EXPECT_FALSE(fake.registry.ValueExists(RootKey::CurrentUser, L"Software\\Foo", L""));
    EXPECT_TRUE(fake.registry.ValueExists(RootKey::CurrentUser, L"Software\\Foo", L"Other"));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\Foo\\Sub"));
    EXPECT_EQ(log.lines[5], L"Deleted Registry Value HKEY_CURRENT_USER\\Software\\Foo | Default - C:\\Foo");
}

TEST_F(LeftoverDeletionTest, LinksGoAsLinksAndWhatTheyNameStays) {
    const std::wstring other = L"SOFTWARE\\Other Program";
    fake.registry.SetValue(RootKey::LocalMachine, other + L"\\Settings", RegValue::FromString(L"Path", L"C:\\Other"));
    fake.registry.SetValue(RootKey::LocalMachine, other, RegValue::FromString(L"Path", L"C:\\Other"));
    fake.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Foo");
    // Three links lead to the same other program: one below a listed key, one that is itself a
    // listed key, and one that is the key of a listed value. Following the first two while
    // deleting would wipe the other program's keys, so the links themselves are removed.
    ASSERT_TRUE(fake.registry.AddLink(RootKey::LocalMachine, L"SOFTWARE\\Foo\\Shared", RootKey::LocalMachine, other));
    ASSERT_TRUE(fake.registry.AddLink(RootKey::LocalMachine, L"SOFTWARE\\FooAlias", RootKey::LocalMachine, other));
    ASSERT_TRUE(fake.registry.AddLink(RootKey::LocalMachine, L"SOFTWARE\\FooPointer", RootKey::LocalMachine, other));
    AddProgram(tree, L"Foo",
               {Key(RootKey::LocalMachine, L"SOFTWARE\\Foo"), Key(RootKey::LocalMachine, L"SOFTWARE\\FooAlias"),
                Value(RootKey::LocalMachine, L"SOFTWARE\\FooPointer", L"Path", L"C:\\Other")},
               {});
    CheckAll();

    const DeletionReport report = Delete();

    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Foo"));
    EXPECT_FALSE(fake.registry.IsLink(RootKey::LocalMachine, L"SOFTWARE\\FooAlias"));
    EXPECT_TRUE(fake.registry.ValueExists(RootKey::LocalMachine, other, L"Path"));
    EXPECT_TRUE(fake.registry.ValueExists(RootKey::LocalMachine, other + L"\\Settings", L"Path"));
    // A value reached through a link is another key's: not deleted, and said so.
    EXPECT_TRUE(fake.registry.IsLink(RootKey::LocalMachine, L"SOFTWARE\\FooPointer"));
    EXPECT_EQ(report.deleted, 2);
    EXPECT_EQ(report.failed, 1);
    // Indexes 5 and 6 belong to the two deleted keys, so the value's line is at 7.
    EXPECT_EQ(log.lines[7], L"Could not delete HKEY_LOCAL_MACHINE\\SOFTWARE\\FooPointer | Path - C:\\Other");
}

TEST_F(LeftoverDeletionTest, AKeyStillThereAfterItsDeletionIsLoggedAsCouldNotDelete) {
    std::wstring deep = L"SOFTWARE\\Foo";
    // Counting from 0 up to and including the limit adds one level more than
    // kMaxRegistryWalkDepth. The deletion does not get to the bottom, the key survives, and it has
    // to be reported as failed.
    for (int level = 0; level <= kMaxRegistryWalkDepth; ++level) deep += L"\\L";
    fake.registry.AddKey(RootKey::LocalMachine, deep);
    AddProgram(tree, L"Foo", {Key(RootKey::LocalMachine, L"SOFTWARE\\Foo")}, {});
    CheckAll();

    const DeletionReport report = Delete();

    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Foo"));
    EXPECT_EQ(report.failed, 1);
    EXPECT_EQ(log.lines[5], L"Could not delete HKEY_LOCAL_MACHINE\\SOFTWARE\\Foo");
}

TEST_F(LeftoverDeletionTest, A64BitProgramsItemsAreDeletedInThe64BitView) {
    // The same path exists in two registry views. The program's isX64 flag selects the 64-bit one,
    // and the twin in the Native view must stay.
    fake.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Foo", RegView::Wow64_64);
    fake.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Foo", RegView::Native);
    AddProgram(tree, L"Foo", {Key(RootKey::LocalMachine, L"SOFTWARE\\Foo")}, {}, /*isX64=*/true);
    CheckAll();

    Delete();

    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Foo", RegView::Wow64_64));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Foo", RegView::Native));
}

TEST_F(LeftoverDeletionTest, ACancelStopsBeforeTheNextNodeAndLogsWhatWasDoneAsCancelled) {
    // Nodes in pump order: program, group, key A, key B, key C.
    for (const wchar_t* name : {L"Software\\A", L"Software\\B", L"Software\\C"})
        fake.registry.AddKey(RootKey::CurrentUser, name);
    AddProgram(tree, L"Foo",
               {Key(RootKey::CurrentUser, L"Software\\A"), Key(RootKey::CurrentUser, L"Software\\B"),
                Key(RootKey::CurrentUser, L"Software\\C")},
               {});
    CheckAll();
    progress.cancelAfterPumps = 3;  // the program, the group and A pass; the pump before B cancels

    const DeletionReport report = Delete();

    EXPECT_FALSE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\A"));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\B"));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\C"));
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(report.logWritten);
    // The section is written in spite of the cancel. It has a line for A, which is already gone,
    // and one closing line in place of lines for B and C.
    EXPECT_EQ(log.lines, (std::vector<std::wstring>{
                             L"[Foo]",
                             L"Operation:Powerful Scan",
                             kDate,
                             L"",
                             L"------Registry------",
                             L"Deleted Registry Key HKEY_CURRENT_USER\\Software\\A",
                             L"Deletion cancelled: the remaining items were left.",
                             L"",
                         }));
    EXPECT_EQ(report.deleted, 1);
    EXPECT_FALSE(tree.Empty());  // left to the window's close
}

TEST_F(LeftoverDeletionTest, ACancelBeforeTheFolderPassLeavesTheFolders) {
    fake.files.AddFolder(L"C:\\Foo");
    // Folders are removed in a pass of their own after the nodes have been visited, so that
    // checked files inside them are gone by then. That pass pumps before it deletes, so a cancel
    // can still keep the folder.
    AddProgram(tree, L"Foo", {}, {Folder(L"C:\\Foo")});
    CheckAll();
    progress.cancelAfterPumps = 3;  // program, group, item; the folder pass's pump cancels

    const DeletionReport report = Delete();

    EXPECT_TRUE(fake.files.FolderExists(L"C:\\Foo"));
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(report.items.empty());
    // The folder that was never tried has no line: only the cancel says it was left.
    EXPECT_EQ(log.lines,
              (std::vector<std::wstring>{L"[Foo]", L"Operation:Powerful Scan", kDate, L"", L"------File------", L"",
                                         L"Deletion cancelled: the remaining items were left.", L""}));
}

TEST_F(LeftoverDeletionTest, ProgressRisesWithTheVisitedNodesAndLabelsEachItem) {
    fake.files.AddFile(L"C:\\Foo\\a.txt");
    fake.files.AddFile(L"C:\\Foo\\b.txt");
    // The program and the group are visits one and two and set no position, so 25 and 50 never
    // appear. The files give 3 of 4, which is 75, and 4 of 4, which is 100; the leading 0 and the
    // second 100 mark the start and the end.
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\a.txt"), File(L"C:\\Foo\\b.txt")});
    CheckAll();

    Delete();

    // N = 4 nodes, D = 4 + 0; the items are the third and fourth visits.
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 75, 100, 100}));
    // The label is blank before the first item and again after the last one.
    EXPECT_EQ(progress.labels,
              (std::vector<std::wstring>{L"", L"Deleting :C:\\Foo\\a.txt", L"Deleting :C:\\Foo\\b.txt", L""}));
}

TEST_F(LeftoverDeletionTest, TheSectionGoesToTheDaysLogFile) {
    fake.files.AddFile(L"C:\\Foo\\foo.exe");
    // The log heading is cut at the first parenthesis of this text, so it loses (Firefox) along
    // with the count and keeps the space before it: [Foo Toolbar ].
    AddProgram(tree, L"Foo Toolbar (Firefox)(1 item)", {}, {File(L"C:\\Foo\\foo.exe")});
    CheckAll();
    const std::wstring dataFolder = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller";
    // A real UninstallLog over the fake file system, so the text in the file is checked as well:
    // the line ends, the blank line before the section and the file name made from the day.
    UninstallLog dayLog(fake.platform(), dataFolder);

    DeleteCheckedItems(fake.platform(), tree, texts, progress, dayLog, DeletionOptions{0});

    // A missing file turns into an empty string here, so the search below fails with a normal
    // message instead of an exception.
    const std::string content = fake.files.FileContent(dataFolder + L"\\Log\\2024-03-15.log").value_or("");
    EXPECT_NE(content.find("\r\n\r\n[Foo Toolbar ]\r\nOperation:Powerful Scan\r\nDate:3/15/2024 2:30:00 PM\r\n\r\n"
                           "------File------\r\nDelete File C:\\Foo\\foo.exe\r\n\r\n"),
              std::string::npos)
        << content;
}

TEST_F(LeftoverDeletionTest, TranslatedTextsFillTheLines) {
    // Delete hands texts over on each call, so translations made before it reach the log lines.
    texts.Translate(review_message::kCouldNotDelete, L"Nicht entfernt");
    texts.Translate(review_message::kDeleteFolder, L"Ordner entfernt");
    // The file x is not listed in the tree, so C:\Foo is not empty and stays. C:\Gone is never
    // created, and it gets the ordinary deleted line rather than a failure.
    fake.files.AddFile(L"C:\\Foo\\x");
    AddProgram(tree, L"Foo", {}, {Folder(L"C:\\Foo"), Folder(L"C:\\Gone")});
    CheckAll();

    Delete();

    EXPECT_EQ(log.lines[5], L"Nicht entfernt C:\\Foo");
    EXPECT_EQ(log.lines[6], L"Ordner entfernt C:\\Gone");  // absent already: nothing is left of it
}

TEST(TextBeforeCountTest, CutsAtTheFirstParenthesis) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    // Nothing is trimmed, so "Foo (Firefox)(1 item)" becomes "Foo " with its space. A text without
    // a parenthesis comes back whole, and an empty one stays empty.
    for (const Case& c : {Case{L"Foo(4 items)", L"Foo"}, Case{L"Foo (Firefox)(1 item)", L"Foo "},
                          Case{L"Registry(1 item)", L"Registry"}, Case{L"", L""}, Case{L"NoCount", L"NoCount"}}) {
        EXPECT_EQ(TextBeforeCount(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace zentu
