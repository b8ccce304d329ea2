// Every message loop of the program hands keyboard messages to the window they belong to before it
// dispatches them: that window's shortcuts first, then Tab, the arrows, Enter, Esc and mnemonics as in a dialog.
#pragma once

#include "ui/ui_windows_header.h"

namespace zentu {

// True when the program's top-level window that holds the message's window took it; the loop then
// neither translates nor dispatches it. Messages of other windows and non-keyboard messages: false.
bool RouteKeyboardMessage(MSG& message) noexcept;

// One message a loop of the program took from the queue: routed when it is a key, else translated and
// dispatched.
void DispatchLoopMessage(MSG& message) noexcept;

}  // namespace zentu
