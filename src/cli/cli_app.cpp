#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <exception>
#include <string>

#include "cli/bench_command.h"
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
    if (!platform.versions.Read(platform.system.GetExecutablePath(), kNames, 1, resource).ok()) return L"Unknown";
    auto it = resource.strings.find(L"FileVersion");
    return it == resource.strings.end() ? L"Unknown" : it->second;
}

// CLI11 texts may span lines; the console's errors are one line each.
std::wstring OneLine(const std::string& text) {
    std::wstring line = WideFromUtf8(text);
    for (auto& ch : line)
        if (ch == L'\n' || ch == L'\r') ch = L' ';
    return TrimBlanks(line) + L"\n";
}

int ParseAndRun(const Platform& platform, const std::vector<std::wstring>& args, const ConsoleStreams& console,
                const UninstallCommandServices& uninstallServices) {
    CLI::App app{"Zentu Uninstaller console: lists and removes installed programs.", "zentu-cli"};
    app.set_version_flag("--version", [&platform] { return Utf8FromWide(L"zentu-cli " + OwnFileVersion(platform)); });
    app.require_subcommand(0, 1);

    ListOptions list;
    std::string searchText;
    CLI::App* listCommand = app.add_subcommand("list", "Lists the installed programs of a view, in index order.");
    listCommand->add_option("--view", list.viewCode,
                            "View code: 0 every program (default), 1 all programs, 2 toolbars, 3 Windows updates, "
                            "4 recently installed, 5 large programs, 6 rarely used");
    listCommand->add_option("--search", searchText, "Only programs whose name contains this text (any case)");
    listCommand->add_flag("--analyze", list.analyze,
                          "Measure sizes, dates and icons first (one analysis pass; updates the cache)");
    listCommand->add_flag("--json", list.json, "Every field of each listed record as a JSON array");

    RemoveEntryOptions remove;
    CLI::App* removeCommand =
        app.add_subcommand("remove-entry", "Deletes a program's uninstall entry (not the program) from the registry.");
    removeCommand->add_option("INDEX", remove.index, "The program's index, as 'list' shows it")->required();
    removeCommand->add_flag("--yes", remove.assumeYes, "Do not ask for confirmation");

    UninstallOptions uninstall;
    CLI::App* uninstallCommand = RegisterUninstallCommand(app, uninstall);

    ScanOptions scan;
    CLI::App* scanCommand = RegisterScanCommand(app, scan);
    CleanOptions clean;
    CLI::App* cleanCommand = RegisterCleanCommand(app, clean);

    BenchOptions bench;
    CLI::App* benchCommand =
        app.add_subcommand("bench-inventory", "Times the inventory's collection against a raw walk of the keys.");
    benchCommand->group("");  // a developer's tool: left out of --help
    benchCommand->add_option("--rounds", bench.rounds, "Rounds of each (the fastest counts)");
    CLI::App* rawWalkCommand =
        app.add_subcommand("bench-raw-walk", "Reads every uninstall key once, as the least a listing must do.");
    rawWalkCommand->group("");

    std::vector<std::string> utf8Args;  // CLI11 takes them last first
    for (size_t i = args.size(); i > 1; --i) utf8Args.push_back(Utf8FromWide(args[i - 1]));
    try {
        app.parse(utf8Args);
    } catch (const CLI::CallForHelp&) {
        console.out(WideFromUtf8(app.help()));
        return 0;
    } catch (const CLI::CallForVersion& e) {
        console.out(WideFromUtf8(e.what()) + L"\n");
        return 0;
    } catch (const CLI::ParseError& e) {
        console.err(OneLine(e.what()));
        return 2;
    }

    if (listCommand->parsed()) {
        list.searchText = WideFromUtf8(searchText);
        return RunListCommand(platform, list, console);
    }
    if (removeCommand->parsed()) return RunRemoveEntryCommand(platform, remove, console);
    if (uninstallCommand->parsed()) return RunUninstallCliCommand(platform, uninstallServices, uninstall, console);
    if (scanCommand->parsed()) return RunScanCommand(platform, scan, uninstallServices.interrupt, console);
    if (cleanCommand->parsed()) return RunCleanCommand(platform, clean, uninstallServices.interrupt, console);
    if (benchCommand->parsed()) return RunBenchCommand(platform, bench, console);
    if (rawWalkCommand->parsed()) return RunRawWalkCommand(platform, console);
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
        return ParseAndRun(platform, args, console, uninstallServices);
    } catch (const std::exception& e) {
        // Out of memory and the like: report and end, never let it out of the entry point.
        console.err(OneLine(std::string("zentu-cli failed: ") + e.what()));
        return 1;
    }
}

}  // namespace zentu
