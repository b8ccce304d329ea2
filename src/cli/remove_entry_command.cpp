/*
 * Registers the remove-entry subcommand and carries it out: the typed index or id is resolved
 * against a fresh inventory, the record is read, the user is asked unless --yes was given, and
 * only then is the registry entry removed. Text for people goes through one set of streams and the
 * JSON document through another. The document is begun once the record is known; exits before that
 * write text alone.
 */
#include "cli/remove_entry_command.h"

#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli_inventory.h"
#include "cli/json_output.h"
#include "cli/program_index.h"
#include "frame/text_encoding.h"
#include "inventory/record_id.h"
#include "inventory/software_info.h"

namespace zentu {

namespace {

// Blanks around the answer and its case are ignored, so " yes " counts; an empty line or other
// text means no.
bool IsYes(const std::wstring& answer) {
    const std::wstring upper = UpperCase(TrimBlanks(answer));
    return upper == L"Y" || upper == L"YES";
}

// The name as the list shows it.
std::wstring Caption(const TSoftInfo& record) {
    return record.IsX64 ? record.DisplayName + L"(x64)" : record.DisplayName;
}

}  // namespace

CLI::App* RegisterRemoveEntryCommand(CLI::App& app, RemoveEntryOptions& options) {
    CLI::App* command =
        app.add_subcommand("remove-entry", "Deletes a program's uninstall entry (not the program) from the registry.");
    CLI::Option* index =
        command->add_option("INDEX", options.index, "The program's index, as 'list' shows it, or its id");
    // The parser refuses INDEX together with --id, so the run has only to check that one of them
    // was given.
    command->add_option("--id", options.id, "The program's id, as 'list --json' gives it")->excludes(index);
    command->add_flag("--yes", options.assumeYes, "Do not ask for confirmation");
    command->add_flag("--json", options.json, "The outcome as one JSON document");
    return command;
}

int RunRemoveEntryCommand(const Platform& platform, const RemoveEntryOptions& options, const ConsoleStreams& console) {
    const ConsoleStreams human = HumanStreams(console, options.json);
    if (options.index.empty() && options.id.empty()) {
        human.err(L"remove-entry needs a program INDEX or --id ID\n");
        return 2;
    }
    TSoftwareInfo inventory(platform, PlainInventoryOptions(platform));
    // A hidden record (a duplicate folded into another, an entry removed before) is no row of the list:
    // a wrong argument like any other index the list does not show.
    const int index = options.id.empty() ? ParseListedProgram(options.index, inventory, human)
                                         : ParseListedId(options.id, inventory, human);
    if (index < 0) return 2;
    TSoftInfo record;
    if (!inventory.GetSoftInfo(index, record)) {
        human.err(L"entry " + std::to_wstring(index) + L" cannot be read\n");
        return 1;
    }
    // Built from the local record before the removal, since the closing message needs it once the
    // entry is gone.
    const std::wstring description = L"\"" + Caption(record) + L"\" (" + RecordKeyText(record) + L")";

    nlohmann::ordered_json document;
    document["Command"] = "remove-entry";
    document["Id"] = Utf8FromWide(RecordId(record));
    document["Index"] = index;
    document["Name"] = Utf8FromWide(record.DisplayName);
    document["Key"] = Utf8FromWide(RecordKeyText(record));
    document["Declined"] = false;
    document["Removed"] = false;
    // Captures the document by reference, so a flag set just before the call is in what gets
    // written. Without --json it only hands the exit code back.
    const auto finish = [&](int exitCode) {
        if (!options.json) return exitCode;
        document["ExitCode"] = exitCode;
        WriteJsonDocument(console, document);
        return exitCode;
    };

    if (!options.assumeYes) {
        human.out(L"Remove the uninstall entry of " + description + L"? [y/N] ");
        std::wstring answer;
        // No reader, a failed read and an answer that is not a yes all end in the same refusal.
        if (!human.readLine || !human.readLine(answer) || !IsYes(answer)) {
            human.out(L"Nothing removed.\n");
            document["Declined"] = true;
            return finish(1);
        }
    }
    if (!inventory.RemoveEntry(index)) {
        human.err(L"could not delete the uninstall key " + RecordKeyText(record) + L"\n");
        return finish(1);
    }
    human.out(L"Removed the uninstall entry of " + description + L"\n");
    document["Removed"] = true;
    return finish(0);
}

}  // namespace zentu
