// "zentu-cli bench-inventory" (hidden): the inventory's collection timed against a raw walk of the keys.
#pragma once

#include "cli/cli_app.h"
#include "platform/platform.h"

namespace zentu {

struct BenchOptions {
    int rounds = 5;
};

// Opens every key below both uninstall keys (and, under WOW64, the 64-bit view's) once and reads all
// its values: the least any listing has to do. Answers the number of keys read.
size_t RawUninstallWalk(const Platform& platform);

// Prints the fastest round of each and the ratio; 2 for a round count below 1.
int RunBenchCommand(const Platform& platform, const BenchOptions& options, const ConsoleStreams& console);

// One raw walk and the number of keys it read: the base a timed "list --json" process is compared to.
int RunRawWalkCommand(const Platform& platform, const ConsoleStreams& console);

}  // namespace zentu
