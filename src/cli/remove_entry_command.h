// "zentu-cli remove-entry": deletes one program's uninstall key after asking, as the list's command does.
#pragma once

#include <string>

#include "cli/cli_app.h"
#include "platform/platform.h"

namespace zentu {

struct RemoveEntryOptions {
    std::string index;       // as typed: read by the console's one index parser (cli/program_index.h)
    bool assumeYes = false;  // --yes: no question
};

// 0 removed; 1 declined, the entry is not shown (hidden) or its key could not be deleted;
// 2 the text is not an index or the index is outside the inventory.
int RunRemoveEntryCommand(const Platform& platform, const RemoveEntryOptions& options, const ConsoleStreams& console);

}  // namespace zentu
