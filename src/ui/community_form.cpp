#include "ui/community_form.h"

#include <utility>
#include <vector>

#include "platform/shell.h"
#include "ui/drawn_pictures.h"
#include "ui/link_picture.h"
#include "ui/paint_helpers.h"
#include "update/web_pages.h"

namespace zentu {
namespace {

// These positions and sizes are design pixels at 96 DPI, scaled when a control is placed or the
// window is painted.
constexpr int kDesignWidth = 633;  // client area
constexpr int kDesignHeight = 406;
constexpr int kMargin = 28;
constexpr int kRuleTop = 128;  // the line under the thanks
constexpr int kRowTop = 146;
constexpr int kRowHeight = 54;
constexpr int kPictureLeft = 262;
constexpr int kGlyphSize = 36;
constexpr int kGlyphGap = 12;
constexpr int kStarSize = 28;
constexpr int kStarGap = 6;
constexpr int kStarCount = 5;
// Three rows of 54 starting at 146 end at 308, which puts this line at 314. The download button
// then runs from 342 to 388, inside the height of 406.
constexpr int kLowerRuleTop = kRowTop + 3 * kRowHeight + 6;
constexpr int kDownloadTop = kLowerRuleTop + 28;
constexpr int kDownloadWidth = 200;
constexpr int kDownloadHeight = 46;
constexpr int kWatermarkSize = 132;

COLORREF Accent() noexcept { return ::GetSysColor(COLOR_HIGHLIGHT); }
COLORREF Background() noexcept { return RGB(255, 255, 255); }
COLORREF Rule() noexcept { return RGB(226, 226, 226); }

// An event without a case of its own counts as Leave.
ButtonMouse ToButtonMouse(LinkPictureMouse event) noexcept {
    switch (event) {
        case LinkPictureMouse::Enter:
            return ButtonMouse::Enter;
        case LinkPictureMouse::LeftDown:
            return ButtonMouse::LeftDown;
        case LinkPictureMouse::LeftUp:
            return ButtonMouse::LeftUp;
        default:
            return ButtonMouse::Leave;
    }
}

// The labels of the rows of pictures, in their own font.
bool IsRowLabel(int id) noexcept {
    using namespace community_control;
    // OnCreate gives these labels the one-line centred style and ApplyScale gives them rowFont_;
    // the title, display and thanks labels get neither.
    return id == kVote || id == kShare || id == kFollow || id == kDownloadMore;
}

}  // namespace

// texts_ is built from messages_, so messages_ has to stay declared before it in the class.
TUninstallerCommunities_Form::TUninstallerCommunities_Form(const Platform& platform)
    : platform_(platform),
      messages_(DefaultCommunityMessages()),
      captions_(DefaultCommunityCaptions()),
      texts_(MakeCommunityTexts(messages_)),
      links_(MakeCommunityLinks()) {}

// The window goes while the fonts, the brush and this class's HandleMessage still exist; left to
// the base destructor, its last messages would arrive after they were gone.
TUninstallerCommunities_Form::~TUninstallerCommunities_Form() { DestroyWindowNow(); }

bool TUninstallerCommunities_Form::Create() {
    // WS_CLIPCHILDREN keeps the full background fill in OnPaint from painting over the labels and
    // pictures.
    if (!CreateTopLevel(kCommunityFormClass, Caption(community_caption::kWindow).c_str(),
                        WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME, nullptr)) {
        return false;
    }
    SizeClientArea(kDesignWidth, kDesignHeight);
    return true;
}

void TUninstallerCommunities_Form::CreateFonts() {
    font_ = CreateMessageFont(scale_);
    titleFont_ = CreateMessageFont(scale_, FW_BOLD, 130);
    rowFont_ = CreateMessageFont(scale_, FW_SEMIBOLD, 110);
    // No label uses this font or downloadFont_; OnDrawItem passes them to the functions that draw
    // the pictures.
    letterFont_ = CreateMessageFont(scale_, FW_BOLD, 190);
    downloadFont_ = CreateMessageFont(scale_, FW_BOLD, 115);
}

void TUninstallerCommunities_Form::ApplyScale(const DpiScale&) {
    // The labels let go of the old fonts before these are deleted.
    const UniqueHFont oldFonts[] = {std::move(font_), std::move(titleFont_), std::move(rowFont_),
                                    std::move(letterFont_), std::move(downloadFont_)};
    CreateFonts();
    using namespace community_control;
    for (int id : {kTitle, kDisplay, kThanks, kVote, kShare, kFollow, kDownloadMore}) {
        const HFONT font = id == kTitle ? titleFont_.get() : IsRowLabel(id) ? rowFont_.get() : font_.get();
        ::SendMessageW(Control(id), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

void TUninstallerCommunities_Form::OnCreate() {
    // The scale has to be settled first, because the fonts made by ApplyScale below depend on it.
    TakeMonitorScale();
    windowBrush_.reset(::CreateSolidBrush(Background()));
    const HWND window = hwnd();
    using namespace community_control;
    // FormCreate: the messages with the program name become the captions; the hints go on the pictures.
    const std::pair<int, const std::wstring*> labels[] = {
        {kTitle, &texts_.title},
        {kDisplay, &texts_.display},
        {kThanks, &Caption(community_caption::kThanks)},
        {kVote, &texts_.vote},
        {kShare, &texts_.share},
        {kFollow, &Caption(community_caption::kFollow)},
        {kDownloadMore, &Caption(community_caption::kDownloadMore)},
    };
    for (const auto& [id, text] : labels) {
        // A row's label is one line, centred on its pictures' middle.
        const DWORD rowStyle = IsRowLabel(id) ? SS_CENTERIMAGE | SS_ENDELLIPSIS : 0;
        CreateChild(window, WC_STATICW, text->c_str(), SS_LEFT | SS_NOPREFIX | rowStyle, id);
    }
    for (int id : {kRateStar, kShareEmail, kShareFacebook, kShareTwitter, kFollowFacebook, kFollowTwitter})
        CreateLinkPicture(window, id, L"");
    CreateLinkPicture(window, kFreeDownload, Caption(community_caption::kFreeDownload).c_str());
    // Comes after the labels are created, since it sends each of them its font by id.
    ApplyScale(scale_);

    // Made after the pictures, because AddHint registers each picture by its window handle.
    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    using namespace community_message;
    AddHint(kRateStar, messages_.Text(kRateHint));
    AddHint(kShareEmail, messages_.Text(kSEMHint));
    AddHint(kShareFacebook, messages_.Text(kSFBHint));
    AddHint(kShareTwitter, messages_.Text(kSTWHint));
    AddHint(kFollowFacebook, messages_.Text(kFFBHint));
    AddHint(kFollowTwitter, messages_.Text(kFTWHint));
}

void TUninstallerCommunities_Form::AddHint(int id, const std::wstring& hint) {
    // If the tooltip window could not be made, the pictures still work, only without hints.
    if (!tooltip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId a window handle instead of a number, and TTF_SUBCLASS lets the
    // tooltip watch the picture's mouse messages itself, so this window need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(Control(id));
    tool.lpszText = const_cast<wchar_t*>(hint.c_str());  // the tooltip keeps its own copy
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::wstring TUninstallerCommunities_Form::Hint(int id) const {
    const HWND picture = Control(id);
    if (!tooltip_ || !picture) return {};
    // The buffer starts zeroed, so the result is empty when the tooltip writes nothing for this
    // control.
    std::vector<wchar_t> text(512, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(picture);
    tool.lpszText = text.data();
    ::SendMessageW(tooltip_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    // Guarantees a terminator even if the text filled the whole buffer.
    text.back() = L'\0';
    return text.data();
}

void TUninstallerCommunities_Form::Layout() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // Converted back to design pixels because place scales everything again. At 144 DPI a client
    // 950 pixels wide gives 633 here.
    const int width = scale_.ToDesign(client.right);
    auto place = [&](int id, int x, int y, int w, int h) { PlaceControl(hwnd(), id, scale_, x, y, w, h); };
    using namespace community_control;
    const int textWidth = width - 2 * kMargin;
    place(kTitle, kMargin, 22, textWidth, 28);
    place(kDisplay, kMargin, 56, textWidth, 38);
    place(kThanks, kMargin, 98, textWidth, 20);
    const int labelWidth = kPictureLeft - kMargin - 12;
    const int labelHeight = 22;
    // The middles are 173, 227 and 281. Labels and pictures of different heights are centred on
    // them: in the first row a label of 22 starts at 162 and the stars of 28 start at 159.
    auto rowMiddle = [](int row) { return kRowTop + row * kRowHeight + kRowHeight / 2; };
    place(kVote, kMargin, rowMiddle(0) - labelHeight / 2, labelWidth, labelHeight);
    // The last star has no gap after it, so the width is 5 * 34 - 6 = 164. OnDrawItem works the
    // gap out again from this rectangle.
    place(kRateStar, kPictureLeft, rowMiddle(0) - kStarSize / 2, kStarCount * (kStarSize + kStarGap) - kStarGap,
          kStarSize);
    place(kShare, kMargin, rowMiddle(1) - labelHeight / 2, labelWidth, labelHeight);
    int x = kPictureLeft;
    for (int id : {kShareEmail, kShareFacebook, kShareTwitter}) {
        place(id, x, rowMiddle(1) - kGlyphSize / 2, kGlyphSize, kGlyphSize);
        x += kGlyphSize + kGlyphGap;
    }
    place(kFollow, kMargin, rowMiddle(2) - labelHeight / 2, labelWidth, labelHeight);
    x = kPictureLeft;
    for (int id : {kFollowFacebook, kFollowTwitter}) {
        place(id, x, rowMiddle(2) - kGlyphSize / 2, kGlyphSize, kGlyphSize);
        x += kGlyphSize + kGlyphGap;
    }
    const int downloadMiddle = kDownloadTop + kDownloadHeight / 2;
    // This label has more room than the row labels: it ends at 28 + 222 + 40 = 290, while the
    // button starts at 405 in a client 633 wide.
    place(kDownloadMore, kMargin, downloadMiddle - labelHeight / 2, labelWidth + 40, labelHeight);
    place(kFreeDownload, width - kMargin - kDownloadWidth, kDownloadTop, kDownloadWidth, kDownloadHeight);
}

void TUninstallerCommunities_Form::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(hwnd(), &paint);
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    Fill(dc, client, Background());
    const int left = scale_(kMargin);
    const int right = client.right - scale_(kMargin);
    Fill(dc, RECT{left, scale_(kRuleTop), right, scale_(kRuleTop) + scale_(1)}, Rule());
    Fill(dc, RECT{left, scale_(kLowerRuleTop), right, scale_(kLowerRuleTop) + scale_(1)}, Rule());
    // The program's emblem, faint, beside the rows of links.
    const int size = scale_(kWatermarkSize);
    // Half of the three rows' height below their top is 227, the middle of the second row.
    const int middle = scale_(kRowTop + 3 * kRowHeight / 2);
    DrawProductEmblem(dc, right - size - scale_(16), middle - size / 2, size, Mix(Background(), Accent(), 16),
                      Background());
    ::EndPaint(hwnd(), &paint);
}

void TUninstallerCommunities_Form::OnDrawItem(const DRAWITEMSTRUCT& item) {
    using namespace community_control;
    const COLORREF back = Background();
    switch (item.CtlID) {
        case kRateStar: {
            Fill(item.hDC, item.rcItem, back);
            // Star size and gap come from the scaled rectangle, so the stars stay inside it
            // despite rounding. At 120 DPI it is 205 by 35, the gap is (205 - 175) / 4 = 7, and
            // the stars take up 203 pixels.
            const int size = item.rcItem.bottom - item.rcItem.top;
            DrawRateStars(item.hDC, item.rcItem.left, item.rcItem.top, size,
                          (item.rcItem.right - item.rcItem.left - kStarCount * size) / (kStarCount - 1), kStarCount,
                          back);
            break;
        }
        case kShareEmail:
            DrawLinkGlyph(item.hDC, item.rcItem, LinkGlyph::Mail, Accent(), back, letterFont_.get());
            break;
        case kShareFacebook:
        case kFollowFacebook:
            DrawLinkGlyph(item.hDC, item.rcItem, LinkGlyph::LetterF, Accent(), back, letterFont_.get());
            break;
        case kShareTwitter:
        case kFollowTwitter:
            DrawLinkGlyph(item.hDC, item.rcItem, LinkGlyph::LetterT, Accent(), back, letterFont_.get());
            break;
        case kFreeDownload:
            DrawDownloadButton(item.hDC, item.rcItem, downloadPicture_, Caption(community_caption::kFreeDownload),
                               Accent(), back, downloadFont_.get());
            break;
        // An unknown id gets neither a picture nor the focus rectangle below.
        default:
            return;
    }
    // Drawn after the picture, which would otherwise cover it.
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        ::DrawFocusRect(item.hDC, &focus);
    }
}

// The system does not delete the brush returned here, so the window keeps a single one in
// windowBrush_ instead of creating one for each message.
LRESULT TUninstallerCommunities_Form::OnControlColour(HDC dc, HWND control) {
    const int id = ::GetDlgCtrlID(control);
    ::SetBkColor(dc, Background());
    COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    if (id == community_control::kTitle) text = Accent();
    if (id == community_control::kThanks) text = RGB(110, 110, 110);
    ::SetTextColor(dc, text);
    return reinterpret_cast<LRESULT>(windowBrush_.get());
}

void TUninstallerCommunities_Form::OnPictureMouse(int id, int event) {
    if (id != community_control::kFreeDownload) return;
    const int picture = FreeDownloadPicture(ToButtonMouse(static_cast<LinkPictureMouse>(event)));
    // Repaints only when the picture really changes, not for every mouse event.
    if (picture == downloadPicture_) return;
    downloadPicture_ = picture;
    ::InvalidateRect(Control(id), nullptr, FALSE);
}

void TUninstallerCommunities_Form::OpenPage(const std::wstring& address) {
    // A page that cannot be opened is not reported.
    if (opener_) {
        opener_(address);
    } else {
        OpenWebPage(platform_, address);
    }
}

// Unlike OpenPage, this tells the user when nothing could open the address. A handler in opener_
// replaces the shell call, and its result decides about the message in the same way.
void TUninstallerCommunities_Form::OpenMailMessage() {
    const bool opened =
        opener_ ? opener_(links_.mail) : platform_.shell.Execute(L"open", links_.mail, L"", L"", show::kNormal).ok();
    if (opened) return;
    const std::wstring& caption = Caption(community_caption::kWindow);
    if (messageBox_) {
        messageBox_(hwnd(), texts_.mailFailed, caption, MB_OK);
    } else {
        ::MessageBoxW(hwnd(), texts_.mailFailed.c_str(), caption.c_str(), MB_OK);
    }
}

void TUninstallerCommunities_Form::OnClick(int id) {
    using namespace community_control;
    switch (id) {
        case kRateStar:
            OpenPage(links_.rating);
            break;
        case kShareEmail:
            OpenMailMessage();
            break;
        case kShareFacebook:
            OpenPage(links_.facebookShare);
            break;
        case kShareTwitter:
            OpenPage(links_.twitterPost);
            break;
        case kFollowFacebook:
            OpenPage(links_.facebookFollow);
            break;
        case kFollowTwitter:
            OpenPage(links_.twitterFollow);
            break;
        case kFreeDownload:
            OpenPage(links_.download);
            break;
        // IDCANCEL is the id that standard dialog keyboard handling sends for Escape; none of the
        // controls made in OnCreate has it.
        case IDCANCEL:
            Close();
            break;
        default:
            break;
    }
}

void TUninstallerCommunities_Form::ShowModal(HWND owner) {
    if (!hwnd() || showing_) return;
    downloadPicture_ = 0;
    BeginModal(owner);
    ShowWithFocus(hwnd());
    RunModalLoop(showing_);
}

// A close request while the window is hidden has no effect.
void TUninstallerCommunities_Form::Close() {
    if (showing_) EndShowing();
}

LRESULT TUninstallerCommunities_Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class sees each message first; what it handles does not reach the cases below.
    if (LRESULT result = 0; HandleCommonMessage(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CTLCOLORSTATIC:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case kLinkPictureMouseMessage:
            OnPictureMouse(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_COMMAND:
            // Only the control id is used; the notification code in the high word is not examined.
            OnClick(LOWORD(wParam));
            return 0;
        case WM_CLOSE:
            // Handled here because the default window procedure would destroy the window, and it
            // could not be shown again.
            Close();
            return 0;
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

}  // namespace zentu
