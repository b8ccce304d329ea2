/*
 * Runs DeleteCheckedItems against a fake platform and compares what is left in the registry and
 * file system, the lines handed to the log and the returned report. The deletion walks the tree
 * from the top, removing checked keys, values and files on the way, and leaves checked folders to
 * a later pass so that their contents can go first. Messages are pumped before a node is handled,
 * which is where a cancel takes effect. A completed run writes its log section after the
 * deletions, while a cancelled run writes none and keeps the tree. The fixture holds the platform,
 * tree, texts, progress and log that one run shares, so a test prepares these first and then calls
 * Delete().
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
// Must agree with the fake platform's clock. The day-log test depends on the same moment for the
// name of its log file.
constexpr wchar_t kDate[] = L"Date:3/15/2024 2:30:00 PM";

// Records what the window would show; cancels once it has pumped cancelAfterPumps times.
class RecordingProgress final : public DeletionProgress {
public:
    void SetPosition(int percent) override { positions.push_back(percent); }
    void SetPathLabel(const std::wstring& text) override { labels.push_back(text); }
    void PumpMessages() override {
        // Counting comes before the comparison, so a limit of 3 lets pumps 1 to 3 pass and sets
        // the flag on the fourth. The flag is not cleared again.
        ++pumps;
        if (cancelAfterPumps >= 0 && pumps > cancelAfterPumps) cancelled = true;
    }
    bool CancelRequested() const override { return cancelled; }

    std::vector<int> positions;
    std::vector<std::wstring> labels;
    int pumps = 0;
    // A negative value turns cancelling off. Zero would cancel on the very first pump, because 1 >
    // 0.
    int cancelAfterPumps = -1;
    bool cancelled = false;
};

class LeftoverDeletionTest : public ::testing::Test {
protected:
    // Uses the fixture's members as they stand at the call, so translations, check states and the
    // cancel limit have to be set beforehand.
    DeletionReport Delete() {
        return DeleteCheckedItems(fake.platform(), tree, texts, progress, log, DeletionOptions{0});
    }
    // Sets the states directly instead of clicking, and reaches just the nodes already in the
    // tree, so it belongs after the AddProgram calls.
    void CheckAll() { SetAllStates(tree, check_state::kChecked); }
    // The group index counts the groups that exist. For a program without registry items, group 0
    // is the file group.
    ReviewNode& Item(size_t program, size_t group, size_t item) { return tree.Root(program).Child(group).Child(item); }

    FakePlatform fake;
    ReviewTree tree;
    MessageTexts texts = DefaultReviewMessages();
    RecordingProgress progress;
    RecordingLog log;
};

TEST_F(LeftoverDeletionTest, AFullCleanRemovesEverythingAndWritesTheSection) {
    fake.registry.AddKey(RootKey::CurrentUser, L"Software\\Example\\Settings");
    fake.registry.SetValue(RootKey::LocalMachine, kRun, RegValue::FromString(L"ExampleTray", L"C:\\Example\\tray.exe"));
    // Shares its key with the checked value and has no item in the tree, so it shows that deleting
    // a value leaves its neighbours alone.
    fake.registry.SetValue(RootKey::LocalMachine, kRun, RegValue::FromString(L"Other", L"C:\\Other\\o.exe"));
    // Adding a file to the fake also creates its parent folder, which is why the folder item below
    // has something to delete.
    fake.files.AddFile(L"C:\\Example\\tray.exe");
    AddProgram(tree, L"Example App",
               {Key(RootKey::CurrentUser, L"Software\\Example"),
                Value(RootKey::LocalMachine, kRun, L"ExampleTray", L"C:\\Example\\tray.exe")},
               {File(L"C:\\Example\\tray.exe"), Folder(L"C:\\Example")});
    CheckAll();

    const DeletionReport report = Delete();

    // The section opens with four lines (program, operation, date, blank) and the first group
    // heading is at index 4. The first item line is therefore at index 5, the offset that other
    // tests here use. A blank line closes each group.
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
    // One key, one value, one file and one folder. The Settings subkey goes along with its parent
    // and is not counted on its own.
    EXPECT_EQ(report.deleted, 4);
    EXPECT_EQ(report.scheduledAtRestart, 0);
    EXPECT_EQ(report.failed, 0);
    EXPECT_TRUE(report.logWritten);
    EXPECT_EQ(log.calls, 1);
    // A completed run empties the tree, so node references taken before the call must not be used
    // after it.
    EXPECT_TRUE(tree.Empty());
}

TEST_F(LeftoverDeletionTest, CheckedSubFoldersGoBeforeTheCheckedInstallFolder) {
    // Listed top-down, as the scan lists them: a top-to-bottom pass would leave the install folder behind.
    fake.files.AddFolder(L"C:\\Program Files\\Foo\\data\\cache");
    fake.files.AddFolder(L"C:\\Program Files\\Foo\\logs");
    // Some paths end in a backslash and some do not. The order of deletion has to come out right
    // for both spellings, and the report and log repeat the path as it was listed.
    AddProgram(tree, L"Foo", {},
               {Folder(L"C:\\Program Files\\Foo\\"), Folder(L"C:\\Program Files\\Foo\\data"),
                Folder(L"C:\\Program Files\\Foo\\data\\cache\\"), Folder(L"C:\\Program Files\\Foo\\logs")});
    CheckAll();

    const DeletionReport report = Delete();

    EXPECT_FALSE(fake.files.Exists(L"C:\\Program Files\\Foo"));
    EXPECT_TRUE(fake.files.FolderExists(L"C:\\Program Files"));
    EXPECT_EQ(report.deleted, 4);
    ASSERT_EQ(report.items.size(), 4u);
    // The report follows the order of deletion, so the deepest folder is first and the install
    // folder last.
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
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\keep.txt"), File(L"C:\\Foo\\foo.exe"), Folder(L"C:\\Foo")});
    ReviewChecks checks(tree, texts);
    // Checks foo.exe and the folder but leaves keep.txt unchecked. Once foo.exe is gone the folder
    // still holds a file, and a folder that is not empty is kept and counted as failed instead of
    // being deleted with its contents.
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
    // The fake refuses deletion of the key as well as of the values in it, which makes both items
    // fail. Test setup can still add a value afterwards, as the next line does.
    fake.registry.SetKeyReadOnly(RootKey::LocalMachine, L"SOFTWARE\\Locked");
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Locked", RegValue::FromString(L"Path", L"C:\\Foo"));
    AddProgram(tree, L"Foo",
               {Key(RootKey::LocalMachine, L"SOFTWARE\\Locked"),
                Value(RootKey::LocalMachine, L"SOFTWARE\\Locked", L"Path", L"C:\\Foo")},
               {});
    CheckAll();

    const DeletionReport report = Delete();

    // A refused key keeps its subkeys too, so the failure does not leave a half-deleted branch.
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Locked\\Sub"));
    EXPECT_TRUE(fake.registry.ValueExists(RootKey::LocalMachine, L"SOFTWARE\\Locked", L"Path"));
    EXPECT_EQ(
        std::vector<std::wstring>(log.lines.begin() + 5, log.lines.end()),
        (std::vector<std::wstring>{L"Could not delete HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked",
                                   L"Could not delete HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked | Path - C:\\Foo", L""}));
    // Both items are counted, which shows that the run goes on to the next item after a failure.
    EXPECT_EQ(report.failed, 2);
    EXPECT_EQ(report.deleted, 0);
    ASSERT_EQ(report.items.size(), 2u);
    EXPECT_EQ(report.items[0].kind, DeletedItemKind::RegistryKey);
    EXPECT_EQ(report.items[1].kind, DeletedItemKind::RegistryValue);
}

TEST_F(LeftoverDeletionTest, ALockedFileIsScheduledForTheRestartAndLoggedAsDeleted) {
    fake.files.AddFile(L"C:\\Foo\\service.exe");
    fake.files.SetLocked(L"C:\\Foo\\service.exe");
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\service.exe")});
    CheckAll();

    const DeletionReport report = Delete();

    ASSERT_EQ(fake.files.RestartOperations().size(), 1u);
    EXPECT_EQ(fake.files.RestartOperations()[0].path, L"C:\\Foo\\service.exe");
    // An empty target means that the file is to be deleted at the restart, not renamed.
    EXPECT_TRUE(fake.files.RestartOperations()[0].newPath.empty());
    // The log line is the same as for an immediate deletion. Just the report tells the two apart,
    // through its counter and the item's result.
    EXPECT_EQ(log.lines[5], L"Delete File C:\\Foo\\service.exe");
    EXPECT_EQ(report.scheduledAtRestart, 1);
    EXPECT_EQ(report.items[0].result, DeletionResult::ScheduledAtRestart);
}

TEST_F(LeftoverDeletionTest, AFileThatCannotEvenBeScheduledIsLoggedAsCouldNotDelete) {
    fake.files.AddFile(L"C:\\Foo\\service.exe");
    fake.files.SetLocked(L"C:\\Foo\\service.exe");
    // Closes the fallback as well: the locked file cannot be deleted now, and the request to
    // delete it at the restart is refused, so the item ends as failed.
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
    // Bar has a file group alone, so its file is item 0 of group 0. Foo stays entirely unchecked.
    checks.ClickCheckPicture(Item(1, 0, 0));

    const DeletionReport report = Delete();

    EXPECT_TRUE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\Foo"));
    EXPECT_TRUE(fake.files.FileExists(L"C:\\Foo\\foo.exe"));
    EXPECT_FALSE(fake.files.Exists(L"C:\\Bar\\bar.exe"));
    // Headings follow the groups in the tree, not the checked items. Foo gets both headings with
    // no item lines between them, while Bar gets no registry heading because it has no such group.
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
    // The item stands for the key's default value. Deleting it must not turn into deleting the
    // key, so the named value and the subkey have to survive, and the log shows the value under
    // the word Default.
    AddProgram(tree, L"Foo", {Value(RootKey::CurrentUser, L"Software\\Foo", L"", L"C:\\Foo")}, {});
    CheckAll();

    Delete();

    EXPECT_FALSE(fake.registry.ValueExists(RootKey::CurrentUser, L"Software\\Foo", L""));
    EXPECT_TRUE(fake.registry.ValueExists(RootKey::CurrentUser, L"Software\\Foo", L"Other"));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\Foo\\Sub"));
    EXPECT_EQ(log.lines[5], L"Deleted Registry Value HKEY_CURRENT_USER\\Software\\Foo | Default - C:\\Foo");
}

TEST_F(LeftoverDeletionTest, A64BitProgramsItemsAreDeletedInThe64BitView) {
    // The fake keeps the two views apart, so the same path can exist once in each. The program's
    // isX64 flag picks the view, and the key in the native view must remain.
    fake.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Foo", RegView::Wow64_64);
    fake.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Foo", RegView::Native);
    AddProgram(tree, L"Foo", {Key(RootKey::LocalMachine, L"SOFTWARE\\Foo")}, {}, /*isX64=*/true);
    CheckAll();

    Delete();

    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Foo", RegView::Wow64_64));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Foo", RegView::Native));
}

TEST_F(LeftoverDeletionTest, ACancelStopsBeforeTheNextNodeAndWritesNoLog) {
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

    // What was deleted before the cancel stays deleted and is still counted in the report, even
    // though no log section records it.
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\A"));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\B"));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::CurrentUser, L"Software\\C"));
    EXPECT_TRUE(report.cancelled);
    EXPECT_FALSE(report.logWritten);
    EXPECT_EQ(log.calls, 0);
    EXPECT_EQ(report.deleted, 1);
    EXPECT_FALSE(tree.Empty());  // left to the window's close
}

TEST_F(LeftoverDeletionTest, ACancelBeforeTheFolderPassLeavesTheFolders) {
    fake.files.AddFolder(L"C:\\Foo");
    AddProgram(tree, L"Foo", {}, {Folder(L"C:\\Foo")});
    CheckAll();
    // The folder item uses up the third pump during the walk without being deleted. The fourth
    // pump belongs to the folder pass and comes before the first removal, so the folder survives
    // and gets no entry in the report.
    progress.cancelAfterPumps = 3;  // program, group, item; the folder pass's pump cancels

    const DeletionReport report = Delete();

    EXPECT_TRUE(fake.files.FolderExists(L"C:\\Foo"));
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(report.items.empty());
    EXPECT_EQ(log.calls, 0);
}

// Visits to the program and the group count towards the percentage but set no position themselves.
// The first file is visit 3 of 4 and gives 75, the second is visit 4 and gives 100. The remaining
// 0 and 100, like the two empty labels, come from the start and the end of the run.
TEST_F(LeftoverDeletionTest, ProgressRisesWithTheVisitedNodesAndLabelsEachItem) {
    fake.files.AddFile(L"C:\\Foo\\a.txt");
    fake.files.AddFile(L"C:\\Foo\\b.txt");
    AddProgram(tree, L"Foo", {}, {File(L"C:\\Foo\\a.txt"), File(L"C:\\Foo\\b.txt")});
    CheckAll();

    Delete();

    // N = 4 nodes, D = 4 + 0; the items are the third and fourth visits.
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 75, 100, 100}));
    EXPECT_EQ(progress.labels,
              (std::vector<std::wstring>{L"", L"Deleting :C:\\Foo\\a.txt", L"Deleting :C:\\Foo\\b.txt", L""}));
}

TEST_F(LeftoverDeletionTest, TheSectionGoesToTheDaysLogFile) {
    fake.files.AddFile(L"C:\\Foo\\foo.exe");
    // The title is cut at its first parenthesis, which drops both the browser and the item count.
    // The space before the parenthesis stays, so the heading expected below is "[Foo Toolbar ]".
    AddProgram(tree, L"Foo Toolbar (Firefox)(1 item)", {}, {File(L"C:\\Foo\\foo.exe")});
    CheckAll();
    const std::wstring dataFolder = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller";
    UninstallLog dayLog(fake.platform(), dataFolder);

    DeleteCheckedItems(fake.platform(), tree, texts, progress, dayLog, DeletionOptions{0});

    // A log file that was not written becomes empty text here, so the search below fails and
    // prints the content instead of reading a missing value.
    const std::string content = fake.files.FileContent(dataFolder + L"\\Log\\2024-03-15.log").value_or("");
    EXPECT_NE(content.find("\r\n\r\n[Foo Toolbar ]\r\nOperation:Powerful Scan\r\nDate:3/15/2024 2:30:00 PM\r\n\r\n"
                           "------File------\r\nDelete File C:\\Foo\\foo.exe\r\n\r\n"),
              std::string::npos)
        << content;
}

TEST_F(LeftoverDeletionTest, TranslatedTextsFillTheLines) {
    texts.Translate(review_message::kCouldNotDelete, L"Nicht entfernt");
    texts.Translate(review_message::kDeleteFolder, L"Ordner entfernt");
    fake.files.AddFile(L"C:\\Foo\\x");
    // The file x has no item in the tree, so C:\Foo is not empty and cannot be removed. C:\Gone
    // does not exist in the fake. Together the two folders produce one line with each translated
    // text.
    AddProgram(tree, L"Foo", {}, {Folder(L"C:\\Foo"), Folder(L"C:\\Gone")});
    CheckAll();

    Delete();

    EXPECT_EQ(log.lines[5], L"Nicht entfernt C:\\Foo");
    EXPECT_EQ(log.lines[6], L"Ordner entfernt C:\\Gone");  // absent already: nothing is left of it
}

// The cut is made at the first parenthesis and nothing is trimmed: "Foo (Firefox)(1 item)" gives
// "Foo " with its space. Text without a parenthesis comes back whole.
TEST(TextBeforeCountTest, CutsAtTheFirstParenthesis) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    for (const Case& c : {Case{L"Foo(4 items)", L"Foo"}, Case{L"Foo (Firefox)(1 item)", L"Foo "},
                          Case{L"Registry(1 item)", L"Registry"}, Case{L"", L""}, Case{L"NoCount", L"NoCount"}}) {
        EXPECT_EQ(TextBeforeCount(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace zentu
