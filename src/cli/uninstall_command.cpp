/*
 * Runs the uninstallers of the chosen programs one after the other, or removes one file by force,
 * and reports each result as it comes. The arguments become a job list, the user confirms it once,
 * and an UninstallRun works through it with the log, restore point service and uninstaller built
 * here. Observers set before the run print its progress and note whether anything got started,
 * which decides the exit code. With a scan requested, the same run and inventory are passed on to
 * ScanAfterUninstall.
 */
#include "cli/uninstall_command.h"

#include <memory>

#include "cli/cli_inventory.h"
#include "cli/console_interrupt.h"
#include "cli/uninstall_scan.h"
#include "frame/data_folder.h"
#include "frame/text_encoding.h"
#include "inventory/software_info.h"
#include "platform/system_restore.h"
#include "review/uninstall_log.h"
#include "uninstall/built_in_uninstaller.h"
#include "uninstall/uninstall_run.h"

namespace zentu {

namespace {

constexpr wchar_t kConfirmation[] = L"Are you sure you want to uninstall the selected programs?";

// Only "y" or "yes" in any case, with or without blanks around it, is consent; an empty answer is
// not.
bool IsYes(const std::wstring& answer) {
    const std::wstring upper = UpperCase(TrimBlanks(answer));
    return upper == L"Y" || upper == L"YES";
}

std::wstring StatusText(Status status) { return L"error " + std::to_wstring(status.code()); }

// The switch has no default, so a compiler that checks enum switches can point out a value added
// later. None gives an empty text.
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
std::wstring DescribeProgram(const ProgramResult& result) {
    const UninstallOutcome& outcome = result.outcome;
    std::wstring text = L"[" + result.name + L"] ";
    // A negative record index marks a forced file. There was no uninstaller to run, and
    // outcome.command is printed as the name of the file.
    if (result.recordIndex < 0) {
        text += result.fileDeleted              ? L"deleted " + outcome.command
                : result.fileScheduledAtRestart ? L"will be deleted at the next restart: " + outcome.command
                                                : L"could not delete " + outcome.command;
    } else {
        switch (outcome.path) {
            case UninstallOutcome::Path::NoEntry:
                text += L"no such program";
                break;
            case UninstallOutcome::Path::BrandedToolbar:
                text += L"toolbar removed directly";
                break;
            case UninstallOutcome::Path::FirefoxExtension:
                text += outcome.scheduledAtRestart ? L"extension file will be deleted at the next restart"
                                                   : L"extension file deleted";
                break;
            case UninstallOutcome::Path::Uninstaller:
                // The line break and indent put the way the wait ended, or the start error, on a
                // second line under the command.
                text += L"ran " + outcome.command + L"\n    ";
                text += outcome.started ? WaitEndText(outcome.waitEnd)
                                        : L"could not be started (" + StatusText(outcome.startStatus) + L")";
                break;
        }
    }
    return text + L"; ended " + result.endedAt + L"\n";
}

// Whether the program's removal got under way (an uninstaller started or a direct removal made).
bool GotStarted(const ProgramResult& result) {
    // For a forced file, a deletion put off to the next restart counts as started too.
    if (result.recordIndex < 0) return result.fileDeleted || result.fileScheduledAtRestart;
    switch (result.outcome.path) {
        case UninstallOutcome::Path::Uninstaller:
            return result.outcome.started;
        case UninstallOutcome::Path::BrandedToolbar:
        case UninstallOutcome::Path::FirefoxExtension:
            // These two paths run no uninstaller, so the started flag is not asked; reaching them
            // is enough.
            return true;
        case UninstallOutcome::Path::NoEntry:
            break;
    }
    return false;
}

// Digits with an optional sign, however large.
bool IsDecimalNumber(const std::wstring& text) {
    // Works on characters without converting, so a number too large for an int is still
    // recognised. "-5" and "99999999999" pass, while "", "+" and "1a" do not.
    size_t start = (!text.empty() && (text[0] == L'-' || text[0] == L'+')) ? 1 : 0;
    if (start == text.size()) return false;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
    }
    return true;
}

// The indexes as typed, checked against the inventory: a message on stderr and false for the first bad one.
bool CheckIndexes(const std::vector<std::string>& typed, const TSoftwareInfo& inventory, const ConsoleStreams& console,
                  std::vector<std::wstring>& jobs) {
    const int count = inventory.Count();
    for (const std::string& text : typed) {
        const std::wstring entry = WideFromUtf8(text);
        const int index = ParseJobIndex(entry);
        // This only picks the message. When ParseJobIndex gives a negative value, text that is not
        // a number is called no index, and a number such as "-3" falls through to the range
        // message.
        if (index < 0 && !IsDecimalNumber(entry)) {
            console.err(L"'" + entry + L"' is not a program index (see 'zentu-cli list')\n");
            return false;
        }
        TSoftInfo record;
        if (index < 0 || index >= count || !inventory.GetSoftInfo(index, record)) {
            console.err(L"index " + entry + L" is out of range (" +
                        (count == 0 ? std::wstring(L"the inventory is empty")
                                    : L"valid indexes are 0 to " + std::to_wstring(count - 1)) +
                        L")\n");
            return false;
        }
        // Hidden records keep their index in the inventory, so one can be in range and still not
        // be offered by the list.
        if (record.Hidden) {
            console.err(L"index " + entry + L" is not shown in the list\n");
            return false;
        }
        // The job gets the parsed number written out again, not the typed text. On failure, jobs
        // may already hold earlier entries, and the caller gives up without using them.
        jobs.push_back(std::to_wstring(index));
    }
    return true;
}

// Without the system's service (tests, a build without it) the request fails like a missing library.
class NoSystemRestore final : public SystemRestore {
public:
    // Makes no restore point and reports the error code for a missing library, so the run needs no
    // special case for a null service.
    Status SetRestorePoint(const RestorePointRequest&) override { return Status(restore_err::kNoLibrary); }
};

}  // namespace

// The parser writes into options when it parses, so options must live until then. The indexes stay
// text here and are checked later against the inventory.
CLI::App* RegisterUninstallCommand(CLI::App& app, UninstallOptions& options) {
    CLI::App* command = app.add_subcommand(
        "uninstall", "Runs the programs' own uninstallers one after the other and waits for each (Standard mode).");
    CLI::Option* indexes = command->add_option("INDEX", options.indexes, "Program indexes, as 'list' shows them");
    CLI::Option* file =
        command->add_option("--file", options.file, "Remove this file by force instead (deleted now or at restart)");
    indexes->excludes(file);
    CLI::Option* on = command->add_flag("--restore-point", options.restorePoint,
                                        "Create a restore point first (default: the stored choice)");
    CLI::Option* off = command->add_flag("--no-restore-point", options.noRestorePoint, "Create no restore point");
    on->excludes(off);
    command->add_flag("--yes", options.assumeYes, "Do not ask for confirmation");
    CLI::Option* scan = command->add_flag("--scan", options.scan, "Then scan for what the programs left behind");
    // The parser refuses --clean without --scan, since there would be no found items to delete.
    command->add_flag("--clean", options.clean, "And delete everything the scan found")->needs(scan);
    return command;
}

int RunUninstallCliCommand(const Platform& platform, const UninstallCommandServices& services,
                           const UninstallOptions& options, const ConsoleStreams& console) {
    const bool forcedFile = !options.file.empty();
    // Tested before the inventory is read, so a call without a target costs nothing.
    if (!forcedFile && options.indexes.empty()) {
        console.err(L"uninstall needs at least one INDEX or --file PATH\n");
        return 2;
    }

    TSoftwareInfo inventory(platform, PlainInventoryOptions(platform));
    std::vector<std::wstring> jobs;
    if (forcedFile) {
        jobs.push_back(WideFromUtf8(options.file));
        // A missing file gives exit code 1, unlike a bad index, which counts as a wrong argument
        // and gives 2.
        if (!platform.files.FileExists(jobs.front())) {
            console.err(L"no such file: " + jobs.front() + L"\n");
            return 1;
        }
    } else if (!CheckIndexes(options.indexes, inventory, console, jobs)) {
        return 2;
    }

    // One answer covers the whole job list. The question comes before the log and the run are
    // created, so declining leaves nothing to undo.
    if (!options.assumeYes) {
        console.out(std::wstring(kConfirmation) + L" [y/N] ");
        std::wstring answer;
        if (!console.readLine || !console.readLine(answer) || !IsYes(answer)) {
            console.out(L"Nothing uninstalled.\n");
            return 1;
        }
    }

    const std::wstring dataFolder = GetDataFolder(platform);
    UninstallLog log(platform, dataFolder);
    NoMessagePump pump;  // the console has no queue to keep alive
    NoToolbarCleanup toolbars;
    NoSystemRestore noRestore;
    SystemRestore& restore = services.systemRestore ? *services.systemRestore : noRestore;
    BuiltInUninstaller uninstaller(platform, inventory.Records(), pump, toolbars);
    // Declared after the objects handed to it, so it is destroyed before them.
    UninstallRun run(UninstallRunDependencies{platform, uninstaller, restore, log, dataFolder + L"\\Select.ini"});

    // The stored choice is the starting value and a flag overrides it for this run: stored yes
    // with --no-restore-point gives no. The parser lets at most one of the two flags through.
    bool restorePoint = run.CreateRestorePointChecked();
    if (options.restorePoint) restorePoint = true;
    if (options.noRestorePoint) restorePoint = false;
    // Asking for a scan turns Standard mode off. ScanAfterUninstall depends on this, because it
    // goes on only if the run is waiting for a scan.
    run.ChooseForThisRun(/*standardMode=*/!options.scan, restorePoint);

    const std::wstring restoreFinished = run.Texts().Text(uninstall_message::kCreateRPFinish);
    const std::wstring restoreSkipped = run.Texts().Text(uninstall_message::kCreateRPSkip);
    // The title is used as a progress signal. Only the captions for a finished or skipped restore
    // point are printed, and other changes are passed over.
    run.RestorePointTitle().SetOnChange([&](const std::wstring& caption) {
        if (caption == restoreFinished || caption == restoreSkipped) console.out(caption + L"\n");
    });
    bool anyStarted = false;
    run.SetProgramObserver([&](const ProgramResult& result) {
        // Once true it stays true, so a later program that fails to start does not hide an earlier
        // one that did.
        anyStarted = anyStarted || GotStarted(result);
        console.out(DescribeProgram(result));
    });

    // The run gets the address of jobs, not a copy made here, so the vector must stay alive and
    // unchanged while the run works. The job kind tells it whether the texts are indexes or a file
    // path.
    run.SetJobList(&jobs, forcedFile ? job_kind::kForcedFile : job_kind::kPrograms);
    run.Show();
    {
        // The inner block ends this handler with the uninstall step. The scan later sets its own,
        // which has to stop the scanner as well.
        ScopedInterruptHandler onCtrlC(services.interrupt, [&run] { run.CancelWait(); });
        run.Run();
    }

    if (run.Cancelled()) {
        console.out(L"Cancelled: the remaining programs were not started and nothing was written to the log.\n");
        return 1;
    }
    console.out(run.FinishedText() + L" Log: " + log.LogFilePath(platform.system.GetLocalTime()) + L"\n");
    // One started program is enough for 0: if two of three could not be started, the code is still
    // 0.
    const int uninstallCode = anyStarted ? 0 : 1;
    if (!options.scan) return uninstallCode;
    // Scanned even when no uninstaller started: what it would have removed is still there.
    const int scanCode =
        ScanAfterUninstall(platform, inventory, run, options.clean, options.assumeYes, services.interrupt, console);
    // A failed uninstall outranks the scan: with nothing started and a clean scan the result is 1.
    return uninstallCode != 0 ? uninstallCode : scanCode;
}

}  // namespace zentu
