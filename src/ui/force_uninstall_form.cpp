#include "ui/force_uninstall_form.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

#include "ui/paint_helpers.h"
#include "ui/program_images.h"
#include "ui/reg_jump.h"

namespace zentu {
namespace {

// The window's client area and its controls in design pixels (96 DPI).
constexpr int kClientWidth = 584;
constexpr int kClientHeight = 418;
constexpr int kBandHeight = 64;
constexpr int kMargin = 16;
constexpr int kLabelWidth = 140;
constexpr int kEditLeft = 160;
constexpr int kEditWidth = 310;
constexpr int kEditHeight = 23;
// The side column ends at 480 + 88 = 568, which leaves kMargin of the 584 client width; the edits
// end at 470, ten before it.
constexpr int kSideButtonLeft = 480;
constexpr int kSideButtonWidth = 88;
constexpr int kPathTop = 80;
constexpr int kNameTop = 112;
// The info panel and the result list share this area; Redraw shows or hides each by the
// presenter's answers.
constexpr int kResultTop = 148;
constexpr int kResultBottom = 366;
constexpr int kButtonTop = 378;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
constexpr int kSizeColumnWidth = 80;
constexpr int kDateColumnWidth = 120;
constexpr int kNameColumnMinimum = 200;
constexpr int kDropPictureSize = 64;
constexpr int kNextInfoGap = 5;  // below the drag hint, whose translated text may take more lines
// In device pixels, unlike the values above: FitLastColumn applies it unscaled.
constexpr int kMinimumLastColumn = 5;

// Opens the file dialog once the focus has left the path edit.
constexpr UINT kBrowseMessage = WM_APP + 1;

// Returns the chosen path, or an empty string when the dialog is cancelled or fails. filter needs
// embedded nulls: the dialog expects pairs of name and pattern, each string ended by a null, with
// one more null after the last.
std::wstring RunOpenFileDialog(HWND owner, const std::wstring& filter) {
    // The dialog reads this buffer as the initial file name, so it must start with a null; its
    // size leaves room for paths longer than MAX_PATH.
    std::wstring file(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    if (!::GetOpenFileNameW(&dialog)) return L"";
    // Cuts the buffer at the terminator; otherwise the string would keep its 32768 characters and
    // not compare equal to the same path held elsewhere.
    file.resize(file.find(L'\0'));
    return file;
}

}  // namespace

// Gives the last column the width the other columns leave free. Nothing changes outside report
// view, without columns, or when the other columns already fill the list.
void FitLastColumn(HWND list, int scrollBarWidth) noexcept {
    if ((::GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) return;
    const int columns = Header_GetItemCount(ListView_GetHeader(list));
    if (columns <= 0) return;
    int others = 0;
    for (int column = 0; column < columns - 1; ++column) others += ListView_GetColumnWidth(list, column);
    RECT client{};
    ::GetClientRect(list, &client);
    int width = client.right - client.left;
    // An empty list shows no vertical scroll bar, so the room for one is held back. With a
    // 548-pixel client, a 17-pixel bar and 411 pixels of other columns, the last column gets 120
    // in an empty list and 137 when there are rows but no bar.
    if (ListView_GetItemCount(list) == 0) width -= scrollBarWidth;
    if (others < width) ListView_SetColumnWidth(list, columns - 1, std::max(width - others, kMinimumLastColumn));
}

// Measures are whole-number fractions of size, so the picture keeps its proportions at other
// scales. The pixel tests run from front to back and the first hit decides: arrow, then tray, then
// page, and 0 leaves the pixel transparent. At size 64 the page covers x 12 to 51 and y 4 to 44,
// and the tray's floor ends at y 59.
UniqueHIcon DrawDropPicture(int size) noexcept {
    const uint32_t page = Argb(::GetSysColor(COLOR_WINDOW));
    const uint32_t edge = Argb(::GetSysColor(COLOR_BTNSHADOW));
    const uint32_t accent = Argb(::GetSysColor(COLOR_HIGHLIGHT));
    const int left = size / 5;
    const int right = size - size / 5 - 1;
    const int top = size / 16;
    const int bottom = size * 11 / 16;
    const int fold = size / 5;
    const int centre = size / 2;
    // Half the shaft's width; the added 1 keeps it from shrinking to nothing at sizes below 14.
    const int shaft = size / 14 + 1;
    const int arrowTop = size / 4;
    const int headTop = size / 2;
    const int headBottom = size * 3 / 4;
    const int trayTop = size * 13 / 16;
    const int trayBottom = size - size / 16 - 1;
    const int trayLeft = size / 8;
    const int trayRight = size - size / 8 - 1;
    const int wall = size / 24 + 1;
    return DrawPixelIcon(size, [&](int x, int y) -> uint32_t {
        // The arrow: a shaft and a head pointing down, over the page.
        const bool inShaft = y >= arrowTop && y < headTop && x >= centre - shaft && x <= centre + shaft;
        // The head narrows by three pixels in two rows on each side: at size 64, half is 24 at y =
        // 32 and 0 at the tip, y = 48.
        const int half = (headBottom - y) * 3 / 2;
        const bool inHead = y >= headTop && y <= headBottom && x >= centre - half && x <= centre + half;
        if (inShaft || inHead) return accent;
        // The tray the file goes into: a floor and two low walls.
        const bool inFloor = y > trayBottom - wall && y <= trayBottom && x >= trayLeft && x <= trayRight;
        const bool inWalls = y >= trayTop && y <= trayBottom &&
                             ((x >= trayLeft && x < trayLeft + wall) || (x > trayRight - wall && x <= trayRight));
        if (inFloor || inWalls) return edge;
        // The page, its top right corner folded.
        const bool inCorner = x > right - fold && y < top + fold && (x - (right - fold)) > (y - top);
        if (x < left || x > right || y < top || y > bottom || inCorner) return 0;
        const bool onFold = x > right - fold && y < top + fold && (x - (right - fold)) == (y - top);
        // The last two conditions draw the inner sides of the folded flap.
        const bool onEdge = x == left || x == right || y == top || y == bottom || onFold ||
                            (x == right - fold && y < top + fold) || (y == top + fold && x > right - fold);
        return onEdge ? edge : page;
    });
}

TForceUninstall_Form::TForceUninstall_Form(const Platform& platform)
    : platform_(platform), messages_(DefaultForceUninstallMessages()), captions_(DefaultForceUninstallCaptions()) {}

// Destroys the window while the members its message handlers use still exist; they go only after
// this body has run.
TForceUninstall_Form::~TForceUninstall_Form() { DestroyWindowNow(); }

// The window stays hidden at first, since the style lacks WS_VISIBLE. Show does nothing until this
// has succeeded; false means that the window could not be made.
bool TForceUninstall_Form::Create() {
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
    if (!CreateTopLevel(kForceUninstallFormClass, Caption(force_caption::kWindow).c_str(), kStyle, kExStyle, nullptr)) {
        return false;
    }
    SizeClientArea(kClientWidth, kClientHeight);
    // The shell runs without elevation; its drops must reach this window too.
    AllowDropMessages(platform_.system);
    ::DragAcceptFiles(hwnd(), TRUE);
    return true;
}

// Makes the controls without positions, which Layout sets. The scale is taken first because the
// column widths and fonts below depend on it.
void TForceUninstall_Form::OnCreate() {
    TakeMonitorScale();
    const HWND window = hwnd();
    using namespace force_control;
    CreateChild(window, WC_STATICW, Caption(force_caption::kFileFullPath).c_str(), SS_LEFT | SS_CENTERIMAGE,
                kPathLabel);
    // Read-only: its text comes from the presenter through Redraw, and entering it opens the file
    // dialog.
    CreateChild(window, WC_EDITW, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, kPathEdit);
    CreateChild(window, WC_BUTTONW, Caption(force_caption::kBrowseButton).c_str(), BS_PUSHBUTTON | WS_TABSTOP, kBrowse);
    CreateChild(window, WC_STATICW, Caption(force_caption::kProgramName).c_str(), SS_LEFT | SS_CENTERIMAGE, kNameLabel);
    // The subclass carries the this pointer, through which the static procedure reaches the
    // presenter.
    HWND nameEdit = CreateChild(window, WC_EDITW, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kNameEdit);
    ::SetWindowSubclass(nameEdit, &TForceUninstall_Form::NameEditProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    // Search and Next start disabled; Redraw enables them by the presenter's answers.
    CreateChild(window, WC_BUTTONW, Caption(force_caption::kSearchButton).c_str(),
                BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kSearch);
    // Owner-drawn, so its painting arrives as WM_DRAWITEM and ends in OnDrawInfoPanel.
    CreateChild(window, WC_STATICW, L"", SS_OWNERDRAW, kInfoPanel);
    // Made without WS_VISIBLE, so it appears only when Redraw shows it. LVS_SHAREIMAGELISTS stops
    // the control from destroying the image list, which it only borrows.
    HWND list = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, 0, 0, 0, 0,
        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kResultList)), ::GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    // Covers images that were set before the window existed.
    if (smallImages_) ListView_SetImageList(list, smallImages_, LVSIL_SMALL);
    const std::pair<const wchar_t*, int> columns[] = {{force_caption::kColumnName, kNameColumnMinimum},
                                                      {force_caption::kColumnSize, kSizeColumnWidth},
                                                      {force_caption::kColumnDate, kDateColumnWidth}};
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNW info{};
        info.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
        info.fmt = column == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        info.cx = scale_(columns[column].second);
        // The structure wants a writable pointer, but inserting a column only reads the text.
        info.pszText = const_cast<wchar_t*>(Caption(columns[column].first).c_str());
        info.iSubItem = column;
        ListView_InsertColumn(list, column, &info);
    }
    CreateChild(window, WC_BUTTONW, Caption(force_caption::kNextButton).c_str(),
                BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kNext);
    CreateChild(window, WC_BUTTONW, Caption(force_caption::kCancelButton).c_str(), BS_PUSHBUTTON | WS_TABSTOP, kCancel);
    // Passing the current scale as the previous one makes the fonts and the picture but skips the
    // width conversion: the columns were just inserted at this scale.
    ApplyScale(scale_);
}

void TForceUninstall_Form::CreateFonts() {
    // The controls let go of the old fonts before these are deleted.
    const UniqueHFont oldFont = std::exchange(font_, CreateMessageFont(scale_));
    // No control is given the title font; OnPaint draws with it.
    const UniqueHFont oldTitleFont = std::exchange(titleFont_, CreateMessageFont(scale_, FW_BOLD, 130));
    GiveFontToControls(font_.get());
}

// previous is the scale the column widths were last set for; when its DPI equals the current one,
// only the fonts and the title picture are renewed.
void TForceUninstall_Form::ApplyScale(const DpiScale& previous) {
    CreateFonts();
    titlePicture_ = DrawDefaultProgramIcon(scale_(48));
    // The size and date columns keep their width in design pixels; Layout fits the name and the last one.
    if (previous.dpi() != scale_.dpi()) {
        HWND list = Control(force_control::kResultList);
        for (int column : {1, 2}) {
            // Converts the width the list has now, so a size column the user dragged keeps its
            // proportion: 80 pixels at 96 DPI become 80 * 144 / 96 = 120 at 144.
            const int width = ListView_GetColumnWidth(list, column);
            ListView_SetColumnWidth(list, column,
                                    ::MulDiv(width, static_cast<int>(scale_.dpi()), static_cast<int>(previous.dpi())));
        }
    }
}

// May run before or after Create: without a window the handle is only kept, and OnCreate hands it
// to the list. The list does not own the images, so they must last as long as it uses them.
void TForceUninstall_Form::SetSmallImages(HIMAGELIST images) {
    smallImages_ = images;
    if (hwnd()) ListView_SetImageList(Control(force_control::kResultList), images, LVSIL_SMALL);
}

// Controls move with SWP_NOREDRAW, and the single invalidation at the end repaints the window once
// instead of once per control.
void TForceUninstall_Form::Layout() {
    auto place = [&](int id, int x, int y, int w, int h) {
        PlaceControl(hwnd(), id, scale_, x, y, w, h, SWP_NOREDRAW);
    };
    using namespace force_control;
    place(kPathLabel, kMargin, kPathTop, kLabelWidth, kEditHeight);
    place(kPathEdit, kEditLeft, kPathTop, kEditWidth, kEditHeight);
    // One pixel higher and two taller than the edit, so both share a centre line.
    place(kBrowse, kSideButtonLeft, kPathTop - 1, kSideButtonWidth, kEditHeight + 2);
    place(kNameLabel, kMargin, kNameTop, kLabelWidth, kEditHeight);
    place(kNameEdit, kEditLeft, kNameTop, kEditWidth, kEditHeight);
    place(kSearch, kSideButtonLeft, kNameTop - 1, kSideButtonWidth, kEditHeight + 2);
    // 480 + 88 - 16 = 552: from the left margin to the right edge of the side buttons.
    const int resultWidth = kSideButtonLeft + kSideButtonWidth - kMargin;
    place(kInfoPanel, kMargin, kResultTop, resultWidth, kResultBottom - kResultTop);
    place(kResultList, kMargin, kResultTop, resultWidth, kResultBottom - kResultTop);
    // Next starts at 568 - 180 - 10 = 378 and ends at 468, ten before Cancel at 478.
    place(kNext, kSideButtonLeft + kSideButtonWidth - 2 * kButtonWidth - 10, kButtonTop, kButtonWidth, kButtonHeight);
    place(kCancel, kSideButtonLeft + kSideButtonWidth - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);

    HWND list = Control(kResultList);
    RECT client{};
    ::GetClientRect(list, &client);
    // The name column takes what the size, the date and a scroll bar leave: with a 548-pixel
    // client and a 17-pixel bar at 96 DPI, 548 - 80 - 120 - 17 = 331.
    const int nameWidth =
        client.right - scale_(kSizeColumnWidth) - scale_(kDateColumnWidth) - scale_.Metric(SM_CXVSCROLL);
    // Must come before FitLastColumn, which measures this column to size the last one.
    ListView_SetColumnWidth(list, 0, std::max(nameWidth, scale_(kNameColumnMinimum)));
    FitLastColumn();
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

// The full qualification is needed: inside the class, this method hides the free function of the
// same name.
void TForceUninstall_Form::FitLastColumn() {
    ::zentu::FitLastColumn(Control(force_control::kResultList), scale_.Metric(SM_CXVSCROLL));
}

// Starts a showing; a call without a window or during a showing is ignored. The presenter and the
// edits are made ready before the window becomes visible, so no text of the previous showing
// appears.
void TForceUninstall_Form::Show(HWND owner, const TSoftwareInfo& inventory, const std::wstring& file) {
    if (!hwnd() || showing_) return;
    BeginShowing(owner);
    // Owned by the main window: it stays above it.
    ::SetWindowLongPtrW(hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));

    // The inventory is made after start-up; each showing looks at the one the main window holds now.
    presenter_.reset();
    presenter_.emplace(platform_, inventory, static_cast<ForceUninstallView&>(*this), messages_, captions_);
    presenter_->Shown();
    // These copies and the edits are emptied together. Redraw compares against the copies, so a
    // leftover value could hide a needed update.
    shownPath_.clear();
    shownName_.clear();
    SetEditText(force_control::kPathEdit, L"");
    SetEditText(force_control::kNameEdit, L"");
    if (!file.empty()) presenter_->TakeFile(file);
    Redraw();
    ::ShowWindow(hwnd(), SW_SHOWNORMAL);
    ::SetForegroundWindow(hwnd());
    FitLastColumn();
    // Not the path edit: entering it opens the file dialog.
    ::SetFocus(Control(force_control::kNameEdit));
}

bool TForceUninstall_Form::ShowModal(HWND owner, const TSoftwareInfo& inventory, const std::wstring& file) {
    if (!hwnd() || showing_) return false;
    if (owner) ::EnableWindow(owner, FALSE);
    Show(owner, inventory, file);
    RunModalLoop(showing_);
    if (showing_) CloseWindow();  // the program is ending
    return presenter_ && presenter_->UninstallStarted();
}

// messageBox_, when set, takes the place of the system's message box.
void TForceUninstall_Form::ShowMessage(const std::wstring& text) {
    const std::wstring caption = Caption(force_caption::kWindow);
    if (messageBox_) {
        messageBox_(hwnd(), text, caption, MB_OK);
    } else {
        ::MessageBoxW(hwnd(), text.c_str(), caption.c_str(), MB_OK);
    }
}

std::wstring TForceUninstall_Form::EditText(int id) const {
    HWND edit = Control(id);
    const int length = ::GetWindowTextLengthW(edit);
    // GetWindowTextW counts the terminator in its limit, hence the extra character: "abc" takes a
    // buffer of 4 and returns 3. The resize below drops the terminator and whatever the length
    // estimate gave too much.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(edit, text.data(), length + 1)));
    return text;
}

// Equal text is not written again, since that would put the caret back at the start of the edit.
void TForceUninstall_Form::SetEditText(int id, const std::wstring& text) {
    if (EditText(id) != text) ::SetWindowTextW(Control(id), text.c_str());
}

// Brings the controls in line with the presenter. Without a window or a presenter, as before the
// first Show, there is nothing to do.
void TForceUninstall_Form::Redraw() {
    if (!hwnd() || !presenter_) return;
    const ForceUninstallPresenter& presenter = *presenter_;
    using namespace force_control;
    // Only what the presenter changed: typing without a key release stays in the name edit.
    if (presenter.FilePath() != shownPath_) {
        shownPath_ = presenter.FilePath();
        SetEditText(kPathEdit, shownPath_);
    }
    if (presenter.ProgramName() != shownName_) {
        shownName_ = presenter.ProgramName();
        SetEditText(kNameEdit, shownName_);
    }
    // The record numbers tell whether the rows changed. With the same records in the same order
    // the list is left alone and keeps its selection and scroll position.
    std::vector<size_t> records;
    for (const SoftwareListItem& item : presenter.Items()) records.push_back(item.recordIndex);
    if (records != listedRecords_) FillList();
    HWND list = Control(kResultList);
    // The presenter holds no selection, so the list must lose its own; index -1 addresses all
    // rows. filling_ keeps the resulting notifications from going back to the presenter as a
    // user's choice.
    if (presenter.Selected() < 0 && ListView_GetSelectedCount(list) > 0) {
        filling_ = true;
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        filling_ = false;
    }
    ::ShowWindow(list, presenter.ListVisible() ? SW_SHOWNA : SW_HIDE);
    ::ShowWindow(Control(kInfoPanel), presenter.InfoPanelVisible() ? SW_SHOWNA : SW_HIDE);
    ::EnableWindow(Control(kSearch), presenter.SearchEnabled());
    ::EnableWindow(Control(kNext), presenter.NextButtonEnabled());
}

// Rebuilds the rows. filling_ silences OnNotify meanwhile, so that no change of state along the
// way reaches the presenter as a selection, and WM_SETREDRAW holds back painting until the rows
// are complete.
void TForceUninstall_Form::FillList() {
    HWND list = Control(force_control::kResultList);
    filling_ = true;
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    // Filled again along with the rows, as Redraw compares it with the presenter's items next
    // time.
    listedRecords_.clear();
    int position = 0;
    for (const SoftwareListItem& item : presenter_->Items()) {
        LVITEMW row{};
        row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        row.iItem = position;
        row.pszText = const_cast<wchar_t*>(item.caption.c_str());
        row.iImage = item.imageIndex;
        row.lParam = position;
        const int inserted = ListView_InsertItem(list, &row);
        // A negative index means the row was not inserted, so it has no cells to fill.
        if (inserted >= 0) {
            // The list numbers sub-items from 1, the item from 0: column 1 shows subItems[0] and
            // column 2 subItems[1]. Both entries must exist.
            ListView_SetItemText(list, inserted, 1, const_cast<wchar_t*>(item.subItems[0].c_str()));
            ListView_SetItemText(list, inserted, 2, const_cast<wchar_t*>(item.subItems[1].c_str()));
        }
        listedRecords_.push_back(item.recordIndex);
        ++position;
    }
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
    filling_ = false;
    // The new rows may have brought or removed a scroll bar, which changes the client width.
    FitLastColumn();
}

// Only hides the window: showing_ is not touched, so the showing lasts until CloseWindow. The job
// gets owner_ as its window, since this one is no longer visible.
void TForceUninstall_Form::RunUninstall(const ForcedJob& job) {
    ::ShowWindow(hwnd(), SW_HIDE);
    if (uninstall_) uninstall_(owner_, job);
}

void TForceUninstall_Form::JumpToRegistry(const std::wstring& fullKeyPath, const std::wstring& valueName, bool view64) {
    RegJump(platform_, fullKeyPath, valueName, view64);
}

// Ends the showing. showing_ drops first, so a call that comes back here from Closed or EndShowing
// returns at once.
void TForceUninstall_Form::CloseWindow() {
    if (!showing_) return;
    showing_ = false;
    if (presenter_) presenter_->Closed();
    EndShowing();
}

// Asks for a file and hands the answer to the presenter, as an empty path when the user cancels
// the system dialog.
void TForceUninstall_Form::Browse() {
    if (browsing_ || !presenter_ || !showing_) return;
    // The dialog runs its own message loop, so this window can still receive messages; the flag
    // turns away a second request and stops the path edit's focus from posting another.
    browsing_ = true;
    const std::wstring filter = presenter_->DialogFilter();
    const std::wstring path = openFile_ ? openFile_(hwnd(), filter) : RunOpenFileDialog(hwnd(), filter);
    browsing_ = false;
    presenter_->BrowseChosen(path);
}

void TForceUninstall_Form::OnCommand(int id, int notification) {
    if (!presenter_) return;
    using namespace force_control;
    if (id == kPathEdit) {
        if (notification == EN_SETFOCUS && !browsing_) {
            ::SetFocus(Control(kNameEdit));
            ::PostMessageW(hwnd(), kBrowseMessage, 0, 0);
        }
        return;
    }
    // Menu choices and Esc arrive with 0 as the notification, the value of BN_CLICKED, so they
    // pass this test along with the buttons.
    if (notification != BN_CLICKED) return;
    switch (id) {
        case kBrowse:
            Browse();
            break;
        case kSearch:
            // The edit's text as it stands, also when it changed without a key release.
            presenter_->NameKeyUp(0, EditText(kNameEdit));
            presenter_->ClickSearch();
            break;
        case kNext:
        case kMenuUninstall:
            presenter_->ClickNext();
            break;
        case kMenuOpenFolder:
            presenter_->ClickOpenFolder();
            break;
        case kMenuViewEntry:
            presenter_->ClickViewEntry();
            break;
        case kCancel:
        case IDCANCEL:  // Esc outside the name edit
            presenter_->ClickCancel();
            break;
        default:  // "Search Online" has no action here
            break;
    }
}

LRESULT TForceUninstall_Form::OnNotify(const NMHDR& header) {
    if (header.idFrom != force_control::kResultList || !presenter_) return 0;
    if (header.code == LVN_ITEMCHANGED && !filling_) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Moving the selection sends one notification for the row left and one for the row
        // entered. Asking the list gives the row selected now, or -1 when there is none.
        if (change.uChanged & LVIF_STATE)
            presenter_->SelectItem(ListView_GetNextItem(header.hwndFrom, -1, LVNI_SELECTED));
    }
    return 0;
}

void TForceUninstall_Form::OnContextMenu(HWND from, POINT screen) {
    if (from != Control(force_control::kResultList) || !presenter_ || !presenter_->PopupMenuAvailable()) return;
    if (screen.x == -1 && screen.y == -1) {  // from the keyboard: at the list's corner
        RECT rect{};
        ::GetWindowRect(from, &rect);
        screen = POINT{rect.left + scale_(10), rect.top + scale_(10)};
    }
    // The menu is attached to no window, so it is destroyed below. Without TPM_RETURNCMD the
    // choice arrives as WM_COMMAND and is handled by OnCommand.
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    using namespace force_control;
    auto item = [&](int id, const wchar_t* key) {
        ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), Caption(key).c_str());
    };
    item(kMenuUninstall, force_caption::kMenuUninstall);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(kMenuOpenFolder, force_caption::kMenuOpenFolder);
    item(kMenuViewEntry, force_caption::kMenuViewEntry);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(kMenuSearchOnline, force_caption::kMenuSearchOnline);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd(), nullptr);
    ::DestroyMenu(menu);
}

// Takes the first file of the drop and ignores the rest. The handle is released before the checks,
// so it is freed even when the drop is not used; path already holds a copy.
void TForceUninstall_Form::OnDropFiles(HDROP drop) {
    wchar_t path[MAX_PATH] = {};
    const bool got = ::DragQueryFileW(drop, 0, path, MAX_PATH) > 0;
    ::DragFinish(drop);
    if (got && presenter_ && showing_) presenter_->DropFile(path);
}

// Keeps the focus across a switch to another window. Default handling of WM_ACTIVATE would give
// the focus to the window itself, leaving no control to type into, so HandleMessage does not pass
// the message on.
void TForceUninstall_Form::OnActivate(bool active) {
    if (!active) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(hwnd(), focus)) lastFocus_ = focus;
        return;
    }
    // Back from the file dialog or another window: the control that had the focus, never the path edit,
    // whose focus would open the dialog again.
    HWND focus = lastFocus_ && ::IsChild(hwnd(), lastFocus_) && ::IsWindowVisible(lastFocus_) &&
                         ::IsWindowEnabled(lastFocus_) && lastFocus_ != Control(force_control::kPathEdit)
                     ? lastFocus_
                     : Control(force_control::kNameEdit);
    ::SetFocus(focus);
}

void TForceUninstall_Form::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(hwnd(), &paint);
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // WS_CLIPCHILDREN keeps the fills off the child controls, so the whole client area can be
    // painted without regard to them.
    const RECT band{0, 0, client.right, scale_(kBandHeight)};
    Fill(dc, band, ::GetSysColor(COLOR_HIGHLIGHT));
    Fill(dc, RECT{0, band.bottom, client.right, client.bottom}, ::GetSysColor(COLOR_BTNFACE));
    // Centred in the band by its height: (64 - 48) / 2 = 8 at 96 DPI.
    const int picture = scale_(48);
    ::DrawIconEx(dc, scale_(kMargin), (band.bottom - picture) / 2, titlePicture_.get(), picture, picture, 0, nullptr,
                 DI_NORMAL);
    const COLORREF text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    // One margin before the picture and one after it: 16 * 2 + 48 = 80 at 96 DPI.
    const int textLeft = scale_(kMargin) * 2 + picture;
    Text(dc, Caption(force_caption::kTitle), RECT{textLeft, scale_(10), client.right - scale_(kMargin), scale_(34)},
         text, titleFont_.get(), DT_SINGLELINE | DT_END_ELLIPSIS);
    Text(dc, Caption(force_caption::kInfo), RECT{textLeft, scale_(36), client.right - scale_(kMargin), scale_(56)},
         text, font_.get(), DT_SINGLELINE | DT_END_ELLIPSIS);
    ::EndPaint(hwnd(), &paint);
}

void TForceUninstall_Form::OnDrawInfoPanel(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& area = item.rcItem;
    const COLORREF back = ::GetSysColor(COLOR_WINDOW);
    Fill(dc, area, back);
    UniqueHBrush border(::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW)));
    ::FrameRect(dc, &area, border.get());
    const int picture = scale_(kDropPictureSize);
    const int pictureLeft = area.left + scale_(20);
    const int pictureTop = area.top + scale_(24);
    // Made anew for each painting, so it follows the current scale and system colours; the icon is
    // released on return.
    UniqueHIcon drop = DrawDropPicture(picture);
    ::DrawIconEx(dc, pictureLeft, pictureTop, drop.get(), picture, picture, 0, nullptr, DI_NORMAL);

    const int textLeft = pictureLeft + picture + scale_(20);
    const int textRight = area.right - scale_(20);
    const std::wstring& dragInfo = Caption(force_caption::kDragInfo);
    // Starts with no height; DT_CALCRECT moves the bottom down to what the wrapped text needs.
    RECT dragRect{textLeft, pictureTop, textRight, pictureTop};
    {
        // Measuring uses the font selected in dc, so it must be the one the text is drawn with
        // below.
        SelectedObject selected(dc, font_.get());
        ::DrawTextW(dc, dragInfo.c_str(), static_cast<int>(dragInfo.size()), &dragRect,
                    DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    }
    // DT_CALCRECT may also change the right edge to fit the widest line; the full width is put
    // back for drawing.
    dragRect.right = textRight;
    const COLORREF fore = ::GetSysColor(COLOR_WINDOWTEXT);
    Text(dc, dragInfo, dragRect, fore, font_.get(), DT_WORDBREAK);
    const RECT nextRect{textLeft, dragRect.bottom + scale_(kNextInfoGap), textRight, area.bottom - scale_(8)};
    Text(dc, Caption(force_caption::kNextInfo), nextRect, Mix(fore, back, 35), font_.get(), DT_WORDBREAK);
}

LRESULT TForceUninstall_Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The cases below get only the messages that the common handling does not answer.
    if (LRESULT result = 0; HandleCommonMessage(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlID == static_cast<UINT>(force_control::kInfoPanel)) OnDrawInfoPanel(item);
            return TRUE;
        }
        case WM_CONTEXTMENU:
            // The coordinates are signed: a monitor left of or above the main one gives negative
            // values, and the keyboard's (-1, -1) would otherwise read as 65535.
            OnContextMenu(reinterpret_cast<HWND>(wParam),
                          POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_DROPFILES:
            // OnDropFiles takes over the handle and releases it.
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case kBrowseMessage:
            Browse();
            return 0;
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        case WM_CLOSE:  // the close box acts as Cancel
            // Without a presenter there is nothing to cancel, so the window just hides.
            if (presenter_) {
                presenter_->ClickCancel();
            } else {
                ::ShowWindow(hwnd(), SW_HIDE);
            }
            return 0;
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

LRESULT CALLBACK TForceUninstall_Form::NameEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                                         UINT_PTR /*subclassId*/, DWORD_PTR self) noexcept {
    auto* window = reinterpret_cast<TForceUninstall_Form*>(self);
    // Windows calls this procedure, and an exception must not pass back through it.
    try {
        switch (message) {
            case WM_GETDLGCODE: {
                // Enter and Esc belong to the edit (search, clear), not to the window's keyboard handling.
                const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
                // lParam is null when the question is not about one key, so it is tested first.
                // Other keys, such as Tab, keep their normal part in moving between controls.
                if (keyMessage && keyMessage->message == WM_KEYDOWN &&
                    (keyMessage->wParam == VK_RETURN || keyMessage->wParam == VK_ESCAPE)) {
                    return ::DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
                }
                break;
            }
            case WM_CHAR:
                if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;  // no beep: handled at key up
                break;
            case WM_KEYUP: {
                // The edit handles the key first, so the presenter gets the key together with the
                // text that results.
                const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
                if (window->presenter_ && window->showing_)
                    window->presenter_->NameKeyUp(static_cast<int>(wParam), window->EditText(force_control::kNameEdit));
                return result;
            }
            default:
                break;
        }
    } catch (const std::exception&) {
        // A failed search leaves the list as it was.
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace zentu
