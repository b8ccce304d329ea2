// What the GUI tests share: running this thread's messages until a condition holds, window texts and
// screenshots through the screen runner.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/win32/windows_header.h"
#include "ui/ui_windows_header.h"

namespace zentu::gui_test {

// Wine under load can be slow; nothing waits this long when it works.
inline constexpr int kTimeoutMs = 60000;

// Runs this thread's messages, keys routed as the program's loops route them, until done() holds (true) or
// the time is up (false).
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kTimeoutMs);

std::wstring WindowText(HWND window);

// Presses the keys in order and releases them in reverse through the system's input, as a keyboard does
// (so the windows see the modifiers held); the messages arrive at the focus once the queue runs. False when
// the system refused an event.
bool PressKeys(std::initializer_list<WORD> keys);

// Asks the screen's runner for a picture named name (into ZENTU_SCREENSHOT_DIR) and waits until it was
// taken; true without a runner, false when the request failed or was not served in time.
bool TakeScreenshot(HWND window, const std::wstring& name);

}  // namespace zentu::gui_test
