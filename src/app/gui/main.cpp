// zentu.exe: the desktop front end. One instance per session; a second start brings the first forward.
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "ui/application_windows.h"
#include "ui/keyboard_routing.h"
#include "ui/ui_windows_header.h"

namespace {

constexpr wchar_t kInstanceMutexName[] = L"_Zentu_Uninstaller_";

// Finds the running instance's main window and brings it forward; the caller ends either way.
void ForwardToRunningInstance() {
    HWND running = ::FindWindowW(zentu::kMainWindowClass, nullptr);
    if (!running) return;  // still creating its windows: nothing to bring forward yet
    if (::IsIconic(running)) ::PostMessageW(running, WM_SYSCOMMAND, SC_RESTORE, 0);
    ::SetForegroundWindow(running);
    ::SendMessageW(running, zentu::kShowInstanceMessage, zentu::kShowInstanceWParam, zentu::kShowInstanceLParam);
}

struct LocalFreeDeleter {
    void operator()(wchar_t** memory) const noexcept { ::LocalFree(memory); }
};

// The command line's arguments after the program's name.
std::vector<std::wstring> CommandLineArguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    std::unique_ptr<wchar_t*, LocalFreeDeleter> list(::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!list) return arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(list.get()[i]);
    return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Held for the whole run and never released: the system drops it when the process ends.
    zentu::UniqueHandle instanceMutex(::CreateMutexW(nullptr, TRUE, kInstanceMutexName));
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ForwardToRunningInstance();
        return 0;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS |
                                                       ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    zentu::ComInit com;
    zentu::Win32Platform win32;

    zentu::ApplicationWindows windows(win32.platform());
    if (!windows.Create(CommandLineArguments())) return 1;
    windows.ShowMain(showCommand);

    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) zentu::DispatchLoopMessage(message);
    return static_cast<int>(message.wParam);
}
