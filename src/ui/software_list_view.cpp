#include "ui/software_list_view.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <iterator>

namespace zentu {
namespace {

constexpr int kSizeWidth = 80;
constexpr int kDateWidth = 110;
constexpr int kNameMinimumWidth = 300;
constexpr UINT_PTR kListSubclassId = 1;
constexpr int kUncheckedImage = 1;  // the state pictures of LVS_EX_CHECKBOXES
constexpr int kCheckedImage = 2;
constexpr int kSortArrows = HDF_SORTUP | HDF_SORTDOWN;

// The text of a column as the list shows it: the caption, the size, the install date.
const std::wstring* ColumnText(const SoftwareListItem& row, int column) noexcept {
    switch (column) {
        case 0:
            return &row.caption;
        case 1:
            return &row.subItems[0];
        case 2:
            return &row.subItems[1];
        default:
            return nullptr;
    }
}

bool SameText(const wchar_t* a, int aLength, const wchar_t* b, int bLength) noexcept {
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, aLength, b, bLength) == CSTR_EQUAL;
}

}  // namespace

bool SoftwareListView::Create(HWND parent, int controlId, HIMAGELIST smallImages, const DpiScale& scale) {
    list_ = ::CreateWindowExW(0, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                                  LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_OWNERDATA,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                              ::GetModuleHandleW(nullptr), nullptr);
    if (!list_) return false;
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    // A virtual list keeps no check marks: the control asks for them with the texts.
    ListView_SetCallbackMask(list_, LVIS_STATEIMAGEMASK);
    ::SetWindowSubclass(list_, &SoftwareListView::ListProcedure, kListSubclassId, reinterpret_cast<DWORD_PTR>(this));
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

bool SoftwareListView::HandleNotify(NMHDR& header, LRESULT& answer) noexcept {
    if (header.hwndFrom != list_ || !list_) return false;
    switch (header.code) {
        case LVN_GETDISPINFOW:
            AnswerDisplayInfo(reinterpret_cast<NMLVDISPINFOW&>(header).item);
            answer = 0;
            return true;
        case LVN_ODFINDITEMW:
            answer = FindCaption(reinterpret_cast<const NMLVFINDITEMW&>(header));
            return true;
        case LVN_DELETEALLITEMS:
            answer = TRUE;  // no LVN_DELETEITEM for each row
            return true;
        default:
            return false;
    }
}

void SoftwareListView::AnswerDisplayInfo(LVITEMW& item) const noexcept {
    if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= order_.size()) {
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) item.pszText[0] = L'\0';
        return;
    }
    const uint32_t rowIndex = order_[static_cast<size_t>(item.iItem)];
    const SoftwareListItem& row = rows_[rowIndex];
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::wstring* text = ColumnText(row, item.iSubItem);
        const size_t length = text ? std::min(text->size(), static_cast<size_t>(item.cchTextMax - 1)) : 0;
        if (text) std::copy_n(text->c_str(), length, item.pszText);
        item.pszText[length] = L'\0';
    }
    if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0) item.iImage = row.imageIndex;
    if ((item.mask & LVIF_STATE) && (item.stateMask & LVIS_STATEIMAGEMASK)) {
        item.state &= ~LVIS_STATEIMAGEMASK;
        if (checkBoxes_) item.state |= INDEXTOSTATEIMAGEMASK(checked_[rowIndex] ? kCheckedImage : kUncheckedImage);
    }
}

int SoftwareListView::FindCaption(const NMLVFINDITEMW& find) const noexcept {
    const LVFINDINFOW& wanted = find.lvfi;
    const int count = static_cast<int>(order_.size());
    if (!(wanted.flags & (LVFI_STRING | LVFI_PARTIAL)) || !wanted.psz || count == 0) return -1;
    const int wantedLength = static_cast<int>(::lstrlenW(wanted.psz));
    const bool prefix = (wanted.flags & LVFI_PARTIAL) != 0;
    const int start = find.iStart >= 0 && find.iStart < count ? find.iStart : 0;
    for (int step = 0; step < count; ++step) {
        int position = start + step;
        if (position >= count) {
            if (!(wanted.flags & LVFI_WRAP)) break;
            position -= count;
        }
        const std::wstring& caption = rows_[order_[static_cast<size_t>(position)]].caption;
        const int length = static_cast<int>(caption.size());
        if (prefix ? length >= wantedLength && SameText(caption.c_str(), wantedLength, wanted.psz, wantedLength)
                   : SameText(caption.c_str(), length, wanted.psz, wantedLength)) {
            return position;
        }
    }
    return -1;
}

// The control learns of a fill's rows once, by their count at EndUpdate, and paints later from the message
// loop, so nothing paints half-way and no WM_SETREDRAW is needed (turning redraw back on costs ~10 ms in Wine).
void SoftwareListView::BeginUpdate(size_t /*capacity*/) {
    // The rows come in one vector (AddItems), so no room is prepared here.
    ++updateDepth_;
}

void SoftwareListView::EndUpdate() {
    if (updateDepth_ > 0) --updateDepth_;
    ShowAddedRows();
    ::InvalidateRect(list_, nullptr, TRUE);
}

void SoftwareListView::Clear() {
    // The count stays until the fill's rows are in: going through zero would hide the scroll bar and show it
    // again, a new layout of the control each time (~10 ms in Wine).
    ClearSelection();
    // Freeing thousands of rows' strings costs as much as making them: the next fill writes over them.
    try {
        if (spare_.empty()) {
            spare_.swap(rows_);
        } else {
            spare_.insert(spare_.end(), std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end()));
        }
    } catch (const std::exception&) {
        // out of memory: these rows are freed instead
    }
    rows_.clear();
    order_.clear();
    positions_.clear();
    checked_.clear();
    rowOfRecord_.clear();
    recordsRepeat_ = false;
    scrollToTop_ = true;
    if (updateDepth_ == 0) ShowAddedRows();
    if (clearedHandler_) clearedHandler_();
}

void SoftwareListView::AddItem(const SoftwareListItem& item) {
    try {
        rows_.push_back(item);
    } catch (const std::exception&) {
        return;  // out of memory: the row is left out
    }
    if (updateDepth_ == 0) ShowAddedRows();
}

void SoftwareListView::AddItems(std::vector<SoftwareListItem>&& items, size_t count) {
    count = std::min(count, items.size());
    if (rows_.empty() && spare_.empty() && count < items.size() / 2) {
        // Few rows out of many: moving the rows costs less than moving the spare ones; the vector, with the
        // emptied rows at its front, is kept as the spare one.
        try {
            rows_.reserve(count);
            for (size_t row = 0; row < count; ++row) rows_.push_back(std::move(items[row]));
            spare_ = std::move(items);
        } catch (const std::exception&) {
            // out of memory: the rows that did not fit are left out
        }
        if (updateDepth_ == 0) ShowAddedRows();
        return;
    }
    const auto firstSpare = items.begin() + static_cast<std::ptrdiff_t>(count);
    try {
        spare_.insert(spare_.end(), std::make_move_iterator(firstSpare), std::make_move_iterator(items.end()));
    } catch (const std::exception&) {
        // out of memory: the spare rows are freed instead
    }
    items.erase(firstSpare, items.end());
    try {
        if (rows_.empty()) {
            rows_ = std::move(items);
        } else {
            rows_.insert(rows_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        }
    } catch (const std::exception&) {
        // out of memory: the rows that did not fit are left out
    }
    if (updateDepth_ == 0) ShowAddedRows();
}

std::vector<SoftwareListItem> SoftwareListView::TakeSpareRows() {
    std::vector<SoftwareListItem> spare;
    spare.swap(spare_);
    return spare;
}

void SoftwareListView::ShowAddedRows() noexcept {
    try {
        order_.reserve(rows_.size());
        for (size_t row = order_.size(); row < rows_.size(); ++row) order_.push_back(static_cast<uint32_t>(row));
        checked_.resize(rows_.size(), 0);
        IndexPositions();
        IndexRecords();
    } catch (const std::exception&) {
        // out of memory: the list shows nothing rather than rows it cannot answer for
        rows_.clear();
        order_.clear();
        positions_.clear();
        checked_.clear();
        rowOfRecord_.clear();
    }
    // A new count lays the scroll bars out again, which costs several milliseconds in Wine.
    const int count = static_cast<int>(order_.size());
    if (ListView_GetItemCount(list_) != count) {
        ListView_SetItemCountEx(list_, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    }
    // A new fill shows from its first row.
    if (scrollToTop_ && !order_.empty() && ListView_GetTopIndex(list_) > 0) ListView_EnsureVisible(list_, 0, FALSE);
    if (!order_.empty()) scrollToTop_ = false;
}

void SoftwareListView::IndexPositions() noexcept {
    // Every row is in the order, so the two vectors are of one size and nothing grows past the reserve.
    try {
        positions_.resize(order_.size());
    } catch (const std::exception&) {
        positions_.clear();
        return;
    }
    for (size_t position = 0; position < order_.size(); ++position) {
        positions_[order_[position]] = static_cast<uint32_t>(position);
    }
}

void SoftwareListView::IndexRecords() noexcept {
    recordsRepeat_ = false;
    rowOfRecord_.clear();
    size_t largest = 0;
    for (const SoftwareListItem& row : rows_) largest = std::max(largest, row.recordIndex);
    // Record numbers far beyond the rows' count would make a sparse table: UpdateItem then looks at every row.
    if (rows_.empty() || largest > rows_.size() * 4 + 4096) {
        recordsRepeat_ = !rows_.empty();
        return;
    }
    try {
        rowOfRecord_.assign(largest + 1, -1);
    } catch (const std::exception&) {
        recordsRepeat_ = true;
        return;
    }
    for (size_t row = 0; row < rows_.size(); ++row) {
        int32_t& slot = rowOfRecord_[rows_[row].recordIndex];
        if (slot >= 0) recordsRepeat_ = true;
        if (slot < 0) slot = static_cast<int32_t>(row);
    }
}

void SoftwareListView::RewriteRow(uint32_t row, const SoftwareListItem& item) noexcept {
    SoftwareListItem& held = rows_[row];
    held.imageIndex = item.imageIndex;
    try {
        for (size_t sub = 0; sub <= 7; ++sub) held.subItems[sub] = item.subItems[sub];
    } catch (const std::exception&) {
        // out of memory: the row keeps what it could take
    }
    if (row < positions_.size()) RedrawPosition(static_cast<int>(positions_[row]));
}

void SoftwareListView::UpdateItem(const SoftwareListItem& item) {
    if (recordsRepeat_) {
        for (size_t row = 0; row < rows_.size() && row < order_.size(); ++row) {
            if (rows_[row].recordIndex == item.recordIndex) RewriteRow(static_cast<uint32_t>(row), item);
        }
        return;
    }
    if (item.recordIndex >= rowOfRecord_.size()) return;
    const int32_t row = rowOfRecord_[item.recordIndex];
    if (row >= 0 && static_cast<size_t>(row) < order_.size()) RewriteRow(static_cast<uint32_t>(row), item);
}

void SoftwareListView::RedrawPosition(int position) noexcept {
    if (position >= 0) ListView_RedrawItems(list_, position, position);
}

const SoftwareListItem* SoftwareListView::RowAt(int position) const noexcept {
    if (position < 0 || static_cast<size_t>(position) >= order_.size()) return nullptr;
    return &rows_[order_[static_cast<size_t>(position)]];
}

const SoftwareListItem* SoftwareListView::SelectedRow() const noexcept {
    return RowAt(ListView_GetNextItem(list_, -1, LVNI_SELECTED));
}

void SoftwareListView::ClearSelection() noexcept {
    // Only the rows that have it: a change for every row (-1) sends a notice for each of thousands of rows.
    for (const UINT state : {LVNI_SELECTED, LVNI_FOCUSED}) {
        for (int position = ListView_GetNextItem(list_, -1, state); position >= 0;
             position = ListView_GetNextItem(list_, -1, state)) {
            ListView_SetItemState(list_, position, 0, LVIS_SELECTED | LVIS_FOCUSED);
            if (ListView_GetNextItem(list_, -1, state) == position) break;  // the control kept it
        }
    }
}

std::vector<const SoftwareListItem*> SoftwareListView::CheckedRows() const {
    std::vector<const SoftwareListItem*> rows;
    for (uint32_t row : order_) {
        if (checked_[row]) rows.push_back(&rows_[row]);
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

void SoftwareListView::Sort(const Compare& compare, const ListSortOrder& order) noexcept {
    const int oldPosition = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    const bool hasSelection = oldPosition >= 0 && static_cast<size_t>(oldPosition) < order_.size();
    const uint32_t selectedRow = hasSelection ? order_[static_cast<size_t>(oldPosition)] : 0;
    try {
        // Stable, so rows the comparison holds equal keep their order from one sort to the next.
        std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
            try {
                return compare(rows_[a], rows_[b]) < 0;
            } catch (const std::exception&) {
                return false;  // out of memory while upper-casing: this pair counts as equal
            }
        });
    } catch (const std::exception&) {
        // no room to sort: the rows keep an order of their own
    }
    IndexPositions();
    if (hasSelection && selectedRow < positions_.size()) {
        const int newPosition = static_cast<int>(positions_[selectedRow]);
        if (newPosition != oldPosition) {
            ListView_SetItemState(list_, oldPosition, 0, LVIS_SELECTED | LVIS_FOCUSED);
            ListView_SetItemState(list_, newPosition, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
    }
    ::InvalidateRect(list_, nullptr, TRUE);
    // The sort column's header shows the direction.
    HWND header = ListView_GetHeader(list_);
    for (int column = 0; column < list_column::kCount; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!Header_GetItem(header, column, &item)) continue;
        item.fmt &= ~kSortArrows;
        if (column == order.column) item.fmt |= order.descending[column] ? HDF_SORTDOWN : HDF_SORTUP;
        Header_SetItem(header, column, &item);
    }
}

void SoftwareListView::SetColumnCaption(int column, const std::wstring& caption) noexcept {
    HWND header = ListView_GetHeader(list_);
    HDITEMW before{};
    before.mask = HDI_FORMAT;
    const int arrow = Header_GetItem(header, column, &before) ? before.fmt & kSortArrows : 0;
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = const_cast<wchar_t*>(caption.c_str());
    ListView_SetColumn(list_, column, &info);
    // Some list views write the whole header format with the text, which takes the arrow away.
    HDITEMW after{};
    after.mask = HDI_FORMAT;
    if (arrow && Header_GetItem(header, column, &after) && (after.fmt & kSortArrows) != arrow) {
        after.fmt = (after.fmt & ~kSortArrows) | arrow;
        Header_SetItem(header, column, &after);
    }
}

void SoftwareListView::ShowCheckBoxes(bool visible) noexcept {
    checkBoxes_ = visible;
    ListView_SetExtendedListViewStyleEx(list_, LVS_EX_CHECKBOXES, visible ? LVS_EX_CHECKBOXES : 0);
    ::InvalidateRect(list_, nullptr, TRUE);
}

void SoftwareListView::ClearChecks() noexcept {
    std::fill(checked_.begin(), checked_.end(), 0);
    ::InvalidateRect(list_, nullptr, TRUE);
}

void SoftwareListView::ToggleCheck(int position) noexcept {
    if (position < 0 || static_cast<size_t>(position) >= order_.size()) return;
    uint8_t& checked = checked_[order_[static_cast<size_t>(position)]];
    checked = checked ? 0 : 1;
    RedrawPosition(position);
}

LRESULT CALLBACK SoftwareListView::ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                                 UINT_PTR subclassId, DWORD_PTR self) noexcept {
    auto* view = reinterpret_cast<SoftwareListView*>(self);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The owner of a virtual list toggles its check boxes; the control would only ask for them.
            if (!view->checkBoxes_) break;
            LVHITTESTINFO hit{};
            hit.pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            const int position = ListView_HitTest(list, &hit);
            if (position < 0 || !(hit.flags & LVHT_ONITEMSTATEICON)) break;
            ::SetFocus(list);
            view->ToggleCheck(position);
            return 0;
        }
        case WM_KEYDOWN:
            if (view->checkBoxes_ && wParam == VK_SPACE) {
                view->ToggleCheck(ListView_GetNextItem(list, -1, LVNI_FOCUSED));
                return 0;
            }
            break;
        case WM_CHAR:
            if (view->checkBoxes_ && wParam == L' ') return 0;  // the toggle, not a search for a space
            break;
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(list, &SoftwareListView::ListProcedure, subclassId);
            view->list_ = nullptr;
            break;
        default:
            break;
    }
    return ::DefSubclassProc(list, message, wParam, lParam);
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
