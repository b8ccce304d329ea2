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
    programs_.SetRowChangedHandler([this](int position) { RedrawPosition(position); });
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
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if (!syncingSelection_ && (change.uChanged & LVIF_STATE) &&
                ((change.uNewState ^ change.uOldState) & LVIS_SELECTED)) {
                programs_.SelectPosition(ListView_GetNextItem(list_, -1, LVNI_SELECTED));
            }
            return false;
        }
        default:
            return false;
    }
}

void SoftwareListView::AnswerDisplayInfo(LVITEMW& item) const noexcept {
    const SoftwareListItem* row = programs_.ShownRow(item.iItem);
    if (!row) {
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) item.pszText[0] = L'\0';
        return;
    }
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::wstring* text = ColumnText(*row, item.iSubItem);
        const size_t length = text ? std::min(text->size(), static_cast<size_t>(item.cchTextMax - 1)) : 0;
        if (text) std::copy_n(text->c_str(), length, item.pszText);
        item.pszText[length] = L'\0';
    }
    if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0) item.iImage = row->imageIndex;
    if ((item.mask & LVIF_STATE) && (item.stateMask & LVIS_STATEIMAGEMASK)) {
        item.state &= ~LVIS_STATEIMAGEMASK;
        if (checkBoxes_) {
            item.state |= INDEXTOSTATEIMAGEMASK(programs_.IsChecked(item.iItem) ? kCheckedImage : kUncheckedImage);
        }
    }
}

int SoftwareListView::FindCaption(const NMLVFINDITEMW& find) const noexcept {
    const LVFINDINFOW& wanted = find.lvfi;
    const int count = static_cast<int>(programs_.ShownCount());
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
        const std::wstring& caption = programs_.ShownRow(position)->caption;
        const int length = static_cast<int>(caption.size());
        if (prefix ? length >= wantedLength && SameText(caption.c_str(), wantedLength, wanted.psz, wantedLength)
                   : SameText(caption.c_str(), length, wanted.psz, wantedLength)) {
            return position;
        }
    }
    return -1;
}

void SoftwareListView::ShowRows(const ListSortOrder& order) noexcept {
    // A new count with these flags keeps the scroll position and leaves the repaint to us: a count reset
    // would lay the whole control out again (~10 ms in Wine for every keystroke).
    const int count = static_cast<int>(programs_.ShownCount());
    const bool countChanged = ListView_GetItemCount(list_) != count;
    if (countChanged) SetCountQuietly(count);
    // The selection belongs to a program: the control's follows it to its new position.
    const int wanted = programs_.SelectedPosition();
    syncingSelection_ = true;
    for (const UINT state : {LVNI_SELECTED, LVNI_FOCUSED}) {
        for (int position = ListView_GetNextItem(list_, -1, state); position >= 0 && position != wanted;
             position = ListView_GetNextItem(list_, -1, state)) {
            ListView_SetItemState(list_, position, 0, LVIS_SELECTED | LVIS_FOCUSED);
            if (ListView_GetNextItem(list_, -1, state) == position) break;  // the control kept it
        }
    }
    if (wanted >= 0) ListView_SetItemState(list_, wanted, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    syncingSelection_ = false;
    if (wanted >= 0) {
        ListView_EnsureVisible(list_, wanted, FALSE);
    } else if (countChanged && count > 0 && ListView_GetTopIndex(list_) > 0) {
        ListView_EnsureVisible(list_, 0, FALSE);  // other rows: shown from the first
    }
    // Only the client area, which is what the control shows.
    ::InvalidateRect(list_, nullptr, TRUE);
    ShowSortArrow(order);
    if (!programs_.SelectedRow() && clearedHandler_) clearedHandler_();
}

// The control updates its scroll bars for a new count, and Wine draws every update of a bar at once (~4 ms
// each, ~19 ms a count): the count is set while the control counts as hidden, then its bar is drawn once.
void SoftwareListView::SetCountQuietly(int count) noexcept {
    constexpr LONG_PTR kBars = WS_VSCROLL | WS_HSCROLL;
    const LONG_PTR style = ::GetWindowLongPtrW(list_, GWL_STYLE);
    const bool visible = (style & WS_VISIBLE) != 0;
    // The default handling clears WS_VISIBLE without telling the control, whose own redraw flag stays on.
    if (visible) ::DefWindowProcW(list_, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemCountEx(list_, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    if (!visible) return;
    ::DefWindowProcW(list_, WM_SETREDRAW, TRUE, 0);
    const LONG_PTR bars = ::GetWindowLongPtrW(list_, GWL_STYLE) & kBars;
    if (bars != (style & kBars)) {
        ::RedrawWindow(list_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);  // a bar came or went
    } else if (bars & WS_VSCROLL) {
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (::GetScrollInfo(list_, SB_VERT, &bar)) ::SetScrollInfo(list_, SB_VERT, &bar, TRUE);
    }
}

void SoftwareListView::SetEmptyText(const std::wstring& text) noexcept {
    if (text == emptyText_) return;
    try {
        emptyText_ = text;
    } catch (const std::exception&) {
        emptyText_.clear();
    }
    if (programs_.ShownCount() == 0) ::InvalidateRect(list_, nullptr, TRUE);
}

// The control paints an empty list as a blank area: the text goes over it, under the header.
void SoftwareListView::PaintEmptyText() noexcept {
    if (emptyText_.empty() || programs_.ShownCount() > 0) return;
    RECT area{};
    ::GetClientRect(list_, &area);
    if (HWND header = ListView_GetHeader(list_); header && ::IsWindowVisible(header)) {
        RECT headerRect{};
        ::GetWindowRect(header, &headerRect);
        area.top += headerRect.bottom - headerRect.top;
    }
    HDC dc = ::GetDC(list_);
    if (!dc) return;
    const HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(list_, WM_GETFONT, 0, 0)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    area.top += metrics.tmHeight;  // a line below the header, as an empty list view of the system shows it
    area.left += metrics.tmAveCharWidth;
    area.right -= metrics.tmAveCharWidth;
    ::DrawTextW(dc, emptyText_.c_str(), static_cast<int>(emptyText_.size()), &area,
                DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(list_, dc);
}

void SoftwareListView::RedrawPosition(int position) noexcept {
    if (position >= 0) ListView_RedrawItems(list_, position, position);
}

void SoftwareListView::ClearSelection() noexcept {
    programs_.ClearSelection();
    // Only the rows that have it: a change for every row (-1) sends a notice for each of thousands of rows.
    for (const UINT state : {LVNI_SELECTED, LVNI_FOCUSED}) {
        for (int position = ListView_GetNextItem(list_, -1, state); position >= 0;
             position = ListView_GetNextItem(list_, -1, state)) {
            ListView_SetItemState(list_, position, 0, LVIS_SELECTED | LVIS_FOCUSED);
            if (ListView_GetNextItem(list_, -1, state) == position) break;  // the control kept it
        }
    }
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

void SoftwareListView::ShowSortArrow(const ListSortOrder& order) noexcept {
    HWND header = ListView_GetHeader(list_);
    for (int column = 0; column < list_column::kCount; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!Header_GetItem(header, column, &item)) continue;
        const int arrow = column == order.column ? (order.descending[column] ? HDF_SORTDOWN : HDF_SORTUP) : 0;
        if ((item.fmt & kSortArrows) == arrow) continue;  // a header change repaints the header
        item.fmt = (item.fmt & ~kSortArrows) | arrow;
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
    programs_.ClearChecks();
    ::InvalidateRect(list_, nullptr, TRUE);
}

void SoftwareListView::ToggleCheck(int position) noexcept {
    programs_.ToggleCheck(position);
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
        case WM_PAINT: {
            const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
            view->PaintEmptyText();
            return result;
        }
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(list, &SoftwareListView::ListProcedure, subclassId);
            view->programs_.SetRowChangedHandler(nullptr);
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
