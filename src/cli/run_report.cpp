/*
 * Translates what the uninstall run knows about each program into a flat report, and the reports
 * into the JSON document of uninstall --json. MakeProgramRunReport works out the names and texts
 * while the result, the inventory and the message texts are at hand; the JSON functions then write
 * out the fields. A negative record index marks a forced file and takes precedence over the
 * outcome's path when kind, start and result are decided.
 */
#include "cli/run_report.h"

#include "cli/iso_time.h"
#include "frame/text_encoding.h"
#include "inventory/record_id.h"

namespace zentu {

namespace {

std::string KindName(const ProgramResult& result) {
    if (result.recordIndex < 0) return "ForcedFile";
    switch (result.outcome.path) {
        case UninstallOutcome::Path::BrandedToolbar:
            return "BrandedToolbar";
        case UninstallOutcome::Path::FirefoxExtension:
            return "FirefoxExtension";
        case UninstallOutcome::Path::Uninstaller:
            return "Uninstaller";
        case UninstallOutcome::Path::NoQuietForm:
            return "NoQuietForm";
        // Leaves the switch for the shared return below, which also catches a value with no case
        // of its own.
        case UninstallOutcome::Path::NoEntry:
            break;
    }
    return "NoEntry";
}

std::string WaitEndName(UninstallOutcome::WaitEnd end) {
    switch (end) {
        case UninstallOutcome::WaitEnd::AllEnded:
            return "AllEnded";
        case UninstallOutcome::WaitEnd::OnlyBrowsersLeft:
            return "OnlyBrowsersLeft";
        case UninstallOutcome::WaitEnd::QueryFailures:
            return "QueryFailures";
        case UninstallOutcome::WaitEnd::Cancelled:
            return "Cancelled";
        case UninstallOutcome::WaitEnd::None:
            break;
    }
    return "None";
}

// Condenses the outcome into one word. "NotStarted" covers both a program without a quiet form and
// an uninstaller that could not be started; the kind tells them apart.
std::string ResultName(const ProgramResult& result) {
    const UninstallOutcome& outcome = result.outcome;
    if (result.recordIndex < 0) {
        return result.fileDeleted ? "Deleted" : result.fileScheduledAtRestart ? "ScheduledAtRestart" : "NotDeleted";
    }
    switch (outcome.path) {
        case UninstallOutcome::Path::NoEntry:
            return "NoEntry";
        case UninstallOutcome::Path::NoQuietForm:
            return "NotStarted";
        // Direct removals are done at this point: the checks on start, exit code and wait further
        // down are for uninstallers.
        case UninstallOutcome::Path::BrandedToolbar:
        case UninstallOutcome::Path::FirefoxExtension:
            return "Done";
        case UninstallOutcome::Path::Uninstaller:
            break;
    }
    if (!outcome.started) return "NotStarted";
    // The first check that holds wins: an uninstaller that failed and also left its key behind is
    // "Failed", not "StillInstalled", and "Cancelled" is given only when neither of these applies.
    if (UninstallerFailed(outcome)) return "Failed";
    if (StillInstalled(outcome)) return "StillInstalled";
    if (outcome.waitEnd == UninstallOutcome::WaitEnd::Cancelled) return "Cancelled";
    return "Done";
}

nlohmann::ordered_json TextArray(const std::vector<std::wstring>& texts) {
    // Made an array explicitly, so that an empty list is written as [] and not as null.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const std::wstring& text : texts) array.push_back(Utf8FromWide(text));
    return array;
}

}  // namespace

ProgramRunReport MakeProgramRunReport(const ProgramResult& result, const TSoftwareInfo& inventory,
                                      const MessageTexts& texts) {
    const UninstallOutcome& outcome = result.outcome;
    ProgramRunReport report;
    TSoftInfo record;
    // The index test comes first, so a forced file is not looked up. If the record cannot be read,
    // the id stays empty as well.
    if (result.recordIndex >= 0 && inventory.GetSoftInfo(result.recordIndex, record)) report.id = RecordId(record);
    report.index = result.recordIndex;
    report.name = result.name;
    report.kind = KindName(result);
    report.command = outcome.command;
    report.quiet = outcome.quiet;
    report.quietSource = Utf8FromWide(QuietSourceName(outcome.quietSource));
    const bool direct = outcome.path == UninstallOutcome::Path::BrandedToolbar ||
                        outcome.path == UninstallOutcome::Path::FirefoxExtension;
    // For a forced file, a deletion put off to the restart counts as started too; for a program, a
    // direct removal counts even if the outcome's own flag is not set.
    report.started =
        result.recordIndex < 0 ? result.fileDeleted || result.fileScheduledAtRestart : outcome.started || direct;
    // Only an uninstaller that was tried has a start status to explain; a program without a quiet
    // form keeps an empty text.
    if (result.recordIndex >= 0 && outcome.path == UninstallOutcome::Path::Uninstaller && !outcome.started)
        report.startError = StartFailureText(texts, outcome.startStatus);
    report.exitCodeKnown = outcome.exitCodeKnown;
    report.exitCode = outcome.exitCode;
    report.startTime = result.startTime;
    report.endTime = result.endTime;
    report.waitEnd = WaitEndName(outcome.waitEnd);
    report.waitedProcesses = outcome.waitedProcesses;
    report.stillInstalled = StillInstalled(outcome);
    report.result = ResultName(result);
    return report;
}

nlohmann::ordered_json ProgramRunReportJson(const ProgramRunReport& report) {
    nlohmann::ordered_json json;
    json["Id"] = Utf8FromWide(report.id);
    json["Index"] = report.index;
    json["Name"] = Utf8FromWide(report.name);
    json["Kind"] = report.kind;
    json["Command"] = Utf8FromWide(report.command);
    json["Quiet"] = report.quiet;
    json["QuietSource"] = report.quietSource;
    json["Started"] = report.started;
    json["StartError"] = Utf8FromWide(report.startError);
    // null when the first process had not ended (or none ran): no code to report.
    json["ExitCode"] = report.exitCodeKnown ? nlohmann::ordered_json(report.exitCode) : nlohmann::ordered_json();
    // An empty text goes with the null code, so the default 0 is not shown as if a process had
    // returned it.
    json["ExitCodeText"] = report.exitCodeKnown ? Utf8FromWide(ExitCodeText(report.exitCode)) : std::string();
    json["StartTime"] = IsoDateTime(report.startTime);
    json["EndTime"] = IsoDateTime(report.endTime);
    json["WaitEnd"] = report.waitEnd;
    json["WaitedProcesses"] = TextArray(report.waitedProcesses);
    json["StillInstalled"] = report.stillInstalled;
    json["Result"] = report.result;
    return json;
}

// The exit code is passed in because the report has no field for it: it is known only when the run
// has returned.
nlohmann::ordered_json UninstallRunReportJson(const UninstallRunReport& report, int exitCode) {
    nlohmann::ordered_json programs = nlohmann::ordered_json::array();
    for (const ProgramRunReport& program : report.programs) programs.push_back(ProgramRunReportJson(program));
    nlohmann::ordered_json restorePoint;
    restorePoint["Requested"] = report.restorePointRequested;
    restorePoint["Outcome"] = report.restorePoint;
    nlohmann::ordered_json json;
    json["Command"] = "uninstall";
    json["Refused"] = Utf8FromWide(report.refused);
    json["Declined"] = report.declined;
    json["Cancelled"] = report.cancelled;
    json["RestorePoint"] = std::move(restorePoint);
    json["Programs"] = std::move(programs);
    json["LogFile"] = Utf8FromWide(report.logFile);
    json["LogWritten"] = report.logWritten;
    // null when the run stored no scan document.
    json["Scan"] = report.scan ? *report.scan : nlohmann::ordered_json();
    json["ExitCode"] = exitCode;
    return json;
}

}  // namespace zentu
