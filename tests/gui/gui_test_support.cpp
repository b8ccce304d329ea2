/*
 * Keeps the test's thread handling window messages while it waits for something. PumpUntil is the
 * waiting loop, and TakeScreenshot waits through it too, so the window keeps painting while a
 * runner outside the test takes the picture. The two sides talk through files: a request is
 * written, and a done file answers it.
 */
#include "gui_test_support.h"

#include <cstdlib>

#include "platform/win32/unique_handle.h"

namespace zentu::gui_test {

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Dropped, so a quit message left by a closed window does not end the wait.
            if (message.message == WM_QUIT) continue;
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        if (done()) return true;
        if (::GetTickCount64() >= deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

std::wstring WindowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

bool TakeScreenshot(HWND window, const std::wstring& name) {
    const char* shotDir = std::getenv("ZENTU_SCREENSHOT_DIR");
    if (!shotDir || !*shotDir) return true;
    // Wine maps Z: to the Unix root, so /tmp/shots becomes Z:\tmp\shots.
    std::wstring dir = L"Z:";
    for (const char* c = shotDir; *c; ++c) dir += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    const std::wstring request = dir + L"\\" + name + L".request";
    const std::wstring done = dir + L"\\" + name + L".done";
    ::DeleteFileW(done.c_str());
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    UniqueFileHandle file(::CreateFileW(request.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) return false;
    // Closed before the wait, since it was opened without sharing.
    file.reset();
    return PumpUntil([&] { return ::GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

}  // namespace zentu::gui_test
