/*
 * Runs a borderless main window that draws its own title band, buttons and details pane and leaves
 * the decisions about list, search and button looks to presenter_. WM_CREATE builds the children;
 * the first activation starts a short timer, and its message creates the inventory. Input arrives
 * as commands, notifications, keys or subclass procedure calls, goes to the presenter or to an
 * action here, and comes back as calls that change a control or invalidate it for repainting.
 * Background work reaches the window through posted messages. WM_DESTROY ends the update check and
 * the inventory before the members go.
 */
#include "ui/main_window.h"

// clang-format off
#include "platform/win32/windows_header.h"
#include <commdlg.h>
// clang-format on

#include <utility>

#include "force/forced_file.h"
#include "frame/data_folder.h"
#include "frame/system_routines.h"
#include "inventory/analysis_thread.h"
#include "inventory/software_cache.h"
#include "mainview/export_list.h"
#include "mainview/list_commands.h"
#include "mainview/main_window_texts.h"
#include "mainview/restore_point_tool.h"
#include "platform/win32/win32_status.h"
#include "ui/paint_helpers.h"
#include "ui/reg_jump.h"
#include "uninstall/uninstall_run.h"
#include "update/community_prompt.h"
#include "update/web_pages.h"

namespace zentu {
namespace {

constexpr UINT kRunPendingCallsMessage = WM_APP + 1;  // the analysis waits for a call on this thread
constexpr UINT kOfferNewVersionMessage = WM_APP + 2;  // the update check waits for its offer on this thread
constexpr UINT_PTR kStartupTimer = 1;
constexpr UINT kStartupDelayMs = 10;
constexpr WPARAM kMoveByCaption = 0xF012;  // SC_MOVE with the caption hit code

// The window in design pixels (96 DPI); controls keep their distance to the edges they are anchored to.
constexpr int kDesignWidth = 783;
constexpr int kDesignHeight = 580;
constexpr int kTopBandHeight = 82;
constexpr int kRightMargin = 22;
constexpr int kListLeft = 176;
constexpr int kListTop = 134;
constexpr int kListBottomMargin = 109;  // from the list's bottom to the window's bottom
// The pane starts 101 above the window's bottom and is 70 high: y 479 to 549 at the design height,
// 8 below the list, which ends at 580 - 109 = 471.
constexpr int kDetailsBottomMargin = 101;
constexpr int kDetailsHeight = 70;
constexpr int kCategoryLeft = 12;
constexpr int kCategoryTop = 152;
constexpr int kCategoryStep = 51;
constexpr int kCategoryWidth = 157;
constexpr int kCategoryHeight = 43;
constexpr int kCategoryTextLeft = 10;
constexpr int kCategoryTextWidth = 136;
constexpr int kSearchWidth = 180;
constexpr int kSearchHeight = 24;
constexpr int kManagerWidth = 58;
constexpr int kManagerHeight = 20;
constexpr int kManagerTop = 44;
constexpr int kMenuDrop = 10;  // the "More" menu opens this far below the mouse
constexpr int kSocialSize = 16;
constexpr int kSocialStep = 22;
constexpr int kSocialBottomMargin = 5;  // at y = 559 of 580
constexpr int kLogoLeft = 18;
constexpr int kLogoTop = 17;
constexpr int kLogoSize = 48;

// Left to right on screen; the position is also the index into socialPictures_.
constexpr std::array<std::pair<int, MainLink>, 3> kSocialIcons = {{
    {main_control::kFacebook, MainLink::Facebook},
    {main_control::kTwitter, MainLink::Twitter},
    {main_control::kFreeDownload, MainLink::FreeDownload},
}};

// Position of a control id in kSocialIcons, or -1 for other controls; callers use the negative
// value to tell the social icons from the rest.
int SocialIndex(int id) {
    for (size_t i = 0; i < kSocialIcons.size(); ++i) {
        if (kSocialIcons[i].first == id) return static_cast<int>(i);
    }
    return -1;
}

// The thread's file-system redirection switched off while it lives (the system folder then is the
// 64-bit one for a 32-bit process), restored after; nothing on systems without the calls.
class FileSystemRedirectionOff {
public:
    // The calls are looked up at run time because they may be absent. If one is missing or fails,
    // off_ stays false and the destructor has nothing to undo.
    FileSystemRedirectionOff() noexcept {
        using Disable = BOOL(WINAPI*)(PVOID*);
        if (auto disable = LookUpFunction<Disable>(L"kernel32.dll", "Wow64DisableWow64FsRedirection")) {
            off_ = disable(&previous_) != FALSE;
        }
    }
    ~FileSystemRedirectionOff() {
        using Revert = BOOL(WINAPI*)(PVOID);
        if (!off_) return;
        if (auto revert = LookUpFunction<Revert>(L"kernel32.dll", "Wow64RevertWow64FsRedirection")) revert(previous_);
    }
    // A copy would restore the saved state twice.
    FileSystemRedirectionOff(const FileSystemRedirectionOff&) = delete;
    FileSystemRedirectionOff& operator=(const FileSystemRedirectionOff&) = delete;

private:
    PVOID previous_ = nullptr;
    bool off_ = false;
};

// The export's save dialog: "Text(*.txt)|*.txt", default extension ".txt".
std::wstring ChooseExportFile(HWND owner, const std::wstring& proposedName) {
    // One buffer serves both ways: it starts with the proposed name and receives the chosen path.
    // It holds 1040 characters, of which at most 1039 are copied so that a terminating null
    // remains.
    std::wstring file(MAX_PATH * 4, L'\0');
    proposedName.copy(file.data(), file.size() - 1 < proposedName.size() ? file.size() - 1 : proposedName.size());
    // The list of filters must end with two nulls: the one written at the end and the literal's
    // own.
    static constexpr wchar_t kFilter[] = L"Text(*.txt)\0*.txt\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = L"txt";
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_PATHMUSTEXIST;
    // Cancelling and a failed dialog look the same to the caller: an empty path.
    if (!::GetSaveFileNameW(&dialog)) return {};
    // Cuts the string at the first null, as the buffer's unused tail still counts as part of it.
    file.resize(file.find(L'\0'));
    return file;
}

// The arrow under "More": a small triangle pointing down.
void DrawDownArrow(HDC dc, int left, int top, int width, COLORREF colour) {
    // Declared before selectedBrush and so destroyed after it: a brush must not be deleted while
    // it is selected into a DC. The other drawing code here keeps the same order.
    UniqueHBrush brush(::CreateSolidBrush(colour));
    SelectedObject selectedBrush(dc, brush.get());
    SelectedObject pen(dc, ::GetStockObject(NULL_PEN));
    // The tip lies width / 2 + 1 below the base: 5 pixels for a width of 8.
    const POINT arrow[] = {{left, top}, {left + width, top}, {left + width / 2, top + width / 2 + 1}};
    ::Polygon(dc, arrow, 3);
}

// The social icons, drawn in the window's colours: a rounded square with the site's letter, or an
// arrow into a tray for the free download. Picture 1 is lighter, 2 darker.
void DrawSocialIcon(HDC dc, const RECT& rect, int id, int picture, HFONT font) {
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    // The rounded square leaves the corners of the rectangle uncovered, so the background is
    // filled first.
    Fill(dc, rect, face);
    COLORREF colour = Mix(accent, face, 20);
    if (picture == 1) colour = Mix(accent, RGB(255, 255, 255), 25);
    if (picture == 2) colour = Mix(accent, RGB(0, 0, 0), 30);
    const COLORREF glyph = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    UniqueHBrush brush(::CreateSolidBrush(colour));
    SelectedObject selectedBrush(dc, brush.get());
    SelectedObject noPen(dc, ::GetStockObject(NULL_PEN));
    ::RoundRect(dc, rect.left, rect.top, rect.right + 1, rect.bottom + 1, width / 3, height / 3);
    if (id == main_control::kFreeDownload) {
        UniqueHBrush glyphBrush(::CreateSolidBrush(glyph));
        SelectedObject arrowBrush(dc, glyphBrush.get());
        const int cx = rect.left + width / 2;
        // The arrow is built from eighths of the width. At 16 pixels a unit is 2, so it is 12 wide
        // and runs from y 4 to y 14; the minimum of 1 keeps a very small icon's arrow from
        // collapsing to a point.
        const int unit = width / 8 > 0 ? width / 8 : 1;
        const POINT arrow[] = {{cx - unit, rect.top + 2 * unit}, {cx + unit, rect.top + 2 * unit},
                               {cx + unit, rect.top + 4 * unit}, {cx + 3 * unit, rect.top + 4 * unit},
                               {cx, rect.top + 7 * unit},        {cx - 3 * unit, rect.top + 4 * unit},
                               {cx - unit, rect.top + 4 * unit}};
        ::Polygon(dc, arrow, 7);
        return;
    }
    Text(dc, id == main_control::kFacebook ? L"f" : L"t", rect, glyph, font, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Frame(HDC dc, const RECT& rect, COLORREF colour) {
    UniqueHBrush brush(::CreateSolidBrush(colour));
    ::FrameRect(dc, &rect, brush.get());
}

// A title-bar button's glyph drawn with lines in the title's colours (no symbol font needed).
void DrawCaptionButton(HDC dc, const RECT& rect, int id, bool pressed) {
    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF glyph = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    Fill(dc, rect, pressed ? Mix(accent, RGB(0, 0, 0), 20) : accent);
    // Two fifths of the height, made odd so that the cross has a middle pixel: 22 gives 8 and then
    // 9. From 13 on the lines are two pixels thick.
    const int size = ((rect.bottom - rect.top) * 2 / 5) | 1;
    const int left = rect.left + (rect.right - rect.left - size) / 2;
    const int top = rect.top + (rect.bottom - rect.top - size) / 2;
    const int penWidth = size >= 13 ? 2 : 1;
    UniqueHPen pen(::CreatePen(PS_SOLID, penWidth, glyph));
    SelectedObject selectedPen(dc, pen.get());
    SelectedObject noFill(dc, ::GetStockObject(NULL_BRUSH));
    switch (id) {
        case main_control::kMinimize:
            ::MoveToEx(dc, left, top + size - penWidth, nullptr);
            ::LineTo(dc, left + size, top + size - penWidth);
            break;
        case main_control::kMaximize:
            ::Rectangle(dc, left, top, left + size, top + size);
            break;
        case main_control::kRestore: {
            // The front square is drawn whole at the lower left; of the one behind only the
            // uncovered edges are drawn. For size 9 the offset is 3 and both squares are 6 wide.
            const int offset = size / 4 + 1;
            ::Rectangle(dc, left, top + offset, left + size - offset, top + size);
            ::MoveToEx(dc, left + offset, top + offset, nullptr);
            ::LineTo(dc, left + offset, top);
            ::LineTo(dc, left + size, top);
            ::LineTo(dc, left + size, top + size - offset);
            ::LineTo(dc, left + size - offset, top + size - offset);
            break;
        }
        // LineTo leaves out its end point, so both strokes aim one pixel past the corner they
        // reach.
        default:  // close
            ::MoveToEx(dc, left, top, nullptr);
            ::LineTo(dc, left + size, top + size);
            ::MoveToEx(dc, left + size - 1, top, nullptr);
            ::LineTo(dc, left - 1, top + size);
            break;
    }
}

}  // namespace

// The dispatcher's callback only posts a message; the queued calls run when
// kRunPendingCallsMessage arrives on the window's thread. hwnd() is read when the callback is
// called, not when this object is built, so the window may be created later.
TUninstallForm_Main::TUninstallForm_Main(const Platform& platform)
    : platform_(platform),
      messages_(DefaultMainMessages()),
      captions_(DefaultMainCaptions()),
      dispatcher_([this] { ::PostMessageW(hwnd(), kRunPendingCallsMessage, 0, 0); }),
      presenter_(*this, messages_, platform.system) {}

// Destroying the window here and not in the base class lets WM_DESTROY reach this class's
// HandleMessage while inventory_, updateCheck_ and the presenter still exist.
TUninstallForm_Main::~TUninstallForm_Main() { DestroyWindowNow(); }

bool TUninstallForm_Main::Create() {
    appIcon_ = DrawDefaultProgramIcon(32);
    if (!CreateTopLevel(kMainWindowClass, Caption(main_caption::kWindow).c_str(),
                        WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_APPWINDOW,
                        appIcon_.get())) {
        return false;
    }
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // scale_ is valid by now: OnCreate set it while CreateTopLevel ran. On a 1920 × 1040 work area
    // at 96 DPI the window goes to x (1920 - 783) / 2 = 568 and y (1040 - 580) / 2 = 230.
    const int width = scale_(kDesignWidth);
    const int height = scale_(kDesignHeight);
    ::SetWindowPos(hwnd(), nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// UpdateWindow paints at once instead of waiting until the message queue is empty.
void TUninstallForm_Main::Show(int showCommand) {
    ::ShowWindow(hwnd(), showCommand);
    ::UpdateWindow(hwnd());
}

// The order matters: scale first, then fonts and images, which are made for it, then the children,
// then what looks children up by id, namely tab order and hints. Positions are left to Layout,
// which WM_SIZE triggers.
void TUninstallForm_Main::OnCreate() {
    scale_ = DpiScale(DpiOfWindow(hwnd()));
    CreateFonts();
    images_ = std::make_unique<ProgramImages>(scale_);
    const HWND window = hwnd();
    for (int i = 0; i < static_cast<int>(kCategoryButtons.size()); ++i) {
        // Ids run on from kCategoryFirst; OnCommand, OnDrawItem and HoverProcedure subtract it to
        // get the index back. The subclass is there for the hover look, because a button does not
        // tell its parent when the mouse moves over it.
        HWND button = CreateChild(window, WC_BUTTONW, Caption(kCategoryButtons[i].captionKey).c_str(),
                                  BS_OWNERDRAW | WS_TABSTOP, main_control::kCategoryFirst + i);
        ::SetWindowSubclass(button, &TUninstallForm_Main::HoverProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    for (const auto& [id, captionKey] : {std::pair{main_control::kUninstall, main_caption::kUninstall},
                                         std::pair{main_control::kForcedUninstall, main_caption::kForcedUninstall}}) {
        HWND button = CreateChild(window, WC_BUTTONW, Caption(captionKey).c_str(), BS_OWNERDRAW | WS_TABSTOP, id);
        ::SetWindowSubclass(button, &TUninstallForm_Main::PairButtonProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    CreateChild(window, WC_BUTTONW, Caption(main_caption::kBatchUninstall).c_str(), BS_OWNERDRAW | WS_TABSTOP,
                main_control::kBatchUninstall);
    HWND edit = CreateChild(window, WC_EDITW, presenter_.SearchPlaceholder().c_str(),
                            WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, main_control::kSearchEdit);
    ::SetWindowSubclass(edit, &TUninstallForm_Main::SearchEditProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    // Hidden until the presenter asks for it through ShowSearchClearButton.
    CreateChild(window, WC_BUTTONW, L"", BS_OWNERDRAW, main_control::kSearchClear);
    ::ShowWindow(Control(main_control::kSearchClear), SW_HIDE);
    // Maximize and Restore share one place and Layout shows the one that applies. The texts are
    // not drawn: DrawCaptionButton paints a glyph instead.
    const std::pair<int, const wchar_t*> captionButtons[] = {{main_control::kMinimize, main_message::kMin},
                                                             {main_control::kMaximize, main_message::kMax},
                                                             {main_control::kRestore, main_message::kReset},
                                                             {main_control::kClose, main_message::kClose}};
    for (const auto& [id, hint] : captionButtons) {
        CreateChild(window, WC_BUTTONW, messages_.Text(hint).c_str(), BS_OWNERDRAW, id);
    }
    for (int id :
         {main_control::kManager, main_control::kFacebook, main_control::kTwitter, main_control::kFreeDownload}) {
        HWND button = CreateChild(window, WC_BUTTONW,
                                  id == main_control::kManager ? Caption(main_caption::kManager).c_str() : L"",
                                  BS_OWNERDRAW | WS_TABSTOP, id);
        ::SetWindowSubclass(button, &TUninstallForm_Main::IconButtonProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    list_.Create(window, main_control::kSoftwareList, images_->Small(), scale_);
    // When the list reports that it was cleared while the pane shows a program, the presenter is
    // told that nothing is selected.
    list_.SetClearedHandler([this] {
        if (!details_.showInfo) presenter_.SelectItem(nullptr);
    });
    ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    ::SendMessageW(list_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SetNameColumnCaption(Caption(main_caption::kColumnName));
    list_.SetColumnCaption(1, Caption(main_caption::kColumnSize));
    list_.SetColumnCaption(2, Caption(main_caption::kColumnDate));
    ::DragAcceptFiles(window, TRUE);
    ArrangeTabOrder();
    CreateHints();
    // Nothing here waits for the network: the list fills while the check runs. The thread posts to the
    // handle, which stays harmless once the window is gone.
    updateCheck_ =
        std::make_unique<TCheckUpdateThread>(platform_, GetDataFolder(platform_) + L"\\Select.ini",
                                             [window] { ::PostMessageW(window, kOfferNewVersionMessage, 0, 0); });
    updateCheck_->Start();
}

// With TTF_SUBCLASS the tooltip watches each control's mouse messages itself, so nothing has to be
// relayed. If the tooltip window cannot be made, the program runs on without hints.
void TUninstallForm_Main::CreateHints() {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&classes);
    hints_.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr));
    if (!hints_) return;
    const std::pair<int, const wchar_t*> hints[] = {
        {main_control::kMinimize, main_message::kMin},
        {main_control::kMaximize, main_message::kMax},
        {main_control::kRestore, main_message::kReset},
        {main_control::kClose, main_message::kClose},
        {main_control::kFacebook, main_message::kFaceBook},
        {main_control::kTwitter, main_message::kTTwriter},
        {main_control::kFreeDownload, main_message::kFreeDownload},
    };
    for (const auto& [id, key] : hints) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd();
        // With TTF_IDISHWND the id is the control's window handle, not a number.
        tool.uId = reinterpret_cast<UINT_PTR>(Control(id));
        // The tooltip copies the text; the cast only satisfies the non-const field.
        tool.lpszText = const_cast<wchar_t*>(messages_.Text(key).c_str());
        ::SendMessageW(hints_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Replacing a member ends the old font's handle. The search box and the list were given font_, so
// whoever calls this has to send them WM_SETFONT again, as OnCreate and OnDpiChanged do; the drawn
// parts pick up the new fonts at the next paint.
void TUninstallForm_Main::CreateFonts() {
    font_ = CreateMessageFont(scale_);
    boldFont_ = CreateMessageFont(scale_, FW_BOLD);
    titleFont_ = CreateMessageFont(scale_, FW_BOLD, 170);
    categoryFont_ = CreateMessageFont(scale_, FW_NORMAL, 120);
    categoryBoldFont_ = CreateMessageFont(scale_, FW_BOLD, 120);
    linkFont_ = CreateMessageFont(scale_, FW_NORMAL, 100, true);
}

// Works in design pixels: the client size is scaled back, and PlaceControl scales the results up
// again. The list grows with the window, while the search box, title buttons and social icons
// follow the right edge. At 783 × 580 the list is 783 - 176 - 22 = 585 wide and 580 - 134 - 109 =
// 337 high.
void TUninstallForm_Main::Layout() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    const int width = scale_.ToDesign(client.right);
    const int height = scale_.ToDesign(client.bottom);
    auto place = [&](int id, int x, int y, int w, int h) { PlaceControl(hwnd(), id, scale_, x, y, w, h); };
    for (int i = 0; i < static_cast<int>(kCategoryButtons.size()); ++i) {
        place(main_control::kCategoryFirst + i, kCategoryLeft, kCategoryTop + i * kCategoryStep, kCategoryWidth,
              kCategoryHeight);
    }
    place(main_control::kUninstall, 174, 88, 130, 32);
    place(main_control::kForcedUninstall, 310, 88, 130, 32);
    place(main_control::kBatchUninstall, 450, 95, 125, 18);
    // The box and its clear button share the 180 pixels: at the design width the edit takes x 581
    // to 737 and the button 737 to 761.
    const int searchLeft = width - kRightMargin - kSearchWidth;
    place(main_control::kSearchEdit, searchLeft, 92, kSearchWidth - kSearchHeight, kSearchHeight);
    place(main_control::kSearchClear, searchLeft + kSearchWidth - kSearchHeight, 92, kSearchHeight, kSearchHeight);
    place(main_control::kSoftwareList, kListLeft, kListTop, width - kListLeft - kRightMargin,
          height - kListTop - kListBottomMargin);
    list_.FitColumns(scale_);

    // The title-bar buttons take the system's caption-button size.
    const int buttonWidth = scale_.ToDesign(scale_.Metric(SM_CXSIZE));
    const int buttonHeight = scale_.ToDesign(scale_.Metric(SM_CYSIZE));
    // Room for three buttons and not four, since Maximize and Restore lie on top of each other.
    // With 36-pixel buttons at the design width the first starts at 783 - 6 - 108 = 669.
    const int buttonsLeft = width - 6 - 3 * buttonWidth;
    place(main_control::kMinimize, buttonsLeft, 6, buttonWidth, buttonHeight);
    place(main_control::kMaximize, buttonsLeft + buttonWidth, 6, buttonWidth, buttonHeight);
    place(main_control::kRestore, buttonsLeft + buttonWidth, 6, buttonWidth, buttonHeight);
    place(main_control::kClose, buttonsLeft + 2 * buttonWidth, 6, buttonWidth, buttonHeight);
    place(main_control::kManager, width - kRightMargin - kManagerWidth, kManagerTop, kManagerWidth, kManagerHeight);
    for (size_t i = 0; i < kSocialIcons.size(); ++i) {
        // Counted from the right: index 2 starts at x 745, index 1 at 723 and index 0 at 701 in
        // the design size.
        place(kSocialIcons[i].first,
              width - kRightMargin - kSocialSize - static_cast<int>(kSocialIcons.size() - 1 - i) * kSocialStep,
              height - kSocialBottomMargin - kSocialSize, kSocialSize, kSocialSize);
    }
    // Kept in device pixels, because OnPaint draws in them and the mouse position is compared with
    // it: (18, 17) to (66, 65) at 96 DPI.
    logoRect_ = RECT{scale_(kLogoLeft), scale_(kLogoTop), scale_(kLogoLeft + kLogoSize), scale_(kLogoTop + kLogoSize)};
    // Maximizing and restoring change the size, and WM_SIZE leads back here, so the button shown
    // matches the state.
    const bool maximized = ::IsZoomed(hwnd());
    ::ShowWindow(Control(main_control::kMaximize), maximized ? SW_HIDE : SW_SHOW);
    ::ShowWindow(Control(main_control::kRestore), maximized ? SW_SHOW : SW_HIDE);
    ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void TUninstallForm_Main::OnSize() {
    Layout();
    RECT window{};
    ::GetWindowRect(hwnd(), &window);
    // Region coordinates count from the window's own corner, hence 0, 0 although GetWindowRect
    // gives screen positions. The region leaves out its right and bottom edge, so one pixel is
    // added. If SetWindowRgn fails, region still owns the handle and deletes it.
    UniqueHRgn region(::CreateRoundRectRgn(0, 0, window.right - window.left + 1, window.bottom - window.top + 1,
                                           scale_(5), scale_(5)));
    // The window owns the region from here on.
    if (region && ::SetWindowRgn(hwnd(), region.get(), TRUE)) region.release();
}

// The new scale has to be set before the fonts are made and before SetWindowPos, whose WM_SIZE
// lays out the controls with it. The suggested rectangle comes from the system and already has the
// size that suits the new DPI.
void TUninstallForm_Main::OnDpiChanged(UINT dpi, const RECT& suggested) {
    scale_ = DpiScale(dpi);
    CreateFonts();
    ::SendMessageW(Control(main_control::kSearchEdit), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    ::SendMessageW(list_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    ::SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The flag is cleared first, so that a later activation does not start the timer again. The
// inventory is built from the timer's message, once this activation has been handled.
void TUninstallForm_Main::OnFirstActivation() {
    firstActivation_ = false;
    ::SetTimer(hwnd(), kStartupTimer, kStartupDelayMs, nullptr);
    // The shell runs without elevation; its drops must reach this elevated window.
    AllowDropMessages(platform_.system);
}

// Runs once, from the startup timer. The inventory gets its captions and the presenter gets the
// inventory before SelectCategory(0) is called. programs_ and images_ are handed over as raw
// pointers, so the inventory must end before they do; WM_DESTROY sees to that.
void TUninstallForm_Main::BuildInventory() {
    InventoryOptions options;
    options.cachePath = GetSoftwareCachePath(platform_);
    options.itemsText = messages_.Text(main_message::kItems);
    options.oneItemText = messages_.Text(main_message::kOneItem);
    options.analysisFactory = MakeAnalysisFactory(platform_, dispatcher_, &programs_, images_.get());
    inventory_ = std::make_unique<TSoftwareInfo>(platform_, std::move(options));
    inventory_->SetCaptions(messages_.Text(main_message::kFile), messages_.Text(main_message::kRegistry));
    presenter_.SetInventory(inventory_.get());
    presenter_.SelectCategory(0);
    // The shell's context menu handed over a file: "/rightmenu" and a list file naming it.
    const std::wstring listFile = RightMenuListFile(arguments_);
    if (!listFile.empty()) {
        const std::wstring target = TakeRightMenuTarget(platform_, listFile);
        if (!target.empty()) ForceUninstallFile(target);
    }
    // The handler is tested first, so no turn is taken when there is nobody to show the prompt.
    if (links_.community && TakeCommunityPromptTurn(platform_, GetDataFolder(platform_) + L"\\Select.ini")) {
        links_.community(hwnd());
    }
}

void TUninstallForm_Main::ShowPrograms(const ListSortOrder& order) { list_.ShowRows(order); }

void TUninstallForm_Main::FocusList() { ::SetFocus(list_.hwnd()); }

void TUninstallForm_Main::FocusSearch() { ::SetFocus(Control(main_control::kSearchEdit)); }

// Only asks for repainting; OnDrawItem gets each button's look from the presenter.
void TUninstallForm_Main::ShowCategories() {
    for (int i = 0; i < static_cast<int>(kCategoryButtons.size()); ++i) {
        ::InvalidateRect(Control(main_control::kCategoryFirst + i), nullptr, FALSE);
    }
}

std::wstring TUninstallForm_Main::SearchText() const {
    HWND edit = Control(main_control::kSearchEdit);
    // One extra character for the terminating null, which GetWindowTextW writes but does not
    // count. The resize to its result drops that null; for an empty box it gives 0 and an empty
    // string.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TUninstallForm_Main::SetSearchText(const std::wstring& text) {
    ::SetWindowTextW(Control(main_control::kSearchEdit), text.c_str());
}

// The look is only a text colour, applied in WM_CTLCOLOREDIT when the box repaints.
void TUninstallForm_Main::SetSearchLook(SearchLook look) {
    searchLook_ = look;
    ::InvalidateRect(Control(main_control::kSearchEdit), nullptr, TRUE);
}

void TUninstallForm_Main::ShowSearchClearButton(bool visible) {
    ::ShowWindow(Control(main_control::kSearchClear), visible ? SW_SHOW : SW_HIDE);
}

// The pane is painted by the window itself, not by a control. The clickable area of a help link
// follows with that paint, when OnPaint sets helpLinkRect_.
void TUninstallForm_Main::ShowDetails(const DetailsPane& details) {
    details_ = details;
    ::InvalidateRect(hwnd(), nullptr, FALSE);
}

// A dialogs_ handler replaces the system box and gets the same owner, text, caption and type.
int TUninstallForm_Main::ShowMessageBox(const std::wstring& text, UINT type) {
    const std::wstring& caption = Caption(main_caption::kWindow);
    if (dialogs_.messageBox) return dialogs_.messageBox(hwnd(), text, caption, type);
    return ::MessageBoxW(hwnd(), text.c_str(), caption.c_str(), type);
}

void TUninstallForm_Main::ShowMessage(const std::wstring& text) { ShowMessageBox(text, MB_OK); }

bool TUninstallForm_Main::Confirm(const std::wstring& text) {
    return ShowMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TUninstallForm_Main::OpenPage(const std::wstring& address) {
    if (dialogs_.openWebPage) {
        dialogs_.openWebPage(address);
        return;
    }
    zentu::OpenWebPage(platform_, address);
}

void TUninstallForm_Main::OpenLink(MainLink link) { OpenPage(MainLinkAddress(link)); }

// Runs on the window's thread, from kOfferNewVersionMessage. Once closing has begun the offer is
// dropped. The box is not opened with ShowMessageBox, because its owner may be another window that
// promptOwner names; without one it is this window.
void TUninstallForm_Main::OfferNewVersion(const std::wstring& downloadPageUrl) {
    if (presenter_.Closing()) return;
    HWND owner = links_.promptOwner ? links_.promptOwner() : nullptr;
    if (!owner) owner = hwnd();
    const std::wstring& text = messages_.Text(main_message::kNewVersion);
    const std::wstring& caption = Caption(main_caption::kWindow);
    const int answer = dialogs_.messageBox ? dialogs_.messageBox(owner, text, caption, MB_YESNO)
                                           : ::MessageBoxW(owner, text.c_str(), caption.c_str(), MB_YESNO);
    if (answer == IDYES) OpenPage(downloadPageUrl);
}

int TUninstallForm_Main::SocialPicture(int id) const {
    const int index = SocialIndex(id);
    return index < 0 ? 0 : socialPictures_[static_cast<size_t>(index)];
}

// For the menu caption, Enter sets and LeaveOrUp clears the highlight, and Down leaves it as it
// is. For a social icon the picture number comes from SocialIconPicture and is stored until
// OnDrawItem asks for it.
void TUninstallForm_Main::OnIconPointer(int id, PointerEvent event) {
    if (id == main_control::kManager) {
        managerOver_ = event == PointerEvent::Enter ? true : event == PointerEvent::LeaveOrUp ? false : managerOver_;
    } else if (const int index = SocialIndex(id); index >= 0) {
        socialPictures_[static_cast<size_t>(index)] =
            SocialIconPicture(kSocialIcons[static_cast<size_t>(index)].second, event);
    }
    ::InvalidateRect(Control(id), nullptr, FALSE);
}

// The choice is not read here: TrackPopupMenu posts it to this window as WM_COMMAND, so it is
// handled after the menu has been destroyed. OnCommand gets the item back by subtracting
// kMoreFirst from the id.
void TUninstallForm_Main::ShowMoreMenu(POINT screen) {
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    for (const MoreMenuEntry& entry : MoreMenuEntries(captions_, false)) {
        if (!entry.visible) continue;
        if (entry.separator) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(main_control::MoreMenuId(entry.item)),
                          entry.caption.c_str());
        }
    }
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0, hwnd(), nullptr);
    ::DestroyMenu(menu);
}

void TUninstallForm_Main::OnMoreCommand(MoreMenuItem item) {
    switch (item) {
        case MoreMenuItem::ExportList:
            ExportApplicationList();
            break;
        case MoreMenuItem::LogManagement:
            // Without a handler the entry does nothing; the same holds for About.
            if (links_.logManager) links_.logManager(hwnd());
            break;
        case MoreMenuItem::ViewRestorePoint:
            ViewRestorePoint();
            break;
        case MoreMenuItem::TechnicalSupport:
            OpenLink(MainLink::Support);
            break;
        case MoreMenuItem::ZentuOnline:
            OpenLink(MainLink::Home);
            break;
        case MoreMenuItem::About:
            if (links_.about) links_.about(hwnd());
            break;
        default:  // the language submenu's own entries act; the User Manual has no action
            break;
    }
}

void TUninstallForm_Main::ExportApplicationList() {
    const std::wstring proposed = messages_.Text(main_message::kSaveDlgName);
    const std::wstring chosen =
        dialogs_.chooseExportFile ? dialogs_.chooseExportFile(hwnd(), proposed) : ChooseExportFile(hwnd(), proposed);
    if (chosen.empty()) return;
    // Before the startup timer has fired there is no inventory, and an empty list is exported
    // instead.
    const SoftwareRecords none;
    // The qualification is needed: inside the class the bare name would find this method. The path
    // it returns, and not the chosen one, is what gets opened below.
    const std::wstring written =
        zentu::ExportApplicationList(platform_, messages_, inventory_ ? inventory_->Records() : none, chosen);
    // A file that could not be written is not reported, and there is nothing to open.
    if (written.empty()) return;
    if (dialogs_.openFile) {
        dialogs_.openFile(hwnd(), written);
        return;
    }
    ::ShellExecuteW(hwnd(), L"open", written.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TUninstallForm_Main::ViewRestorePoint() {
    // An empty path stands for a system without a known tool; then only the warning is shown.
    const std::wstring tool = RestorePointToolPath(GetOSName(platform_.system), GetSystemFolder(platform_.system));
    if (tool.empty()) {
        ShowMessageBox(messages_.Text(main_message::kUnknowsOSType), MB_OK | MB_ICONWARNING);
        return;
    }
    // Only around the start: the messages a dialog would run must see the files as usual.
    FileSystemRedirectionOff redirectionOff;
    if (dialogs_.startProgram) {
        dialogs_.startProgram(tool);
    } else {
        RunCommand(platform_, tool);
    }
}

// The presenter turns the selected row and the checked rows into the jobs. With no jobs, no
// inventory yet or no handler, nothing happens, and the list is not refreshed.
void TUninstallForm_Main::Uninstall(bool quietly) {
    const std::vector<std::wstring> jobs = presenter_.CollectUninstallJobs(list_.SelectedRow(), list_.CheckedRows());
    if (jobs.empty() || !inventory_ || !links_.uninstall) return;
    links_.uninstall(hwnd(), *inventory_, jobs, quietly ? job_kind::kQuietPrograms : job_kind::kPrograms);
    // Let what the closing window left run, then the list loses what the uninstallers removed.
    MSG pending{};
    // Taking the messages out by hand also takes WM_QUIT, which the outer loop needs to end. It is
    // posted again with its exit code and the loop stops; other messages go the same way as in the
    // program's loops, shortcuts included.
    while (::PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) {
        if (pending.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(pending.wParam));
            break;
        }
        DispatchLoopMessage(pending);
    }
    ::Sleep(10);
    presenter_.Refresh();
}

// The handler's answer decides whether the list is refreshed. An empty file means that the button
// was pressed and no file was given.
void TUninstallForm_Main::OpenForcedUninstall(const std::wstring& file) {
    if (!inventory_ || !links_.forcedUninstall) return;
    if (links_.forcedUninstall(hwnd(), *inventory_, file)) presenter_.Refresh();
}

// Shared by files dropped on the window and the file from the shell's context menu.
// AcceptForcedFile can turn a path down by returning an empty one, and nothing opens then.
void TUninstallForm_Main::ForceUninstallFile(const std::wstring& path) {
    FocusList();
    const std::wstring file = AcceptForcedFile(platform_, path);
    if (file.empty()) return;
    OpenForcedUninstall(file);
}

void TUninstallForm_Main::SetIconView(bool icons) {
    iconView_ = icons;
    list_.ShowIcons(icons, images_ ? images_->Large() : nullptr, scale_);
    if (!icons) list_.ShowRows(presenter_.SortOrder());  // the header shows the sort column's arrow again
}

// Entries that do not apply to the row are greyed, except quiet uninstalling, which is left out
// altogether. The current view style is checked and greyed, so it cannot be chosen again. The
// choice arrives later as WM_COMMAND and is handled in OnCommand with the row selected then.
void TUninstallForm_Main::ShowListMenu(POINT screen) {
    FocusList();
    const SoftwareListItem* selected = list_.SelectedRow();
    const ListMenuStates states =
        ComputeListMenuStates(platform_, selected, presenter_.CategoryIndex(), presenter_.BatchMode());
    HMENU styles = ::CreatePopupMenu();
    ::AppendMenuW(styles, MF_STRING | (iconView_ ? MF_CHECKED | MF_GRAYED : 0), main_control::kMenuIcons,
                  Caption(main_caption::kMenuIcons).c_str());
    ::AppendMenuW(styles, MF_STRING | (iconView_ ? 0 : MF_CHECKED | MF_GRAYED), main_control::kMenuDetails,
                  Caption(main_caption::kMenuDetails).c_str());
    HMENU menu = ::CreatePopupMenu();
    auto item = [&](int id, const wchar_t* captionKey, bool enabled) {
        ::AppendMenuW(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), static_cast<UINT_PTR>(id),
                      Caption(captionKey).c_str());
    };
    item(main_control::kMenuUninstall, main_caption::kMenuUninstall, states.uninstall);
    if (states.uninstallQuietly) {
        item(main_control::kMenuUninstallQuietly, main_caption::kMenuUninstallQuietly, true);
    }
    item(main_control::kMenuRemoveEntry, main_caption::kMenuRemoveEntry, states.removeEntry);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(main_control::kMenuRefresh, main_caption::kMenuRefresh, states.refresh);
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(styles), Caption(main_caption::kMenuViewStyle).c_str());
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(main_control::kMenuOpenFolder, main_caption::kMenuOpenFolder, states.openFolder);
    item(main_control::kMenuViewEntry, main_caption::kMenuViewEntry, states.viewEntry);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(main_control::kMenuSearchOnline, main_caption::kMenuSearchOnline, states.searchOnline);
    // The menu owns its sub-menu; destroying it frees both.
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd(), nullptr);
    ::DestroyMenu(menu);
}

// Screen position for a menu opened without the mouse: under the selected row's label, 10 design
// pixels in. With no selection, or if the row's rectangle cannot be had, it is just inside the
// list's top left corner.
POINT TUninstallForm_Main::KeyboardListMenuPoint() const {
    const HWND list = list_.hwnd();
    RECT rect{};
    const int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (row >= 0) {
        // Done first, as the row may be scrolled out of sight and its rectangle would lie outside
        // the list.
        ListView_EnsureVisible(list, row, FALSE);
        if (ListView_GetItemRect(list, row, &rect, LVIR_LABEL)) {
            POINT point{rect.left + scale_(10), rect.bottom};
            ::ClientToScreen(list, &point);
            return point;
        }
    }
    ::GetWindowRect(list, &rect);
    return POINT{rect.left + scale_(10), rect.top + scale_(10)};
}

// Sorts the window with the focus into the kinds that keys_ tells apart. Only direct children
// count as buttons, so a button inside another control is Other.
KeyFocus TUninstallForm_Main::FocusOf(HWND window) const {
    if (!window) return KeyFocus::Other;
    if (window == list_.hwnd()) return KeyFocus::List;
    if (window == Control(main_control::kSearchEdit)) return KeyFocus::SearchBox;
    // Longer class names are cut to 15 characters and then cannot equal the short button class
    // name.
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    const bool button = ::GetParent(window) == hwnd() && ::lstrcmpiW(className, WC_BUTTONW) == 0;
    return button ? KeyFocus::Button : KeyFocus::Other;
}

// Gives the program's own shortcuts the first chance and hands everything else to the base class.
// True means the message is used up and the loop must not dispatch it. keys_ sees releases as well
// as presses. The function is noexcept, so an exception that left it would end the program; the
// handler below stops std::exception and treats the key as used.
bool TUninstallForm_Main::TranslateKeyboard(MSG& message) noexcept {
    const UINT kind = message.message;
    if (kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN || kind == WM_KEYUP || kind == WM_SYSKEYUP) {
        KeyEvent key;
        key.key = static_cast<int>(message.wParam);
        key.pressed = kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN;
        // Bit 30 tells whether the key was down before this message. It is set on a release too,
        // so it counts as a repeat only for a press.
        key.repeated = key.pressed && (message.lParam & (1 << 30)) != 0;
        // GetKeyState is negative while the key is down, as of the message being handled and not
        // of this instant.
        key.ctrl = ::GetKeyState(VK_CONTROL) < 0;
        key.shift = ::GetKeyState(VK_SHIFT) < 0;
        key.alt = (message.lParam & (1 << 29)) != 0;  // the context code: Alt is down
        try {
            const MainKeyCommand command =
                keys_.OnKey(key, FocusOf(message.hwnd), list_.SelectedRow() != nullptr, presenter_.BatchMode());
            if (command != MainKeyCommand::None) {
                RunKeyCommand(command, message.hwnd);
                return true;
            }
        } catch (const std::exception& failure) {
            ::OutputDebugStringA(failure.what());  // the command is dropped; the window carries on
            return true;
        }
    }
    return WindowBase::TranslateKeyboard(message);
}

void TUninstallForm_Main::RunKeyCommand(MainKeyCommand command, HWND focus) {
    switch (command) {
        case MainKeyCommand::FocusSearch: {
            const HWND edit = Control(main_control::kSearchEdit);
            // Setting the focus calls OnCommand with EN_SETFOCUS before it returns, so the
            // presenter's SearchEnter has run when the text is selected.
            FocusSearch();
            ::SendMessageW(edit, EM_SETSEL, 0, -1);  // typing replaces the search
            break;
        }
        case MainKeyCommand::Refresh:
            presenter_.Refresh();
            break;
        case MainKeyCommand::Uninstall:
            Uninstall();
            break;
        case MainKeyCommand::ListMenu:
            ShowListMenu(KeyboardListMenuPoint());
            break;
        // BM_CLICK makes the button send its usual WM_COMMAND, so key and mouse take the same
        // path.
        case MainKeyCommand::PressButton:
            ::SendMessageW(focus, BM_CLICK, 0, 0);
            break;
        default:  // Consumed
            break;
    }
}

// Tab follows the order of the sibling windows, so each control is placed right behind the one
// before it. The first control found in a group gets WS_GROUP and the others lose it, which keeps
// the arrow keys within the group: kUninstall gets it, kForcedUninstall and kBatchUninstall do
// not.
void TUninstallForm_Main::ArrangeTabOrder() {
    using namespace main_control;
    // Reading order: the "More" caption on the title band, the row of commands, the search box, the
    // categories, the list, the social icons; the title-bar buttons (never tab stops) last.
    const std::initializer_list<int> groups[] = {
        {kManager},
        {kUninstall, kForcedUninstall, kBatchUninstall},
        {kSearchEdit, kSearchClear},
        {kCategoryFirst, kCategoryFirst + 1, kCategoryFirst + 2, kCategoryFirst + 3, kCategoryFirst + 4,
         kCategoryFirst + 5},
        {kSoftwareList},
        {kFacebook, kTwitter, kFreeDownload},
        {kMinimize, kMaximize, kRestore, kClose},
    };
    HWND previous = HWND_TOP;
    for (const std::initializer_list<int>& group : groups) {
        bool first = true;
        for (int id : group) {
            const HWND control = Control(id);
            // A missing control neither breaks the chain nor uses up the group's first place.
            if (!control) continue;
            const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
            ::SetWindowLongPtrW(control, GWL_STYLE, first ? style | WS_GROUP : style & ~LONG_PTR{WS_GROUP});
            ::SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
            previous = control;
            first = false;
        }
    }
}

// Remembers the focused child when the window loses activation and gives the focus back when it
// returns. That child may have been hidden or disabled meanwhile, and then the list gets the
// focus. An activation while minimized changes nothing.
void TUninstallForm_Main::OnActivate(bool active, bool minimized) {
    if (!active) {
        const HWND focus = ::GetFocus();
        if (focus && ::IsChild(hwnd(), focus)) lastFocus_ = focus;
        return;
    }
    if (minimized) return;
    const bool usable =
        lastFocus_ && ::IsChild(hwnd(), lastFocus_) && ::IsWindowVisible(lastFocus_) && ::IsWindowEnabled(lastFocus_);
    ::SetFocus(usable ? lastFocus_ : list_.hwnd());
}

// Called after OnDrawItem, so the frame lies over the finished button. DrawFocusRect makes its
// dots from the DC's text and background colours, which drawing the button may have changed; black
// and white give a fixed pattern.
void TUninstallForm_Main::DrawFocusCue(const DRAWITEMSTRUCT& item) const {
    // The system's dotted frame, unless the keyboard cues are hidden (the user has only used the mouse).
    if (item.CtlType != ODT_BUTTON || !(item.itemState & ODS_FOCUS) || (item.itemState & ODS_NOFOCUSRECT)) return;
    RECT rect = item.rcItem;
    const int inset = scale_(2);
    ::InflateRect(&rect, -inset, -inset);
    ::SetTextColor(item.hDC, RGB(0, 0, 0));
    ::SetBkColor(item.hDC, RGB(255, 255, 255));
    ::DrawFocusRect(item.hDC, &rect);
}

// SW_SHOW alone would leave a minimized window minimized, so it is restored first.
void TUninstallForm_Main::ShowInstance() {
    if (::IsIconic(hwnd())) ::ShowWindow(hwnd(), SW_RESTORE);
    ::ShowWindow(hwnd(), SW_SHOW);
    ::SetForegroundWindow(hwnd());
}

void TUninstallForm_Main::ToggleMaximized() {
    if (::IsZoomed(hwnd())) {
        ::ShowWindow(hwnd(), SW_RESTORE);
        return;
    }
    ::ShowWindow(hwnd(), SW_MAXIMIZE);
    // A borderless window is not sized by every window manager (Wine's defers to the X one): place it
    // on its monitor's work area here.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(::MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        ::SetWindowPos(hwnd(), nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TUninstallForm_Main::OnFileDropped(const std::wstring& path) { ForceUninstallFile(path); }

// Handles buttons and menu choices alike: menu ids arrive here through TrackPopupMenu, button ids
// from clicks. Categories come first as a range, then the fixed ids, and the default branch takes
// the range of the "More" menu.
void TUninstallForm_Main::OnCommand(int id, int code, HWND /*control*/) {
    if (id >= main_control::kCategoryFirst &&
        id < main_control::kCategoryFirst + static_cast<int>(kCategoryButtons.size())) {
        if (code == BN_CLICKED) presenter_.SelectCategory(id - main_control::kCategoryFirst);
        return;
    }
    switch (id) {
        case main_control::kUninstall:
        case main_control::kForcedUninstall:
            // PairClick can change the look of both buttons, so both are repainted before the
            // uninstall starts.
            presenter_.PairClick(id == main_control::kForcedUninstall);
            FocusList();
            ::InvalidateRect(Control(main_control::kUninstall), nullptr, FALSE);
            ::InvalidateRect(Control(main_control::kForcedUninstall), nullptr, FALSE);
            if (id == main_control::kUninstall) {
                Uninstall();
            } else {
                OpenForcedUninstall(std::wstring());
            }
            break;
        case main_control::kBatchUninstall:
            presenter_.ToggleBatchMode();
            ::InvalidateRect(Control(id), nullptr, FALSE);
            break;
        case main_control::kSearchEdit:
            if (code == EN_SETFOCUS) presenter_.SearchEnter(SearchText());
            if (code == EN_KILLFOCUS) presenter_.SearchExit(SearchText());
            break;
        case main_control::kSearchClear:
            presenter_.SearchClearClick();
            break;
        case main_control::kMinimize:
            ::ShowWindow(hwnd(), SW_MINIMIZE);
            break;
        case main_control::kMenuUninstall:
            Uninstall();
            break;
        case main_control::kMenuUninstallQuietly:
            Uninstall(/*quietly=*/true);
            break;
        case main_control::kMenuRemoveEntry:
            presenter_.RemoveEntry(list_.SelectedRow());
            break;
        case main_control::kMenuRefresh:
            presenter_.Refresh();
            break;
        case main_control::kMenuIcons:
        case main_control::kMenuDetails:
            SetIconView(id == main_control::kMenuIcons);
            break;
        case main_control::kMenuOpenFolder:
            // Sub-item 5 holds the program's folder. It may be empty or the folder may be gone,
            // and then nothing is opened.
            if (const SoftwareListItem* row = list_.SelectedRow();
                row && !row->subItems[5].empty() && platform_.files.FolderExists(row->subItems[5])) {
                platform_.shell.Execute(L"open", row->subItems[5], L"", L"", show::kNormal);
            }
            break;
        case main_control::kMenuViewEntry:
            if (const SoftwareListItem* row = list_.SelectedRow()) {
                RegJump(platform_, RowFullKey(*row), L"DisplayName", RowIsX64(*row));
            }
            break;
        case main_control::kMenuSearchOnline:
            if (const SoftwareListItem* row = list_.SelectedRow()) OpenPage(SearchOnlineAddress(row->caption));
            break;
        case main_control::kMaximize:
        case main_control::kRestore:
            ToggleMaximized();
            break;
        // Posted, not sent, so this handler and the button's click finish before the window is
        // destroyed.
        case main_control::kClose:
            ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);
            break;
        case main_control::kManager: {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            RECT caption{};
            ::GetWindowRect(Control(id), &caption);
            // Pressed from the keyboard (the mouse is elsewhere): under the caption.
            ShowMoreMenu(::PtInRect(&caption, cursor) ? POINT{cursor.x, cursor.y + scale_(kMenuDrop)}
                                                      : POINT{caption.left, caption.bottom});
            break;
        }
        case main_control::kFacebook:
        case main_control::kTwitter:
        case main_control::kFreeDownload:
            // SocialIndex cannot be negative here, as the three cases are the three entries of
            // kSocialIcons.
            OpenLink(kSocialIcons[static_cast<size_t>(SocialIndex(id))].second);
            break;
        default:
            // The range ends at About, so a new menu item placed after it would need this bound
            // moved.
            if (id >= main_control::kMoreFirst && id <= main_control::MoreMenuId(MoreMenuItem::About)) {
                OnMoreCommand(static_cast<MoreMenuItem>(id - main_control::kMoreFirst));
            }
            break;
    }
}

// The list control gets its notifications first, and only what it leaves is handled here. A double
// click starts an uninstall when batch mode is off and a row is selected.
LRESULT TUninstallForm_Main::OnNotify(NMHDR& header) {
    if (header.idFrom != static_cast<UINT_PTR>(main_control::kSoftwareList)) return 0;
    if (LRESULT answer = 0; list_.HandleNotify(header, answer)) return answer;
    switch (header.code) {
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            // XOR leaves the bits that changed, so only a selection that came or went counts: a
            // row going from 0 to selected and focused passes, one that merely gains the focus
            // does not.
            if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED)) {
                presenter_.SelectItem(list_.SelectedRow());
            }
            break;
        }
        case LVN_COLUMNCLICK:
            presenter_.ColumnClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
            break;
        case NM_DBLCLK:
            if (!presenter_.BatchMode() && list_.SelectedRow()) Uninstall();
            break;
        default:
            break;
    }
    return 0;
}

// Paints the owner-drawn buttons from state held elsewhere: the presenter for categories, the pair
// and batch mode, the window for social icons and the menu caption's highlight. That state is not
// changed here, so an InvalidateRect is enough to bring a button up to date.
void TUninstallForm_Main::OnDrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& rect = item.rcItem;
    const int id = static_cast<int>(item.CtlID);
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    wchar_t textBuffer[256] = {};
    ::GetWindowTextW(item.hwndItem, textBuffer, 256);
    const std::wstring text = textBuffer;

    if (id >= main_control::kCategoryFirst &&
        id < main_control::kCategoryFirst + static_cast<int>(kCategoryButtons.size())) {
        const int index = id - main_control::kCategoryFirst;
        const int picture = presenter_.CategoryPicture(index);
        COLORREF back = face;
        COLORREF fore = ::GetSysColor(COLOR_BTNTEXT);
        if (picture == category_picture::kSelected) {
            back = accent;
            fore = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (picture == category_picture::kHovered) {
            back = Mix(face, accent, 25);
        }
        Fill(dc, rect, back);
        // The text is right-aligned in a column of its own: x 10 to 146 of the 157 pixels at 96
        // DPI, so 11 stay free at the right.
        RECT textRect{rect.left + scale_(kCategoryTextLeft), rect.top,
                      rect.left + scale_(kCategoryTextLeft + kCategoryTextWidth), rect.bottom};
        Text(dc, text, textRect, fore, presenter_.IsCategoryBold(index) ? categoryBoldFont_.get() : categoryFont_.get(),
             DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        return;
    }
    switch (id) {
        case main_control::kUninstall:
        case main_control::kForcedUninstall: {
            // Pictures 3 to 5 are the active button's: light with a dark caption; 0 to 2 the other's.
            const int picture = presenter_.PairButtonPicture(id == main_control::kForcedUninstall);
            const bool active = picture >= pair_picture::kActiveNormal;
            // The remainder drops the active part: picture 4 is the active button with the mouse
            // over it, state 1.
            const int state = picture % 3;  // normal, over, down
            COLORREF back = active ? ::GetSysColor(COLOR_WINDOW) : accent;
            if (state == 1) back = Mix(back, active ? accent : RGB(255, 255, 255), 15);
            // pressed comes from the system and also covers a press with the keyboard, which
            // PairButtonProcedure does not report to the presenter.
            if (state == 2 || pressed) back = Mix(back, RGB(0, 0, 0), 15);
            Fill(dc, rect, back);
            Frame(dc, rect, Mix(accent, RGB(0, 0, 0), 20));
            Text(dc, text, rect, active ? ::GetSysColor(COLOR_WINDOWTEXT) : ::GetSysColor(COLOR_HIGHLIGHTTEXT),
                 boldFont_.get(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            break;
        }
        case main_control::kBatchUninstall: {
            Fill(dc, rect, face);
            // A switch: a rounded track with the knob at the side that is on.
            const int trackWidth = scale_(30);
            // At 96 DPI the 18-pixel button gives a track of 30 × 16 and a knob of 12, at x 16
            // when on and x 2 when off. The label starts at x 36.
            const int trackHeight = rect.bottom - rect.top - scale_(2);
            RECT track{rect.left, rect.top + scale_(1), rect.left + trackWidth, rect.top + scale_(1) + trackHeight};
            const bool on = presenter_.BatchMode();
            UniqueHBrush trackBrush(::CreateSolidBrush(on ? accent : ::GetSysColor(COLOR_BTNSHADOW)));
            SelectedObject brush(dc, trackBrush.get());
            SelectedObject pen(dc, ::GetStockObject(NULL_PEN));
            ::RoundRect(dc, track.left, track.top, track.right, track.bottom, trackHeight, trackHeight);
            UniqueHBrush knobBrush(::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)));
            SelectedObject knob(dc, knobBrush.get());
            const int knobSize = trackHeight - scale_(4);
            const int knobLeft = on ? track.right - scale_(2) - knobSize : track.left + scale_(2);
            ::Ellipse(dc, knobLeft, track.top + scale_(2), knobLeft + knobSize, track.top + scale_(2) + knobSize);
            RECT label{track.right + scale_(6), rect.top, rect.right, rect.bottom};
            Text(dc, text, label, ::GetSysColor(COLOR_BTNTEXT), font_.get(), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            break;
        }
        case main_control::kSearchClear: {
            Fill(dc, rect, ::GetSysColor(COLOR_WINDOW));
            UniqueHFont cross = CreateMessageFont(scale_, FW_NORMAL, 110);
            Text(dc, L"\u00D7", rect, ::GetSysColor(pressed ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT), cross.get(),
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            break;
        }
        case main_control::kMinimize:
        case main_control::kMaximize:
        case main_control::kRestore:
        case main_control::kClose:
            DrawCaptionButton(dc, rect, id, pressed);
            break;
        case main_control::kManager: {
            // On the title band: the caption and its arrow, brighter while the mouse is over them.
            const COLORREF band = accent;
            const COLORREF fore = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            Fill(dc, rect, managerOver_ ? Mix(band, RGB(255, 255, 255), 20) : band);
            // Laid out from the right: of 58 pixels the arrow takes x 46 to 54 and the caption
            // ends at 42.
            const int arrowWidth = scale_(8);
            RECT label{rect.left, rect.top, rect.right - arrowWidth - scale_(8), rect.bottom};
            Text(dc, text, label, fore, boldFont_.get(), DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            DrawDownArrow(dc, rect.right - arrowWidth - scale_(4), (rect.top + rect.bottom) / 2 - arrowWidth / 4,
                          arrowWidth, fore);
            break;
        }
        case main_control::kFacebook:
        case main_control::kTwitter:
        case main_control::kFreeDownload:
            DrawSocialIcon(dc, rect, id, SocialPicture(id), boldFont_.get());
            break;
        default:
            break;
    }
}

void TUninstallForm_Main::OnPaint() {
    PAINTSTRUCT paint{};
    HDC windowDc = ::BeginPaint(hwnd(), &paint);
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // Drawn off screen first, so that a refill or a resize never flickers.
    HDC dc = ::CreateCompatibleDC(windowDc);
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and a buffer made from
    // it would have no colours.
    UniqueHBitmap buffer(::CreateCompatibleBitmap(windowDc, client.right, client.bottom));
    {
        // The block ends before DeleteDC, so everything selected into dc is let go first.
        SelectedObject bitmap(dc, buffer.get());
        const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
        const COLORREF accentText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        // Covers the whole client area, controls included; WS_CLIPCHILDREN keeps the final copy
        // from painting over them.
        Fill(dc, client, ::GetSysColor(COLOR_BTNFACE));
        RECT band{0, 0, client.right, scale_(kTopBandHeight)};
        Fill(dc, band, accent);

        // The logo: a ring around an arrow pointing out of a box, in the title's colours.
        {
            const int x = logoRect_.left;
            const int y = logoRect_.top;
            const int size = logoRect_.right - logoRect_.left;
            UniqueHBrush ring(::CreateSolidBrush(accentText));
            UniqueHBrush inner(::CreateSolidBrush(accent));
            SelectedObject pen(dc, ::GetStockObject(NULL_PEN));
            {
                SelectedObject brush(dc, ring.get());
                ::Ellipse(dc, x, y, x + size, y + size);
            }
            {
                // Painting a smaller disc in the band's colour over the first one leaves a ring 5
                // design pixels thick.
                SelectedObject brush(dc, inner.get());
                const int inset = scale_(5);
                ::Ellipse(dc, x + inset, y + inset, x + size - inset, y + size - inset);
            }
            SelectedObject brush(dc, ring.get());
            const int cx = x + size / 2;
            const POINT arrow[] = {{cx, y + scale_(10)},
                                   {cx + scale_(11), y + scale_(22)},
                                   {cx + scale_(4), y + scale_(22)},
                                   {cx + scale_(4), y + scale_(36)},
                                   {cx - scale_(4), y + scale_(36)},
                                   {cx - scale_(4), y + scale_(22)},
                                   {cx - scale_(11), y + scale_(22)}};
            ::Polygon(dc, arrow, 7);
        }
        RECT title{scale_(80), scale_(18), client.right - scale_(140), scale_(52)};
        Text(dc, Caption(main_caption::kWindow), title, accentText, titleFont_.get(), DT_LEFT | DT_TOP | DT_SINGLELINE);
        RECT version{scale_(82), scale_(52), client.right - scale_(140), scale_(72)};
        Text(dc, Caption(main_caption::kVersion), version, Mix(accentText, accent, 25), font_.get(),
             DT_LEFT | DT_TOP | DT_SINGLELINE);

        // The details pane under the list.
        RECT pane{scale_(kListLeft), client.bottom - scale_(kDetailsBottomMargin), client.right - scale_(kRightMargin),
                  client.bottom - scale_(kDetailsBottomMargin - kDetailsHeight)};
        Fill(dc, pane, ::GetSysColor(COLOR_WINDOW));
        Frame(dc, pane, ::GetSysColor(COLOR_BTNSHADOW));
        // Cleared on each paint and set again only when a link is drawn, so an earlier program's
        // link area stops reacting to the mouse.
        helpLinkRect_ = RECT{};
        const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
        const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
        if (details_.showInfo) {
            RECT info{pane.left + scale_(10), pane.top + scale_(6), pane.right - scale_(10), pane.bottom - scale_(4)};
            Text(dc, Caption(main_caption::kBottomInfo), info, grey, font_.get(),
                 DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS);
        } else {
            // Without images the text moves left by the icon's width.
            const int iconSize = images_ ? scale_.Metric(SM_CXICON) : 0;
            if (images_ && images_->Large()) {
                ::ImageList_Draw(images_->Large(), details_.imageIndex, dc, pane.left + scale_(10),
                                 pane.top + (pane.bottom - pane.top - iconSize) / 2, ILD_TRANSPARENT);
            }
            const int left = pane.left + scale_(20) + iconSize;
            const int lineHeight = scale_(20);
            RECT name{left, pane.top + scale_(5), pane.right - scale_(10), pane.top + scale_(5) + lineHeight};
            Text(dc, details_.name, name, text, boldFont_.get(), DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
            int x = left;
            const int secondLine = name.bottom;
            // Draws a caption 70 wide and its value in the 180 after it, at the current x, which
            // is captured by reference: the code below moves x to choose the column. A link may
            // run on towards the pane's right side.
            auto field = [&](const wchar_t* captionKey, const std::wstring& value, int top, bool link) {
                RECT captionRect{x, top, x + scale_(70), top + lineHeight};
                Text(dc, Caption(captionKey), captionRect, grey, font_.get(), DT_LEFT | DT_SINGLELINE);
                RECT valueRect{x + scale_(70), top, x + scale_(250), top + lineHeight};
                if (link) {
                    // Measured with the link's font selected, since the extent depends on the font
                    // in the DC. The clickable area is as wide as the text, but ends at the pane's
                    // edge if the text is longer.
                    SIZE extent{};
                    SelectedObject font(dc, linkFont_.get());
                    ::GetTextExtentPoint32W(dc, value.c_str(), static_cast<int>(value.size()), &extent);
                    helpLinkRect_ =
                        RECT{valueRect.left, valueRect.top,
                             valueRect.left +
                                 (extent.cx < pane.right - valueRect.left ? extent.cx : pane.right - valueRect.left),
                             valueRect.top + extent.cy};
                    valueRect.right = pane.right - scale_(10);
                }
                Text(dc, value, valueRect, link ? ::GetSysColor(COLOR_HOTLIGHT) : text,
                     link ? linkFont_.get() : font_.get(), DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
            };
            if (details_.showVersion) {
                field(main_caption::kVersionCaption, details_.version, secondLine, false);
                // The publisher goes into a second column beside the version; without a version it
                // takes the first.
                x += scale_(250);
            }
            if (details_.showPublisher) field(main_caption::kPublisherCaption, details_.publisher, secondLine, false);
            // Help information has the third line to itself, back at the left.
            x = left;
            if (details_.showHelpInfo) {
                field(main_caption::kHelpInfoCaption, details_.helpInfo, secondLine + lineHeight, details_.helpIsLink);
            }
        }
        // Drawn last, so that the window's border lies over the band and the background.
        Frame(dc, client, Mix(accent, RGB(0, 0, 0), 25));
        ::BitBlt(windowDc, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    }
    ::DeleteDC(dc);
    ::EndPaint(hwnd(), &paint);
}

// Tests the link, then the logo, and treats a press elsewhere as a grab on a title bar. Both areas
// react to the left button only.
void TUninstallForm_Main::OnBackgroundPress(int x, int y, bool leftButton) {
    const POINT point{x, y};
    if (leftButton && details_.helpIsLink && ::PtInRect(&helpLinkRect_, point)) {
        OpenPage(details_.helpInfo);
        return;
    }
    if (leftButton && ::PtInRect(&logoRect_, point)) {
        OpenLink(MainLink::Home);
        return;
    }
    FocusList();
    // A maximized window stays put. Otherwise the capture is released and the system is told that
    // its caption was pressed, which starts the normal window move; the call returns when the move
    // ends.
    if (::IsZoomed(hwnd())) return;
    ::ReleaseCapture();
    ::SendMessageW(hwnd(), WM_SYSCOMMAND, kMoveByCaption, 0);
}

// Cases that return have answered the message; those that break go on to DefaultHandling.
LRESULT TUninstallForm_Main::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_ACTIVATE:
            // Answered without the default procedure, which would put the focus on the window
            // itself instead of the child OnActivate chose.
            if (LOWORD(wParam) != WA_INACTIVE && firstActivation_) OnFirstActivation();
            OnActivate(LOWORD(wParam) != WA_INACTIVE, HIWORD(wParam) != 0);
            return 0;
        case WM_TIMER:
            // The timer would repeat, so it is stopped before the long work starts.
            if (wParam == kStartupTimer) {
                ::KillTimer(hwnd(), kStartupTimer);
                BuildInventory();
                return 0;
            }
            break;
        case kRunPendingCallsMessage:
            dispatcher_.RunPending();
            return 0;
        case kOfferNewVersionMessage:
            if (updateCheck_)
                updateCheck_->RunPendingOffer([this](const std::wstring& page) { OfferNewVersion(page); });
            return 0;
        case kShowInstanceMessage:
            // Both parameters must carry the agreed values; the message is otherwise ignored.
            if (wParam == kShowInstanceWParam && lParam == kShowInstanceLParam) ShowInstance();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            DrawFocusCue(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        // The low four bits of wParam are used by the system and are masked off before comparing.
        case WM_SYSCOMMAND:
            // Alt alone or F10: the borderless window has no menu bar, so no invisible menu takes the keys.
            if ((wParam & 0xFFF0) == SC_KEYMENU && !KeyMenuOpensWindowMenu(static_cast<int>(lParam))) return 0;
            break;
        case WM_CTLCOLOREDIT:
            if (reinterpret_cast<HWND>(lParam) == Control(main_control::kSearchEdit)) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                ::SetTextColor(
                    dc, ::GetSysColor(searchLook_ == SearchLook::Placeholder ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
                ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
                // A system colour brush belongs to the system, so nobody has to free it.
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers the whole client area
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_SIZE:
            OnSize();
            return 0;
        case kDpiChangedMessage:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_GETMINMAXINFO: {
            // Maximized, the window fills the work area of its monitor, not the whole screen.
            HMONITOR monitor = ::MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST);
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (monitor && ::GetMonitorInfoW(monitor, &info)) {
                // The position counts from the monitor's corner, not the desktop's. With a
                // 40-pixel taskbar at the top of a 1920 × 1080 monitor it is (0, 40) and the size
                // 1920 × 1040.
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                limits->ptMaxPosition =
                    POINT{info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
                limits->ptMaxSize = POINT{info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top};
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // Mouse positions are signed 16-bit values; reading them unsigned would turn -1 into
            // 65535.
            OnBackgroundPress(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                              message == WM_LBUTTONDOWN);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (static_cast<short>(HIWORD(lParam)) < scale_(kTopBandHeight)) ToggleMaximized();
            return 0;
        case WM_SETCURSOR:
            // Over a child the message names that child, so this covers the window's own surface
            // only. TRUE keeps the default handling from setting the arrow again.
            if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd()) {
                POINT cursor{};
                ::GetCursorPos(&cursor);
                ::ScreenToClient(hwnd(), &cursor);
                if ((details_.helpIsLink && ::PtInRect(&helpLinkRect_, cursor)) || ::PtInRect(&logoRect_, cursor)) {
                    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
                    return TRUE;
                }
            }
            break;
        case WM_DROPFILES: {
            auto drop = reinterpret_cast<HDROP>(wParam);
            wchar_t path[MAX_PATH] = {};
            // Only the first of several dropped files is taken. Its path is copied out, so the
            // drop is released before the file is handled, which may open a window.
            const bool got = ::DragQueryFileW(drop, 0, path, MAX_PATH) > 0;
            ::DragFinish(drop);
            if (got) OnFileDropped(path);
            return 0;
        }
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) == list_.hwnd()) {
                POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                if (screen.x == -1 && screen.y == -1) screen = KeyboardListMenuPoint();  // from the keyboard
                ShowListMenu(screen);
                return 0;
            }
            break;
        case WM_CLOSE:
            // From now on OfferNewVersion shows nothing; the closing itself is left to the default
            // handling.
            presenter_.SetClosing();
            break;
        case WM_DESTROY:
            updateCheck_.reset();  // a finished check is joined, one still waiting is let go
            // The analysis ends while the list it writes to still exists.
            presenter_.SetInventory(nullptr);
            // The presenter has already been given a null inventory, so it keeps no pointer to the
            // deleted one.
            inventory_.reset();
            ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefaultHandling(message, wParam, lParam);
}

LRESULT CALLBACK TUninstallForm_Main::SearchEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                                          UINT_PTR /*subclassId*/, DWORD_PTR self) noexcept {
    auto* window = reinterpret_cast<TUninstallForm_Main*>(self);
    try {
        if (message == WM_CHAR && wParam == VK_ESCAPE) return 0;  // no beep: Esc is handled at key up
        if (message == WM_KEYUP) {
            // Lets the edit work on the key first and then gives the presenter the text that
            // results, so a search sees the edit's latest content.
            const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
            window->presenter_.SearchKeyUp(static_cast<int>(wParam), window->SearchText());
            return result;
        }
    } catch (const std::exception&) {
        // A failed refill leaves the list as it was.
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

// Reports mouse events for the pair to the presenter and repaints when one was reported. Each
// message still goes to the button, or clicks would stop working.
LRESULT CALLBACK TUninstallForm_Main::PairButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                                          UINT_PTR /*subclassId*/, DWORD_PTR self) noexcept {
    auto* window = reinterpret_cast<TUninstallForm_Main*>(self);
    const bool forced = ::GetDlgCtrlID(button) == main_control::kForcedUninstall;
    bool changed = true;
    switch (message) {
        case WM_MOUSEMOVE:
            // The property marks that the mouse is inside. Without it each WM_MOUSEMOVE would ask
            // for tracking and repaint again; WM_MOUSELEAVE comes once per request and removes it.
            if (::GetPropW(button, L"ZentuHover")) {
                changed = false;
                break;
            }
            ::SetPropW(button, L"ZentuHover", reinterpret_cast<HANDLE>(1));
            {
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = button;
                ::TrackMouseEvent(&track);
            }
            window->presenter_.PairPointer(forced, PointerEvent::Enter);
            break;
        case WM_MOUSELEAVE:
            ::RemovePropW(button, L"ZentuHover");
            window->presenter_.PairPointer(forced, PointerEvent::LeaveOrUp);
            break;
        case WM_LBUTTONDOWN:
            window->presenter_.PairPointer(forced, PointerEvent::Down);
            break;
        case WM_LBUTTONUP:
            window->presenter_.PairPointer(forced, PointerEvent::LeaveOrUp);
            break;
        // A window's properties have to be removed before it is gone, and there is nothing left to
        // repaint.
        case WM_NCDESTROY:
            ::RemovePropW(button, L"ZentuHover");
            changed = false;
            break;
        default:
            changed = false;
            break;
    }
    if (changed) ::InvalidateRect(button, nullptr, FALSE);
    return ::DefSubclassProc(button, message, wParam, lParam);
}

// Serves the social icons and the menu caption. The press is not passed on for the caption, so its
// highlight stays while the button goes down and up and ends only when the mouse leaves.
LRESULT CALLBACK TUninstallForm_Main::IconButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                                          UINT_PTR /*subclassId*/, DWORD_PTR self) noexcept {
    auto* window = reinterpret_cast<TUninstallForm_Main*>(self);
    const int id = ::GetDlgCtrlID(button);
    switch (message) {
        case WM_MOUSEMOVE:
            if (!::GetPropW(button, L"ZentuHover")) {
                ::SetPropW(button, L"ZentuHover", reinterpret_cast<HANDLE>(1));
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = button;
                ::TrackMouseEvent(&track);
                window->OnIconPointer(id, PointerEvent::Enter);
            }
            break;
        case WM_MOUSELEAVE:
            ::RemovePropW(button, L"ZentuHover");
            window->OnIconPointer(id, PointerEvent::LeaveOrUp);
            break;
        case WM_LBUTTONDOWN:
            if (id != main_control::kManager) window->OnIconPointer(id, PointerEvent::Down);
            break;
        case WM_LBUTTONUP:
            if (id != main_control::kManager) window->OnIconPointer(id, PointerEvent::LeaveOrUp);
            break;
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            // Ends the message here, or the button's own handling would bring the arrow back.
            return TRUE;
        case WM_NCDESTROY:
            ::RemovePropW(button, L"ZentuHover");
            break;
        default:
            break;
    }
    return ::DefSubclassProc(button, message, wParam, lParam);
}

// Needs no window property: the presenter's picture tells whether the category is hovered already.
// Leaving passes -1, for no category.
LRESULT CALLBACK TUninstallForm_Main::HoverProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                                     UINT_PTR /*subclassId*/, DWORD_PTR self) noexcept {
    auto* window = reinterpret_cast<TUninstallForm_Main*>(self);
    const int index = ::GetDlgCtrlID(button) - main_control::kCategoryFirst;
    if (message == WM_MOUSEMOVE && window->presenter_.CategoryPicture(index) != category_picture::kHovered) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = button;
        ::TrackMouseEvent(&track);
        window->presenter_.HoverCategory(index);
    } else if (message == WM_MOUSELEAVE) {
        window->presenter_.HoverCategory(-1);
    }
    return ::DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace zentu
