#include "ui/software_list_view.h"

#include <exception>

namespace zentu {
namespace {

constexpr int kSizeWidth = 80;
constexpr int kDateWidth = 110;
constexpr int kNameMinimumWidth = 300;

}  // namespace

bool SoftwareListView::Create(HWND parent, int controlId, HIMAGELIST smallImages, const DpiScale& scale) {
    list_ = ::CreateWindowExW(0, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                                  LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                              ::GetModuleHandleW(nullptr), nullptr);
    if (!list_) return false;
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    if (smallImages) ListView_SetImageList(list_, smallImages, LVSIL_SMALL);
    const int widths[] = {scale(kNameMinimumWidth), scale(kSizeWidth), scale(kDateWidth)};
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNW info{};
        info.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
        info.fmt = column == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        info.cx = widths[column];
        info.pszText = const_cast<wchar_t*>(L"");
        info.iSubItem = column;
        ListView_InsertColumn(list_, column, &info);
    }
    return true;
}

void SoftwareListView::BeginUpdate(size_t capacity) {
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    rows_.reserve(capacity);
}

void SoftwareListView::EndUpdate() {
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
}

void SoftwareListView::Clear() {
    ListView_DeleteAllItems(list_);
    rows_.clear();
    if (clearedHandler_) clearedHandler_();
}

void SoftwareListView::AddItem(const SoftwareListItem& item) {
    rows_.push_back(item);
    LVITEMW info{};
    info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    info.iItem = static_cast<int>(rows_.size() - 1);
    info.pszText = const_cast<wchar_t*>(item.caption.c_str());
    info.iImage = item.imageIndex;
    info.lParam = static_cast<LPARAM>(rows_.size() - 1);
    const int position = ListView_InsertItem(list_, &info);
    if (position >= 0) SetSubItemTexts(position, item);
}

void SoftwareListView::SetSubItemTexts(int position, const SoftwareListItem& row) noexcept {
    ListView_SetItemText(list_, position, 1, const_cast<wchar_t*>(row.subItems[0].c_str()));
    ListView_SetItemText(list_, position, 2, const_cast<wchar_t*>(row.subItems[1].c_str()));
}

void SoftwareListView::UpdateItem(const SoftwareListItem& item) {
    for (size_t rowIndex = 0; rowIndex < rows_.size(); ++rowIndex) {
        SoftwareListItem& row = rows_[rowIndex];
        if (row.recordIndex != item.recordIndex) continue;
        row.imageIndex = item.imageIndex;
        for (size_t sub = 0; sub <= 7; ++sub) row.subItems[sub] = item.subItems[sub];
        LVFINDINFOW find{};
        find.flags = LVFI_PARAM;
        find.lParam = static_cast<LPARAM>(rowIndex);
        const int position = ListView_FindItem(list_, -1, &find);
        if (position < 0) continue;
        LVITEMW image{};
        image.mask = LVIF_IMAGE;
        image.iItem = position;
        image.iImage = row.imageIndex;
        ListView_SetItem(list_, &image);
        SetSubItemTexts(position, row);
    }
}

size_t SoftwareListView::ItemCount() const noexcept {
    const int count = ListView_GetItemCount(list_);
    return count > 0 ? static_cast<size_t>(count) : 0;
}

const SoftwareListItem* SoftwareListView::RowAt(int position) const noexcept {
    if (position < 0) return nullptr;
    LVITEMW info{};
    info.mask = LVIF_PARAM;
    info.iItem = position;
    if (!ListView_GetItem(list_, &info)) return nullptr;
    const auto rowIndex = static_cast<size_t>(info.lParam);
    return rowIndex < rows_.size() ? &rows_[rowIndex] : nullptr;
}

const SoftwareListItem* SoftwareListView::SelectedRow() const noexcept {
    return RowAt(ListView_GetNextItem(list_, -1, LVNI_SELECTED));
}

void SoftwareListView::ClearSelection() noexcept { ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED); }

std::vector<const SoftwareListItem*> SoftwareListView::CheckedRows() const {
    std::vector<const SoftwareListItem*> rows;
    const int count = ListView_GetItemCount(list_);
    for (int position = 0; position < count; ++position) {
        if (ListView_GetCheckState(list_, position)) rows.push_back(RowAt(position));
    }
    return rows;
}

void SoftwareListView::ShowIcons(bool icons, HIMAGELIST largeImages, const DpiScale& scale) noexcept {
    if (icons && largeImages) ListView_SetImageList(list_, largeImages, LVSIL_NORMAL);
    const LONG_PTR style = ::GetWindowLongPtrW(list_, GWL_STYLE);
    ::SetWindowLongPtrW(list_, GWL_STYLE,
                        (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | (icons ? LVS_ICON : LVS_REPORT));
    if (icons) ListView_SetIconSpacing(list_, scale(90), scale(90));
    ListView_Arrange(list_, LVA_DEFAULT);
    ::InvalidateRect(list_, nullptr, TRUE);
}

int CALLBACK SoftwareListView::CompareRows(LPARAM first, LPARAM second, LPARAM self) noexcept {
    const auto* view = reinterpret_cast<const SoftwareListView*>(self);
    const auto a = static_cast<size_t>(first);
    const auto b = static_cast<size_t>(second);
    if (!view->sortCompare_ || a >= view->rows_.size() || b >= view->rows_.size()) return 0;
    try {
        return (*view->sortCompare_)(view->rows_[a], view->rows_[b]);
    } catch (const std::exception&) {
        return 0;  // out of memory while upper-casing: this pair stays as it is
    }
}

void SoftwareListView::Sort(const Compare& compare, const ListSortOrder& order) noexcept {
    sortCompare_ = &compare;
    ListView_SortItems(list_, &SoftwareListView::CompareRows, reinterpret_cast<LPARAM>(this));
    sortCompare_ = nullptr;
    // The sort column's header shows the direction.
    HWND header = ListView_GetHeader(list_);
    for (int column = 0; column < list_column::kCount; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!Header_GetItem(header, column, &item)) continue;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == order.column) item.fmt |= order.descending[column] ? HDF_SORTDOWN : HDF_SORTUP;
        Header_SetItem(header, column, &item);
    }
}

void SoftwareListView::SetColumnCaption(int column, const std::wstring& caption) noexcept {
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = const_cast<wchar_t*>(caption.c_str());
    ListView_SetColumn(list_, column, &info);
}

void SoftwareListView::ShowCheckBoxes(bool visible) noexcept {
    ListView_SetExtendedListViewStyleEx(list_, LVS_EX_CHECKBOXES, visible ? LVS_EX_CHECKBOXES : 0);
}

void SoftwareListView::ClearChecks() noexcept {
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    const int count = ListView_GetItemCount(list_);
    for (int position = 0; position < count; ++position) ListView_SetCheckState(list_, position, FALSE);
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
}

void SoftwareListView::FitColumns(const DpiScale& scale) noexcept {
    RECT client{};
    ::GetClientRect(list_, &client);
    const int rest = (client.right - client.left) - scale(kSizeWidth) - scale(kDateWidth);
    const int nameWidth = rest > scale(kNameMinimumWidth) ? rest : scale(kNameMinimumWidth);
    ListView_SetColumnWidth(list_, 0, nameWidth);
    ListView_SetColumnWidth(list_, 1, scale(kSizeWidth));
    ListView_SetColumnWidth(list_, 2, scale(kDateWidth));
}

}  // namespace zentu
