#include "platform/win32/win32_console_interrupt.h"

#include <atomic>
#include <utility>

#include "platform/win32/windows_header.h"

namespace zentu {

// The system calls the control routine without any context, so the one live object is found
// through this pointer: the only process-wide state, set and cleared by that object.
struct ConsoleControlRoute {
    static std::atomic<Win32ConsoleInterrupt*>& Current() {
        static std::atomic<Win32ConsoleInterrupt*> current{nullptr};
        return current;
    }

    // Runs on a thread the system starts for the event.
    static BOOL WINAPI OnControl(DWORD event) noexcept {
        if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
        Win32ConsoleInterrupt* interrupt = Current().load();
        return interrupt && interrupt->Handle() ? TRUE : FALSE;
    }
};

Win32ConsoleInterrupt::Win32ConsoleInterrupt() {
    Win32ConsoleInterrupt* expected = nullptr;
    if (ConsoleControlRoute::Current().compare_exchange_strong(expected, this)) {
        ::SetConsoleCtrlHandler(&ConsoleControlRoute::OnControl, TRUE);
    }
}

Win32ConsoleInterrupt::~Win32ConsoleInterrupt() {
    Win32ConsoleInterrupt* expected = this;
    if (ConsoleControlRoute::Current().compare_exchange_strong(expected, nullptr)) {
        ::SetConsoleCtrlHandler(&ConsoleControlRoute::OnControl, FALSE);
    }
    std::lock_guard lock(mutex_);  // a control thread inside Handle finishes first
}

void Win32ConsoleInterrupt::SetHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

bool Win32ConsoleInterrupt::Handle() {
    std::lock_guard lock(mutex_);
    if (!handler_) return false;  // no wait under way: Ctrl+C ends the program as usual
    try {
        handler_();
    } catch (...) {
        // The handler only sets flags; nothing may leave the system's control thread.
    }
    return true;
}

}  // namespace zentu
