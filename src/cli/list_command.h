// "zentu-cli list": prints what a view of the inventory shows, as a table or as JSON.
#pragma once

#include <string>

#include "cli/cli_app.h"
#include "platform/platform.h"

namespace zentu {

struct ListOptions {
    int viewCode = 0;
    std::wstring searchText;
    bool analyze = false;  // run one analysis pass to its end before listing
    bool json = false;
};

// Exit codes as RunCli's; an unknown view code is a wrong argument (2).
int RunListCommand(const Platform& platform, const ListOptions& options, const ConsoleStreams& console);

}  // namespace zentu
