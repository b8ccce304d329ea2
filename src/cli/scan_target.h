// The target of the console's scan and clean: a listed program's index or a file's path, checked.
#pragma once

#include <string>

#include "cli/cli_app.h"
#include "cli/leftover_cli.h"
#include "inventory/software_info.h"
#include "scan/review_tree.h"

namespace zentu {

// -1 for a path. False (with a message on stderr) for a wrong target: neither or both given, an index
// that is not a listed program, a path without an existing folder.
bool ResolveScanTarget(const Platform& platform, const std::string& index, const std::string& path,
                       const TSoftwareInfo& inventory, const ConsoleStreams& console, int& recordIndex,
                       std::wstring& filePath);

// Scans the target into tree, a Ctrl+C stopping it. False when stopped.
bool ScanTarget(ConsoleLeftoverScan& scan, int recordIndex, const std::wstring& filePath, ReviewTree& tree,
                ConsoleInterrupt* interrupt);

}  // namespace zentu
