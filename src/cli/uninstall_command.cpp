/*
 * Carries out the uninstall subcommand, for listed programs or one forced file. RunUninstall
 * checks the options, turns the arguments into a job list, asks, and hands the list to an
 * UninstallRun, which reports back through callbacks: one for the restore point's caption, one for
 * program results. Those callbacks print text, keep the counts behind the exit code and fill the
 * report if there is one. A scan for leftovers may follow. RunUninstallCliCommand chooses between
 * plain text and JSON, and writes the document after the run has returned.
 */
#include "cli/uninstall_command.h"

#include <algorithm>
#include <memory>

#include "cli/cli_inventory.h"
#include "cli/json_output.h"
#include "cli/path_argument.h"
#include "cli/program_index.h"
#include "cli/run_report.h"
#include "cli/uninstall_scan.h"
#include "force/forced_file.h"
#include "frame/data_folder.h"
#include "frame/text_encoding.h"
#include "inventory/software_info.h"
#include "platform/console.h"
#include "platform/system_restore.h"
#include "review/uninstall_log.h"
#include "toolbars/toolbar_removal.h"
#include "uninstall/built_in_uninstaller.h"
#include "uninstall/uninstall_run.h"

namespace zentu {

namespace {

constexpr wchar_t kConfirmation[] = L"Are you sure you want to uninstall the selected programs?";

bool IsYes(const std::wstring& answer) {
    const std::wstring upper = UpperCase(TrimBlanks(answer));
    return upper == L"Y" || upper == L"YES";
}

std::wstring WaitEndText(UninstallOutcome::WaitEnd end) {
    switch (end) {
        case UninstallOutcome::WaitEnd::AllEnded:
            return L"all its processes ended";
        case UninstallOutcome::WaitEnd::OnlyBrowsersLeft:
            return L"only a browser was left running";
        case UninstallOutcome::WaitEnd::QueryFailures:
            return L"its processes could no longer be listed";
        case UninstallOutcome::WaitEnd::Cancelled:
            return L"cancelled; the uninstaller may still be running";
        case UninstallOutcome::WaitEnd::None:
            break;
    }
    return L"";
}

// What one program's uninstall did, in one or two lines.
std::wstring DescribeProgram(const MessageTexts& texts, const ProgramResult& result) {
    const UninstallOutcome& outcome = result.outcome;
    std::wstring text = L"[" + result.name + L"] ";
    // A negative index is a forced file. Its outcome's command holds the file's path, and the
    // outcome's path value is not consulted.
    if (result.recordIndex < 0) {
        text += result.fileDeleted              ? L"deleted " + outcome.command
                : result.fileScheduledAtRestart ? L"will be deleted at the next restart: " + outcome.command
                                                : L"could not delete " + outcome.command;
    } else {
        switch (outcome.path) {
            case UninstallOutcome::Path::NoEntry:
                text += L"no such program";
                break;
            case UninstallOutcome::Path::NoQuietForm:
                text += texts.Text(uninstall_message::kNoQuietUninstall) + L"; not started";
                break;
            case UninstallOutcome::Path::BrandedToolbar:
                text += L"toolbar removed directly";
                break;
            case UninstallOutcome::Path::FirefoxExtension:
                text += outcome.scheduledAtRestart ? L"extension file will be deleted at the next restart"
                                                   : L"extension file deleted";
                break;
            case UninstallOutcome::Path::Uninstaller:
                // Start, then failure, then the way the wait ended: an exit code is shown only for
                // an uninstaller that was started, and the reason the wait ended only for one that
                // did not fail.
                if (!outcome.started) {
                    text += L"could not be started: " + StartFailureText(texts, outcome.startStatus) + L"\n    " +
                            outcome.command;
                } else if (UninstallerFailed(outcome)) {
                    text += (outcome.quiet ? L"ran quietly " : L"ran ") + outcome.command +
                            L"\n    failed (exit code " + ExitCodeText(outcome.exitCode) + L")";
                } else {
                    text += (outcome.quiet ? L"ran quietly " : L"ran ") + outcome.command + L"\n    " +
                            WaitEndText(outcome.waitEnd);
                }
                break;
        }
    }
    text += L"; ended " + result.endedAt + L"\n";
    // Asked outside the switch, as an addition to the line above: an uninstaller can run to its
    // end and still leave the program installed.
    if (StillInstalled(outcome)) {
        text += L"[" + result.name + L"] is still installed: its uninstaller did not remove it (declined or failed)\n";
    }
    return text;
}

// Whether the program's removal got under way (an uninstaller started or a direct removal made).
bool GotStarted(const ProgramResult& result) {
    if (result.recordIndex < 0) return result.fileDeleted || result.fileScheduledAtRestart;
    switch (result.outcome.path) {
        case UninstallOutcome::Path::Uninstaller:
            return result.outcome.started;
        case UninstallOutcome::Path::BrandedToolbar:
        case UninstallOutcome::Path::FirefoxExtension:
            return true;
        case UninstallOutcome::Path::NoEntry:
        case UninstallOutcome::Path::NoQuietForm:
            break;
    }
    return false;
}

// Got under way and did not end with a failure code.
bool WentThrough(const ProgramResult& result) { return GotStarted(result) && !UninstallerFailed(result.outcome); }

// The indexes as typed, checked against the inventory: a message on stderr and false for the first bad one.
// An index typed twice is uninstalled once, where it first appears.
bool CheckIndexes(const std::vector<std::string>& typed, const std::vector<std::string>& ids,
                  const TSoftwareInfo& inventory, const ConsoleStreams& console, std::vector<std::wstring>& jobs) {
    // Both lists are reduced to inventory indexes before they are compared, so a program given
    // once by index and once by id also becomes one job. Typing 3 7 3 gives the jobs 3 and 7.
    const auto add = [&jobs](int index) {
        const std::wstring job = std::to_wstring(index);
        if (std::find(jobs.begin(), jobs.end(), job) == jobs.end()) jobs.push_back(job);
    };
    for (const std::string& text : typed) {
        const int index = ParseListedProgram(text, inventory, console);
        if (index < 0) return false;
        add(index);
    }
    // Ids come after all indexes, whatever their order on the command line, because the parser
    // fills two separate lists.
    for (const std::string& id : ids) {
        const int index = ParseListedId(id, inventory, console);
        if (index < 0) return false;
        add(index);
    }
    return true;
}

// Without the system's service (tests, a build without it) the request fails like a missing library.
class NoSystemRestore final : public SystemRestore {
public:
    // Reports failure whatever the request, so a run without the service gets a status to handle
    // and not a null pointer.
    Status SetRestorePoint(const RestorePointRequest&) override { return Status(restore_err::kNoLibrary); }
};

}  // namespace

CLI::App* RegisterUninstallCommand(CLI::App& app, UninstallOptions& options) {
    CLI::App* command = app.add_subcommand(
        "uninstall", "Runs the programs' own uninstallers one after the other and waits for each (Standard mode).");
    CLI::Option* indexes =
        command->add_option("INDEX", options.indexes, "Program indexes, as 'list' shows them, or their ids");
    CLI::Option* file =
        command->add_option("--file", options.file, "Remove this file by force instead (deleted now or at restart)");
    indexes->excludes(file);
    // Kept apart from --file by the command: the help lists an option's exclusions in no fixed order once it has two.
    command->add_option("--id", options.ids, "A program's id, as 'list --json' gives it (may be repeated)");
    command->add_flag("--json", options.json, "The run as one JSON document on stdout; the text goes to stderr");
    CLI::Option* on = command->add_flag("--restore-point", options.restorePoint,
                                        "Create a restore point first (default: the stored choice)");
    CLI::Option* off = command->add_flag("--no-restore-point", options.noRestorePoint, "Create no restore point");
    // The two flags give three states: neither leaves the stored choice, one forces it on, the
    // other off. Both at once is refused by the parser.
    on->excludes(off);
    command->add_flag("--yes", options.assumeYes, "Do not ask for confirmation");
    CLI::Option* scan = command->add_flag("--scan", options.scan, "Then scan for what the programs left behind");
    // The parser refuses --clean without --scan, so a deletion cannot be asked for without the
    // scan it works from.
    command->add_flag("--clean", options.clean, "And delete everything the scan found")->needs(scan);
    // Kept apart from --file and --restore-point by the command, as --id is.
    command->add_flag(
        "--quiet", options.quiet,
        "Run each program's quiet uninstall, with no restore point; a program with none known is not started");
    return command;
}

namespace {

// The run; report (may be null) receives what the JSON document tells.
int RunUninstall(const Platform& platform, const UninstallCommandServices& services, const UninstallOptions& options,
                 const ConsoleStreams& console, UninstallRunReport* report) {
    // These checks cover combinations the parser does not refuse. They come before the inventory
    // is built and return 2, the code for a wrong argument.
    const bool forcedFile = !options.file.empty();
    if (forcedFile && !options.ids.empty()) {
        console.err(L"give either programs (INDEX, --id ID) or --file PATH\n");
        return 2;
    }
    if (options.quiet && (forcedFile || options.restorePoint)) {
        console.err(L"--quiet goes with neither --file nor --restore-point\n");
        return 2;
    }
    if (!forcedFile && options.indexes.empty() && options.ids.empty()) {
        console.err(L"uninstall needs at least one INDEX or --file PATH\n");
        return 2;
    }

    TSoftwareInfo inventory(platform, PlainInventoryOptions(platform));
    // Holds indexes as decimal text, or the single path of a forced file; the kind passed with the
    // list says which. It is handed over by address, so it is declared out here to last through
    // the run.
    std::vector<std::wstring> jobs;
    if (forcedFile) {
        jobs.push_back(WideFromUtf8(options.file));
        if (!platform.files.FileExists(jobs.front())) {
            // A path that names nothing is a wrong argument, as scan --path has it.
            console.err(MissingPathMessage(MissingPath::File, jobs.front()));
            return 2;
        }
        // The desktop's forced uninstall asks the same question.
        if (!IsForcedFileAllowed(platform, jobs.front())) {
            // A refusal returns 1 and not 2, since the argument does name a file: with --json a
            // document is still written, and the reason goes into it.
            console.err(L"refused: " + jobs.front() +
                        L": a forced uninstall never removes a file in the Windows folder or another protected "
                        L"folder (give the file's full path)\n");
            if (report) {
                report->refused =
                    L"a forced uninstall never removes a file in the Windows folder or another protected folder";
            }
            return 1;
        }
    } else if (!CheckIndexes(options.indexes, options.ids, inventory, console, jobs)) {
        return 2;
    }

    if (!options.assumeYes) {
        console.out(std::wstring(kConfirmation) + L" [y/N] ");
        std::wstring answer;
        // No reader, a failed read and an answer that is not a yes all decline, so without --yes
        // nothing is started unless somebody agrees.
        if (!console.readLine || !console.readLine(answer) || !IsYes(answer)) {
            console.out(L"Nothing uninstalled.\n");
            if (report) report->declined = true;
            return 1;
        }
    }

    const std::wstring dataFolder = GetDataFolder(platform);
    UninstallLog log(platform, dataFolder);
    NoMessagePump pump;  // the console has no queue to keep alive
    ToolbarRemoval toolbars(platform, pump);
    NoSystemRestore noRestore;
    // noRestore is a named local because the reference must stay valid for the whole run.
    SystemRestore& restore = services.systemRestore ? *services.systemRestore : noRestore;
    BuiltInUninstaller uninstaller(platform, inventory.Records(), pump, toolbars);
    // Declared after the objects it is given, so it is destroyed before them; keep that order when
    // adding a dependency.
    UninstallRun run(UninstallRunDependencies{platform, uninstaller, restore, log, dataFolder + L"\\Select.ini"});

    // Begins with the stored choice and lets the flags override it. --quiet has the last word: a
    // stored yes becomes no, because true && !true is false. Asking for the scan is what turns
    // standard mode off.
    bool restorePoint = run.CreateRestorePointChecked();
    if (options.restorePoint) restorePoint = true;
    if (options.noRestorePoint) restorePoint = false;
    run.ChooseForThisRun(/*standardMode=*/!options.scan, restorePoint && !options.quiet);

    const std::wstring restoreFinished = run.Texts().Text(uninstall_message::kCreateRPFinish);
    const std::wstring restoreFailed = run.Texts().Text(uninstall_message::kCreateRPFailed);
    const std::wstring restoreSkipped = run.Texts().Text(uninstall_message::kCreateRPSkip);
    // The end of the step is recognised by comparing captions, so the three texts are fetched from
    // the run's own messages. The lambda holds references to them and to the report, which all
    // outlive the call to Run.
    run.RestorePointTitle().SetOnChange([&](const std::wstring& caption) {
        // Only the step's end; the waiting dots would flood the console.
        if (caption == restoreFinished || caption == restoreFailed || caption == restoreSkipped) {
            console.out(caption + L"\n");
        }
        // A skipped step is printed above but not recorded, so a requested restore point then
        // stays "NotReached".
        if (report && caption == restoreFinished) report->restorePoint = "Created";
        if (report && caption == restoreFailed) report->restorePoint = "Failed";
    });
    // Read back after ChooseForThisRun, so that the report tells the choice for this run and not
    // the stored one. It must be set before Run, or it would overwrite what the callback records.
    if (report) {
        report->restorePointRequested = run.CreateRestorePointChecked();
        report->restorePoint = report->restorePointRequested ? "NotReached" : "NotRequested";
    }
    int programs = 0;
    int notThrough = 0;
    run.SetProgramObserver([&](const ProgramResult& result) {
        ++programs;
        if (!WentThrough(result)) ++notThrough;
        console.out(DescribeProgram(run.Texts(), result));
        if (report) report->programs.push_back(MakeProgramRunReport(result, inventory, run.Texts()));
    });

    run.SetJobList(&jobs, forcedFile      ? job_kind::kForcedFile
                          : options.quiet ? job_kind::kQuietPrograms
                                          : job_kind::kPrograms);
    run.Show();
    {
        // The block ends the handler's life right after Run, so Ctrl+C asks this run to cancel
        // only while it is working.
        ScopedInterruptHandler onCtrlC(services.interrupt, [&run] { run.CancelWait(); });
        run.Run();
    }

    // Leaves before the log path and the scan, so --scan and --clean do nothing after a cancelled
    // run.
    if (run.Cancelled()) {
        console.out(L"Cancelled: the remaining programs were not started and nothing was written to the log.\n");
        if (report) report->cancelled = true;
        return 1;
    }
    const std::wstring logPath = log.LogFilePath(platform.system.GetLocalTime());
    if (report) {
        report->logFile = logPath;
        report->logWritten = run.LogWritten();
    }
    console.out(run.FinishedText() + (run.LogWritten() ? L" Log: " : L" Log: could not be written: ") + logPath +
                L"\n");
    if (notThrough > 0) {
        console.out(std::to_wstring(notThrough) + L" of " + std::to_wstring(programs) +
                    L" uninstalls failed or could not be started.\n");
    }
    // Succeeds only if at least one program was reported and all of them went through. With 3
    // programs and 1 failure the text says 1 of 3 and the code is 1; a run that reported none
    // gives 1 as well.
    const int uninstallCode = programs > 0 && notThrough == 0 ? 0 : 1;
    if (!options.scan) return uninstallCode;
    // Scanned even when no uninstaller started: what it would have removed is still there.
    nlohmann::ordered_json scanJson;
    const int scanCode = ScanAfterUninstall(platform, inventory, run, options.clean, options.assumeYes,
                                            services.interrupt, console, &scanJson);
    if (report) report->scan = std::move(scanJson);
    // An uninstall failure hides the scan's own code, which is returned only when every reported
    // uninstall went through.
    return uninstallCode != 0 ? uninstallCode : scanCode;
}

}  // namespace

int RunUninstallCliCommand(const Platform& platform, const UninstallCommandServices& services,
                           const UninstallOptions& options, const ConsoleStreams& console) {
    if (!options.json) return RunUninstall(platform, services, options, console, nullptr);
    UninstallRunReport report;
    // The run's text is sent through the human streams, which leaves the caller's own console for
    // the document alone.
    const int exitCode = RunUninstall(platform, services, options, HumanStreams(console, true), &report);
    // A wrong argument is told on stderr alone: there was no run to report.
    if (exitCode != 2) WriteJsonDocument(console, UninstallRunReportJson(report, exitCode));
    return exitCode;
}

}  // namespace zentu
