// "zentu-cli remove-entry": deletes one program's uninstall key after asking, as the list's command does.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_app.h"
#include "platform/platform.h"

namespace zentu {

struct RemoveEntryOptions {
    std::string index;       // as typed: read by the console's one index parser (cli/program_index.h)
    std::string id;          // --id: the record's id instead
    bool assumeYes = false;  // --yes: no question
    bool json = false;       // --json: the outcome as one JSON document
};

// Adds the subcommand to the console's parser; the options are filled when it parses.
CLI::App* RegisterRemoveEntryCommand(CLI::App& app, RemoveEntryOptions& options);

// 0 removed; 1 declined or its key could not be deleted; 2 the text is not the index or id of a listed program
// (not a number, outside the inventory, an unknown id, or a record the list hides), or neither was given.
int RunRemoveEntryCommand(const Platform& platform, const RemoveEntryOptions& options, const ConsoleStreams& console);

}  // namespace zentu
