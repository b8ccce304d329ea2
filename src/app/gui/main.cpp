// zentu.exe: the desktop front end. One instance per session; a second start brings the first forward.
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"  // before the seam: keeps its member names free of the A/W macros
#include "ui/main_window.h"
#include "ui/uninstall_window.h"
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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Held for the whole run and never released: the system drops it when the process ends.
    zentu::UniqueHandle instanceMutex(::CreateMutexW(nullptr, TRUE, kInstanceMutexName));
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ForwardToRunningInstance();
        return 0;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    zentu::ComInit com;
    zentu::Win32Platform win32;

    // The other windows (uninstall, forced uninstall, review, log manager, about, community) are created
    // here after the main window, once each, and live for the whole run.
    zentu::TUninstallForm_Main mainWindow(win32.platform());
    zentu::MainWindowLinks links;
    links.uninstall = [&win32](HWND owner, const zentu::TSoftwareInfo& inventory,
                               const std::vector<std::wstring>& jobs, int jobKind) {
        zentu::RunUninstallWindow(win32.platform(), inventory, owner, jobs, jobKind);
    };
    mainWindow.SetLinks(std::move(links));
    if (!mainWindow.Create()) return 1;
    mainWindow.Show(showCommand);

    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
