/*
 * Shows a modal window with the program's name, version, thanks and legal notices. Create prepares
 * the texts and the window, OnCreate makes the controls, brushes and fonts, and ShowModal runs the
 * loop until Close ends the showing. Positions are kept in design units and turned into device
 * pixels through scale_. The emblem and the name are painted by OnPaint, while the other texts are
 * static controls whose colours OnControlColour matches to the painted areas.
 */
#include "ui/about_form.h"

#include <utility>

#include "ui/drawn_pictures.h"
#include "ui/paint_helpers.h"
#include "update/community_window.h"

namespace zentu {
namespace {

constexpr int kDesignWidth = 528;  // client area
constexpr int kDesignHeight = 286;
constexpr int kHeaderHeight = 112;
constexpr int kHeaderLine = 3;
constexpr int kMargin = 32;
constexpr int kEmblemSize = 64;
constexpr int kEmblemTop = 24;
// The name starts 18 units right of the emblem: 32 + 64 + 18 = 114.
constexpr int kNameLeft = kMargin + kEmblemSize + 18;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 26;

COLORREF Accent() noexcept { return ::GetSysColor(COLOR_HIGHLIGHT); }
COLORREF Background() noexcept { return RGB(255, 255, 255); }
COLORREF HeaderBackground() noexcept { return Mix(Background(), Accent(), 7); }
COLORREF Grey() noexcept { return RGB(110, 110, 110); }

}  // namespace

TUninstallerAbout_Form::TUninstallerAbout_Form(const Platform& platform) : platform_(platform) {}

// The window is destroyed in the destructor's body, while the fonts and brushes its controls use
// still exist; members are released only after the body.
TUninstallerAbout_Form::~TUninstallerAbout_Form() { DestroyWindowNow(); }

bool TUninstallerAbout_Form::Create() {
    // The texts must be ready before the window is created, because OnCreate reads them for the
    // controls.
    texts_ = MakeAboutTexts(platform_, DefaultAboutCaptions());
    if (!CreateTopLevel(kAboutFormClass, texts_.caption.c_str(), WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                        WS_EX_DLGMODALFRAME, nullptr)) {
        return false;
    }
    SizeClientArea(kDesignWidth, kDesignHeight);
    return true;
}

void TUninstallerAbout_Form::OnCreate() {
    // The scale is taken first, since the fonts made at the end of this method depend on it.
    TakeMonitorScale();
    headerBrush_.reset(::CreateSolidBrush(HeaderBackground()));
    windowBrush_.reset(::CreateSolidBrush(Background()));
    const HWND window = hwnd();
    using namespace about_control;
    CreateChild(window, WC_STATICW, texts_.version.c_str(), SS_LEFT | SS_NOPREFIX, kVersionDetails);
    CreateChild(window, WC_STATICW, texts_.thanks.c_str(), SS_LEFT | SS_NOPREFIX, kThanks);
    CreateChild(window, WC_STATICW, texts_.thanksNames.c_str(), SS_LEFT | SS_NOPREFIX, kThanksNameList);
    CreateChild(window, WC_STATICW, texts_.legalNotice1.c_str(), SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kLegalNotice1);
    CreateChild(window, WC_STATICW, texts_.legalNotice2.c_str(), SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kLegalNotice2);
    CreateChild(window, WC_BUTTONW, texts_.okButton.c_str(), BS_DEFPUSHBUTTON | WS_TABSTOP, kOk);
    // Comes after the controls exist, because CreateFonts hands the new fonts to them.
    ApplyScale(scale_);
}

void TUninstallerAbout_Form::ApplyScale(const DpiScale&) { CreateFonts(); }

void TUninstallerAbout_Form::CreateFonts() {
    // The controls let go of the old fonts before these are deleted.
    const UniqueHFont oldFont = std::exchange(font_, CreateMessageFont(scale_));
    const UniqueHFont oldBoldFont = std::exchange(boldFont_, CreateMessageFont(scale_, FW_BOLD));
    const UniqueHFont oldNameFont = std::exchange(nameFont_, CreateMessageFont(scale_, FW_BOLD, 210));
    // All controls get the normal font first and the thanks line is then set to bold; in the
    // reverse order the bold font would be overwritten. nameFont_ goes to no control, as OnPaint
    // draws with it.
    GiveFontToControls(font_.get());
    ::SendMessageW(Control(about_control::kThanks), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
}

void TUninstallerAbout_Form::Layout() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // The client size is turned back into design units, and place scales each result again, so the
    // arithmetic below mixes no pixels with design units.
    const int width = scale_.ToDesign(client.right);
    const int height = scale_.ToDesign(client.bottom);
    auto place = [&](int id, int x, int y, int w, int h) { PlaceControl(hwnd(), id, scale_, x, y, w, h); };
    using namespace about_control;
    const int textWidth = width - 2 * kMargin;
    // At the design size of 528 x 286 the button's top is 286 - 16 - 26 = 244. The notices then
    // start at 232 and 250, each 18 high, so the second begins where the first ends. They are 464
    // - 90 - 16 = 358 wide and end at 390, 16 units before the button at 406.
    const int buttonTop = height - 16 - kButtonHeight;
    place(kVersionDetails, kNameLeft + 3, 72, width - kNameLeft - kMargin, 20);
    place(kThanks, kMargin, kHeaderHeight + 16, textWidth, 20);
    place(kThanksNameList, kMargin, kHeaderHeight + 38, textWidth, 48);
    place(kLegalNotice1, kMargin, buttonTop - 12, textWidth - kButtonWidth - 16, 18);
    place(kLegalNotice2, kMargin, buttonTop + 6, textWidth - kButtonWidth - 16, 18);
    place(kOk, width - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
}

void TUninstallerAbout_Form::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(hwnd(), &paint);
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // The header picture: the emblem and the product's name in the accent colour over a light tint of it.
    const RECT header{0, 0, client.right, scale_(kHeaderHeight) - scale_(kHeaderLine)};
    Fill(dc, header, HeaderBackground());
    Fill(dc, RECT{0, header.bottom, client.right, scale_(kHeaderHeight)}, Accent());
    Fill(dc, RECT{0, scale_(kHeaderHeight), client.right, client.bottom}, Background());
    DrawProductEmblem(dc, scale_(kMargin), scale_(kEmblemTop), scale_(kEmblemSize), Accent(), HeaderBackground());
    Text(dc, kCommunityProgramName, RECT{scale_(kNameLeft), scale_(22), client.right - scale_(kMargin), scale_(70)},
         Accent(), nameFont_.get(), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    ::EndPaint(hwnd(), &paint);
}

LRESULT TUninstallerAbout_Form::OnControlColour(HDC dc, HWND control) {
    const int id = ::GetDlgCtrlID(control);
    // The version text is the only control lying on the tinted header, so it needs the header's
    // colour and brush; the others stand on white.
    const bool onHeader = id == about_control::kVersionDetails;
    ::SetBkColor(dc, onHeader ? HeaderBackground() : Background());
    const bool grey = onHeader || id == about_control::kLegalNotice1 || id == about_control::kLegalNotice2;
    ::SetTextColor(dc, grey ? Grey() : ::GetSysColor(COLOR_WINDOWTEXT));
    // The text background set above and the returned brush must show the same colour, or a box
    // would appear around the text. The form keeps ownership of both brushes, as Windows does not
    // delete a returned one.
    return reinterpret_cast<LRESULT>(onHeader ? headerBrush_.get() : windowBrush_.get());
}

void TUninstallerAbout_Form::ShowModal(HWND owner) {
    // A second call while the form is showing returns at once, so modal loops are not nested.
    if (!hwnd() || showing_) return;
    BeginModal(owner);
    ShowWithFocus(Control(about_control::kOk));
    RunModalLoop(showing_);
}

void TUninstallerAbout_Form::Close() {
    if (showing_) EndShowing();
}

LRESULT TUninstallerAbout_Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages the common handler takes never reach the switch below.
    if (LRESULT result = 0; HandleCommonMessage(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_CTLCOLORSTATIC:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(windowBrush_.get());
        case WM_COMMAND:
            // IDCANCEL is the id that the dialog keyboard handling of Windows sends for Esc, so
            // that key closes the form like the button.
            if (LOWORD(wParam) == about_control::kOk || LOWORD(wParam) == IDCANCEL) Close();  // Button_OKClick
            return 0;
        case WM_CLOSE:
            // Returning 0 without the default handling matters: by default Windows would destroy
            // the window on WM_CLOSE, whereas here only the showing ends.
            Close();
            return 0;
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

}  // namespace zentu
