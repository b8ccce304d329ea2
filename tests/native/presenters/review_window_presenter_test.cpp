/*
 * Runs the review window's presenter over a tree of leftover items, with a fake file system and a
 * recording log and view. The fixture fills the tree and calls Shown; tests then check nodes,
 * click Delete or Cancel, and compare the display, the tree, the files and the recorded calls. A
 * deletion runs inside ClickDelete and pumps messages on the way, so the view's hooks let a test
 * look at it or cancel it halfway. After a confirmed deletion or Closed the tree is empty, and
 * nodes taken from it must not be used any longer.
 */
#include "review/review_window_presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "native/review/review_tree_fixture.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

using testing_review::File;
using testing_review::Folder;
using testing_review::RecordingLog;

class RecordingReviewView final : public ReviewWindowView {
public:
    bool AskYesNo(const std::wstring& question) override {
        questions.push_back(question);
        return answer;
    }
    void ShowMessage(const std::wstring& text) override {
        messages.push_back(text);
        if (onMessage) onMessage();
    }
    void Redraw() override {}
    // Counts before it calls, so the first pump passes 1. The hook runs in the middle of
    // ClickDelete and may call the presenter again, as a click handled by a real message loop
    // would.
    void PumpMessages() override {
        ++pumps;
        if (onPump) onPump(pumps);
    }
    // Counts the request and does not call Closed in return; a test that needs the close to arrive
    // calls presenter.Closed() itself.
    void CloseWindow() override { ++closes; }

    bool answer = true;
    std::vector<std::wstring> questions;
    std::vector<std::wstring> messages;
    int pumps = 0;
    int closes = 0;
    std::function<void(int)> onPump;
    std::function<void()> onMessage;
};

constexpr wchar_t kApp[] = L"C:\\Apps\\Alpha";
constexpr wchar_t kReadme[] = L"C:\\Apps\\Alpha\\readme.txt";
constexpr wchar_t kTool[] = L"C:\\Apps\\Alpha\\tool.exe";

// One program, "Alpha", with a File group of its folder and two files.
class ReviewWindowTest : public ::testing::Test {
protected:
    ReviewWindowTest()
        : presenter(fake.platform(), tree, log, view, DefaultReviewMessages(), DefaultReviewCaptions(), {0}) {
        fake.files.AddFile(kReadme, "r");
        fake.files.AddFile(kTool, "t");
        // With an empty registry list the File group is the program's first child, which Group()
        // relies on. The items keep this order: 0 the folder, 1 readme.txt, 2 tool.exe. The folder
        // holds both files, so it can go only if they do.
        testing_review::AddProgram(tree, L"Alpha", {}, {Folder(kApp), File(kReadme), File(kTool)});
        presenter.Shown();
    }

    ReviewNode& Program() { return tree.Root(0); }
    ReviewNode& Group() { return Program().Child(0); }
    ReviewNode& Item(size_t i) { return Group().Child(i); }

    FakePlatform fake;
    ReviewTree tree;
    RecordingLog log;
    RecordingReviewView view;
    ReviewWindowPresenter presenter;
};

struct CheckPictureCase {
    int state;
    int picture;
};

TEST(ReviewCheckPictureTest, StatesOutsideTheThreePicturesShowUnchecked) {
    // State 1 is unchecked, 2 checked and 3 partly checked. Anything else falls back to 1, so no
    // picture outside the set is asked for.
    const CheckPictureCase cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-1, 1}, {4, 1}};
    for (const CheckPictureCase& c : cases) {
        ReviewNode node(nullptr, L"n", c.state, 0);
        EXPECT_EQ(ReviewWindowPresenter::CheckPicture(node), c.picture) << c.state;
    }
}

struct MouseCase {
    const char* name;
    bool expandedFirst;   // the press expanded or collapsed a node
    bool onCheckPicture;  // the hit test found the state icon
    bool withSelection;
    bool toggles;
};

class ReviewMouseTest : public ReviewWindowTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(ReviewMouseTest, OnlyAPressOnACheckPictureThatExpandedNothingToggles) {
    const MouseCase& c = GetParam();
    // The expansion sets a guard that swallows the next press, even one on the check picture, so
    // opening a branch does not also check it.
    if (c.expandedFirst) presenter.NodeExpandedOrCollapsed();
    EXPECT_EQ(presenter.MouseDown(c.withSelection ? &Item(1) : nullptr, c.onCheckPicture), c.toggles);
    EXPECT_EQ(Item(1).StateIndex, c.toggles ? check_state::kChecked : check_state::kUnchecked);
    // Has to be read before the last press, which checks Item(2) and so enables Delete whatever
    // the row.
    EXPECT_EQ(presenter.Display().deleteEnabled, c.toggles);
    // The guard holds for one press only.
    EXPECT_TRUE(presenter.MouseDown(&Item(2), true));
}

INSTANTIATE_TEST_SUITE_P(Presses, ReviewMouseTest,
                         ::testing::Values(MouseCase{"OnThePicture", false, true, true, true},
                                           MouseCase{"ThePressThatExpanded", true, true, true, false},
                                           MouseCase{"OnTheText", false, false, true, false},
                                           MouseCase{"NothingSelected", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviewWindowTest, DeleteFollowsTheChecksAndSelectAllItsCaption) {
    struct Step {
        std::function<void()> act;
        bool deleteEnabled;
        const wchar_t* selectAllCaption;
        int programState;
    };
    // The steps share one presenter, so each starts from what the one before left. A single
    // checked item gives the program state 3 and enables Delete. Unchecking the folder row after
    // Select All brings back 3 and the caption Select All, so the next click checks everything
    // again; only from a fully checked tree, state 2, does the click uncheck.
    const Step steps[] = {
        {[] {}, false, L"Select All", 1},
        {[&] { presenter.MouseDown(&Item(1), true); }, true, L"Select All", 3},
        {[&] { presenter.MouseDown(&Item(1), true); }, false, L"Select All", 1},
        {[&] { presenter.ClickSelectAll(); }, true, L"Deselect All", 2},
        {[&] { presenter.MouseDown(&Item(0), true); }, true, L"Select All", 3},
        {[&] { presenter.ClickSelectAll(); }, true, L"Deselect All", 2},
        {[&] { presenter.ClickSelectAll(); }, false, L"Select All", 1},
    };
    int index = 0;
    for (const Step& step : steps) {
        step.act();
        const ReviewWindowDisplay shown = presenter.Display();
        EXPECT_EQ(shown.deleteEnabled, step.deleteEnabled) << "step " << index;
        EXPECT_EQ(shown.selectAllCaption, step.selectAllCaption) << "step " << index;
        EXPECT_EQ(Program().StateIndex, step.programState) << "step " << index;
        ++index;
    }
}

TEST_F(ReviewWindowTest, DeleteAsksFirstAndNoKeepsEverything) {
    presenter.MouseDown(&Item(1), true);
    view.answer = false;
    presenter.ClickDelete();
    EXPECT_EQ(view.questions, (std::vector<std::wstring>{L"Are you sure you want to delete the selected items?"}));
    EXPECT_TRUE(fake.files.FileExists(kReadme));
    EXPECT_EQ(log.calls, 0);
    EXPECT_EQ(view.closes, 0);
    EXPECT_FALSE(tree.Empty());
}

TEST_F(ReviewWindowTest, DeleteWithNothingCheckedAsksNothing) {
    presenter.ClickDelete();
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(view.closes, 0);
}

TEST_F(ReviewWindowTest, ADeletionShowsItsProgressThenReportsAndCloses) {
    presenter.MouseDown(&Item(1), true);
    std::vector<ReviewWindowDisplay> during;
    view.onPump = [&](int) { during.push_back(presenter.Display()); };
    presenter.ClickDelete();

    ASSERT_FALSE(during.empty());
    // Checked at all pumps, since a click handled there on Delete or Select All could start a
    // second deletion inside the first or change the checks under it.
    for (const ReviewWindowDisplay& shown : during) {
        EXPECT_TRUE(shown.progressVisible);
        EXPECT_TRUE(shown.pathLabelVisible);
        EXPECT_FALSE(shown.selectAllVisible);
        EXPECT_FALSE(shown.deleteEnabled);
    }
    EXPECT_EQ(during.back().pathLabel, std::wstring(L"Deleting :") + kReadme);
    EXPECT_GT(during.back().progressPosition, 0);

    const ReviewWindowDisplay after = presenter.Display();
    EXPECT_FALSE(after.progressVisible);
    EXPECT_FALSE(after.pathLabelVisible);
    EXPECT_TRUE(after.selectAllVisible);
    EXPECT_FALSE(fake.files.FileExists(kReadme));
    EXPECT_TRUE(fake.files.FileExists(kTool));  // not checked
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(view.messages, (std::vector<std::wstring>{L"Delete finished."}));
    EXPECT_EQ(view.closes, 1);
    // The view has not called Closed, so it is ClickDelete itself that empties the tree at its
    // end.
    EXPECT_TRUE(tree.Empty());
}

// The window stays on screen behind the end's message: its header must say what became of the items.
TEST_F(ReviewWindowTest, AfterADeletionTheHeaderCountsWhatWentWhatWaitsForTheRestartAndWhatStayed) {
    fake.files.SetLocked(kTool);  // scheduled at the restart, so the folder that holds it stays too
    presenter.ClickSelectAll();
    std::optional<ReviewWindowDisplay> behindTheMessage;
    // Copies the display while the message is open. A check after ClickDelete alone could not tell
    // whether the header was already right at that moment.
    view.onMessage = [&] { behindTheMessage = presenter.Display(); };

    presenter.ClickDelete();

    // One of each: readme.txt is deleted, tool.exe is locked and scheduled, and the folder fails
    // because tool.exe is still in it.
    EXPECT_EQ(presenter.LastReport().deleted, 1);
    EXPECT_EQ(presenter.LastReport().scheduledAtRestart, 1);
    EXPECT_EQ(presenter.LastReport().failed, 1);
    ASSERT_TRUE(behindTheMessage.has_value());
    EXPECT_EQ(behindTheMessage->title,
              L"Deleted 1 item; 1 will be deleted at the next restart; 1 could not be deleted.");
    EXPECT_FALSE(behindTheMessage->deleteEnabled) << "nothing checked is left";
    EXPECT_EQ(presenter.Display().title, behindTheMessage->title);
    EXPECT_FALSE(presenter.Display().deleteEnabled);

    presenter.Closed();
    testing_review::AddProgram(tree, L"Beta", {}, {File(L"C:\\Apps\\Beta\\b.txt")});
    presenter.Shown();  // the next review starts with the plain header
    EXPECT_EQ(presenter.Display().title, L"Found leftover items. Please select to delete.");
}

TEST_F(ReviewWindowTest, AfterADeletionWhereAllWentTheHeaderSaysOnlyThat) {
    presenter.ClickSelectAll();
    presenter.ClickDelete();
    EXPECT_EQ(presenter.Display().title, L"Deleted 3 items.");
    EXPECT_FALSE(presenter.Display().deleteEnabled);
}

struct SummaryCase {
    int deleted, scheduledAtRestart, failed;
    const wchar_t* text;
};

TEST(DeletionSummaryTest, NamesOnlyThePartsThatApply) {
    // A part with count 0 is left out, and the others are joined with a semicolon and closed with
    // a full stop: 5, 0, 1 gives two parts. If all three are 0 the deleted part stays, so the
    // sentence is not empty. A single deleted item takes a singular form of its own.
    const SummaryCase cases[] = {
        {12, 2, 1, L"Deleted 12 items; 2 will be deleted at the next restart; 1 could not be deleted."},
        {12, 0, 0, L"Deleted 12 items."},
        {1, 0, 0, L"Deleted 1 item."},
        {0, 2, 0, L"2 will be deleted at the next restart."},
        {0, 0, 3, L"3 could not be deleted."},
        {5, 0, 1, L"Deleted 5 items; 1 could not be deleted."},
        {0, 0, 0, L"Deleted 0 items."},
    };
    for (const SummaryCase& c : cases) {
        DeletionReport report;
        report.deleted = c.deleted;
        report.scheduledAtRestart = c.scheduledAtRestart;
        report.failed = c.failed;
        EXPECT_EQ(DeletionSummary(DefaultReviewMessages(), report), c.text)
            << c.deleted << "/" << c.scheduledAtRestart << "/" << c.failed;
    }
}

// A row's tooltip against where its text lies: tree of one program, its Registry group with a key and a
// default value, its File group with a file.
TEST(ReviewRowToolTipTest, OnlyACutRowShowsItsWholeTextAnItemItsWholePath) {
    using testing_review::Key;
    using testing_review::Value;
    constexpr wchar_t kKey[] = L"Software\\Alpha Works\\Alpha\\Settings\\Recent Documents";
    ReviewTree tree;
    // The same key path is used under two roots: first as a key, then for a value with an empty
    // name, which the expected text shows as Default with its data after it. With registry items
    // present, the File group moves to child 1.
    testing_review::AddProgram(
        tree, L"Alpha", {Key(RootKey::CurrentUser, kKey), Value(RootKey::LocalMachine, kKey, L"", L"C:\\Apps\\Alpha")},
        {File(kReadme)});
    const ReviewNode& program = tree.Root(0);
    const ReviewNode& registry = program.Child(0);
    const ReviewNode& files = program.Child(1);
    const std::wstring keyPath = std::wstring(L"HKEY_CURRENT_USER\\") + kKey;
    const std::wstring valuePath = std::wstring(L"HKEY_LOCAL_MACHINE\\") + kKey + L" | Default - C:\\Apps\\Alpha";
    struct Case {
        const ReviewNode* node;
        RowTextExtent extent;
        std::wstring tip;
    };
    // An extent is the text's left edge, its right edge and the right edge of the visible area. A
    // row counts as cut if left is below 0 or right lies beyond the visible edge: 500 of 500 still
    // fits, 501 does not.
    const Case cases[] = {
        {&registry.Child(0), {40, 300, 500}, L""},        // fits
        {&registry.Child(0), {40, 500, 500}, L""},        // ends exactly at the edge
        {&registry.Child(0), {40, 501, 500}, keyPath},    // one pixel past it
        {&registry.Child(0), {-20, 300, 500}, keyPath},   // scrolled out at the left
        {&registry.Child(1), {40, 900, 500}, valuePath},  // a key's default value: the value's whole text
        {&files.Child(0), {40, 900, 500}, kReadme},       // a file: its full path
        {&program, {20, 900, 500}, program.Text},         // a program or group: its own text
        {&files, {-1, 100, 500}, files.Text},
        {&program, {20, 100, 0}, program.Text},  // a tree with no room shows nothing whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReviewRowToolTip(*c.node, c.extent), c.tip)
            << c.extent.left << ".." << c.extent.right << " of " << c.extent.visibleRight;
    }
    EXPECT_EQ(registry.Child(0).Text, keyPath);  // the row shows the same text the tip completes
}

TEST(DeletionSummaryTest, TakesTheTranslatedForms) {
    MessageTexts messages = DefaultReviewMessages();
    // The translations end without punctuation; the semicolon and the full stop are added when the
    // parts are joined. A count of 4 takes the plural form, so kDeletedMany is the text to
    // replace.
    messages.Translate(review_message::kDeletedMany, L"%d Elemente gelöscht");
    messages.Translate(review_message::kNotDeleted, L"%d nicht gelöscht");
    DeletionReport report;
    report.deleted = 4;
    report.failed = 2;
    EXPECT_EQ(DeletionSummary(messages, report), L"4 Elemente gelöscht; 2 nicht gelöscht.");
}

TEST_F(ReviewWindowTest, TheEndsMessageSaysWhenTheSectionCouldNotBeLogged) {
    // A log that cannot be written does not suppress the final message: it comes as usual, with
    // the log's path on a second line.
    log.writable = false;
    presenter.ClickSelectAll();
    presenter.ClickDelete();
    EXPECT_EQ(
        view.messages,
        (std::vector<std::wstring>{L"Delete finished.\nThe log could not be written: C:\\Data\\Log\\2024-03-15.log"}));
}

TEST_F(ReviewWindowTest, CancelDuringADeletionStopsItClosesOnceAndEmptiesTheTreeAfterwards) {
    presenter.ClickSelectAll();
    bool treeWhileDeleting = false;
    view.onPump = [&](int pump) {
        // Acts at the first pump only, which comes before readme.txt is deleted; without this line
        // a later pump would cancel and close again.
        if (pump != 1) return;
        presenter.ClickCancel();
        presenter.Closed();  // the close arrives while the deletion still walks the tree
        treeWhileDeleting = !tree.Empty();
    };
    presenter.ClickDelete();
    EXPECT_TRUE(treeWhileDeleting);
    EXPECT_TRUE(presenter.LastReport().cancelled);
    EXPECT_TRUE(fake.files.FileExists(kReadme));
    EXPECT_EQ(log.calls, 1);  // the record of a cancelled deletion
    EXPECT_TRUE(view.messages.empty());
    // The window is asked to close once in total, although both the cancel and the end of the
    // deletion are occasions for it. The finished message is left out after a cancel.
    EXPECT_EQ(view.closes, 1);
    EXPECT_TRUE(tree.Empty());
}

TEST_F(ReviewWindowTest, CancelClosesWithoutDeletingAndTheCloseEmptiesTheTree) {
    presenter.ClickSelectAll();
    presenter.ClickCancel();
    EXPECT_EQ(view.closes, 1);
    presenter.Closed();
    EXPECT_TRUE(tree.Empty());
    EXPECT_TRUE(fake.files.FileExists(kReadme));

    presenter.Shown();  // the next showing starts afresh
    // The cancel request belongs to one showing; if it stayed set, it could stop the next review's
    // deletion.
    EXPECT_FALSE(presenter.CancelRequested());
    EXPECT_EQ(presenter.Display().selectAllCaption, L"Select All");
    EXPECT_FALSE(presenter.Display().deleteEnabled);
}

TEST_F(ReviewWindowTest, TextsComeFromTheTablesAndTheirTranslations) {
    // Translated after the fixture's Shown, yet the new texts appear: Display reads the tables
    // when it is called, not when the window is shown.
    presenter.Messages().Translate(review_message::kSelectAll, L"Alles auswählen");
    presenter.Captions().Translate(review_caption::kDeleteButton, L"Löschen");
    const ReviewWindowDisplay shown = presenter.Display();
    EXPECT_EQ(shown.caption, L"Powerful Scan");
    EXPECT_EQ(shown.title, L"Found leftover items. Please select to delete.");
    EXPECT_EQ(shown.selectAllCaption, L"Alles auswählen");
    EXPECT_EQ(shown.deleteCaption, L"Löschen");
    EXPECT_EQ(shown.cancelCaption, L"Cancel");
}

}  // namespace
}  // namespace zentu

namespace zentu {
namespace {

TEST_F(ReviewWindowTest, AStillInstalledProgramIsNamedInTheHeaderAndStartsUncheckedButSelectAllTakesIt) {
    EXPECT_EQ(presenter.Display().title, L"Found leftover items. Please select to delete.");
    SetNodeState(Program(), check_state::kChecked);  // as a previous showing could have left it

    // The mark takes effect in Shown, so it has to be set before. Shown then unchecks the marked
    // program with all nodes below it.
    presenter.MarkStillInstalled({0});
    presenter.Shown();

    EXPECT_EQ(presenter.Display().title, L"This program is still installed: nothing of it is checked.");
    EXPECT_FALSE(AnyNodeChecked(tree));
    EXPECT_FALSE(presenter.Display().deleteEnabled);
    presenter.ClickSelectAll();
    EXPECT_FALSE(AnyNodeUnchecked(tree));
    EXPECT_TRUE(presenter.Display().deleteEnabled);

    presenter.Closed();  // the next scan's tree is another one
    EXPECT_EQ(presenter.Display().title, L"Found leftover items. Please select to delete.");
}

TEST_F(ReviewWindowTest, AmongSeveralProgramsOnlyTheStillInstalledOnesAreNamedAndCleared) {
    testing_review::AddProgram(tree, L"Beta", {}, {File(L"C:\\Apps\\Beta\\b.txt")});
    // All is checked first, so the difference at the end comes from the mark: Beta, at index 1,
    // loses its checks down to the file, while Alpha keeps its own.
    SetAllStates(tree, check_state::kChecked);

    presenter.MarkStillInstalled({1});
    presenter.Shown();

    // With several programs in the tree the header names the marked one by its row text; with a
    // single program it says "This program" instead.
    EXPECT_EQ(presenter.Display().title, L"Still installed, nothing of them is checked: " + tree.Root(1).Text);
    EXPECT_EQ(tree.Root(1).StateIndex, check_state::kUnchecked);
    EXPECT_EQ(tree.Root(1).Child(0).Child(0).StateIndex, check_state::kUnchecked);
    EXPECT_EQ(Program().StateIndex, check_state::kChecked);
}

}  // namespace
}  // namespace zentu
