// "zentu-cli check-update": the desktop program's update check, run once and reported.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/cli_app.h"
#include "platform/platform.h"

namespace zentu {

struct CheckUpdateOptions {
    bool json = false;  // one object: OwnVersion, PublishedVersion, Newer, Page
};

// Adds the subcommand to the console's parser; the options are filled when it parses.
CLI::App* RegisterCheckUpdateCommand(CLI::App& app, CheckUpdateOptions& options);

// Runs the same check as the desktop program (also when "CheckForUpdates" turned its check at start-up
// off, since the user asked for this one). 0 when the information file came; 1 when nothing could be
// fetched (no network, an error status, an answer past the size limit), with the report still printed.
int RunCheckUpdateCommand(const Platform& platform, const CheckUpdateOptions& options, const ConsoleStreams& console);

}  // namespace zentu
