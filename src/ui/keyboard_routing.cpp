/*
 * Finds the root window above a keyboard message's target, lets the WindowBase behind that handle
 * translate the key, and passes on to Windows whatever was not taken.
 */
#include "ui/keyboard_routing.h"

#include "ui/window_base.h"

namespace zentu {

bool RouteKeyboardMessage(MSG& message) noexcept {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !message.hwnd) return false;
    WindowBase* window = WindowBase::FromHandle(::GetAncestor(message.hwnd, GA_ROOT));
    return window && window->TranslateKeyboard(message);
}

void DispatchLoopMessage(MSG& message) noexcept {
    if (RouteKeyboardMessage(message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

}  // namespace zentu
