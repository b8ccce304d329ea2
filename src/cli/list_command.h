// "zentu-cli list": prints what a view of the inventory shows, as a table or as JSON.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "inventory/software_info.h"
#include "platform/platform.h"

namespace zentu {

struct ListOptions {
    int viewCode = 0;
    std::wstring searchText;
    bool analyze = false;  // run one analysis pass to its end before listing
    bool json = false;
};

// Adds the subcommand to the console's parser; the options are filled when it parses. --view takes a
// view's name ("recent") or its code ("4").
CLI::App* RegisterListCommand(CLI::App& app, ListOptions& options);

// The --view help: each view's name and code with what it lists.
std::string ViewOptionHelp();

// The rows as an aligned table: index, name (with "(x64)"), version, publisher, size, install date. A cell
// wider than its column's limit (60 for the name) ends in "…"; control characters show as a blank or "?".
std::wstring FormatListingTable(const std::vector<SoftwareListItem>& items);
// The rows' records as a JSON array, one object per line.
std::wstring FormatListingJson(const TSoftwareInfo& inventory, const std::vector<SoftwareListItem>& items,
                               const LocaleFormats& formats);

// Exit codes as RunCli's; an unknown view code is a wrong argument (2).
int RunListCommand(const Platform& platform, const ListOptions& options, const ConsoleStreams& console);

}  // namespace zentu
