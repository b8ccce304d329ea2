/*
 * Drives a MainPresenter against a fake window and a fake machine, and checks what it tells the
 * window to show. The fixture writes uninstall entries to the fake registry, builds the inventory
 * over them and hands it to the presenter; a test then calls presenter methods and reads back what
 * the view noted. Rows, selection and check marks live in the ProgramList that presenter and view
 * share. SelectCategory fills that list, so tests that look at rows call it first. A few tests
 * need no fixture and check free functions and the default texts.
 */
#include "mainview/main_presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mainview/main_window_texts.h"
#include "native/inventory/uninstall_fixture.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

using testing_inventory::AddUninstallEntry;
using testing_inventory::DWord;
using testing_inventory::Text;
using Names = std::vector<std::wstring>;

// The window as the presenter sees it: the program list it shows, everything else noted.
class FakeMainView final : public MainView {
public:
    // Hands out the list itself, not a copy, so a test sees the presenter's changes to the rows at
    // once and can select or check rows as a user would.
    ProgramList& Programs() override { return programs; }
    void ShowPrograms(const ListSortOrder& order) override {
        shownOrder = order;
        ++shows;
    }
    void SetEmptyListText(const std::wstring& text) override { emptyText = text; }
    // Only counts the call. The selection inside programs stays as it is, so what a test reads
    // there is not the work of this fake.
    void ClearListSelection() override { ++selectionClears; }
    // Shares one field with FocusSearch, so the last call wins; an empty string means the
    // presenter has moved the focus nowhere.
    void FocusList() override { focus = L"list"; }
    void SetNameColumnCaption(const std::wstring& caption) override { nameCaption = caption; }
    void ShowCategories() override { ++categoryRepaints; }
    void FocusSearch() override { focus = L"search"; }
    void SetSearchText(const std::wstring& text) override { searchText = text; }
    void SetSearchLook(SearchLook look) override { searchLook = look; }
    void ShowSearchClearButton(bool visible) override { clearButton = visible; }
    // Counts the call and leaves the marks in programs alone.
    void ClearAllChecks() override { ++checkClears; }
    void ShowCheckBoxes(bool visible) override { checkBoxes = visible; }
    void ShowDetails(const DetailsPane& pane) override { details = pane; }
    void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
    // Answers at once with the prepared value, so a test sets answer before the call that asks.
    bool Confirm(const std::wstring& text) override {
        questions.push_back(text);
        return answer;
    }

    // ShownRow gives null past the last shown row, which ends the loop. The names therefore come
    // in display order, after filter and sort.
    Names Captions() const {
        Names names;
        for (int position = 0; const SoftwareListItem* row = programs.ShownRow(position); ++position) {
            names.push_back(row->caption);
        }
        return names;
    }
    // Gives -1 for a program that the search hides as well as for one that is not there. Positions
    // change with every filter or sort, so look them up again after each.
    int PositionOf(const std::wstring& caption) const {
        for (int position = 0; const SoftwareListItem* row = programs.ShownRow(position); ++position) {
            if (row->caption == caption) return position;
        }
        return -1;
    }

    const MainPresenter* presenter = nullptr;
    ProgramList programs;
    ListSortOrder shownOrder;
    int shows = 0;
    std::wstring emptyText;
    int selectionClears = 0;
    int categoryRepaints = 0;
    int checkClears = 0;
    std::wstring focus;
    std::wstring nameCaption;
    // Starts with the placeholder in the box, so a test about typed text has to set this field
    // itself.
    std::wstring searchText = L"Search Software";
    SearchLook searchLook = SearchLook::Placeholder;
    bool clearButton = false;
    bool checkBoxes = false;
    DetailsPane details;
    std::vector<std::wstring> messages;
    std::vector<std::wstring> questions;
    bool answer = true;
};

// Five registrations on the fake machine, whose clock stands at 2024-03-15 14:30.
class MainPresenterTest : public ::testing::Test {
protected:
    // The values are picked to split the categories. Gamma was installed 5 days before the clock's
    // date and Beta Tool 14 days before, and only Gamma counts as recent; Beta Tool has 2 GB and
    // Gamma 60 MB, while the others stay at 100 KB or less.
    MainPresenterTest() {
        auto program = [&](const std::wstring& key, const std::wstring& name, uint32_t kilobytes,
                           const std::wstring& date, const std::wstring& uninstall = L"") {
            AddUninstallEntry(
                machine.registry, RootKey::LocalMachine, key,
                {Text(L"DisplayName", name),
                 Text(L"UninstallString", uninstall.empty() ? L"C:\\Apps\\" + key + L"\\u.exe" : uninstall),
                 DWord(L"EstimatedSize", kilobytes), Text(L"InstallDate", date), Text(L"Publisher", L"Acme"),
                 Text(L"DisplayVersion", L"1.0")});
        };
        program(L"beta", L"Beta Tool", 2 * 1024 * 1024, L"20240301");
        // The lower-case name shows that sorting ignores case: comparing character codes would put
        // alpha after Toolbar Helper, not first.
        program(L"alpha", L"alpha", 10, L"");
        program(L"gamma", L"Gamma", 60 * 1024, L"20240310");
        program(L"update", L"Security Update for Windows (KB123456)", 100, L"20240312");
        program(L"toolbar", L"Toolbar Helper", 20, L"", L"C:\\V9\\v9qzn.exe /u");
        // Made only after the entries are written, so that the inventory finds them whenever it
        // reads the registry.
        inventory = std::make_unique<TSoftwareInfo>(machine.platform(), InventoryOptions{});
        view.presenter = &presenter;
        // The presenter gets a plain pointer; the fixture stays the owner.
        presenter.SetInventory(inventory.get());
    }

    // Members are built in this order, and the presenter's initializer uses view, messages and
    // machine.system, so it has to stand after all three.
    FakePlatform machine;
    MessageTexts messages = DefaultMainMessages();
    FakeMainView view;
    MainPresenter presenter{view, messages, machine.system};
    std::unique_ptr<TSoftwareInfo> inventory;
};

TEST_F(MainPresenterTest, EachCategoryShowsItsViewInItsDefaultOrder) {
    struct Case {
        int index;
        Names captions;
        int sortColumn;
        bool descending;
    };
    // Five programs are registered but category 0 lists four, as the update is left out. It is
    // also missing from category 2, although it was installed two days after Gamma. Category 3
    // puts Beta Tool with 2 GB before Gamma with 60 MB.
    const Case cases[] = {
        {0, {L"alpha", L"Beta Tool", L"Gamma", L"Toolbar Helper"}, list_column::kName, false},
        {1, {L"Toolbar Helper"}, list_column::kName, false},
        {2, {L"Gamma"}, list_column::kInstallDate, true},  // updates have a view of their own
        {3, {L"Beta Tool", L"Gamma"}, list_column::kSize, true},
        {4, {}, list_column::kName, false},  // nothing was last used a month ago
        {5, {L"Security Update for Windows (KB123456)"}, list_column::kName, false},
    };
    for (const Case& c : cases) {
        presenter.SelectCategory(c.index);
        EXPECT_EQ(presenter.CategoryIndex(), c.index);
        // The button's index and the code of the view it loads are two different values, linked
        // through kCategoryButtons.
        EXPECT_EQ(presenter.LoadedViewCode(), kCategoryButtons[c.index].viewCode);
        EXPECT_EQ(view.Captions(), c.captions) << "category " << c.index;
        EXPECT_EQ(presenter.SortOrder().column, c.sortColumn) << "category " << c.index;
        // There is one direction flag for each column, so only the flag of the column sorted by
        // says how the rows are ordered now.
        EXPECT_EQ(presenter.SortOrder().descending[c.sortColumn], c.descending) << "category " << c.index;
        EXPECT_EQ(view.nameCaption, L"Software Name (Total:" + std::to_wstring(c.captions.size()) + L")");
    }
}

// The first selection fills the window and must not wipe the box or take the focus. From the
// second one on, a change of category drops the search and moves the focus to the list.
TEST_F(MainPresenterTest, TheFirstSelectionLeavesTheSearchBoxAndLaterOnesResetIt) {
    view.searchText = L"typed";
    presenter.SelectCategory(0);
    EXPECT_EQ(view.searchText, L"typed");
    EXPECT_EQ(view.focus, L"");

    presenter.SelectCategory(3);
    EXPECT_EQ(view.searchText, L"Search Software");
    EXPECT_EQ(view.searchLook, SearchLook::Placeholder);
    EXPECT_FALSE(view.clearButton);
    EXPECT_EQ(view.focus, L"list");
}

// Two witnesses show that nothing was redone: a check mark, which loading the rows again would
// drop, and the count of sort runs.
TEST_F(MainPresenterTest, TheViewAlreadyShownIsNeitherRefilledNorResorted) {
    presenter.SelectCategory(0);
    presenter.ColumnClick(list_column::kSize);
    const Names customOrder = view.Captions();
    view.programs.ToggleCheck(0);  // a refill would take the mark away
    const size_t sorts = view.programs.SortRuns();

    presenter.SelectCategory(0);
    EXPECT_TRUE(view.programs.IsChecked(0));
    EXPECT_EQ(view.programs.SortRuns(), sorts);
    EXPECT_EQ(view.Captions(), customOrder);
    EXPECT_EQ(presenter.SortOrder().column, list_column::kSize);
    EXPECT_EQ(view.searchText, L"Search Software");

    // The counterpart: another category does load new rows, so the mark at position 0 is gone.
    presenter.SelectCategory(1);
    EXPECT_FALSE(view.programs.IsChecked(0));
}

// A click on the column already sorted by flips its direction; a click on another column starts
// with that column's own first direction. The view opens sorted by name, so the first click on
// size starts at descending.
TEST_F(MainPresenterTest, ColumnClicksFlipTheColumnOrStartItsFirstDirection) {
    presenter.SelectCategory(0);
    struct Step {
        int column;
        bool descending;
        Names captions;
    };
    // The steps depend on each other. The last one sorts by date after a descending name sort, and
    // the two undated programs stay as that sort left them, Toolbar Helper before alpha. This
    // holds only if the sort keeps the order of equal rows.
    const Step steps[] = {
        {list_column::kSize, true, {L"Beta Tool", L"Gamma", L"Toolbar Helper", L"alpha"}},  // largest first
        {list_column::kSize, false, {L"alpha", L"Toolbar Helper", L"Gamma", L"Beta Tool"}},
        {list_column::kName, false, {L"alpha", L"Beta Tool", L"Gamma", L"Toolbar Helper"}},  // A to Z
        {list_column::kName, true, {L"Toolbar Helper", L"Gamma", L"Beta Tool", L"alpha"}},
        // Undated last, in the order they had.
        {list_column::kInstallDate, true, {L"Gamma", L"Beta Tool", L"Toolbar Helper", L"alpha"}},
    };
    for (const Step& step : steps) {
        presenter.ColumnClick(step.column);
        EXPECT_EQ(presenter.SortOrder().column, step.column);
        EXPECT_EQ(presenter.SortOrder().descending[step.column], step.descending);
        EXPECT_EQ(view.Captions(), step.captions) << "after a click on column " << step.column;
    }
    const size_t sorts = view.programs.SortRuns();
    // Neither 3 nor -1 is a column to sort by; such a click must leave the rows as they are and
    // not start a sort.
    presenter.ColumnClick(3);
    presenter.ColumnClick(-1);
    EXPECT_EQ(view.programs.SortRuns(), sorts);
}

TEST_F(MainPresenterTest, EnteringAndLeavingTheSearchBox) {
    struct Case {
        const wchar_t* text;
        bool entering;
        const wchar_t* textAfter;  // what the box holds afterwards
        SearchLook look;
        bool clearButton;
    };
    // The placeholder counts as no text, with or without blanks around it: entering empties the
    // box, leaving puts the placeholder back. Real text such as "gam" stays both ways and keeps
    // the clear button.
    const Case cases[] = {
        {L"Search Software", true, L"", SearchLook::Active, false},
        {L"  Search Software ", true, L"", SearchLook::Active, false},
        {L"", true, L"", SearchLook::Active, false},
        {L"gam", true, L"gam", SearchLook::Active, true},
        {L"", false, L"Search Software", SearchLook::Placeholder, false},
        {L"   ", false, L"Search Software", SearchLook::Placeholder, false},
        {L"Search Software", false, L"Search Software", SearchLook::Placeholder, false},
        {L"gam", false, L"gam", SearchLook::Active, true},
    };
    for (const Case& c : cases) {
        view.searchText = c.text;
        // Starts the button at the opposite of the expected state, so a presenter that never sets
        // it fails the case.
        view.clearButton = !c.clearButton;
        if (c.entering) {
            presenter.SearchEnter(c.text);
        } else {
            presenter.SearchExit(c.text);
        }
        EXPECT_EQ(view.searchText, c.textAfter)
            << (c.entering ? "enter " : "exit ") << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(view.searchLook, c.look);
        EXPECT_EQ(view.clearButton, c.clearButton);
    }
}

TEST_F(MainPresenterTest, EachKeyRefiltersTheLoadedViewAndBringsBackItsDefaultSort) {
    presenter.SelectCategory(0);
    // Leaves the default order on purpose: the first key typed has to bring the name order back.
    presenter.ColumnClick(list_column::kSize);

    struct Step {
        int key;
        const wchar_t* text;
        Names captions;
        bool clearButton;
        const wchar_t* textAfter;
    };
    // "l" is found in alpha, Beta Tool and Toolbar Helper but not in Gamma. " al " is searched as
    // "al" and leaves alpha alone, while the box keeps its blanks, so that typing is not
    // disturbed.
    const Step steps[] = {
        {'L', L"l", {L"alpha", L"Beta Tool", L"Toolbar Helper"}, true, L"l"},  // "contains", any case; A to Z again
        {'L', L" al ", {L"alpha"}, true, L" al "},                             // the search text is trimmed
        {'X', L"alx", {}, true, L"alx"},
        {8, L"", {L"alpha", L"Beta Tool", L"Gamma", L"Toolbar Helper"}, false, L""},
        {'T', L"t", {L"Beta Tool", L"Toolbar Helper"}, true, L"t"},
        {kEscapeKey, L"t", {L"alpha", L"Beta Tool", L"Gamma", L"Toolbar Helper"}, false, L""},  // Esc empties
    };
    for (const Step& step : steps) {
        view.searchText = step.text;
        // The text is passed whole, so each step filters from scratch and can bring rows back.
        // With Esc the text passed is ignored: "t" would leave two rows, yet all four appear.
        presenter.SearchKeyUp(step.key, step.text);
        EXPECT_EQ(view.Captions(), step.captions) << testing::PrintToString(std::wstring(step.text));
        EXPECT_EQ(view.clearButton, step.clearButton);
        EXPECT_EQ(view.searchText, step.textAfter);
        EXPECT_EQ(presenter.SortOrder().column, list_column::kName);
        EXPECT_EQ(view.nameCaption, L"Software Name (Total:" + std::to_wstring(step.captions.size()) + L")");
    }
}

TEST_F(MainPresenterTest, AnEmptyListSaysWhetherTheViewOrTheSearchHasNoProgram) {
    struct Case {
        int category;
        const wchar_t* search;  // null: nothing typed
        const wchar_t* emptyText;
    };
    // A search takes precedence in the message: category 4 is empty by itself, but with "gam"
    // typed the text names the search. The quoted text is trimmed and keeps its case, so "  Zz "
    // is shown as "Zz".
    const Case cases[] = {
        {4, nullptr, L"No programs in this view."},  // nothing was last used a month ago
        {0, L"zzz", L"No programs match \"zzz\""},
        {0, L"  Zz ", L"No programs match \"Zz\""},  // the trimmed text, as typed
        {4, L"gam", L"No programs match \"gam\""},
        {0, L"gam", L""},  // rows are shown
        {0, nullptr, L""},
    };
    for (const Case& c : cases) {
        presenter.SelectCategory(c.category);
        // A case without a search sends Esc, which also removes what the case before it had typed.
        presenter.SearchKeyUp(c.search ? 'Z' : kEscapeKey, c.search ? c.search : L"");
        EXPECT_EQ(presenter.EmptyListText(), c.emptyText) << c.category << " " << (c.search ? "typed" : "");
        EXPECT_EQ(view.emptyText, c.emptyText);
    }
}

// Selection and marks belong to programs, not to positions. Gamma is selected at position 2 and,
// once "am" hides the other three rows, has to be the selected row at position 0.
TEST_F(MainPresenterTest, TypingFiltersTheSortedRowsAndKeepsSelectionAndChecksOnTheirPrograms) {
    presenter.SelectCategory(0);
    view.programs.SelectPosition(view.PositionOf(L"Gamma"));
    view.programs.ToggleCheck(view.PositionOf(L"Beta Tool"));
    const size_t sorts = view.programs.SortRuns();
    struct Step {
        const wchar_t* text;
        Names captions;
        const wchar_t* selected;  // null: no selection
        Names checked;
    };
    // Hiding treats the two differently. The mark on Beta Tool comes back when the row does, but
    // the selection is lost for good once "alp" hides Gamma, so the last step expects none.
    const Step steps[] = {
        {L"a", {L"alpha", L"Beta Tool", L"Gamma", L"Toolbar Helper"}, L"Gamma", {L"Beta Tool"}},
        {L"am", {L"Gamma"}, L"Gamma", {}},  // Beta Tool is hidden, its mark kept; Gamma moves up
        {L"", {L"alpha", L"Beta Tool", L"Gamma", L"Toolbar Helper"}, L"Gamma", {L"Beta Tool"}},
        {L"alp", {L"alpha"}, nullptr, {}},  // the selected program went out of sight: the selection goes
        {L"", {L"alpha", L"Beta Tool", L"Gamma", L"Toolbar Helper"}, nullptr, {L"Beta Tool"}},
    };
    for (const Step& step : steps) {
        presenter.SearchKeyUp('A', step.text);
        const std::string label = testing::PrintToString(std::wstring(step.text));
        EXPECT_EQ(view.Captions(), step.captions) << label;
        const SoftwareListItem* selected = view.programs.SelectedRow();
        EXPECT_EQ(selected ? selected->caption : L"", step.selected ? step.selected : L"") << label;
        if (step.selected) {
            EXPECT_EQ(view.programs.SelectedPosition(), view.PositionOf(step.selected)) << label;
        }
        Names checked;
        // CheckedRows leaves out marked rows that the search hides, which is why "am" expects an
        // empty list although the mark is kept.
        for (const SoftwareListItem* row : view.programs.CheckedRows()) checked.push_back(row->caption);
        EXPECT_EQ(checked, step.checked) << label;
    }
    // The view's rows were sorted once, when it was loaded; typing in its default order sorts nothing.
    EXPECT_EQ(view.programs.SortRuns(), sorts);
    EXPECT_EQ(view.programs.RowCount(), 4u);
}

TEST_F(MainPresenterTest, SearchingFiltersTheViewShownOnly) {
    presenter.SelectCategory(3);
    // The letter "a" occurs in all five registered names, so only the limit to the loaded view can
    // bring the result down to two.
    presenter.SearchKeyUp('A', L"a");
    EXPECT_EQ(view.Captions(), (Names{L"Beta Tool", L"Gamma"}));
    EXPECT_EQ(presenter.SortOrder().column, list_column::kSize);  // Large Programs' own order
}

TEST_F(MainPresenterTest, TheClearButtonEmptiesTheBoxAndShowsTheWholeView) {
    presenter.SelectCategory(0);
    presenter.SearchKeyUp('G', L"gam");
    ASSERT_EQ(view.Captions(), (Names{L"Gamma"}));

    // The box ends up empty and not with the placeholder, because the focus moves into it.
    presenter.SearchClearClick();
    EXPECT_EQ(view.focus, L"search");
    EXPECT_EQ(view.searchText, L"");
    EXPECT_FALSE(view.clearButton);
    EXPECT_EQ(view.Captions().size(), 4u);
    EXPECT_EQ(view.nameCaption, L"Software Name (Total:4)");
}

TEST_F(MainPresenterTest, HoverShowsPictureOneExceptOnTheSelectedButton) {
    presenter.SelectCategory(2);
    presenter.HoverCategory(4);
    // One entry per category: 0 for the selected one, 1 for the one under the pointer, -1 for the
    // rest.
    const int expectedWhileHovering[] = {-1, -1, 0, -1, 1, -1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(presenter.CategoryPicture(i), expectedWhileHovering[i]) << i;

    // Selection wins over hover, so the selected button keeps its picture under the pointer. Index
    // -1 then stands for a pointer over no button.
    presenter.HoverCategory(2);
    EXPECT_EQ(presenter.CategoryPicture(2), category_picture::kSelected);
    presenter.HoverCategory(-1);
    const int expectedAfter[] = {-1, -1, 0, -1, -1, -1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(presenter.CategoryPicture(i), expectedAfter[i]) << i;
        EXPECT_EQ(presenter.IsCategoryBold(i), i == 2) << i;
    }
}

TEST(MakeDetailsPaneTest, ShowsWhatTheRowHolds) {
    // Without a row the pane shows the general information instead of program details, so callers
    // may pass null when nothing is selected.
    EXPECT_TRUE(MakeDetailsPane(nullptr).showInfo);

    struct Case {
        const wchar_t* version;
        const wchar_t* publisher;
        const wchar_t* help;
        bool showVersion, showPublisher, showHelp, helpIsLink;
    };
    const Case cases[] = {
        {L"1.0", L"Acme", L"https://acme.example/help", true, true, true, true},
        {L"1.0", L"", L"-", true, false, false, false},  // "-" (no help link) and an empty publisher hide
        {L"", L"Acme", L"", false, true, false, false},
    };
    for (const Case& c : cases) {
        SoftwareListItem item;
        item.caption = L"Program";
        item.imageIndex = 7;
        item.subItems[2] = c.version;
        item.subItems[3] = c.publisher;
        item.subItems[4] = c.help;
        const DetailsPane pane = MakeDetailsPane(&item);
        EXPECT_FALSE(pane.showInfo);
        EXPECT_EQ(pane.name, L"Program");
        EXPECT_EQ(pane.imageIndex, 7);
        EXPECT_EQ(pane.version, c.version);
        EXPECT_EQ(pane.publisher, c.publisher);
        // A help text of "-" is replaced by an empty string in the pane, whereas version and
        // publisher are passed on unchanged and merely hidden when empty.
        EXPECT_EQ(pane.helpInfo, c.showHelp ? c.help : L"");
        EXPECT_EQ(pane.showVersion, c.showVersion);
        EXPECT_EQ(pane.showPublisher, c.showPublisher);
        EXPECT_EQ(pane.showHelpInfo, c.showHelp);
        EXPECT_EQ(pane.helpIsLink, c.helpIsLink);
    }
}

// The marks are cleared on the way in and not on the way out: the count goes 1, 1, 2 over three
// toggles.
TEST_F(MainPresenterTest, BatchModeClearsEveryCheckEachTimeItTurnsOn) {
    presenter.ToggleBatchMode();
    EXPECT_TRUE(presenter.BatchMode());
    EXPECT_TRUE(view.checkBoxes);
    EXPECT_EQ(view.checkClears, 1);
    EXPECT_EQ(view.focus, L"list");

    presenter.ToggleBatchMode();
    EXPECT_FALSE(view.checkBoxes);
    EXPECT_EQ(view.checkClears, 1);

    presenter.ToggleBatchMode();
    EXPECT_EQ(view.checkClears, 2);
}

TEST_F(MainPresenterTest, RefreshRefillsTheCurrentCategoryWithWhatIsInstalledNow) {
    presenter.SelectCategory(0);
    presenter.ColumnClick(list_column::kSize);
    AddUninstallEntry(machine.registry, RootKey::LocalMachine, L"delta",
                      {Text(L"DisplayName", L"Delta"), Text(L"UninstallString", L"C:\\Apps\\delta\\u.exe")});
    // Changes the registry behind the inventory that was already read, so the new list can only be
    // right if Refresh reads the entries again.
    machine.registry.DeleteTree(RootKey::LocalMachine, std::wstring(testing_inventory::kUninstallPath) + L"\\beta",
                                RegView::Native);

    presenter.Refresh();
    EXPECT_EQ(view.Captions(), (Names{L"alpha", L"Delta", L"Gamma", L"Toolbar Helper"}));
    EXPECT_EQ(presenter.SortOrder().column, list_column::kName);

    // Once the window is closing, Refresh must leave the list alone; the mark set next would be
    // lost if the rows were loaded again.
    presenter.SetClosing();
    view.programs.ToggleCheck(0);
    presenter.Refresh();
    EXPECT_TRUE(view.programs.IsChecked(0));
}

// The pointer leads into the view's list. Look the row up again after anything that reloads the
// list, as the removal test does before each call.
const SoftwareListItem* RowNamed(const FakeMainView& view, const std::wstring& caption) {
    return view.programs.ShownRow(view.PositionOf(caption));
}

TEST_F(MainPresenterTest, UninstallCollectsTheCheckedRowsInBatchModeElseTheSelection) {
    presenter.SelectCategory(0);
    const SoftwareListItem* alpha = RowNamed(view, L"alpha");
    const SoftwareListItem* gamma = RowNamed(view, L"Gamma");
    ASSERT_TRUE(alpha && gamma);
    using Rows = std::vector<const SoftwareListItem*>;
    struct Case {
        bool batch;
        const SoftwareListItem* selected;
        Rows checked;
        bool answer;
        Names jobs;
        const wchar_t* message;  // shown instead of the question; null: the question is asked
    };
    // The jobs are the strings in subItems[8] of the chosen rows, in the order the checked rows
    // are passed: Gamma before alpha, though alpha sorts first.
    const Case cases[] = {
        {false, nullptr, {}, true, {}, L"Please select a program first."},
        {false, gamma, {alpha}, true, {gamma->subItems[8]}, nullptr},  // checks count only in batch mode
        {false, gamma, {}, false, {}, nullptr},                        // No
        {true, gamma, {}, true, {}, L"Please select at least one program."},
        {true, nullptr, {gamma, alpha}, true, {gamma->subItems[8], alpha->subItems[8]}, nullptr},  // list order
    };
    for (const Case& c : cases) {
        // Batch mode can only be flipped, not set, so the toggle is called just when the current
        // mode differs from the one the case needs.
        if (presenter.BatchMode() != c.batch) presenter.ToggleBatchMode();
        view.messages.clear();
        view.questions.clear();
        view.answer = c.answer;
        // An empty result has two causes: nothing was chosen, which shows a message and asks
        // nothing, or the question was answered with No, which shows no message.
        EXPECT_EQ(presenter.CollectUninstallJobs(c.selected, c.checked), c.jobs);
        if (c.message) {
            EXPECT_EQ(view.messages, (Names{c.message}));
            EXPECT_TRUE(view.questions.empty());
        } else {
            EXPECT_TRUE(view.messages.empty());
            EXPECT_EQ(view.questions, (Names{L"Are you sure you want to uninstall the selected programs?"}));
        }
    }
}

TEST_F(MainPresenterTest, RemoveEntryDeletesTheRegistrationAfterYesAndRefreshes) {
    presenter.SelectCategory(0);
    const std::wstring key = std::wstring(testing_inventory::kUninstallPath) + L"\\gamma";

    view.answer = false;
    // After No the result is false and the registry key must still be there to open.
    EXPECT_FALSE(presenter.RemoveEntry(RowNamed(view, L"Gamma")));
    EXPECT_EQ(view.questions, (Names{L"Are you sure to remove the selected program entry?"}));
    EXPECT_TRUE(machine.registry.OpenKey(RootKey::LocalMachine, key, RegView::Native, RegAccess::Read));

    view.answer = true;
    EXPECT_TRUE(presenter.RemoveEntry(RowNamed(view, L"Gamma")));
    EXPECT_FALSE(machine.registry.OpenKey(RootKey::LocalMachine, key, RegView::Native, RegAccess::Read));
    EXPECT_EQ(view.Captions(), (Names{L"alpha", L"Beta Tool", L"Toolbar Helper"}));

    // A key deleted meanwhile counts as removed: the row goes all the same.
    machine.registry.DeleteTree(RootKey::LocalMachine, std::wstring(testing_inventory::kUninstallPath) + L"\\alpha",
                                RegView::Native);
    // The list has not been refreshed since the key was deleted, so alpha still has a row to pass
    // in. The missing key must not turn the result into a failure.
    EXPECT_TRUE(presenter.RemoveEntry(RowNamed(view, L"alpha")));
    EXPECT_EQ(view.Captions(), (Names{L"Beta Tool", L"Toolbar Helper"}));
    EXPECT_FALSE(presenter.RemoveEntry(nullptr));
}

TEST(PairPictureTest, ActiveButtonsShowTheFPictures) {
    struct Case {
        bool active;
        PointerEvent event;
        int picture;
    };
    // An active button uses the same three pictures moved up by 3: Enter gives 1 or 4, Down 2 or
    // 5, LeaveOrUp 0 or 3.
    const Case cases[] = {
        {false, PointerEvent::Enter, 1}, {false, PointerEvent::Down, 2}, {false, PointerEvent::LeaveOrUp, 0},
        {true, PointerEvent::Enter, 4},  {true, PointerEvent::Down, 5},  {true, PointerEvent::LeaveOrUp, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(PairPicture(c.active, c.event), c.picture);
}

// The flag picks the button, true being the one for forced mode. One button of the pair is active
// at a time, and at the start it is the other one.
TEST_F(MainPresenterTest, TheUninstallPairFollowsTheButtonLastClicked) {
    EXPECT_FALSE(presenter.ForcedModeActive());
    EXPECT_EQ(presenter.PairButtonPicture(false), pair_picture::kActiveNormal);
    EXPECT_EQ(presenter.PairButtonPicture(true), pair_picture::kNormal);

    presenter.PairPointer(true, PointerEvent::Enter);
    EXPECT_EQ(presenter.PairButtonPicture(true), pair_picture::kOver);
    presenter.PairPointer(true, PointerEvent::Down);
    EXPECT_EQ(presenter.PairButtonPicture(true), pair_picture::kDown);
    // The click makes the button active while the pointer is still on it, so its picture goes from
    // down to active-over, and the other button falls back to normal.
    presenter.PairClick(true);
    EXPECT_TRUE(presenter.ForcedModeActive());
    EXPECT_EQ(presenter.PairButtonPicture(true), pair_picture::kActiveOver);
    EXPECT_EQ(presenter.PairButtonPicture(false), pair_picture::kNormal);
    presenter.PairPointer(true, PointerEvent::LeaveOrUp);
    EXPECT_EQ(presenter.PairButtonPicture(true), pair_picture::kActiveNormal);
    // Pointing at a button changes its picture only; which one is active changes with a click
    // alone.
    presenter.PairPointer(false, PointerEvent::Enter);
    EXPECT_EQ(presenter.PairButtonPicture(false), pair_picture::kOver);

    presenter.PairClick(false);
    EXPECT_FALSE(presenter.ForcedModeActive());
    EXPECT_EQ(presenter.PairButtonPicture(false), pair_picture::kActiveOver);
    EXPECT_EQ(presenter.PairButtonPicture(true), pair_picture::kNormal);
}

TEST(MainPresenterWithoutInventoryTest, SelectingBeforeTheInventoryExistsFillsNothing) {
    FakePlatform machine;
    MessageTexts messages = DefaultMainMessages();
    FakeMainView view;
    // Built by hand because the fixture would already have set an inventory. Selecting a category
    // must then still work and report a total of 0.
    MainPresenter presenter(view, messages, machine.system);
    view.presenter = &presenter;
    presenter.SelectCategory(0);
    EXPECT_EQ(view.programs.RowCount(), 0u);
    EXPECT_EQ(view.nameCaption, L"Software Name (Total:0)");
    // The valid indexes are 0 to 5. Any other is ignored, and the category chosen before stays
    // current.
    presenter.SelectCategory(6);  // no such button
    EXPECT_EQ(presenter.CategoryIndex(), 0);
}

TEST(MainWindowTextsTest, TranslationReplacesADefault) {
    MessageTexts messages = DefaultMainMessages();
    EXPECT_EQ(messages.Section(), L"Uninstaller_UninstallForm_Main_M");
    EXPECT_EQ(messages.Text(main_message::kSearchSoftware), L"Search Software");
    messages.Translate(main_message::kSearchSoftware, L"Programme suchen");
    EXPECT_EQ(messages.Text(main_message::kSearchSoftware), L"Programme suchen");

    const MessageTexts captions = DefaultMainCaptions();
    // Ties the two tables together: a category button added without a default caption for its key
    // fails here.
    for (const CategoryButton& button : kCategoryButtons) EXPECT_FALSE(captions.Text(button.captionKey).empty());
}

}  // namespace
}  // namespace zentu
