// "zentu-cli uninstall --scan [--clean]": the run's Powerful Scan after the built-in uninstall (Advanced mode).
#pragma once

#include <nlohmann/json.hpp>

#include "cli/cli_app.h"
#include "inventory/software_info.h"
#include "platform/platform.h"
#include "uninstall/uninstall_run.h"

namespace zentu {

class ConsoleInterrupt;

// run has finished its uninstall step in Advanced mode; inventory still holds the records read before
// the uninstallers removed their keys. Scans every job entry, prints the tree ("No left items found."
// when empty) and, with clean, deletes everything found (asking once unless assumeYes). A program still
// installed after its uninstaller (StillInstalled) is not scanned when cleaning: it is reported as not cleaned.
// 0 done; 1 stopped, declined, a program left uncleaned, or something could not be removed.
// scanJson (may be null) receives the scan's part of the JSON document: "Programs" (the tree as scan --json
// has it), "NotCleaned" (the still installed programs' names), "Stopped" and "Clean" (null without clean).
int ScanAfterUninstall(const Platform& platform, const TSoftwareInfo& inventory, UninstallRun& run, bool clean,
                       bool assumeYes, ConsoleInterrupt* interrupt, const ConsoleStreams& console,
                       nlohmann::ordered_json* scanJson = nullptr);

}  // namespace zentu
