#include "gui_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "ui/keyboard_routing.h"

namespace zentu::gui_test {

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) continue;
            DispatchLoopMessage(message);  // as the program's loops do: the windows' keys first
        }
        if (done()) return true;
        if (::GetTickCount64() >= deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

bool PressKeys(std::initializer_list<WORD> keys) {
    // The keys of the extended block, which a keyboard sends with the extended flag.
    constexpr WORD kExtended[] = {VK_DELETE, VK_INSERT, VK_HOME, VK_END,  VK_PRIOR, VK_NEXT,    VK_LEFT,
                                  VK_RIGHT,  VK_UP,     VK_DOWN, VK_APPS, VK_RMENU, VK_RCONTROL};
    auto isExtended = [&](WORD key) {
        return std::find(std::begin(kExtended), std::end(kExtended), key) != std::end(kExtended);
    };
    std::vector<INPUT> inputs;
    auto add = [&](WORD key, bool release) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = (release ? KEYEVENTF_KEYUP : 0) | (isExtended(key) ? KEYEVENTF_EXTENDEDKEY : 0);
        inputs.push_back(input);
    };
    for (WORD key : keys) add(key, false);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) add(*key, true);
    const UINT count = static_cast<UINT>(inputs.size());
    return ::SendInput(count, inputs.data(), sizeof(INPUT)) == count;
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
