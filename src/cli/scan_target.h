// The target of the console's scan and clean: a listed program's index or a file's path, checked.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_app.h"
#include "cli/leftover_cli.h"
#include "inventory/software_info.h"
#include "scan/review_tree.h"

namespace zentu {

// What scan and clean were given, as typed: a program's INDEX (or its id in its place), --id ID, or --path FILE.
struct ScanTargetArguments {
    std::string index;
    std::string id;
    std::string path;
};

// Adds INDEX, --id and --path to the command, one of them at most.
void AddScanTargetOptions(CLI::App& command, ScanTargetArguments& target);

// -1 for a path. False (with a message on stderr) for a wrong target: none given, an index or id that
// is not a listed program, a path without an existing folder.
bool ResolveScanTarget(const Platform& platform, const ScanTargetArguments& target, const TSoftwareInfo& inventory,
                       const ConsoleStreams& console, int& recordIndex, std::wstring& filePath);

// Scans the target into tree, a Ctrl+C stopping it. False when stopped.
bool ScanTarget(ConsoleLeftoverScan& scan, int recordIndex, const std::wstring& filePath, ReviewTree& tree,
                ConsoleInterrupt* interrupt);

}  // namespace zentu
