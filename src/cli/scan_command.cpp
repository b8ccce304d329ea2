/*
 * Runs the scan subcommand: resolves the target to a listed program or a file path, scans it into
 * a review tree and prints that tree as text or JSON. A wrong target ends the command before
 * anything is scanned, and a stopped scan prints no partial tree.
 */
#include "cli/scan_command.h"

#include "cli/cli_inventory.h"
#include "cli/leftover_cli.h"
#include "cli/scan_target.h"
#include "frame/text_encoding.h"
#include "inventory/record_id.h"
#include "uninstall/uninstall_messages.h"

namespace zentu {

CLI::App* RegisterScanCommand(CLI::App& app, ScanOptions& options) {
    CLI::App* command = app.add_subcommand(
        "scan", "Scans for what a program left behind in the registry and on disk, and prints it (deletes nothing).");
    AddScanTargetOptions(*command, options.target);
    command->add_flag("--json", options.json,
                      "The review tree as JSON, with every field of each item and the counts by kind");
    return command;
}

int RunScanCommand(const Platform& platform, const ScanOptions& options, ConsoleInterrupt* interrupt,
                   const ConsoleStreams& console) {
    TSoftwareInfo inventory(platform, PlainInventoryOptions(platform));
    // A negative index stands for a path scan; ResolveScanTarget sets the index for a program and
    // the path for a file.
    int recordIndex = -1;
    std::wstring filePath;
    if (!ResolveScanTarget(platform, options.target, inventory, console, recordIndex, filePath)) return 2;

    ConsoleLeftoverScan scan(platform, inventory);
    ReviewTree tree;
    if (!ScanTarget(scan, recordIndex, filePath, tree, interrupt)) {
        console.err(L"Scan stopped: nothing listed.\n");
        return 1;
    }
    const std::wstring nothingFound = DefaultUninstallMessages().Text(uninstall_message::kNoLeftFind);
    if (options.json) {
        // Standard output stays JSON; the message goes beside it.
        if (tree.Empty()) console.err(nothingFound + L"\n");
        TSoftInfo record;
        // A path scan has no record, and a record may fail to be read; either way the id is left
        // empty.
        const std::wstring id = recordIndex >= 0 && inventory.GetSoftInfo(recordIndex, record) ? RecordId(record) : L"";
        console.out(WideFromUtf8(ReviewTreeJson(tree, {id}).dump(2)) + L"\n");
        return 0;
    }
    console.out(tree.Empty() ? nothingFound + L"\n" : ReviewTreeText(tree));
    return 0;
}

}  // namespace zentu
