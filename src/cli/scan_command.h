// "zentu-cli scan": the Powerful Scan of one program or file, printed as the review tree or as JSON.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_app.h"
#include "cli/scan_target.h"
#include "platform/platform.h"

namespace zentu {

class ConsoleInterrupt;

struct ScanOptions {
    ScanTargetArguments target;  // as typed: checked by the command
    bool json = false;
};

CLI::App* RegisterScanCommand(CLI::App& app, ScanOptions& options);

// Exit codes: 0 scanned (also when nothing was found); 1 stopped by Ctrl+C; 2 wrong arguments or an unknown
// program.
int RunScanCommand(const Platform& platform, const ScanOptions& options, ConsoleInterrupt* interrupt,
                   const ConsoleStreams& console);

}  // namespace zentu
