// The program list: a report-view list view that the inventory fills and the analysis rewrites.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "inventory/software_info.h"
#include "mainview/list_compare.h"
#include "ui/dpi_scale.h"

namespace zentu {

class SoftwareListView final : public SoftwareListSink {
public:
    using Compare = std::function<int(const SoftwareListItem&, const SoftwareListItem&)>;

    SoftwareListView() = default;

    // Creates the control as a child with the three columns; false when it cannot be made.
    bool Create(HWND parent, int controlId, HIMAGELIST smallImages, const DpiScale& scale);
    HWND hwnd() const noexcept { return list_; }

    void BeginUpdate(size_t capacity) override;
    void EndUpdate() override;
    void Clear() override;
    void AddItem(const SoftwareListItem& item) override;
    void UpdateItem(const SoftwareListItem& item) override;

    size_t ItemCount() const noexcept;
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

    void Sort(const Compare& compare, const ListSortOrder& order) noexcept;
    void SetColumnCaption(int column, const std::wstring& caption) noexcept;
    void ShowCheckBoxes(bool visible) noexcept;
    void ClearChecks() noexcept;
    // Column 0 takes the width the other two leave, at least its minimum.
    void FitColumns(const DpiScale& scale) noexcept;

private:
    static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM self) noexcept;
    void SetSubItemTexts(int position, const SoftwareListItem& row) noexcept;

    HWND list_ = nullptr;                 // a child: the parent window destroys it
    std::vector<SoftwareListItem> rows_;  // by the item's lParam, in the order the fill added them
    const Compare* sortCompare_ = nullptr;
    std::function<void()> clearedHandler_;
};

}  // namespace zentu
