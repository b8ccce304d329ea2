/*
 * Cleans up after one program or file: it resolves the target, scans for leftovers, checks the
 * items of the wanted kind and deletes them or lists them for a dry run. One JSON document is
 * filled along the way, and once the target is resolved each exit passes through a single closing
 * step that completes and writes it when --json is given. A program that still looks installed is
 * turned away before the scan unless --force is set.
 */
#include "cli/clean_command.h"

#include <nlohmann/json.hpp>

#include "cli/cli_inventory.h"
#include "cli/json_output.h"
#include "cli/leftover_cli.h"
#include "frame/app_frame.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"
#include "inventory/record_id.h"
#include "uninstall/built_in_uninstaller.h"
#include "uninstall/uninstall_messages.h"

namespace zentu {

namespace {

std::wstring StillInstalledRefusal(const TSoftInfo& record) {
    return L"refused: \"" + record.DisplayName +
           L"\" is still installed (its uninstall key and its uninstaller are there), and the scan of an installed "
           L"program lists the program itself; uninstall it first, or give --force to clean it anyway\n";
}

}  // namespace

CLI::App* RegisterCleanCommand(CLI::App& app, CleanOptions& options) {
    CLI::App* command = app.add_subcommand(
        "clean", "Scans for what a program left behind and deletes it, as the Powerful Scan's review does.");
    AddScanTargetOptions(*command, options.target);
    command->add_flag("--yes", options.assumeYes, "Do not ask for confirmation");
    CLI::Option* files =
        command->add_flag("--only-files", options.onlyFiles, "Delete only the files and folders found");
    CLI::Option* registry =
        command->add_flag("--only-registry", options.onlyRegistry, "Delete only the registry keys and values found");
    // Giving both flags is a parse error, so RunCleanCommand never has to choose between them.
    files->excludes(registry);
    command->add_flag("--force", options.force,
                      "Clean a program that is still installed (its uninstall key and uninstaller are there)");
    command->add_flag("--dry-run", options.dryRun, "List what would be deleted and delete nothing");
    command->add_flag("--json", options.json, "What was found and what became of each item, as one JSON document");
    return command;
}

// Both the key and the uninstaller must be there. A key whose uninstaller file has gone answers
// false, so such a broken entry can be cleaned without --force.
bool IsStillInstalledProgram(const Platform& platform, const TSoftInfo& record) {
    if (ReadRegistration(platform.registry, record) != UninstallOutcome::Registration::StillThere) return false;
    const std::wstring command = ExpandUninstallCommand(platform, TAppFrame(platform), record.UninstallString);
    if (IsMsiCommand(command)) return true;
    const std::wstring file = CommandToFilePath(platform, command);
    // An uninstall command that yields no file path counts as not installed.
    return !file.empty() && platform.files.FileExists(file);
}

int RunCleanCommand(const Platform& platform, const CleanOptions& options, ConsoleInterrupt* interrupt,
                    const ConsoleStreams& console) {
    const ConsoleStreams human = HumanStreams(console, options.json);
    TSoftwareInfo inventory(platform, PlainInventoryOptions(platform));
    int recordIndex = -1;
    std::wstring filePath;
    // This exit comes before the document exists, so a wrong target gives exit code 2 and no JSON,
    // even with --json.
    if (!ResolveScanTarget(platform, options.target, inventory, human, recordIndex, filePath)) return 2;
    TSoftInfo record;
    // False for a file target, whose index stays -1. The document then has an empty Id and the
    // file path as its Name, and the installed check is skipped.
    const bool program = recordIndex >= 0 && inventory.GetSoftInfo(recordIndex, record);

    nlohmann::ordered_json document;
    document["Command"] = "clean";
    document["Id"] = Utf8FromWide(program ? RecordId(record) : L"");
    document["Index"] = recordIndex;
    document["Name"] = Utf8FromWide(program ? record.DisplayName : filePath);
    document["Path"] = Utf8FromWide(filePath);
    document["DryRun"] = options.dryRun;
    document["Force"] = options.force;
    document["Refused"] = "";
    document["Stopped"] = false;
    document["Programs"] = nlohmann::ordered_json::array();
    CleanResult cleaned;
    // Captures by reference, so it sees the document and the deletion's result as they are at the
    // call. Its return value is the code it was given, which lets each exit be written as "return
    // finish(code)". On exits before the deletion, cleaned still holds its defaults.
    const auto finish = [&](int exitCode) {
        if (!options.json) return exitCode;
        const nlohmann::ordered_json result = CleanResultJson(cleaned);
        for (auto it = result.begin(); it != result.end(); ++it) {
            // A dry run's would-be deletions stay; otherwise the deletion's items are the document's.
            if (it.key() != "Items" || !document.contains("Items")) document[it.key()] = it.value();
        }
        document["ExitCode"] = exitCode;
        WriteJsonDocument(console, document);
        return exitCode;
    };

    // Tested before the scan and regardless of --dry-run, so even a listing of an installed
    // program needs --force.
    if (program && !options.force && IsStillInstalledProgram(platform, record)) {
        const std::wstring refusal = StillInstalledRefusal(record);
        document["Refused"] = Utf8FromWide(TrimBlanks(refusal));
        human.err(refusal);
        return finish(1);
    }

    ConsoleLeftoverScan scan(platform, inventory);
    ReviewTree tree;
    if (!ScanTarget(scan, recordIndex, filePath, tree, interrupt)) {
        human.err(L"Scan stopped: nothing deleted.\n");
        document["Stopped"] = true;
        return finish(1);
    }
    if (tree.Empty()) {
        human.out(DefaultUninstallMessages().Text(uninstall_message::kNoLeftFind) + L"\n");
        return finish(0);
    }
    human.out(ReviewTreeText(tree));

    const CleanSelection selection = options.onlyFiles      ? CleanSelection::OnlyFiles
                                     : options.onlyRegistry ? CleanSelection::OnlyRegistry
                                                            : CleanSelection::Everything;
    // The checks must be set before the steps below, since both the dry run and the deletion work
    // on the checked items.
    const int checked = CheckItems(tree, selection);
    document["Programs"] = ReviewTreeJson(tree, {program ? RecordId(record) : std::wstring()});
    // Reached when the scan found something but the filter left none of it, for example
    // --only-registry with only files found. It counts as success.
    if (checked == 0) {
        human.out(L"Nothing of that kind was found: nothing deleted.\n");
        return finish(0);
    }
    // Placed ahead of the deletion call, which takes the confirmation setting, so a dry run ends
    // without getting there.
    if (options.dryRun) {
        const std::vector<std::wstring> texts = CheckedItemTexts(tree);
        for (const std::wstring& text : texts) human.out(L"would delete: " + text + L"\n");
        human.out(L"Dry run: " + std::to_wstring(texts.size()) + L" items would be deleted; nothing deleted.\n");
        document["Items"] = WouldDeleteJson(tree);
        return finish(0);
    }
    // The deletion runs as the argument, so cleaned is filled before finish reads it.
    return finish(DeleteCheckedAndReport(platform, tree, options.assumeYes, interrupt, human, &cleaned));
}

}  // namespace zentu
