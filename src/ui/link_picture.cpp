/*
 * Implements a small window class that acts like a clickable static control but leaves its look to
 * the parent. The parent hears of the mouse through Tell, of clicks through Click as an ordinary
 * WM_COMMAND, and is asked to draw by a WM_DRAWITEM that Paint fills in by hand. CreateLinkPicture
 * registers the class when it is needed, so a caller has nothing to set up first. The one piece of
 * state kept per picture is a window property that marks a tracked hover.
 */
#include "ui/link_picture.h"

namespace zentu {
namespace {

constexpr wchar_t kLinkPictureClass[] = L"TZentuLinkPicture";
// Set while the mouse is over the picture: its leave is being tracked.
constexpr wchar_t kHoverProperty[] = L"ZentuLinkPictureHover";

void Tell(HWND picture, LinkPictureMouse event) noexcept {
    ::SendMessageW(::GetParent(picture), kLinkPictureMouseMessage, static_cast<WPARAM>(::GetDlgCtrlID(picture)),
                   static_cast<LPARAM>(event));
}

// Packed as a static control would do it: the id in the low word, STN_CLICKED in the high word,
// the picture's handle in lParam.
void Click(HWND picture) noexcept {
    ::SendMessageW(::GetParent(picture), WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(picture)), STN_CLICKED),
                   reinterpret_cast<LPARAM>(picture));
}

// WM_DRAWITEM is sent, not posted, because the DC is valid only until EndPaint and the parent must
// be done drawing by then.
void Paint(HWND picture) noexcept {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(picture, &paint);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(::GetDlgCtrlID(picture));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ::GetFocus() == picture ? ODS_FOCUS : 0;
    item.hwndItem = picture;
    item.hDC = dc;
    ::GetClientRect(picture, &item.rcItem);
    ::SendMessageW(::GetParent(picture), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    ::EndPaint(picture, &paint);
}

LRESULT CALLBACK LinkPictureProcedure(HWND picture, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
        case WM_PAINT:
            Paint(picture);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the parent's drawing covers the whole picture
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        case WM_MOUSEMOVE:
            // Moves arrive in a stream, but the property lets just the first one through until
            // WM_MOUSELEAVE removes it, so the parent gets one Enter per visit.
            if (!::GetPropW(picture, kHoverProperty)) {
                ::SetPropW(picture, kHoverProperty, reinterpret_cast<HANDLE>(1));
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, picture, 0};
                ::TrackMouseEvent(&track);
                Tell(picture, LinkPictureMouse::Enter);
            }
            return 0;
        case WM_MOUSELEAVE:
            ::RemovePropW(picture, kHoverProperty);
            Tell(picture, LinkPictureMouse::Leave);
            return 0;
        case WM_LBUTTONDOWN:
            ::SetCapture(picture);
            Tell(picture, LinkPictureMouse::LeftDown);
            return 0;
        case WM_LBUTTONUP: {
            // The capture has to be read before it is released; it tells whether the press began
            // on this picture.
            const bool pressed = ::GetCapture() == picture;
            if (pressed) ::ReleaseCapture();
            Tell(picture, LinkPictureMouse::LeftUp);
            RECT client{};
            ::GetClientRect(picture, &client);
            // With the capture held the mouse may be left of or above the picture, so the words
            // are read as signed: 0xFFFB is -5, not 65531.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // A press that started elsewhere, or a release dragged off the picture, is no click.
            if (pressed && ::PtInRect(&client, at)) Click(picture);
            return 0;
        }
        case WM_GETDLGCODE: {
            // Enter clicks the picture with the focus instead of pressing the window's default button.
            const auto* pending = reinterpret_cast<const MSG*>(lParam);
            const bool enter = pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN;
            // DLGC_WANTCHARS brings Space in as WM_CHAR; Tab is not asked for and still moves the
            // focus.
            return DLGC_WANTCHARS | (enter ? DLGC_WANTMESSAGE : 0);
        }
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) Click(picture);
            return 0;
        case WM_CHAR:
            if (wParam == L' ') Click(picture);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            ::InvalidateRect(picture, nullptr, FALSE);
            return 0;
        case WM_NCDESTROY:
            ::RemovePropW(picture, kHoverProperty);
            // On to DefWindowProcW, which finishes the destruction.
            break;
        default:
            break;
    }
    return ::DefWindowProcW(picture, message, wParam, lParam);
}

bool RegisterLinkPicture(HINSTANCE instance) noexcept {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (::GetClassInfoExW(instance, kLinkPictureClass, &existing)) return true;
    WNDCLASSEXW pictureClass{};
    pictureClass.cbSize = sizeof pictureClass;
    pictureClass.lpfnWndProc = &LinkPictureProcedure;
    pictureClass.hInstance = instance;
    pictureClass.hCursor = ::LoadCursorW(nullptr, IDC_HAND);
    pictureClass.lpszClassName = kLinkPictureClass;
    return ::RegisterClassExW(&pictureClass) != 0;
}

}  // namespace

HWND CreateLinkPicture(HWND parent, int id, const wchar_t* text) noexcept {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (!RegisterLinkPicture(instance)) return nullptr;
    // Created with no size; the parent's layout gives it one. Answers null when the class or the
    // window cannot be made.
    return ::CreateWindowExW(0, kLinkPictureClass, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

}  // namespace zentu
