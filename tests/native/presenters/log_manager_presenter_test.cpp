/*
 * Runs the log window's presenter against a fake platform and a recording view. The presenter
 * reads the folder when Shown is called, so a test puts its files in place first, then calls
 * Shown, then selects and clicks. Results are read from three sides: the presenter's list and
 * enabled buttons, the questions and closes the view recorded, and the files and restart
 * operations left in the fake. Notepad is not started; its call is recorded and compared as text.
 */
#include "review/log_manager_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

constexpr wchar_t kLogFolder[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Log\\";

std::wstring InLog(const std::wstring& name) { return std::wstring(kLogFolder) + name; }

// AskYesNo returns at once, so the answer must be set before the click. Yes is preset: a test that
// sets nothing confirms its deletions.
class RecordingLogManagerView final : public LogManagerView {
public:
    bool AskYesNo(const std::wstring& question) override {
        questions.push_back(question);
        return answer;
    }
    void Redraw() override { ++redraws; }
    void CloseWindow() override { ++closes; }

    bool answer = true;
    std::vector<std::wstring> questions;
    int redraws = 0;
    int closes = 0;
};

class LogManagerTest : public ::testing::Test {
protected:
    LogManagerTest() : presenter(fake.platform(), kLogFolder, view) {}

    void AddLogs(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) fake.files.AddFile(InLog(name), "x");
    }
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const LogListItem& item : presenter.Items()) names.push_back(item.name);
        return names;
    }

    FakePlatform fake;
    RecordingLogManagerView view;
    // Declared last because it is built from fake and view, and members are constructed in
    // declaration order.
    LogManagerPresenter presenter;
};

TEST_F(LogManagerTest, ListsEveryFileWhoseNameHoldsDotLogInListingOrder) {
    // The match is on .log anywhere in the name, in upper or lower case: notes.LOG.txt counts,
    // while a.lo and log, which has no dot, do not. The list keeps the order in which the files
    // were added; a sorted one would put 2024-03-01.Log before 2024-03-15.log.
    AddLogs({L"2024-03-15.log", L"readme.txt", L"notes.LOG.txt", L"2024-03-01.Log", L"a.lo", L"log", L".log"});
    fake.files.AddFolder(InLog(L"old.log"));  // a folder is never listed
    presenter.Shown();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"2024-03-15.log", L"notes.LOG.txt", L"2024-03-01.Log", L".log"}));
    EXPECT_EQ(presenter.Items()[0].path, InLog(L"2024-03-15.log"));
    EXPECT_TRUE(presenter.DeleteAllEnabled());
    EXPECT_FALSE(presenter.OpenEnabled());
    EXPECT_FALSE(presenter.DeleteEnabled());
}

TEST_F(LogManagerTest, AFolderWithoutTheTrailingBackslashGivesTheSamePaths) {
    AddLogs({L"2024-03-15.log"});
    const std::wstring folder(kLogFolder);
    const auto items = ListLogFiles(fake.files, folder.substr(0, folder.size() - 1));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, InLog(L"2024-03-15.log"));
}

TEST_F(LogManagerTest, AMissingOrUnreadableFolderListsNothingAndDisablesDeleteAll) {
    presenter.Shown();
    EXPECT_TRUE(presenter.Items().empty());
    EXPECT_FALSE(presenter.DeleteAllEnabled());

    AddLogs({L"2024-03-15.log"});
    // The file exists now, so the empty list below comes from the failed reading and not from an
    // empty folder.
    fake.files.SetUnreadable(kLogFolder);
    presenter.Shown();
    EXPECT_TRUE(presenter.Items().empty());
    EXPECT_FALSE(presenter.DeleteAllEnabled());
}

struct SelectCase {
    int index;
    bool selected;
};

TEST_F(LogManagerTest, OpenAndDeleteFollowTheSelection) {
    AddLogs({L"a.log", L"b.log"});
    presenter.Shown();
    // With two rows, 0 and 1 are valid and 2 is one past the end. An index out of range clears the
    // selection instead of keeping the old one, which is why such rows follow valid ones.
    const SelectCase cases[] = {{0, true}, {1, true}, {-1, false}, {2, false}, {1, true}, {-7, false}};
    for (const SelectCase& c : cases) {
        presenter.Select(c.index);
        EXPECT_EQ(presenter.OpenEnabled(), c.selected) << c.index;
        EXPECT_EQ(presenter.DeleteEnabled(), c.selected) << c.index;
        EXPECT_TRUE(presenter.DeleteAllEnabled());
    }
}

TEST_F(LogManagerTest, OpenStartsNotepadWithTheFileAsOneQuotedArgument) {
    AddLogs({L"2024-03-15 copy.log"});
    presenter.Shown();
    // The presenter checks the selection itself, so a click that arrives without one starts
    // nothing.
    presenter.ClickOpen();  // nothing selected
    EXPECT_TRUE(fake.shell.executeCalls().empty());

    presenter.Select(0);
    presenter.ClickOpen();
    ASSERT_EQ(fake.shell.executeCalls().size(), 1u);
    const ExecuteCall& call = fake.shell.executeCalls()[0];
    EXPECT_EQ(call.verb, L"open");
    EXPECT_EQ(call.target, L"notepad.exe");
    EXPECT_EQ(call.parameters, L"\"" + InLog(L"2024-03-15 copy.log") + L"\"");
    EXPECT_EQ(call.showCommand, show::kNormal);
}

TEST(NotepadCommandTest, APathThatCannotBeOneQuotedArgumentIsRefused) {
    struct Case {
        std::wstring path;
        bool made;
    };
    // A quote inside the path would end the quoted argument early, and the rest, here /p and a
    // second path, would reach Notepad as arguments of their own. The last path is built with an
    // explicit length to keep the null character inside; from the literal alone it would stop at
    // C:\Log\a and be an ordinary path.
    const Case cases[] = {{L"C:\\Log\\a.log", true},
                          {L"C:\\Log\\with blank.log", true},
                          {L"", false},
                          {L"C:\\Log\\a.log\" /p \"C:\\x", false},
                          {std::wstring(L"C:\\Log\\a\0.log", 14), false}};
    for (const Case& c : cases) {
        NotepadCommand command;
        EXPECT_EQ(MakeNotepadCommand(c.path, command), c.made);
        if (c.made) {
            EXPECT_EQ(command.parameters, L"\"" + c.path + L"\"");
        }
    }
}

TEST_F(LogManagerTest, DeleteAsksAndNoKeepsTheFile) {
    AddLogs({L"a.log"});
    presenter.Shown();
    presenter.Select(0);
    view.answer = false;
    presenter.ClickDelete();
    // Comparing the whole list also proves that the question came exactly once.
    EXPECT_EQ(view.questions,
              (std::vector<std::wstring>{
                  L"Are you sure you want to delete the selected file? The deletion CANNOT be restored."}));
    EXPECT_TRUE(fake.files.FileExists(InLog(L"a.log")));
    EXPECT_EQ(presenter.Items().size(), 1u);
    // A No leaves the selection in place, whereas after a Yes both Open and Delete are disabled,
    // even if the row stays.
    EXPECT_TRUE(presenter.DeleteEnabled());
}

// What happens to the selected file on Yes.
struct DeleteCase {
    const char* name;
    bool locked;          // open elsewhere: it cannot go now
    bool restartRefused;  // the restart deletion cannot be recorded either
    bool listedAfter;
    bool onDiskAfter;
    size_t restartOperations;
};

class LogManagerDeleteTest : public LogManagerTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(LogManagerDeleteTest, YesDeletesOrLeavesTheFileForTheRestart) {
    const DeleteCase& c = GetParam();
    AddLogs({L"a.log", L"b.log"});
    if (c.locked) fake.files.SetLocked(InLog(L"a.log"));
    if (c.restartRefused) fake.files.SetDelayUntilRestartFailure(err::kAccessDenied);
    presenter.Shown();
    presenter.Select(0);
    presenter.ClickDelete();
    EXPECT_EQ(Names().size(), c.listedAfter ? 2u : 1u);
    EXPECT_EQ(fake.files.FileExists(InLog(L"a.log")), c.onDiskAfter);
    EXPECT_EQ(fake.files.RestartOperations().size(), c.restartOperations);
    // The selection is dropped in all three outcomes, also where a.log is still listed. Delete All
    // stays enabled because b.log is left.
    EXPECT_FALSE(presenter.OpenEnabled());
    EXPECT_FALSE(presenter.DeleteEnabled());
    EXPECT_TRUE(presenter.DeleteAllEnabled());
}

// The values follow the field order: locked, restartRefused, listedAfter, onDiskAfter,
// restartOperations. A locked file leaves the list once its restart deletion is recorded, though
// it is still on disk; if that is refused too, it stays listed and no operation is recorded. The
// first field becomes part of the test's name, where gtest accepts no blanks.
INSTANTIATE_TEST_SUITE_P(Outcomes, LogManagerDeleteTest,
                         ::testing::Values(DeleteCase{"DeletedNow", false, false, false, false, 0},
                                           DeleteCase{"LockedGoesAtTheRestart", true, false, false, true, 1},
                                           DeleteCase{"LockedAndNoRestartStaysListed", true, true, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogManagerTest, DeletingTheLastFileDisablesDeleteAll) {
    AddLogs({L"a.log"});
    presenter.Shown();
    presenter.Select(0);
    presenter.ClickDelete();
    EXPECT_TRUE(presenter.Items().empty());
    EXPECT_FALSE(presenter.DeleteAllEnabled());
}

TEST_F(LogManagerTest, DeleteAllOnTenFilesLeavesAnEmptyListAndALockedOneGoesAtTheRestart) {
    // Makes 2024-03-11.log to 2024-03-20.log; day 5 gives the one locked below. The pointer from
    // c_str() belongs to a temporary string that lives until the end of this statement, which is
    // enough because AddLogs builds its own path from it.
    for (int day = 1; day <= 10; ++day) AddLogs({(L"2024-03-" + std::to_wstring(10 + day) + L".log").c_str()});
    fake.files.SetLocked(InLog(L"2024-03-15.log"));
    presenter.Shown();
    ASSERT_EQ(presenter.Items().size(), 10u);
    presenter.ClickDeleteAll();
    EXPECT_EQ(
        view.questions,
        (std::vector<std::wstring>{L"Are you sure you want to delete all files? The deletion CANNOT be restored."}));
    EXPECT_TRUE(presenter.Items().empty());
    EXPECT_FALSE(presenter.DeleteAllEnabled());
    ASSERT_EQ(fake.files.RestartOperations().size(), 1u);
    EXPECT_TRUE(fake.files.FileExists(InLog(L"2024-03-15.log")));
    EXPECT_FALSE(fake.files.FileExists(InLog(L"2024-03-11.log")));
}

TEST_F(LogManagerTest, DeleteAllAnsweredNoKeepsEverything) {
    AddLogs({L"a.log", L"b.log"});
    presenter.Shown();
    view.answer = false;
    presenter.ClickDeleteAll();
    EXPECT_EQ(presenter.Items().size(), 2u);
    EXPECT_TRUE(fake.files.FileExists(InLog(L"a.log")));
}

// When the list area says "No logs yet." instead of showing rows.
struct EmptyTextCase {
    const char* name;
    std::vector<const wchar_t*> logs;
    bool unreadable;
    bool show;
    void (*then)(LogManagerPresenter&);  // after the showing; may be null
    bool saysNoLogs;
};

TEST_F(LogManagerTest, TheListAreaSaysNoLogsYetExactlyWhenAFillingListedNothing) {
    const auto deleteFirst = [](LogManagerPresenter& p) {
        p.Select(0);
        p.ClickDelete();
    };
    const auto deleteAll = [](LogManagerPresenter& p) { p.ClickDeleteAll(); };
    // Before the first showing the text is empty, because the folder has not been read yet. A
    // folder that is missing, unreadable or without matching files gives the text alike. Deletions
    // count too: the text appears once the last row is gone, but not while b.log remains.
    const EmptyTextCase cases[] = {
        {"NotShownYet", {}, false, false, nullptr, false},
        {"NoFolder", {}, false, true, nullptr, true},
        {"OnlyOtherFiles", {L"readme.txt"}, false, true, nullptr, true},
        {"UnreadableFolder", {L"a.log"}, true, true, nullptr, true},
        {"OneLog", {L"a.log"}, false, true, nullptr, false},
        {"LastLogDeleted", {L"a.log"}, false, true, deleteFirst, true},
        {"OneOfTwoDeleted", {L"a.log", L"b.log"}, false, true, deleteFirst, false},
        {"AllDeleted", {L"a.log", L"b.log"}, false, true, deleteAll, true},
    };
    for (const EmptyTextCase& c : cases) {
        // Each row gets its own platform, view and presenter; with shared ones, files and the
        // unreadable mark would carry over into the next row.
        FakePlatform platform;
        RecordingLogManagerView recording;
        LogManagerPresenter logs(platform.platform(), kLogFolder, recording);
        for (const wchar_t* name : c.logs) platform.files.AddFile(InLog(name), "x");
        if (c.unreadable) platform.files.SetUnreadable(kLogFolder);
        if (c.show) logs.Shown();
        if (c.then) c.then(logs);
        EXPECT_EQ(logs.EmptyListText(), c.saysNoLogs ? L"No logs yet." : L"") << c.name;
    }
}

TEST_F(LogManagerTest, TheNoLogsTextComesFromTheMessageTable) {
    presenter.Messages().Translate(log_manager_message::kNoLogs, L"Noch keine Protokolle.");
    presenter.Shown();
    EXPECT_EQ(presenter.EmptyListText(), L"Noch keine Protokolle.");
    EXPECT_EQ(DefaultLogManagerMessages().Section(), L"Uninstaller_LogManager_Form_M");
}

TEST_F(LogManagerTest, CancelClosesTheWindow) {
    presenter.ClickCancel();
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(presenter.Captions().Text(log_manager_caption::kWindow), L"Uninstall Log Manager");
}

}  // namespace
}  // namespace zentu
