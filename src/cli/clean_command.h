// "zentu-cli clean": scans one program or file, checks what was found and deletes it as the review window does.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_app.h"
#include "platform/platform.h"

namespace zentu {

class ConsoleInterrupt;

struct CleanOptions {
    std::string index;  // as typed: checked by the command
    std::string path;   // --path
    bool assumeYes = false;
    bool onlyFiles = false;
    bool onlyRegistry = false;
};

CLI::App* RegisterCleanCommand(CLI::App& app, CleanOptions& options);

// Exit codes: 0 nothing found, or every checked item gone or scheduled for the next restart; 1 declined,
// stopped, or some item could not be removed; 2 wrong arguments.
int RunCleanCommand(const Platform& platform, const CleanOptions& options, ConsoleInterrupt* interrupt,
                    const ConsoleStreams& console);

}  // namespace zentu
