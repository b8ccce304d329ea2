#include "ui/scaled_window.h"

#include "platform/win32/win32_status.h"
#include "ui/window_placement.h"

namespace zentu {
namespace {

// The frame around a client area of that size at the DPI (AdjustWindowRectExForDpi from Windows 10 on).
RECT FrameAround(HWND window, int clientWidth, int clientHeight, UINT dpi) noexcept {
    using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = LookUpFunction<AdjustForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT frame{0, 0, clientWidth, clientHeight};
    if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, dpi))
        ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}

}  // namespace

bool ScaledWindow::HandleCommonMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            break;
        case kDpiChangedMessage:
            OnDpiChanged(wParam, lParam);
            break;
        case WM_SIZE:
            Layout();
            break;
        case WM_PAINT:
            OnPaint();
            break;
        case WM_ERASEBKGND:
            result = 1;  // OnPaint fills everything: no flicker
            return true;
        default:
            return false;
    }
    result = 0;
    return true;
}

void ScaledWindow::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    const UINT dpi = LOWORD(wParam);
    // Already at that DPI (taken before showing): the suggested frame would scale the window a second time.
    if (!dpi || dpi == scale_.dpi() || !lParam) return;
    Rescale(dpi, *reinterpret_cast<const RECT*>(lParam));
}

void ScaledWindow::PlaceOverOwner(HWND owner) {
    if (!hwnd()) return;
    const UINT before = scale_.dpi();
    // Moving there may bring WM_DPICHANGED already; where it does not (a hidden window), the owner's DPI is taken.
    CentreOverOwner(hwnd(), owner);
    const UINT dpi = DpiOfWindow(owner ? owner : hwnd());
    if (dpi == scale_.dpi()) {
        if (dpi != before) CentreOverOwner(hwnd(), owner);  // at the size the change gave it
        return;
    }
    RECT client{};
    RECT frame{};
    ::GetClientRect(hwnd(), &client);
    ::GetWindowRect(hwnd(), &frame);
    const DpiScale target(dpi);
    RECT resized =
        FrameAround(hwnd(), target(scale_.ToDesign(client.right)), target(scale_.ToDesign(client.bottom)), dpi);
    ::OffsetRect(&resized, frame.left - resized.left, frame.top - resized.top);
    Rescale(dpi, resized);
    CentreOverOwner(hwnd(), owner);
}

void ScaledWindow::SizeClientArea(int designWidth, int designHeight) noexcept {
    const RECT frame = FrameAround(hwnd(), scale_(designWidth), scale_(designHeight), scale_.dpi());
    ::SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ScaledWindow::GiveFontToControls(HFONT font) const noexcept {
    for (HWND child = ::GetWindow(hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void ScaledWindow::BeginShowing(HWND owner) {
    owner_ = owner;
    showing_ = true;
    PlaceOverOwner(owner);
}

void ScaledWindow::BeginModal(HWND owner) {
    BeginShowing(owner);
    if (owner) ::EnableWindow(owner, FALSE);
}

void ScaledWindow::ShowWithFocus(HWND focus) noexcept {
    ::ShowWindow(hwnd(), SW_SHOWNORMAL);
    ::UpdateWindow(hwnd());
    ::SetFocus(focus);
}

void ScaledWindow::EndShowing() noexcept {
    // The owner comes back first, so that activation goes to it and not to another program.
    if (owner_) {
        ::EnableWindow(owner_, TRUE);
        ::SetActiveWindow(owner_);
    }
    ::ShowWindow(hwnd(), SW_HIDE);
    owner_ = nullptr;
    showing_ = false;
}

void ScaledWindow::Rescale(UINT dpi, const RECT& frame) {
    const DpiScale previous = scale_;
    scale_ = DpiScale(dpi);
    ApplyScale(previous);
    ::SetWindowPos(hwnd(), nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();  // also where the size stayed and no WM_SIZE came
    ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace zentu
