// zentu-cli.exe: the console front end over the same core the GUI uses.
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/uninstall_command.h"
#include "platform/win32/win32_console_interrupt.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_system_restore.h"
#include "platform/win32/windows_header.h"

int wmain(int argc, wchar_t** argv) {
    // Under Wine the first program that needs the desktop starts the desktop process as its own child.
    // Were that an uninstaller, the desktop would sit in its job and the wait for the job would never
    // end; asking for the desktop here makes it ours. On Windows the desktop always exists.
    ::GetDesktopWindow();
    zentu::Win32Platform win32;
    std::vector<std::wstring> args(argv, argv + argc);
    zentu::ConsoleStreams console = zentu::Win32ConsoleStreams();
    zentu::Win32SystemRestore systemRestore;
    zentu::Win32ConsoleInterrupt interrupt;
    return zentu::RunCli(win32.platform(), args, console, zentu::UninstallCommandServices{&systemRestore, &interrupt});
}
