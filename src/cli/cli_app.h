// The console front end's logic: argument parsing and commands, over the platform seam.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"

namespace zentu {

// Runs the command line (args[0] is the program). Exit codes, the same for every command: 0 done; 1 declined,
// cancelled, or not all could be done; 2 wrong arguments or an unknown program.
int RunCli(const Platform& platform, const std::vector<std::wstring>& args, const ConsoleStreams& console);

// The same, with the services "uninstall" needs beyond the platform (cli/uninstall_command.h).
struct UninstallCommandServices;
int RunCli(const Platform& platform, const std::vector<std::wstring>& args, const ConsoleStreams& console,
           const UninstallCommandServices& uninstallServices);

}  // namespace zentu
