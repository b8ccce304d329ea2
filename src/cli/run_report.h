// What "uninstall --json" reports (docs/console-json.md): each program of the run, the restore point, the log.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "frame/date_time.h"
#include "frame/message_texts.h"
#include "inventory/software_info.h"
#include "uninstall/uninstall_run.h"

namespace zentu {

// One program's uninstall as the JSON writer serialises it; a new fact of the run gets a field here and
// one line in ProgramRunReportJson.
struct ProgramRunReport {
    std::wstring id;  // inventory/record_id.h; empty for a forced file
    int index = -1;   // -1 for a forced file
    std::wstring name;
    // "Uninstaller", "BrandedToolbar", "FirefoxExtension", "NoQuietForm", "ForcedFile" or "NoEntry"
    std::string kind;
    std::wstring command;     // as started, or the forced file's path
    bool quiet = false;       // run with --quiet
    // with --quiet: "QuietUninstallString", "WindowsInstaller", "InnoSetup", "Nsis", or "None" (not started)
    std::string quietSource = "None";
    bool started = false;     // a process was created (or a direct removal made)
    std::wstring startError;  // why the uninstaller could not be started; empty when it was
    bool exitCodeKnown = false;
    uint32_t exitCode = 0;
    TDateTime startTime = 0;
    TDateTime endTime = 0;
    // "AllEnded", "OnlyBrowsersLeft", "QueryFailures", "Cancelled" or "None" (nothing waited for)
    std::string waitEnd;
    std::vector<std::wstring> waitedProcesses;  // executable names seen in the uninstaller's job
    bool stillInstalled = false;                // its uninstall key outlived its uninstaller
    // "Done", "Failed", "NotStarted", "StillInstalled", "Cancelled", "NoEntry"; for a forced file
    // "Deleted", "ScheduledAtRestart" or "NotDeleted"
    std::string result;
};

ProgramRunReport MakeProgramRunReport(const ProgramResult& result, const TSoftwareInfo& inventory,
                                      const MessageTexts& texts);
nlohmann::ordered_json ProgramRunReportJson(const ProgramRunReport& report);

// The whole run.
struct UninstallRunReport {
    std::wstring refused;  // why nothing was started (a protected file); empty when it was not refused
    bool declined = false;
    bool cancelled = false;
    bool restorePointRequested = false;
    std::string restorePoint = "NotReached";  // "Created", "Failed", "NotRequested" or "NotReached"
    std::vector<ProgramRunReport> programs;
    std::wstring logFile;
    bool logWritten = false;
    std::optional<nlohmann::ordered_json> scan;  // with --scan: the scan's document (see ScanAfterUninstall)
};

nlohmann::ordered_json UninstallRunReportJson(const UninstallRunReport& report, int exitCode);

}  // namespace zentu
