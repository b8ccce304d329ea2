/*
 * Turns a command line into one command's run and an exit code. Each command registers a parser
 * bound to its own options struct and is paired with a function that runs it; after parsing, the
 * entry whose parser was used is run. Help, version and parse errors arrive as CLI11 exceptions
 * and are answered without running a command. The help command rewrites its arguments to the
 * --help form and parses again. An outer layer turns exceptions that escape a command into one
 * error line.
 */
#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "cli/bench_command.h"
#include "cli/check_update_command.h"
#include "cli/clean_command.h"
#include "cli/list_command.h"
#include "cli/remove_entry_command.h"
#include "cli/scan_command.h"
#include "cli/uninstall_command.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

std::wstring OwnFileVersion(const Platform& platform) {
    static const std::wstring kNames[] = {L"FileVersion"};
    VersionResource resource;
    // A failed read and a resource without the string both give "Unknown", so --version still
    // prints a line and exits with 0.
    if (!platform.versions.Read(platform.system.GetExecutablePath(), kNames, 1, resource).ok()) return L"Unknown";
    auto it = resource.strings.find(L"FileVersion");
    return it == resource.strings.end() ? L"Unknown" : it->second;
}

// CLI11 texts may span lines; the console's errors are one line each.
std::wstring OneLine(const std::string& text) {
    // Each line-break character becomes one blank, so "a\r\nb" comes out with two blanks between
    // the letters. Trimming keeps a trailing break from leaving blanks before the final newline.
    std::wstring line = WideFromUtf8(text);
    for (auto& ch : line)
        if (ch == L'\n' || ch == L'\r') ch = L' ';
    return TrimBlanks(line) + L"\n";
}

// The developer's timing tools: left out of --help.
CLI::App* RegisterBenchInventoryCommand(CLI::App& app, BenchOptions& options) {
    CLI::App* command =
        app.add_subcommand("bench-inventory", "Times the inventory's collection against a raw walk of the keys.");
    // CLI11 omits a subcommand with an empty group from the help listing but still parses it.
    command->group("");
    command->add_option("--rounds", options.rounds, "Rounds of each (the fastest counts)");
    return command;
}

CLI::App* RegisterRawWalkCommand(CLI::App& app) {
    CLI::App* command =
        app.add_subcommand("bench-raw-walk", "Reads every uninstall key once, as the least a listing must do.");
    command->group("");
    return command;
}

// One console command: its parser and what runs when the command line named it. A new command adds its
// Register function and one entry to the list in ParseAndRun.
struct ConsoleCommand {
    // Owned by the CLI::App it was added to, so an entry must not outlive that app.
    CLI::App* parser;
    std::function<int()> run;
};

// "help [COMMAND]" is "--help" / "COMMAND --help" said another way: the same text, the same exit code.
std::vector<std::wstring> HelpFlagArgs(const std::vector<std::wstring>& args, const std::string& topic) {
    // "zentu-cli help clean" becomes "zentu-cli clean --help", and a bare "help" becomes
    // "zentu-cli --help". The --help flag ends the second parse with the help text, so the
    // rewriting happens only once.
    std::vector<std::wstring> asFlag{args.empty() ? std::wstring(L"zentu-cli") : args.front()};
    if (!topic.empty()) asFlag.push_back(WideFromUtf8(topic));
    asFlag.push_back(L"--help");
    return asFlag;
}

int ParseAndRun(const Platform& platform, const std::vector<std::wstring>& args, const ConsoleStreams& console,
                const UninstallCommandServices& uninstallServices) {
    CLI::App app{"Zentu Uninstaller console: lists and removes installed programs.", "zentu-cli"};
    app.set_version_flag("--version", [&platform] { return Utf8FromWide(L"zentu-cli " + OwnFileVersion(platform)); });
    // No command at all is allowed and prints the help at the end. The limit of one also matters
    // to "help clean": with "help" already taken, "clean" is not read as a second command and
    // lands in helpTopic.
    app.require_subcommand(0, 1);

    // The parsers write into these structs and the run functions read them, both by reference, so
    // they must stay alive until the command has returned.
    ListOptions list;
    RemoveEntryOptions remove;
    UninstallOptions uninstall;
    ScanOptions scan;
    CleanOptions clean;
    BenchOptions bench;
    CheckUpdateOptions checkUpdate;
    std::string helpTopic;
    ConsoleInterrupt* const interrupt = uninstallServices.interrupt;
    const std::vector<ConsoleCommand> commands = {
        {RegisterListCommand(app, list), [&] { return RunListCommand(platform, list, console); }},
        {RegisterRemoveEntryCommand(app, remove), [&] { return RunRemoveEntryCommand(platform, remove, console); }},
        {RegisterUninstallCommand(app, uninstall),
         [&] { return RunUninstallCliCommand(platform, uninstallServices, uninstall, console); }},
        {RegisterScanCommand(app, scan), [&] { return RunScanCommand(platform, scan, interrupt, console); }},
        {RegisterCleanCommand(app, clean), [&] { return RunCleanCommand(platform, clean, interrupt, console); }},
        {RegisterCheckUpdateCommand(app, checkUpdate),
         [&] { return RunCheckUpdateCommand(platform, checkUpdate, console); }},
        {RegisterBenchInventoryCommand(app, bench), [&] { return RunBenchCommand(platform, bench, console); }},
        {RegisterRawWalkCommand(app), [&] { return RunRawWalkCommand(platform, console); }},
    };
    CLI::App* helpCommand = app.add_subcommand("help", "Prints this help, or a command's help when given its name.");
    helpCommand->add_option("COMMAND", helpTopic, "The command whose help to print");

    std::vector<std::string> utf8Args;  // CLI11 takes them last first
    // Starting at the end and stopping above index 0 leaves out the program's name: "zentu-cli
    // list --json" gives "--json", "list". An empty argument list gives no arguments, with no
    // index running below zero.
    for (size_t i = args.size(); i > 1; --i) utf8Args.push_back(Utf8FromWide(args[i - 1]));
    // The help and version exceptions derive from ParseError, so their handlers have to stand
    // first; otherwise --help would be reported as an error with exit code 2.
    try {
        app.parse(utf8Args);
    } catch (const CLI::CallForHelp&) {
        // CLI11 passes the call on to the subcommand that was parsed, so "clean --help" prints the
        // help of "clean".
        console.out(WideFromUtf8(app.help()));
        return 0;
    } catch (const CLI::CallForVersion& e) {
        console.out(WideFromUtf8(e.what()) + L"\n");
        return 0;
    } catch (const CLI::ParseError& e) {
        console.err(OneLine(e.what()));
        return 2;
    }

    if (helpCommand->parsed()) {
        // Checked here because the topic is free text to the parser. The list of commands includes
        // the hidden timing tools, so their help can be asked for by name.
        const bool known = helpTopic.empty() || helpTopic == helpCommand->get_name() ||
                           std::any_of(commands.begin(), commands.end(),
                                       [&](const ConsoleCommand& c) { return c.parser->get_name() == helpTopic; });
        if (!known) {
            console.err(L"unknown command '" + WideFromUtf8(helpTopic) + L"' (see 'zentu-cli help')\n");
            return 2;
        }
        return ParseAndRun(platform, HelpFlagArgs(args, helpTopic), console, uninstallServices);
    }
    // At most one parser can have been used, so the order of the list does not affect which
    // command runs.
    for (const ConsoleCommand& command : commands)
        if (command.parser->parsed()) return command.run();
    console.out(WideFromUtf8(app.help()));
    return 0;
}

}  // namespace

int RunCli(const Platform& platform, const std::vector<std::wstring>& args, const ConsoleStreams& console) {
    return RunCli(platform, args, console, UninstallCommandServices{});
}

int RunCli(const Platform& platform, const std::vector<std::wstring>& args, const ConsoleStreams& console,
           const UninstallCommandServices& uninstallServices) {
    try {
        // Parse errors are already answered inside with exit code 2; an exception that arrives
        // here gives 1.
        return ParseAndRun(platform, args, console, uninstallServices);
    } catch (const std::exception& e) {
        // Out of memory and the like: report and end, never let it out of the entry point.
        console.err(OneLine(std::string("zentu-cli failed: ") + e.what()));
        return 1;
    }
}

}  // namespace zentu
