/*
 * Scans for the leftovers of one listed program or of one file, shows them, and deletes the chosen
 * kind. RunCleanCommand goes strictly in order: target, scan, listing, checking of items,
 * deletion. Each step can end the command early, and nothing is deleted before the last one, which
 * also asks for confirmation.
 */
#include "cli/clean_command.h"

#include "cli/cli_inventory.h"
#include "cli/leftover_cli.h"
#include "cli/scan_target.h"
#include "uninstall/uninstall_messages.h"

namespace zentu {

CLI::App* RegisterCleanCommand(CLI::App& app, CleanOptions& options) {
    CLI::App* command = app.add_subcommand(
        "clean", "Scans for what a program left behind and deletes it, as the Powerful Scan's review does.");
    CLI::Option* index = command->add_option("INDEX", options.index, "The program's index, as 'list' shows it");
    CLI::Option* path =
        command->add_option("--path", options.path, "Scan by this file's name and folder instead (forced uninstall)");
    // CLI11 refuses a command line that has both. One with neither passes the parser and goes on
    // to ResolveScanTarget with both texts empty.
    index->excludes(path);
    command->add_flag("--yes", options.assumeYes, "Do not ask for confirmation");
    CLI::Option* files =
        command->add_flag("--only-files", options.onlyFiles, "Delete only the files and folders found");
    CLI::Option* registry =
        command->add_flag("--only-registry", options.onlyRegistry, "Delete only the registry keys and values found");
    files->excludes(registry);
    return command;
}

int RunCleanCommand(const Platform& platform, const CleanOptions& options, ConsoleInterrupt* interrupt,
                    const ConsoleStreams& console) {
    TSoftwareInfo inventory(platform, PlainInventoryOptions(platform));
    int recordIndex = -1;
    std::wstring filePath;
    if (!ResolveScanTarget(platform, options.index, options.path, inventory, console, recordIndex, filePath)) return 2;

    ConsoleLeftoverScan scan(platform, inventory);
    ReviewTree tree;
    // A stopped scan ends here, so a partly filled tree is never offered for deletion.
    if (!ScanTarget(scan, recordIndex, filePath, tree, interrupt)) {
        console.err(L"Scan stopped: nothing deleted.\n");
        return 1;
    }
    if (tree.Empty()) {
        console.out(DefaultUninstallMessages().Text(uninstall_message::kNoLeftFind) + L"\n");
        return 0;
    }
    console.out(ReviewTreeText(tree));

    // With neither flag set everything is chosen. Both cannot come from the command line, because
    // the two options exclude each other.
    const CleanSelection selection = options.onlyFiles      ? CleanSelection::OnlyFiles
                                     : options.onlyRegistry ? CleanSelection::OnlyRegistry
                                                            : CleanSelection::Everything;
    // The tree has items, but perhaps none of the chosen kind: --only-files with only registry
    // finds checks 0 items. Returning here avoids asking about an empty deletion.
    if (CheckItems(tree, selection) == 0) {
        console.out(L"Nothing of that kind was found: nothing deleted.\n");
        return 0;
    }
    return DeleteCheckedAndReport(platform, tree, options.assumeYes, interrupt, console);
}

}  // namespace zentu
