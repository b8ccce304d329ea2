// "zentu-cli uninstall": the Standard-mode uninstall road for listed programs, or the forced removal of a file.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/platform.h"

namespace zentu {

class SystemRestore;
class ConsoleInterrupt;

// What the command needs beyond the platform; without a System Restore service no restore point is
// made, without an interrupt Ctrl+C ends the program as usual.
struct UninstallCommandServices {
    SystemRestore* systemRestore = nullptr;
    ConsoleInterrupt* interrupt = nullptr;
};

struct UninstallOptions {
    std::vector<std::string> indexes;  // as typed: checked by the command, not by the parser
    std::string file;                  // --file: job kind 1
    bool restorePoint = false;         // --restore-point
    bool noRestorePoint = false;       // --no-restore-point
    bool assumeYes = false;            // --yes
    bool scan = false;                 // --scan: Advanced mode, the Powerful Scan afterwards (cli/uninstall_scan.h)
    bool clean = false;                // --clean: and everything it found deleted
    bool quiet = false;                // --quiet: each program's quiet form, no restore point (job kind 2)
    std::vector<std::string> ids;      // --id: programs by their ids, after the indexes
    bool json = false;                 // --json: the run as one JSON document (cli/run_report.h)
};

// Adds the subcommand to the console's parser; the options are filled when it parses.
CLI::App* RegisterUninstallCommand(CLI::App& app, UninstallOptions& options);

// Exit codes: 0 the run went through; 1 declined, cancelled, a file that may not be removed by force, or an
// uninstaller that could not be started or ended with a failure code, or with --clean a program still
// installed after its uninstaller (left whole), or with --quiet a program with no quiet uninstall known (not
// started); 2 wrong arguments: an index or id that is not a listed program or
// a --file that does not exist (then no JSON document is written).
int RunUninstallCliCommand(const Platform& platform, const UninstallCommandServices& services,
                           const UninstallOptions& options, const ConsoleStreams& console);

}  // namespace zentu
