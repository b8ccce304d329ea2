// The program list control: a virtual report-view list view over the ProgramList that holds its rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "inventory/software_info.h"
#include "mainview/list_compare.h"
#include "mainview/program_list.h"
#include "ui/dpi_scale.h"

namespace zentu {

// The control holds no rows of its own (owner data): it asks the program list for each visible row's texts,
// picture and check box when it paints, so a refill or a search costs one count instead of an insert each.
class SoftwareListView final {
public:
    // The rows outlive the view.
    explicit SoftwareListView(ProgramList& programs) : programs_(programs) {}
    SoftwareListView(const SoftwareListView&) = delete;
    SoftwareListView& operator=(const SoftwareListView&) = delete;

    // Creates the control as a child with the three columns; false when it cannot be made.
    bool Create(HWND parent, int controlId, HIMAGELIST smallImages, const DpiScale& scale);
    HWND hwnd() const noexcept { return list_; }
    // The parent passes on the control's notifications; true (with the answer) for those the rows answer:
    // the texts, pictures and check boxes to paint, a search by caption, the deletion of every row. A
    // selection change is noted and left to the parent too.
    bool HandleNotify(NMHDR& header, LRESULT& answer) noexcept;

    // Shows the program list's rows as they are now: their count without a new layout of the control, a
    // repaint of the visible part, the selection on its program and the order's arrow on its column.
    void ShowRows(const ListSortOrder& order) noexcept;
    // What the list area says while it has no row (empty: nothing).
    void SetEmptyText(const std::wstring& text) noexcept;
    const std::wstring& EmptyText() const noexcept { return emptyText_; }

    size_t ItemCount() const noexcept { return programs_.ShownCount(); }
    // The row of a list position (as the control shows it now); null outside the list.
    const SoftwareListItem* RowAt(int position) const noexcept { return programs_.ShownRow(position); }
    const SoftwareListItem* SelectedRow() const noexcept { return programs_.SelectedRow(); }
    void ClearSelection() noexcept;
    // Runs when the rows shown lost the selection without the control telling (its program was filtered
    // out or the rows were refilled).
    void SetClearedHandler(std::function<void()> handler) { clearedHandler_ = std::move(handler); }
    // The check-marked rows in list order.
    std::vector<const SoftwareListItem*> CheckedRows() const { return programs_.CheckedRows(); }
    // Icon view (32-pixel icons, 90 × 90 spacing) or the report view with its columns.
    void ShowIcons(bool icons, HIMAGELIST largeImages, const DpiScale& scale) noexcept;

    // Keeps the column's sort arrow, which a new caption would otherwise take away.
    void SetColumnCaption(int column, const std::wstring& caption) noexcept;
    void ShowCheckBoxes(bool visible) noexcept;
    void ClearChecks() noexcept;
    // Column 0 takes the width the other two leave, at least its minimum.
    void FitColumns(const DpiScale& scale) noexcept;

private:
    static LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                          DWORD_PTR self) noexcept;
    void AnswerDisplayInfo(LVITEMW& item) const noexcept;
    int FindCaption(const NMLVFINDITEMW& find) const noexcept;
    void SetCountQuietly(int count) noexcept;
    void ShowSortArrow(const ListSortOrder& order) noexcept;
    void PaintEmptyText() noexcept;
    void ToggleCheck(int position) noexcept;
    void RedrawPosition(int position) noexcept;

    ProgramList& programs_;
    HWND list_ = nullptr;  // a child: the parent window destroys it
    std::wstring emptyText_;
    bool checkBoxes_ = false;
    bool syncingSelection_ = false;  // the control's selection is being set from the rows'
    std::function<void()> clearedHandler_;
};

}  // namespace zentu
