// "zentu-cli remove-entry": deletes one program's uninstall key after asking, as the list's command does.
#pragma once

#include <cstdint>

#include "cli/cli_app.h"
#include "platform/platform.h"

namespace zentu {

struct RemoveEntryOptions {
    int64_t index = -1;
    bool assumeYes = false;  // --yes: no question
};

// 0 removed; 1 declined, the entry is not shown (hidden) or its key could not be deleted;
// 2 the index is outside the inventory.
int RunRemoveEntryCommand(const Platform& platform, const RemoveEntryOptions& options, const ConsoleStreams& console);

}  // namespace zentu
