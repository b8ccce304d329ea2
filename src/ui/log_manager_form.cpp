/*
 * Builds a window with an icon list of files and four buttons, and leaves the decisions to
 * presenter_. Commands and list notifications go to the presenter as clicks and selections; it
 * answers through Redraw, AskYesNo and CloseWindow, which this class implements. Redraw compares
 * the presenter's items with listedPaths_, the record of what the list holds, and refills only on
 * a difference. While the code itself changes rows or selection, filling_ keeps the resulting
 * notifications from reaching the presenter. An empty list is painted by a subclass procedure with
 * the presenter's text.
 */
#include "ui/log_manager_form.h"

#include <cstdint>
#include <utility>

#include "ui/paint_helpers.h"

namespace zentu {
namespace {

constexpr int kDesignWidth = 584;  // client area
constexpr int kDesignHeight = 418;
constexpr int kBandHeight = 84;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 26;
constexpr int kIconSpacing = 90;
constexpr UINT_PTR kEmptyTextSubclass = 2;

}  // namespace

// Computes each pixel from its position. For size 32 the page spans x 5 to 26 and y 2 to 29, the
// fold is 8 wide, and the text lines fall on y 14, 18, 22 and 26 between x 9 and 22.
UniqueHIcon DrawLogFileIcon(int size) noexcept {
    const uint32_t page = Argb(::GetSysColor(COLOR_WINDOW));
    const uint32_t edge = Argb(::GetSysColor(COLOR_BTNSHADOW));
    const uint32_t line = Argb(::GetSysColor(COLOR_HIGHLIGHT));
    const int left = size / 6;
    const int right = size - size / 6 - 1;
    const int top = size / 16;
    const int bottom = size - size / 16 - 1;
    const int fold = size / 4;
    // A step of at least 2 keeps blank rows between the lines of text; sizes below 8 would
    // otherwise give 0, and the remainder below would divide by zero.
    const int step = size / 8 > 1 ? size / 8 : 2;
    return DrawPixelIcon(size, [&](int x, int y) {
        uint32_t pixel = 0;  // transparent outside the page
        // The top right corner is folded: cut off above the diagonal.
        const bool inCorner = x > right - fold && y < top + fold && (x - (right - fold)) > (y - top);
        if (x >= left && x <= right && y >= top && y <= bottom && !inCorner) {
            const bool onEdge = x == left || x == right || y == top || y == bottom ||
                                (x > right - fold && y < top + fold && (x - (right - fold)) == (y - top)) ||
                                (x == right - fold && y < top + fold) || (y == top + fold && x > right - fold);
            if (onEdge) {
                pixel = edge;
            } else if (y > top + fold && y < bottom - step / 2 && (y - top - fold) % step == 0 &&
                       x > left + size / 10 && x < right - size / 10) {
                pixel = line;  // the log's lines of text
            } else {
                pixel = page;
            }
        }
        return pixel;
    });
}

// The presenter gets platform_, the window's own copy, and not the parameter. platform_ is
// declared before presenter_, so the copy is complete when the presenter is built.
TLogManager_Form::TLogManager_Form(const Platform& platform, std::wstring logFolder)
    : platform_(platform), presenter_(platform_, std::move(logFolder), *this) {}

// The window goes while the members still exist: messages sent during its destruction reach this
// class's overrides, and the list's subclass procedure holds a pointer to this object.
TLogManager_Form::~TLogManager_Form() { DestroyWindowNow(); }

bool TLogManager_Form::Create() {
    if (!CreateTopLevel(kLogManagerFormClass, Caption(log_manager_caption::kWindow).c_str(),
                        WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME, nullptr)) {
        return false;
    }
    SizeClientArea(kDesignWidth, kDesignHeight);
    return true;
}

void TLogManager_Form::OnCreate() {
    TakeMonitorScale();
    const HWND window = hwnd();
    HWND list = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_AUTOARRANGE | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 0, 0,
        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(log_manager_control::kList)), ::GetModuleHandleW(nullptr),
        nullptr);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    ::SetWindowSubclass(list, &TLogManager_Form::ListProcedure, kEmptyTextSubclass, reinterpret_cast<DWORD_PTR>(this));
    for (const auto& [id, key] : {std::pair{log_manager_control::kOpen, log_manager_caption::kOpenButton},
                                  std::pair{log_manager_control::kDelete, log_manager_caption::kDeleteButton},
                                  std::pair{log_manager_control::kDeleteAll, log_manager_caption::kDeleteAllButton},
                                  std::pair{log_manager_control::kCancel, log_manager_caption::kCancelButton}}) {
        // The three buttons that act on logs start disabled, since nothing is listed yet; Redraw
        // enables them as the presenter allows. Cancel stays enabled.
        const DWORD disabled = id == log_manager_control::kCancel ? 0 : WS_DISABLED;
        CreateChild(window, WC_BUTTONW, Caption(key).c_str(), BS_PUSHBUTTON | WS_TABSTOP | disabled, id);
    }
    ApplyScale(scale_);
}

void TLogManager_Form::CreateFonts() {
    // The controls let go of the old fonts before these are deleted.
    const UniqueHFont oldFont = std::exchange(font_, CreateMessageFont(scale_));
    const UniqueHFont oldTitleFont = std::exchange(titleFont_, CreateMessageFont(scale_, FW_BOLD, 130));
    GiveFontToControls(font_.get());
}

void TLogManager_Form::ApplyScale(const DpiScale&) {
    CreateFonts();
    HWND list = Control(log_manager_control::kList);
    const int iconSize = scale_(32);
    // Holds a single picture, index 0, which the rows share. ImageList_AddIcon copies the icon, so
    // the icon can be destroyed at the end of the block.
    UniqueImageList images(::ImageList_Create(iconSize, iconSize, ILC_COLOR32 | ILC_MASK, 1, 0));
    {
        UniqueHIcon icon = DrawLogFileIcon(iconSize);
        ::ImageList_AddIcon(images.get(), icon.get());
    }
    // The list takes the new pictures before the old ones go.
    ListView_SetImageList(list, images.get(), LVSIL_NORMAL);
    fileImages_ = std::move(images);
    ListView_SetIconSpacing(list, scale_(kIconSpacing), scale_(kIconSpacing));
    ListView_Arrange(list, LVA_DEFAULT);
    titlePicture_ = DrawLogFileIcon(scale_(64));
}

// Works in design pixels: the client size is converted back with ToDesign and PlaceControl scales
// the results. At 584 × 418 the buttons start at y 382, the list covers x 10 to 574 and y 94 to
// 372, and Cancel sits at x 484, measured from the right edge.
void TLogManager_Form::Layout() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    const int width = scale_.ToDesign(client.right);
    const int height = scale_.ToDesign(client.bottom);
    auto place = [&](int id, int x, int y, int w, int h) { PlaceControl(hwnd(), id, scale_, x, y, w, h); };
    const int buttonTop = height - kMargin - kButtonHeight;
    place(log_manager_control::kList, kMargin, kBandHeight + kMargin, width - 2 * kMargin,
          buttonTop - kBandHeight - 2 * kMargin);
    place(log_manager_control::kOpen, kMargin, buttonTop, kButtonWidth, kButtonHeight);
    place(log_manager_control::kDelete, 2 * kMargin + kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    place(log_manager_control::kDeleteAll, 3 * kMargin + 2 * kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    place(log_manager_control::kCancel, width - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
}

void TLogManager_Form::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(hwnd(), &paint);
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    RECT band{0, 0, client.right, scale_(kBandHeight)};
    Fill(dc, band, ::GetSysColor(COLOR_HIGHLIGHT));
    RECT below{0, band.bottom, client.right, client.bottom};
    Fill(dc, below, ::GetSysColor(COLOR_BTNFACE));
    // Must match the size titlePicture_ was drawn with in ApplyScale, or the icon would be
    // stretched. At 96 DPI it sits at y (84 - 64) / 2 = 10 and the text starts at x 84.
    const int picture = scale_(64);
    ::DrawIconEx(dc, scale_(kMargin), (band.bottom - picture) / 2, titlePicture_.get(), picture, picture, 0, nullptr,
                 DI_NORMAL);
    const COLORREF text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const int textLeft = scale_(kMargin) * 2 + picture;
    Text(dc, Caption(log_manager_caption::kTitle),
         RECT{textLeft, scale_(18), client.right - scale_(kMargin), scale_(44)}, text, titleFont_.get(),
         DT_SINGLELINE | DT_END_ELLIPSIS);
    Text(dc, Caption(log_manager_caption::kInfo),
         RECT{textLeft, scale_(48), client.right - scale_(kMargin), scale_(70)}, text, font_.get(),
         DT_SINGLELINE | DT_END_ELLIPSIS);
    ::EndPaint(hwnd(), &paint);
}

void TLogManager_Form::Show(HWND owner) {
    BeginShowing(owner);
    presenter_.Shown();
    ShowWithFocus(Control(log_manager_control::kList));
}

void TLogManager_Form::ShowModal(HWND owner) {
    if (owner) ::EnableWindow(owner, FALSE);
    Show(owner);
    RunModalLoop(showing_);
}

// A handler set with SetMessageBoxHandler replaces the system box. Whatever is not IDYES counts as
// no, including the 0 that MessageBoxW returns when it fails.
bool TLogManager_Form::AskYesNo(const std::wstring& question) {
    const std::wstring& caption = Caption(log_manager_caption::kWindow);
    constexpr UINT kFlags = MB_YESNO | MB_ICONQUESTION;
    const int answer = messageBox_ ? messageBox_(hwnd(), question, caption, kFlags)
                                   : ::MessageBoxW(hwnd(), question.c_str(), caption.c_str(), kFlags);
    return answer == IDYES;
}

// Rows and listedPaths_ are filled in the presenter's order, so a row's index is also the index of
// its item and of its path; OnNotify relies on that when it passes a row number to Select.
void TLogManager_Form::FillList() {
    HWND list = Control(log_manager_control::kList);
    filling_ = true;
    ListView_DeleteAllItems(list);
    listedPaths_.clear();
    int index = 0;
    for (const LogListItem& item : presenter_.Items()) {
        LVITEMW row{};
        row.mask = LVIF_TEXT | LVIF_IMAGE;
        row.iItem = index++;
        // The list view copies the text on insertion and does not write to it; the cast is needed
        // only because the field is non-const.
        row.pszText = const_cast<wchar_t*>(item.name.c_str());
        row.iImage = 0;
        ListView_InsertItem(list, &row);
        listedPaths_.push_back(item.path);
    }
    filling_ = false;
    // The empty text comes and goes with the rows.
    ::InvalidateRect(list, nullptr, TRUE);
}

void TLogManager_Form::PaintEmptyList(HWND list, const std::wstring& text) {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(list, &paint);
    RECT client{};
    ::GetClientRect(list, &client);
    COLORREF background = ListView_GetBkColor(list);
    if (background == CLR_NONE) background = ::GetSysColor(COLOR_WINDOW);
    Fill(dc, client, background);
    const RECT area{client.left + scale_(kMargin), client.top + scale_(2 * kMargin), client.right - scale_(kMargin),
                    client.bottom};
    Text(dc, text, area, ::GetSysColor(COLOR_GRAYTEXT), font_.get(), DT_CENTER | DT_TOP | DT_WORDBREAK);
    ::EndPaint(list, &paint);
}

// Takes over WM_PAINT only while there are no rows and the presenter has a text; with rows or an
// empty text the list paints itself.
LRESULT CALLBACK TLogManager_Form::ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR self) noexcept {
    auto& form = *reinterpret_cast<TLogManager_Form*>(self);
    switch (message) {
        case WM_PAINT:
            // Drawn here rather than by the list: not every comctl32 (Wine's) draws an empty list's text.
            if (ListView_GetItemCount(list) == 0) {
                const std::wstring text = form.presenter_.EmptyListText();
                if (!text.empty()) {
                    form.PaintEmptyList(list, text);
                    // Painting is finished here: BeginPaint has validated the update region, and
                    // the list must not paint over the text.
                    return 0;
                }
            }
            break;
        case WM_SIZE:
            if (ListView_GetItemCount(list) == 0) ::InvalidateRect(list, nullptr, TRUE);  // the text is centred
            break;
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(list, &TLogManager_Form::ListProcedure, kEmptyTextSubclass);
            break;
        default:
            break;
    }
    return ::DefSubclassProc(list, message, wParam, lParam);
}

// Brings the controls in line with the presenter. Only count, order and path are compared: for
// listed {a, b} and items {b, a} the first pass differs and the list is refilled, while equal
// paths leave the rows alone.
void TLogManager_Form::Redraw() {
    if (!hwnd()) return;
    const auto& items = presenter_.Items();
    bool same = items.size() == listedPaths_.size();
    for (size_t i = 0; same && i < items.size(); ++i) same = items[i].path == listedPaths_[i];
    if (!same) FillList();
    HWND list = Control(log_manager_control::kList);
    if (items.empty()) ::InvalidateRect(list, nullptr, TRUE);  // the empty text may have changed
    if (presenter_.Selected() < 0 && ListView_GetSelectedCount(list) > 0) {
        filling_ = true;
        // Index -1 means all rows. filling_ is set so that OnNotify does not send this deselection
        // back to the presenter.
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        filling_ = false;
    }
    ::EnableWindow(Control(log_manager_control::kOpen), presenter_.OpenEnabled());
    ::EnableWindow(Control(log_manager_control::kDelete), presenter_.DeleteEnabled());
    ::EnableWindow(Control(log_manager_control::kDeleteAll), presenter_.DeleteAllEnabled());
}

void TLogManager_Form::CloseWindow() { EndShowing(); }

void TLogManager_Form::OnCommand(int id) {
    switch (id) {
        case log_manager_control::kOpen:
            presenter_.ClickOpen();
            break;
        case log_manager_control::kDelete:
            presenter_.ClickDelete();
            break;
        case log_manager_control::kDeleteAll:
            presenter_.ClickDeleteAll();
            break;
        case log_manager_control::kCancel:
        case IDCANCEL:
            presenter_.ClickCancel();
            break;
        default:
            break;
    }
}

LRESULT TLogManager_Form::OnNotify(const NMHDR& header) {
    if (header.idFrom != log_manager_control::kList) return 0;
    if (header.code == LVN_ITEMCHANGED && !filling_) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (change.uChanged & LVIF_STATE) {
            // Asks the list instead of reading the notification: moving a selection reports the
            // old row's loss and the new row's gain separately, and -1 tells the presenter that
            // nothing is selected.
            presenter_.Select(ListView_GetNextItem(header.hwndFrom, -1, LVNI_SELECTED));
        }
    } else if (header.code == NM_DBLCLK) {
        presenter_.ClickOpen();
    }
    return 0;
}

LRESULT TLogManager_Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; HandleCommonMessage(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_CLOSE:
            // DefWindowProc would destroy the window on WM_CLOSE; here the presenter hears of it
            // as a Cancel click instead.
            presenter_.ClickCancel();
            return 0;
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

}  // namespace zentu
