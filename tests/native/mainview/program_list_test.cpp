/*
 * Loads a ProgramList with a few rows, changes it through sorting, filtering, selection, check
 * marks and updates, and compares what it then shows. The fixture adds four rows and sorts them,
 * so its tests start from Bravo, Charlie(x64), Delta, alpha at positions 0 to 3. Two ways of
 * naming a row run through the tests: a shown position, which changes with every sort or filter,
 * and the record index, by which UpdateItem finds its row. Expectations are therefore written as
 * captions, or as positions looked up by caption just before use.
 */
#include "mainview/program_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentu {
namespace {

using Names = std::vector<std::wstring>;

// The record number is stored twice, as text in subItems[8] and as recordIndex, and the two must
// agree. Row(7, L"Charlie", L"1 KB", true) gets the caption "Charlie(x64)", "7" in subItems[8] and
// "-1" in subItems[9].
SoftwareListItem Row(size_t record, const std::wstring& name, const std::wstring& size = L"", bool x64 = false) {
    SoftwareListItem row;
    row.caption = x64 ? name + L"(x64)" : name;
    row.subItems[0] = size;
    row.subItems[8] = std::to_wstring(record);
    row.subItems[9] = x64 ? L"-1" : L"0";
    row.recordIndex = record;
    return row;
}

Names Shown(const ProgramList& list) {
    Names names;
    // The loop has no count to go by: it ends at the null that ShownRow returns for the first
    // position past the shown rows.
    for (int position = 0; const SoftwareListItem* row = list.ShownRow(position); ++position) {
        names.push_back(row->caption);
    }
    return names;
}

// Gives -1 for a caption that is absent or filtered out. The whole caption must match, so an x64
// row is found only with its "(x64)".
int PositionOf(const ProgramList& list, const std::wstring& caption) {
    for (int position = 0; const SoftwareListItem* row = list.ShownRow(position); ++position) {
        if (row->caption == caption) return position;
    }
    return -1;
}

// Compares character codes, so capitals come before small letters and "alpha" sorts after "Delta".
int ByCaption(const SoftwareListItem& a, const SoftwareListItem& b) { return a.caption.compare(b.caption); }

// Only the direction is set here; the column keeps its default, which is the name column.
ListSortOrder NameIncreasing() {
    ListSortOrder order;
    order.descending[list_column::kName] = false;
    return order;
}

class ProgramListTest : public ::testing::Test {
protected:
    ProgramListTest() {
        std::vector<SoftwareListItem> rows = {Row(4, L"Delta", L"5 KB"), Row(0, L"alpha", L"9 KB"),
                                              Row(7, L"Charlie", L"1 KB", true), Row(2, L"Bravo", L"3 KB")};
        // The second argument says how many rows of the vector are in use. Here it is all four;
        // the refill test passes fewer.
        list.AddItems(std::move(rows), 4);
        list.Sort(ByCaption, NameIncreasing());
    }
    ProgramList list;
};

TEST_F(ProgramListTest, AFilterShowsTheMatchingRowsInTheSortedOrder) {
    struct Case {
        const wchar_t* text;
        Names shown;
    };
    const Case cases[] = {
        {L"", {L"Bravo", L"Charlie(x64)", L"Delta", L"alpha"}},
        {L"A", {L"Bravo", L"Charlie(x64)", L"Delta", L"alpha"}},  // any case
        {L"rl", {L"Charlie(x64)"}},
        {L"ALPHA", {L"alpha"}},
        {L"x64", {}},  // the name is searched, not the caption's "(x64)"
        {L"lie(", {}},
        {L"zz", {}},
        {L"", {L"Bravo", L"Charlie(x64)", L"Delta", L"alpha"}},
    };
    // The cases share one list, so each filter replaces the one before it. The last case repeats
    // the first after "zz" has hidden everything, which shows that no row was lost.
    for (const Case& c : cases) {
        list.Filter(c.text);
        EXPECT_EQ(Shown(list), c.shown) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(list.ShownCount(), c.shown.size());
        EXPECT_EQ(list.RowCount(), 4u);
    }
}

TEST_F(ProgramListTest, TheIndexIsSortedAgainOnlyForANewOrderOrNewRows) {
    // The fixture has already sorted once, so the count is compared with this starting value and
    // not with a fixed number.
    const size_t sorted = list.SortRuns();
    EXPECT_FALSE(list.Sort(ByCaption, NameIncreasing()));  // the order it has
    list.Filter(L"a");
    EXPECT_FALSE(list.Sort(ByCaption, NameIncreasing()));
    EXPECT_EQ(list.SortRuns(), sorted);

    ListSortOrder bySize;
    bySize.column = list_column::kSize;
    bySize.descending[list_column::kSize] = false;
    const auto compareSizes = [](const SoftwareListItem& a, const SoftwareListItem& b) {
        return CompareSizes(a.subItems[0], b.subItems[0]);
    };
    EXPECT_TRUE(list.Sort(compareSizes, bySize));
    EXPECT_EQ(Shown(list), (Names{L"Charlie(x64)", L"Bravo", L"Delta", L"alpha"}));  // the filter stays

    // A new size moves a row in the size order, a new name order does not depend on it.
    SoftwareListItem bigger = Row(2, L"Bravo", L"8 KB");
    // Record 2 goes from 3 KB to 8 KB and so passes Delta with 5 KB but stays before alpha with 9
    // KB. The same order must be sorted again, because the update touched its column.
    list.UpdateItem(bigger);
    EXPECT_TRUE(list.Sort(compareSizes, bySize));
    EXPECT_EQ(Shown(list), (Names{L"Charlie(x64)", L"Delta", L"Bravo", L"alpha"}));
    EXPECT_TRUE(list.Sort(ByCaption, NameIncreasing()));
    list.UpdateItem(Row(2, L"Bravo", L"2 KB"));
    // Only the size of Bravo changed, so the name order is still valid and Sort returns false.
    EXPECT_FALSE(list.Sort(ByCaption, NameIncreasing()));

    list.AddItem(Row(9, L"Echo"));
    EXPECT_TRUE(list.Sort(ByCaption, NameIncreasing()));
}

TEST_F(ProgramListTest, TheSelectionFollowsItsProgramAndGoesWhenItIsFilteredOut) {
    list.SelectPosition(PositionOf(list, L"Delta"));
    ASSERT_EQ(list.SelectedPosition(), 2);
    list.Filter(L"d");  // Delta alone
    EXPECT_EQ(list.SelectedPosition(), 0);
    EXPECT_EQ(list.SelectedRow()->caption, L"Delta");
    list.Filter(L"");
    EXPECT_EQ(list.SelectedPosition(), 2);

    const ListSortOrder decreasing;  // names decreasing
    // The comparer carries the direction itself by negating the result; the order passed with it
    // has to describe the same direction.
    list.Sort([](const SoftwareListItem& a, const SoftwareListItem& b) { return -ByCaption(a, b); }, decreasing);
    EXPECT_EQ(Shown(list), (Names{L"alpha", L"Delta", L"Charlie(x64)", L"Bravo"}));
    EXPECT_EQ(list.SelectedPosition(), 1);

    list.Filter(L"brav");
    EXPECT_EQ(list.SelectedRow(), nullptr);
    list.Filter(L"");
    EXPECT_EQ(list.SelectedRow(), nullptr);  // gone, not hidden: nothing unseen stays selected

    list.SelectPosition(0);
    list.Clear();
    EXPECT_EQ(list.SelectedRow(), nullptr);
    EXPECT_EQ(list.ShownCount(), 0u);
}

TEST_F(ProgramListTest, CheckMarksStayWithTheirProgramsAndABatchTakesTheShownOnes) {
    list.ToggleCheck(PositionOf(list, L"alpha"));
    list.ToggleCheck(PositionOf(list, L"Bravo"));
    // Bravo is checked but has no "l", so CheckedRows leaves it out while it is hidden. Its mark
    // survives and counts again once the filter is lifted, unlike a selection.
    list.Filter(L"l");  // Charlie, Delta, alpha
    EXPECT_TRUE(list.IsChecked(PositionOf(list, L"alpha")));
    EXPECT_FALSE(list.IsChecked(PositionOf(list, L"Charlie(x64)")));
    ASSERT_EQ(list.CheckedRows().size(), 1u);
    EXPECT_EQ(list.CheckedRows()[0]->caption, L"alpha");

    list.Filter(L"");
    Names checked;
    for (const SoftwareListItem* row : list.CheckedRows()) checked.push_back(row->caption);
    // alpha was checked first, yet Bravo comes first: the result follows the sorted rows and not
    // the order of the clicks.
    EXPECT_EQ(checked, (Names{L"Bravo", L"alpha"}));  // list order

    list.ClearChecks();
    EXPECT_TRUE(list.CheckedRows().empty());
    // Positions on either side of the valid 0 to 3 answer false, so a failed PositionOf can be
    // passed straight in.
    EXPECT_FALSE(list.IsChecked(-1));
    EXPECT_FALSE(list.IsChecked(4));
}

TEST_F(ProgramListTest, AnAnalysisResultRewritesItsRowAndNamesTheShownPosition) {
    std::vector<int> redrawn;
    list.SetRowChangedHandler([&](int position) { redrawn.push_back(position); });
    // Record 4 is Delta. The row is found by that number and keeps its own caption, which is why
    // the lookup by "Delta" below still succeeds.
    SoftwareListItem result = Row(4, L"ignored", L"12 MB");
    result.imageIndex = 5;
    list.UpdateItem(result);
    const SoftwareListItem* delta = list.ShownRow(PositionOf(list, L"Delta"));
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->subItems[0], L"12 MB");
    EXPECT_EQ(delta->imageIndex, 5);
    EXPECT_EQ(redrawn, (std::vector<int>{2}));

    list.Filter(L"alpha");  // Delta hidden: rewritten, nothing to redraw
    list.UpdateItem(Row(4, L"Delta", L"13 MB"));
    // No row has record 99, so the result is dropped without adding a row or calling the handler.
    list.UpdateItem(Row(99, L"nobody"));
    EXPECT_EQ(redrawn, (std::vector<int>{2}));
}

TEST(ProgramListFillTest, ARefillWritesOverTheRowsShownBefore) {
    ProgramList list;
    // Three rows are handed over but only two are in use; the third is kept as a spare and is not
    // counted by RowCount.
    list.AddItems({Row(0, L"One"), Row(1, L"Two"), Row(2, L"spare")}, 2);
    EXPECT_EQ(list.RowCount(), 2u);
    list.Clear();
    EXPECT_EQ(list.RowCount(), 0u);
    // Clear keeps the row objects for reuse, and taking them hands them over, so a second call
    // finds none.
    EXPECT_EQ(list.TakeSpareRows().size(), 3u);  // the two shown and the one the fill did not need
    EXPECT_TRUE(list.TakeSpareRows().empty());
}

}  // namespace
}  // namespace zentu
