// Placing a secondary window: centred over its owner, kept on the owner's monitor.
#pragma once

#include "ui/ui_windows_header.h"

namespace zentu {

// Moves window so that it is centred over owner (over the work area without one), then pulls it inside
// that monitor's work area so that no part of its frame is off screen.
inline void CentreOverOwner(HWND window, HWND owner) noexcept {
    RECT frame{};
    ::GetWindowRect(window, &frame);
    RECT around{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR screen = ::MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST);
    if (!::GetMonitorInfoW(screen, &monitor)) ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    if (owner && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &around);
    } else {
        around = monitor.rcWork;
    }
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int left = around.left + (around.right - around.left - width) / 2;
    int top = around.top + (around.bottom - around.top - height) / 2;
    const RECT& work = monitor.rcWork;
    if (left + width > work.right) left = work.right - width;
    if (top + height > work.bottom) top = work.bottom - height;
    if (left < work.left) left = work.left;
    if (top < work.top) top = work.top;
    ::SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

}  // namespace zentu
