// "zentu-cli clean": scans one program or file, checks what was found and deletes it as the review window does.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_app.h"
#include "cli/scan_target.h"
#include "inventory/soft_info.h"
#include "platform/platform.h"

namespace zentu {

class ConsoleInterrupt;

struct CleanOptions {
    ScanTargetArguments target;  // as typed: checked by the command
    bool assumeYes = false;
    bool onlyFiles = false;
    bool onlyRegistry = false;
    bool force = false;   // --force: clean a program that is still installed
    bool dryRun = false;  // --dry-run: list what would be deleted, delete nothing
    bool json = false;
};

CLI::App* RegisterCleanCommand(CLI::App& app, CleanOptions& options);

// The program is still there: its uninstall key opens and the file its uninstall command starts exists (the
// installer service counts as always there). A scan of such a program lists the program itself.
bool IsStillInstalledProgram(const Platform& platform, const TSoftInfo& record);

// Exit codes: 0 nothing found, every checked item gone or scheduled for the next restart, or a dry run; 1
// declined, stopped, a program still installed without --force, or some item could not be removed; 2 wrong
// arguments or an unknown program.
int RunCleanCommand(const Platform& platform, const CleanOptions& options, ConsoleInterrupt* interrupt,
                    const ConsoleStreams& console);

}  // namespace zentu
