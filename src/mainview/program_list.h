// The program list's rows as the main window shows them: one fill per view, one sorted index of its rows,
// the rows of that index that the search lets through, check marks and the selection by program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "inventory/software_info.h"
#include "mainview/list_compare.h"

namespace zentu {

// A fill (FillView) brings every row of a view; a search only filters the sorted index, so a keystroke
// builds no row and sorts nothing. The list control asks for the shown rows' texts when it paints.
class ProgramList final : public SoftwareListSink {
public:
    using Compare = std::function<int(const SoftwareListItem&, const SoftwareListItem&)>;

    ProgramList() = default;

    // SoftwareListSink: a fill replaces every row; UpdateItem rewrites the rows of one program.
    void Clear() override;
    void AddItem(const SoftwareListItem& item) override;
    void AddItems(std::vector<SoftwareListItem>&& items, size_t count) override;
    std::vector<SoftwareListItem> TakeSpareRows() override;
    void UpdateItem(const SoftwareListItem& item) override;

    // Sorts the index by compare unless it is in that order already and no fill came since (nor, for the size
    // and date orders, a new size or date): a keystroke then sorts nothing. True when it sorted.
    bool Sort(const Compare& compare, const ListSortOrder& order);
    // How many times the index was sorted: a keystroke in the default order should add none.
    size_t SortRuns() const noexcept { return sortRuns_; }
    // Shows the rows whose name (the caption without its "(x64)") contains text, ignoring case; empty: all.
    void Filter(const std::wstring& text);

    size_t RowCount() const noexcept { return rows_.size(); }  // before the filter
    size_t ShownCount() const noexcept { return shown_.size(); }
    // The row at a shown position; null outside.
    const SoftwareListItem* ShownRow(int position) const noexcept;
    // The shown position of a program's row; -1 when it is not shown.
    int PositionOfRecord(size_t recordIndex) const noexcept;

    // The selection is a program: it stays on it while the filter or the order moves it, and goes when the
    // program is no longer shown.
    void SelectPosition(int position) noexcept;
    void ClearSelection() noexcept { selectedRecord_ = kNone; }
    const SoftwareListItem* SelectedRow() const noexcept;
    int SelectedPosition() const noexcept;

    // Check marks belong to the programs, so a search that hides one and shows it again keeps its mark.
    bool IsChecked(int position) const noexcept;
    void ToggleCheck(int position) noexcept;
    void ClearChecks() noexcept;
    // The checked rows that are shown, in list order: what the user sees is what a batch takes.
    std::vector<const SoftwareListItem*> CheckedRows() const;

    // Called with the shown position of a row that UpdateItem rewrote.
    void SetRowChangedHandler(std::function<void(int position)> handler) { rowChanged_ = std::move(handler); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    void IndexRows();
    void ShowRows(const std::wstring& upperText);
    void RewriteRow(size_t row, const SoftwareListItem& item);

    std::vector<SoftwareListItem> rows_;    // in the order the fill added them
    std::vector<SoftwareListItem> spare_;   // rows shown before, for the next fill to write over
    std::vector<std::wstring> upperNames_;  // by row: what a search looks in
    std::vector<uint8_t> checked_;          // by row
    std::vector<uint32_t> sorted_;          // every row, in the sort order
    std::vector<uint32_t> shown_;           // shown position -> row: the sorted rows the filter lets through
    std::vector<int32_t> positionOfRow_;    // row -> shown position, -1 when filtered out
    std::vector<int32_t> rowOfRecord_;      // record index -> its first row, -1 for none
    std::wstring upperFilter_;
    size_t selectedRecord_ = kNone;
    bool recordsRepeat_ = false;        // a program in more than one row: UpdateItem looks at every row
    bool rowsChanged_ = true;           // a fill came since the last sort
    bool datesOrSizesChanged_ = false;  // the analysis rewrote a size or date since the last sort
    ListSortOrder sortedBy_;
    size_t sortRuns_ = 0;
    std::function<void(int)> rowChanged_;
};

}  // namespace zentu
