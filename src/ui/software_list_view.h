// The program list: a virtual report-view list view whose rows, order and check marks live here.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "inventory/software_info.h"
#include "mainview/list_compare.h"
#include "ui/dpi_scale.h"

namespace zentu {

// The control holds no rows of its own (owner data): it asks for each visible row's texts, picture and
// check box when it paints, so a refill of thousands of rows costs one count instead of an insert each.
class SoftwareListView final : public SoftwareListSink {
public:
    using Compare = std::function<int(const SoftwareListItem&, const SoftwareListItem&)>;

    SoftwareListView() = default;

    // Creates the control as a child with the three columns; false when it cannot be made.
    bool Create(HWND parent, int controlId, HIMAGELIST smallImages, const DpiScale& scale);
    HWND hwnd() const noexcept { return list_; }
    // The parent passes on the control's notifications; true (with the answer) for those the rows answer:
    // the texts, pictures and check boxes to paint, a search by caption, the deletion of every row.
    bool HandleNotify(NMHDR& header, LRESULT& answer) noexcept;

    void BeginUpdate(size_t capacity) override;
    void EndUpdate() override;
    void Clear() override;
    void AddItem(const SoftwareListItem& item) override;
    void AddItems(std::vector<SoftwareListItem>&& items, size_t count) override;
    std::vector<SoftwareListItem> TakeSpareRows() override;
    void UpdateItem(const SoftwareListItem& item) override;

    size_t ItemCount() const noexcept { return order_.size(); }
    // The row of a list position (as the control shows it now); null outside the list.
    const SoftwareListItem* RowAt(int position) const noexcept;
    const SoftwareListItem* SelectedRow() const noexcept;
    void ClearSelection() noexcept;
    // Runs after Clear: deleting every row sends no selection change, yet the selection is gone.
    void SetClearedHandler(std::function<void()> handler) { clearedHandler_ = std::move(handler); }
    // The check-marked rows in list order.
    std::vector<const SoftwareListItem*> CheckedRows() const;
    // Icon view (32-pixel icons, 90 × 90 spacing) or the report view with its columns.
    void ShowIcons(bool icons, HIMAGELIST largeImages, const DpiScale& scale) noexcept;

    // Orders the rows by compare; the selection stays on the same program.
    void Sort(const Compare& compare, const ListSortOrder& order) noexcept;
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
    // Appends the rows added since the last count to the order and tells the control the new count.
    void ShowAddedRows() noexcept;
    void IndexPositions() noexcept;
    void IndexRecords() noexcept;
    void RewriteRow(uint32_t row, const SoftwareListItem& item) noexcept;
    void ToggleCheck(int position) noexcept;
    void RedrawPosition(int position) noexcept;

    HWND list_ = nullptr;                  // a child: the parent window destroys it
    std::vector<SoftwareListItem> rows_;   // in the order the fill added them
    std::vector<SoftwareListItem> spare_;  // rows shown before, for the next fill to write over
    std::vector<uint32_t> order_;          // list position -> row
    std::vector<uint32_t> positions_;      // row -> list position
    std::vector<uint8_t> checked_;         // by row
    std::vector<int32_t> rowOfRecord_;     // record index -> its row, -1 for none
    bool recordsRepeat_ = false;           // a record in more than one row: UpdateItem looks at every row
    bool checkBoxes_ = false;
    int updateDepth_ = 0;
    bool scrollToTop_ = false;  // cleared since the last rows were shown
    std::function<void()> clearedHandler_;
};

}  // namespace zentu
