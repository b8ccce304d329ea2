#include "ui/uninstall_window.h"

#include <cmath>
#include <utility>

#include "scan/leftover_scan_driver.h"
#include "ui/paint_helpers.h"

namespace zentu {
namespace {

constexpr UINT_PTR kStartTimer = 1;
// The row is added to this base, so row 2 ticks as timer 12, and OnTimer subtracts the base to get
// the row back.
constexpr UINT_PTR kIndicatorTimerFirst = 10;  // one per row
constexpr UINT kTimerMs = 100;
constexpr ULONGLONG kScanPumpMs = 15;

// The window's client area and its controls in design pixels (96 DPI).
constexpr int kClientWidth = 584;
constexpr int kClientHeight = 406;
constexpr int kHeaderHeight = 50;
constexpr int kMarkerLeft = 20;
constexpr int kMarkerSize = 16;
constexpr int kTextLeft = 46;
constexpr int kTextWidth = 440;
constexpr int kIndicatorLeft = 520;
constexpr int kIndicatorSize = 30;
// The first row is the tallest because it also holds the check box: 70 + 60 puts the box at 130,
// it ends at 150, and the separator of the row at 180 is drawn at 166.
constexpr std::array<int, UninstallWindowPresenter::kRowCount> kRowTops = {70, 180, 262};
constexpr int kInfoOffset = 20;
constexpr int kCheckBoxOffset = 60;

COLORREF ToneColour(LabelTone tone) { return tone == LabelTone::Dark ? RGB(51, 51, 51) : RGB(153, 153, 153); }

// The step marker: a right-pointing triangle in the accent colour.
void DrawMarker(HDC dc, int left, int top, int size) {
    // Brush and pen are declared before the selections and so destroyed after them; GDI does not
    // delete a pen or brush that is still selected into a device context.
    UniqueHBrush brush(::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT)));
    UniqueHPen pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_HIGHLIGHT)));
    SelectedObject selectedBrush(dc, brush.get());
    SelectedObject selectedPen(dc, pen.get());
    // At left 20 and size 16 the corners are (24, top + 2), (34, top + 8) and (24, top + 14).
    const POINT points[3] = {
        {left + size / 4, top + 2}, {left + size - 2, top + size / 2}, {left + size / 4, top + size - 2}};
    ::Polygon(dc, points, 3);
}

// The busy indicator's picture: nine dots on a circle, the picture's dot darkest and a fading trail after it.
void DrawIndicator(HDC dc, int left, int top, int size, int picture) {
    constexpr int kDots = 9;
    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF back = ::GetSysColor(COLOR_WINDOW);
    const double centreX = left + size / 2.0;
    const double centreY = top + size / 2.0;
    const double radius = size * 0.36;
    // With size 30 the dots have radius 4 on a circle of radius 10.8, which reaches 14.8 from the
    // centre and stays inside the half size of 15.
    const int dot = size / 10 + 1;
    for (int i = 0; i < kDots; ++i) {
        // Adding kDots keeps the remainder from going negative. For picture 2, dot 2 has age 0,
        // dot 3 has age 1 and dot 1 has age (1 - 2 + 9) % 9 = 8.
        const int age = (i - picture + kDots) % kDots;  // the trail follows the backwards steps
        // The quarter turn taken off puts dot 0 at the top; since y grows downwards, higher dots
        // follow clockwise.
        const double angle = 6.283185307179586 * i / kDots - 1.5707963267948966;
        const int x = static_cast<int>(centreX + radius * std::cos(angle));
        const int y = static_cast<int>(centreY + radius * std::sin(angle));
        // The share passed to Mix grows by 10 with each step of age, from 0 for the picture's own
        // dot to 80 for age 8.
        const COLORREF colour = Mix(accent, back, age * 90 / kDots);
        UniqueHBrush brush(::CreateSolidBrush(colour));
        UniqueHPen pen(::CreatePen(PS_SOLID, 1, colour));
        SelectedObject selectedBrush(dc, brush.get());
        SelectedObject selectedPen(dc, pen.get());
        ::Ellipse(dc, x - dot, y - dot, x + dot + 1, y + dot + 1);
    }
}

}  // namespace

void WindowMessagePump::PumpMessages() {
    if (beforePump_) beforePump_();
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {  // for the outermost loop, once the wait is over
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        DispatchLoopMessage(message);  // Esc and Tab stay live while a step waits
    }
}

TUninstalling_Form::TUninstalling_Form(const Platform& platform, SystemRestore& restore, LogAppender& log,
                                       std::wstring settingsPath)
    : platform_(platform),
      toolbars_(platform, pump_),
      uninstaller_(platform, pump_, toolbars_),
      run_(UninstallRunDependencies{platform, uninstaller_, restore, log, std::move(settingsPath)}),
      presenter_(run_) {
    pump_.SetBeforePump([this] { Refresh(); });
    run_.RestorePointTitle().SetOnChange([this](const std::wstring&) { Refresh(); });
    run_.UninstallTitle().SetOnChange([this](const std::wstring&) { Refresh(); });
}

// The title callbacks capture this, so they are taken away first. The window is destroyed here and
// not left to the base, so that its last messages still reach HandleMessage while the members
// exist.
TUninstalling_Form::~TUninstalling_Form() {
    run_.RestorePointTitle().SetOnChange({});
    run_.UninstallTitle().SetOnChange({});
    DestroyWindowNow();
}

// shown_ is filled before the window exists because the caption is read from it and messages sent
// during creation may read it too. The controls are made with empty texts in OnCreate; the closing
// Refresh gives them their captions and states.
bool TUninstalling_Form::Create() {
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
    shown_ = presenter_.Display();
    if (!CreateTopLevel(kUninstallWindowClass, shown_.caption.c_str(), kStyle, kExStyle, nullptr)) return false;
    SizeClientArea(kClientWidth, kClientHeight);
    Refresh();
    return true;
}

void TUninstalling_Form::ShowModal(HWND owner, const TSoftwareInfo& inventory, const std::vector<std::wstring>& jobs,
                                   int jobKind) {
    if (!hwnd() || running_) return;
    run_.SetJobList(&jobs, jobKind);
    inventory_ = &inventory;
    uninstaller_.SetRecords(&inventory.Records());
    PlaceOverOwner(owner);
    if (owner) ::SetWindowLongPtrW(hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    owner_ = owner;

    runStarted_ = false;
    running_ = true;
    presenter_.Shown();
    Refresh();  // starts Timer_Uninstall
    if (owner_) ::EnableWindow(owner_, FALSE);
    ::ShowWindow(hwnd(), SW_SHOW);
    ::SetForegroundWindow(hwnd());
    ::SetFocus(Control(uninstall_control::kCancel));  // the one button that acts while the run goes on
    MSG message{};
    while (running_) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        DispatchLoopMessage(message);
    }
    if (running_) {  // the program is ending
        presenter_.ClickCancel();
        CloseRun();
    }
    // The inventory may go once the run is over; the next run brings its own.
    uninstaller_.SetRecords(nullptr);
    inventory_ = nullptr;
}

LRESULT TUninstalling_Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case kDpiChangedMessage:
            OnDpiChanged(wParam, lParam);
            return 0;
        case WM_COMMAND:
            // BN_CLICKED is 0, and so is the high word of the IDCANCEL command that Esc produces,
            // so both pass this test.
            if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        // DefWindowProc would destroy the window on this message; handling it here keeps the
        // window for the next ShowModal.
        case WM_CLOSE:  // the close box acts as Cancel
            OnCommand(uninstall_control::kCancel);
            return 0;
        // OnPaint covers the whole client area, so erasing first would only add flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        // Check boxes ask for their colours with this message. The brush returned belongs to the
        // system and must not be deleted.
        case WM_CTLCOLORSTATIC: {  // the check box on the window's background, in its row's tone
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, ToneColour(shown_.checkBoxTone));
            ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
        }
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

// The scale is taken first because CreateFonts and Layout both work from scale_. The fonts follow
// the controls, since CreateFonts sends them to controls that must already exist.
void TUninstalling_Form::OnCreate() {
    TakeMonitorScale();
    HWND window = hwnd();
    CreateChild(window, WC_BUTTONW, L"", BS_OWNERDRAW | WS_TABSTOP, uninstall_control::kStandard);
    CreateChild(window, WC_BUTTONW, L"", BS_OWNERDRAW | WS_TABSTOP, uninstall_control::kAdvanced);
    // A BS_CHECKBOX button does not toggle itself when clicked. The tick changes only when Refresh
    // copies restorePointChecked from the display.
    CreateChild(window, WC_BUTTONW, L"", BS_CHECKBOX | WS_TABSTOP, uninstall_control::kCheckBox);
    CreateChild(window, WC_BUTTONW, L"", BS_PUSHBUTTON | WS_TABSTOP, uninstall_control::kScan);
    CreateChild(window, WC_BUTTONW, L"", BS_PUSHBUTTON | WS_TABSTOP, uninstall_control::kCancel);
    CreateFonts();
    Layout();
}

void TUninstalling_Form::ApplyScale(const DpiScale&) { CreateFonts(); }

void TUninstalling_Form::CreateFonts() {
    // The controls let go of the old fonts before these are deleted.
    const UniqueHFont oldFont = std::exchange(font_, CreateMessageFont(scale_));
    // Both old handles are locals and are deleted at the end of the method, after the loop has
    // given the controls the new font_. The bold font goes to no control; the drawing code uses it
    // directly.
    const UniqueHFont oldBoldFont = std::exchange(boldFont_, CreateMessageFont(scale_, FW_BOLD));
    for (int id : {uninstall_control::kStandard, uninstall_control::kAdvanced, uninstall_control::kCheckBox,
                   uninstall_control::kScan, uninstall_control::kCancel}) {
        ::SendMessageW(Control(id), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
}

// Positions are design pixels that PlaceControl converts with scale_. The bottom buttons end at
// 474 + 90 = 564, which leaves a right margin of 20 in the width of 584, the same as kMarkerLeft
// on the left.
void TUninstalling_Form::Layout() {
    auto place = [&](int id, int x, int y, int w, int h) {
        PlaceControl(hwnd(), id, scale_, x, y, w, h, SWP_NOREDRAW);
    };
    place(uninstall_control::kStandard, 150, 11, 100, 28);
    place(uninstall_control::kAdvanced, 256, 11, 100, 28);
    place(uninstall_control::kCheckBox, kTextLeft, kRowTops[0] + kCheckBoxOffset, kTextWidth, 20);
    place(uninstall_control::kScan, 344, 362, 120, 28);
    place(uninstall_control::kCancel, 474, 362, 90, 28);
}

// The presenter changes its state first, then Refresh shows it and Act follows it up. This can run
// nested inside StartTimerFired or ClickScan, because both may pump messages; that is how Cancel
// gets through during a wait.
void TUninstalling_Form::OnCommand(int id) {
    switch (id) {
        case uninstall_control::kStandard:
            presenter_.ClickStandard();
            break;
        case uninstall_control::kAdvanced:
            presenter_.ClickAdvanced();
            break;
        case uninstall_control::kCheckBox:
            // The presenter receives the state the click asks for, the opposite of the one shown,
            // and a callback for putting a yes/no question to the user. Only Yes counts as
            // consent.
            presenter_.ClickCheckBox(!shown_.restorePointChecked, [this](const std::wstring& question) {
                return Ask(question, shown_.caption, MB_YESNO | MB_ICONINFORMATION) == IDYES;
            });
            break;
        case uninstall_control::kScan:
            if (!shown_.scanEnabled) break;
            if (!review_ || !inventory_) {  // no review window to show: the run ends here
                CloseRun();
                return;
            }
            PowerfulScan();
            break;
        case uninstall_control::kCancel:
        case IDCANCEL:  // Esc
            presenter_.ClickCancel();
            break;
        default:
            return;
    }
    Refresh();
    Act();
}

// The start timer runs the uninstall itself and returns when that is over; the indicator timers
// meanwhile arrive through the pump and only advance a picture.
void TUninstalling_Form::OnTimer(UINT_PTR timer) {
    if (timer == kStartTimer) {
        ::KillTimer(hwnd(), kStartTimer);
        // Refresh compares its wish with this flag, so the flag has to follow the KillTimer above.
        startTimer_ = false;
        // Killing a timer does not remove a WM_TIMER already queued; such a late one ends here.
        if (runStarted_) return;
        // This must be set before the run starts: Refresh is called from the pump during the run
        // and would otherwise set the start timer again, starting a second run inside the first.
        runStarted_ = true;
        presenter_.StartTimerFired();  // the whole run; it pumps this queue while it waits
        Refresh();
        Act();
        return;
    }
    // An id below 10 wraps in the unsigned subtraction and comes out negative after the cast, so 5
    // gives -5 and is rejected on the next line.
    const auto row = static_cast<int>(timer - kIndicatorTimerFirst);
    if (row < 0 || row >= UninstallWindowPresenter::kRowCount) return;
    presenter_.IndicatorTick(row);
    Refresh();
}

void TUninstalling_Form::PowerfulScan() {
    review_->ResetNodeImages();  // the four fixed pictures; the scan appends one per program
    TLeftoverScanDriver driver(platform_, *inventory_, protectedItems_,
                               programImages_.Count() > 0 ? &programImages_ : nullptr);
    // The scan asks before every key: the queue is run every few milliseconds, often enough for Cancel and
    // the busy indicator, seldom enough not to slow the walk down.
    ULONGLONG lastPump = 0;
    driver.SetMessagePump([this, &lastPump] {
        const ULONGLONG now = ::GetTickCount64();
        if (now - lastPump < kScanPumpMs) return;
        lastPump = now;
        pump_.PumpMessages();
    });
    uninstaller_.SetLeftoverScanStop([&driver] { driver.StopLeftoverScan(); });
    const ScanStepResult scan = presenter_.ClickScan(driver, review_->Tree(), review_->ScanImages());
    uninstaller_.SetLeftoverScanStop({});
    Refresh();
    if (presenter_.NextAction() != UninstallWindowAction::ShowReview) return;
    review_->MarkStillInstalled(presenter_.StillInstalledRoots(scan));
    ::ShowWindow(hwnd(), SW_HIDE);
    review_->ShowModal(owner_);
}

// Brings the window into line with the presenter. It may be called at any moment and as often as
// needed: texts and timers are touched only where they differ from what is already there.
void TUninstalling_Form::Refresh() {
    if (!hwnd()) return;
    const UninstallWindowDisplay display = presenter_.Display();
    // Refresh runs before each pump pass, and setting a text redraws the control even when the
    // text is the same, so equal texts are skipped.
    auto setText = [](HWND window, const std::wstring& text) {
        wchar_t buffer[512] = {};
        ::GetWindowTextW(window, buffer, 512);
        if (text != buffer) ::SetWindowTextW(window, text.c_str());
    };
    setText(hwnd(), display.caption);
    setText(Control(uninstall_control::kStandard), display.standardLabel);
    setText(Control(uninstall_control::kAdvanced), display.advancedLabel);
    setText(Control(uninstall_control::kCheckBox), display.checkBoxCaption);
    setText(Control(uninstall_control::kScan), display.scanCaption);
    setText(Control(uninstall_control::kCancel), display.cancelCaption);
    ::SendMessageW(Control(uninstall_control::kCheckBox), BM_SETCHECK,
                   display.restorePointChecked ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(Control(uninstall_control::kStandard), display.modeButtonsEnabled);
    ::EnableWindow(Control(uninstall_control::kAdvanced), display.modeButtonsEnabled);
    ::EnableWindow(Control(uninstall_control::kScan), display.scanEnabled);
    ::ShowWindow(Control(uninstall_control::kScan), display.scanVisible ? SW_SHOWNA : SW_HIDE);

    // The differences have to be worked out before shown_ is overwritten.
    const bool recolour = display.checkBoxTone != shown_.checkBoxTone;
    const bool repaintModes =
        display.standardPicture != shown_.standardPicture || display.modeButtonsEnabled != shown_.modeButtonsEnabled;
    // shown_ is replaced before the controls are invalidated, since their colour and drawing
    // handlers read from it.
    shown_ = display;
    if (recolour) ::InvalidateRect(Control(uninstall_control::kCheckBox), nullptr, TRUE);
    if (repaintModes) {
        ::InvalidateRect(Control(uninstall_control::kStandard), nullptr, FALSE);
        ::InvalidateRect(Control(uninstall_control::kAdvanced), nullptr, FALSE);
    }
    ::InvalidateRect(hwnd(), nullptr, FALSE);

    // The timers the display asks for; the start timer fires once per showing.
    const bool wantStart = display.startTimerRunning && !runStarted_ && running_;
    // SetTimer on a running timer restarts its interval. With Refresh called more often than every
    // 100 ms, the timer might never fire, so it is set only when the wish changes.
    if (wantStart && !startTimer_) ::SetTimer(hwnd(), kStartTimer, kTimerMs, nullptr);
    if (!wantStart && startTimer_) ::KillTimer(hwnd(), kStartTimer);
    startTimer_ = wantStart;
    for (int row = 0; row < UninstallWindowPresenter::kRowCount; ++row) {
        // Once CloseRun has cleared running_, no row wants its timer and those still running are
        // killed.
        const bool want = display.rows[row].indicatorRunning && running_;
        if (want && !indicatorTimers_[row]) ::SetTimer(hwnd(), kIndicatorTimerFirst + row, kTimerMs, nullptr);
        if (!want && indicatorTimers_[row]) ::KillTimer(hwnd(), kIndicatorTimerFirst + row);
        indicatorTimers_[row] = want;
    }
}

void TUninstalling_Form::Act() {
    switch (presenter_.NextAction()) {
        case UninstallWindowAction::None:
            return;
        case UninstallWindowAction::ShowFinishedMessage:
        case UninstallWindowAction::ShowNoLeftoversMessage: {
            // This is a local copy, because the message box runs its own message loop, in which
            // this window's handlers can still reach the presenter.
            const UninstallWindowMessage message = presenter_.PendingMessage();
            Ask(message.text, message.caption, MB_OK);
            CloseRun();
            return;
        }
        case UninstallWindowAction::ShowReview:  // PowerfulScan has shown the review window, which has closed
        case UninstallWindowAction::Close:
            CloseRun();
            return;
    }
}

void TUninstalling_Form::CloseRun() {
    // A Cancel handled in a nested pump can close the run before the outer handler gets to its own
    // Act, so a second call must do nothing.
    if (!running_) return;
    running_ = false;
    Refresh();                                 // every timer stops
    if (owner_) ::EnableWindow(owner_, TRUE);  // before hiding, so that the owner is activated again
    ::ShowWindow(hwnd(), SW_HIDE);
    presenter_.Closed();
    owner_ = nullptr;
}

// A handler that has been set replaces the system's message box and must return the same button
// ids, since the check box question compares the answer with IDYES.
int TUninstalling_Form::Ask(const std::wstring& text, const std::wstring& caption, UINT flags) {
    if (messageBox_) return messageBox_(hwnd(), text, caption, flags);
    return ::MessageBoxW(hwnd(), text.c_str(), caption.c_str(), flags);
}

void TUninstalling_Form::OnPaint() {
    PAINTSTRUCT paint{};
    HDC target = ::BeginPaint(hwnd(), &paint);
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // Drawn off screen first: the run repaints often while it waits.
    HDC dc = ::CreateCompatibleDC(target);
    // Made from the target, not from dc: a fresh memory context holds a monochrome bitmap, and a
    // bitmap compatible with it would be monochrome too.
    UniqueHBitmap bitmap(::CreateCompatibleBitmap(target, client.right, client.bottom));
    {
        // The inner block ends this selection before dc is deleted; the bitmap itself goes at the
        // end of the method.
        SelectedObject selectedBitmap(dc, bitmap.get());
        const COLORREF window = ::GetSysColor(COLOR_WINDOW);
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        Fill(dc, client, window);
        const RECT header{0, 0, client.right, scale_(kHeaderHeight)};
        Fill(dc, header, face);
        Fill(dc, RECT{0, header.bottom - 1, client.right, header.bottom}, Mix(face, RGB(0, 0, 0), 15));
        Text(dc, shown_.modeLabel, RECT{scale_(kMarkerLeft), 0, scale_(146), header.bottom},
             ::GetSysColor(COLOR_BTNTEXT), font_.get(), DT_LEFT | DT_VCENTER | DT_SINGLELINE);

        for (int i = 0; i < UninstallWindowPresenter::kRowCount; ++i) {
            const UninstallRowDisplay& row = shown_.rows[i];
            if (!row.visible) continue;
            const int top = scale_(kRowTops[i]);
            if (i > 0) {
                // At 96 DPI the row at 180 gets a line from 166 to 167, one pixel high. A hidden
                // row has been skipped above and gets no line either.
                const RECT separator{scale_(kMarkerLeft), top - scale_(14), client.right - scale_(kMarkerLeft),
                                     top - scale_(13)};
                Fill(dc, separator, Mix(window, RGB(0, 0, 0), 12));
            }
            if (row.markerVisible) DrawMarker(dc, scale_(kMarkerLeft), top, scale_(kMarkerSize));
            const COLORREF colour = ToneColour(row.tone);
            Text(dc, row.title, RECT{scale_(kTextLeft), top, scale_(kIndicatorLeft - 8), top + scale_(18)}, colour,
                 boldFont_.get(), DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
            // The info text may wrap between 20 and 56 below the row's top, which ends 4 short of
            // the check box at 60.
            Text(dc, row.info,
                 RECT{scale_(kTextLeft), top + scale_(kInfoOffset), scale_(kTextLeft + kTextWidth),
                      top + scale_(kInfoOffset + 36)},
                 colour, font_.get(), DT_LEFT | DT_WORDBREAK);
            if (row.indicatorVisible) {
                DrawIndicator(dc, scale_(kIndicatorLeft), top, scale_(kIndicatorSize), row.indicatorPicture);
            }
        }
        ::BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    }
    ::DeleteDC(dc);
    ::EndPaint(hwnd(), &paint);
}

// Draws the two mode buttons, the only owner-drawn controls; an id other than kStandard is taken
// as the advanced one. A picture value of 1 marks the chosen mode.
void TUninstalling_Form::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const bool standard = item.CtlID == static_cast<UINT>(uninstall_control::kStandard);
    const bool chosen = (standard ? shown_.standardPicture : shown_.advancedPicture) == 1;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    COLORREF back = chosen ? accent : ::GetSysColor(COLOR_WINDOW);
    // The two adjustments build on each other: a pressed button is darkened first, and a disabled
    // one is then blended towards the button face.
    if (pressed) back = Mix(back, RGB(0, 0, 0), 15);
    if (disabled) back = Mix(back, ::GetSysColor(COLOR_BTNFACE), 60);
    Fill(item.hDC, item.rcItem, back);
    UniqueHBrush border(::CreateSolidBrush(Mix(accent, RGB(0, 0, 0), 20)));
    ::FrameRect(item.hDC, &item.rcItem, border.get());
    const COLORREF fore = chosen ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
    Text(item.hDC, standard ? shown_.standardLabel : shown_.advancedLabel, item.rcItem, fore,
         chosen ? boldFont_.get() : font_.get(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // DrawFocusRect inverts pixels, so drawing it twice would remove it; the fill above gives it a
    // fresh background each time.
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(item.hDC, &focus);
    }
}

}  // namespace zentu
