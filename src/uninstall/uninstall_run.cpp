/*
 * Drives one uninstall run as a state machine that a front end shows and steers. Show resets the
 * run and Run then goes through the restore point, the removals and the log, ending in Finished,
 * WaitingForScan or Closing. The heavy work is done by the objects in deps_, while this class
 * keeps the state, the display, the log lines and the list of programs still installed. An atomic
 * cancel flag is tested between steps, so a cancel takes effect once the call under way has
 * returned. The mode and the restore point choice are kept in an ini file.
 */
#include "uninstall/uninstall_run.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <utility>

#include "force/forced_file.h"
#include "frame/date_time.h"
#include "frame/ext_ini_file.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

constexpr wchar_t kSettingsSection[] = L"Main";
constexpr wchar_t kAdvancedKey[] = L"Advanced";
constexpr wchar_t kRestorePointKey[] = L"CreateResotrePoint";  // the stored spelling

}  // namespace

StepDisplay MakeStepDisplay(int step, const StepDisplay& previous) {
    // Starts from defaults, so timers, indicator and marker of the step before are off unless the
    // case below turns them on. Only the tones are carried over.
    StepDisplay display;
    display.step = step;
    display.row1 = previous.row1;
    display.row2 = previous.row2;
    display.row3 = previous.row3;
    display.checkBox = previous.checkBox;
    switch (step) {
        case run_step::kRestorePoint:
            display.restorePointTimer = true;
            display.visibleIndicator = 0;
            display.visibleMarker = 0;
            display.row1 = display.checkBox = LabelTone::Dark;
            display.row2 = display.row3 = LabelTone::Grey;
            break;
        case run_step::kUninstall:
            display.uninstallTimer = true;
            display.visibleIndicator = 1;
            display.visibleMarker = 1;
            display.row2 = LabelTone::Dark;
            display.row1 = display.row3 = display.checkBox = LabelTone::Grey;
            break;
        case run_step::kReadyForScan:
            display.visibleMarker = 2;
            display.row3 = LabelTone::Dark;
            display.row1 = display.row2 = display.checkBox = LabelTone::Grey;
            break;
        // Sets no tones: after kReadyForScan the third row is already dark and the others grey.
        case run_step::kScanning:
            display.scanTimer = true;
            display.visibleIndicator = 2;
            display.visibleMarker = 2;
            break;
        default:
            break;
    }
    return display;
}

std::wstring StartFailureText(const MessageTexts& texts, Status status) {
    using namespace uninstall_message;
    constexpr uint32_t kBadExeFormat = 193;  // ERROR_BAD_EXE_FORMAT
    switch (status.code()) {
        case err::kFileNotFound:
            return texts.Text(kFileNotFound);
        case err::kPathNotFound:
            return texts.Text(kPathNotFound);
        case err::kAccessDenied:
            return texts.Text(kAccessDenied);
        case kBadExeFormat:
            return texts.Text(kNotAProgram);
        default:
            break;
    }
    return texts.Text(kSystemError) + L" " + std::to_wstring(status.code());
}

std::wstring ExitCodeText(uint32_t code) {
    // Values up to 65535 are printed in decimal, so 3 gives "3"; from 0x10000 on they are in hex,
    // so 0x10000 gives "0x00010000".
    if (code < 0x10000) return std::to_wstring(code);
    // Exactly "0x", eight digits and the terminating null.
    wchar_t hex[11];
    std::swprintf(hex, 11, L"0x%08X", static_cast<unsigned>(code));
    return hex;
}

namespace {

// Tests go from the most specific case down: no quiet form, then outcomes that ran no uninstaller
// and get no note, then a failed start, and only then the exit code, which means something only
// for an uninstaller that started. Each text begins with a space because it is appended straight
// to the operation's name.
std::wstring UninstallerNote(const MessageTexts& texts, const UninstallOutcome& outcome) {
    using namespace uninstall_message;
    if (outcome.path == UninstallOutcome::Path::NoQuietForm)
        return L" " + texts.Text(kNotStarted) + L": " + texts.Text(kNoQuietUninstall);
    if (outcome.path != UninstallOutcome::Path::Uninstaller) return L"";
    if (!outcome.started) return L" " + texts.Text(kNotStarted) + L": " + StartFailureText(texts, outcome.startStatus);
    if (UninstallerFailed(outcome))
        return L" " + texts.Text(kFailed) + L" (" + texts.Text(kExitCode) + L" " + ExitCodeText(outcome.exitCode) +
               L")";
    return L"";
}

}  // namespace

std::wstring OutcomeNote(const MessageTexts& texts, const UninstallOutcome& outcome) {
    std::wstring note = UninstallerNote(texts, outcome);
    // Added whatever the first part says: exit code 3 with the key still there gives " failed
    // (exit code 3), still installed", while an uninstaller that reported no failure gives just ",
    // still installed".
    if (StillInstalled(outcome)) note += L", " + texts.Text(uninstall_message::kStillInstalledNote);
    return note;
}

int ParseJobIndex(const std::wstring& entry) {
    // wcstol stops at the first null, so an entry with one inside would otherwise pass on its
    // leading digits alone.
    if (entry.empty() || entry.find(L'\0') != std::wstring::npos) return -1;
    const wchar_t* begin = entry.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    long value = std::wcstol(begin, &end, 10);
    // The whole entry must be used up: "12" gives 12, "12a" and "abc" give -1. The int limits
    // matter where long is wider than int. A negative number such as "-5" is returned as it is, so
    // callers test for below 0, not for -1.
    if (end == begin || *end != L'\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return -1;
    return static_cast<int>(value);
}

UninstallRun::UninstallRun(UninstallRunDependencies dependencies, MessageTexts texts)
    : deps_(std::move(dependencies)), texts_(std::move(texts)) {
    restorePointTitle_.SetCaption(texts_.Text(uninstall_message::kCreateRestorePoint));
    uninstallTitle_.SetCaption(texts_.Text(uninstall_message::kStandardUninstall));
    // While this is set CheckBoxClick returns at once, so applying the stored choice neither asks
    // the user nor writes the file.
    loadingSettings_ = true;
    LoadModeSettings();
    loadingSettings_ = false;
}

void UninstallRun::SetJobList(const std::vector<std::wstring>* list, int kind) {
    if (!list) return;
    jobList_ = *list;
    jobKind_ = kind;
}

void UninstallRun::Show() {
    // The only place the flag is cleared: a cancel holds through Close until the next showing.
    cancelled_.store(false);
    ShowStep(run_step::kNone);
    state_ = RunState::Starting;
    restorePointTitle_.SetCaption(texts_.Text(uninstall_message::kCreateRestorePoint));
    uninstallTitle_.SetCaption(
        texts_.Text(IsQuietRun() ? uninstall_message::kQuietUninstall : uninstall_message::kStandardUninstall));
    scanEnabled_ = false;
    // Taken from the mode on each showing, because LoadModeSettings and the constructor set the
    // mode without touching the row.
    scanRowVisible_ = !IsStandardMode();
    logLines_.clear();
    stillInstalled_.clear();
    logWritten_ = false;
    restorePointFailed_ = false;
}

void UninstallRun::Run() {
    // Run leaves Starting on its first pass, so a further call does nothing until Show is called
    // again.
    if (state_ != RunState::Starting) return;  // the start timer fires once per showing

    // A quiet run asks nothing and makes no restore point.
    if (createRestorePoint_ && !IsQuietRun()) {
        state_ = RunState::RestorePoint;
        ShowStep(run_step::kRestorePoint);
        // Each step tests the flag anew, since a cancel can arrive before it or while the previous
        // one is waiting.
        if (!cancelled_.load()) {
            const Status created = deps_.uninstaller.CreateRestorePoint(
                deps_.systemRestore, &restorePointTitle_, texts_.Text(uninstall_message::kCreateRPFinish),
                texts_.Text(uninstall_message::kCreateRPFailed));
            // Remembered for the whole run: AddLogLines repeats it in each section. A failed
            // restore point does not stop the uninstall.
            restorePointFailed_ = !created.ok();
        }
    } else {
        restorePointTitle_.SetCaption(texts_.Text(uninstall_message::kCreateRPSkip));
    }

    if (!cancelled_.load()) {
        state_ = RunState::Uninstalling;
        ShowStep(run_step::kUninstall);
        // Emptied before the removals, so both lists describe this run alone.
        logLines_.clear();
        stillInstalled_.clear();
        if (jobKind_ == job_kind::kPrograms || jobKind_ == job_kind::kQuietPrograms) {
            UninstallPrograms();
        } else if (jobKind_ == job_kind::kForcedFile) {
            RemoveForcedFile();
        }
        uninstallTitle_.SetCaption(texts_.Text(uninstall_message::kUninstallFinish) + StillInstalledRowNote());
        display_.uninstallTimer = false;
        // Hides the busy indicator only if it is still the one of this step's row; the marker
        // stays.
        if (display_.visibleIndicator == 1) display_.visibleIndicator = -1;
        // A cancelled run keeps its lines in memory but does not append them, so logWritten_ stays
        // false.
        if (!cancelled_.load()) {
            logWritten_ = deps_.log.AppendToLog(logLines_);
        }
    }

    // Decided last, so a cancel during the final removal still closes the run and never offers the
    // scan.
    if (cancelled_.load()) {
        state_ = RunState::Closing;
    } else if (IsStandardMode()) {
        state_ = RunState::Finished;
    } else {
        ShowStep(run_step::kReadyForScan);
        scanEnabled_ = true;
        state_ = RunState::WaitingForScan;
    }
}

void UninstallRun::UninstallPrograms() {
    for (const std::wstring& entry : jobList_) {
        if (cancelled_.load()) break;
        const int index = ParseJobIndex(entry);
        // Entries that are no index are passed over without a log section.
        if (index < 0) continue;
        const bool quiet = IsQuietRun();
        // Set again for each program, as the label was handed to the uninstaller for the one
        // before and may show another text.
        uninstallTitle_.SetCaption(
            texts_.Text(quiet ? uninstall_message::kQuietUninstall : uninstall_message::kStandardUninstall));
        ProgramResult result;
        result.recordIndex = index;
        result.startTime = Now(deps_.platform.system);
        const std::wstring name = deps_.uninstaller.UninstallSoftware(
            index, &uninstallTitle_, quiet ? UninstallManner::Quiet : UninstallManner::AsRegistered);
        // Read before the next pass, which starts another uninstall on the same object.
        result.outcome = deps_.uninstaller.LastOutcome();
        // Comes before the result is stored below, because it fills in the name that
        // StillInstalledNames later lists.
        AddLogLines(name, quiet ? uninstall_message::kQuietUninstall : uninstall_message::kStandardUninstall, result);
        // A program left unstarted is whole: a clean after the run must not take it for leftovers.
        if (StillInstalled(result.outcome) || result.outcome.path == UninstallOutcome::Path::NoQuietForm) {
            stillInstalled_.push_back(result);
        }
    }
}

void UninstallRun::RemoveForcedFile() {
    // A forced job is one file: entries after the first are not looked at.
    if (jobList_.empty()) return;
    const std::wstring& path = jobList_.front();
    // The front ends refuse such a file first; this keeps any other road from deleting a system file.
    if (!deps_.platform.files.FileExists(path) || !IsForcedFileAllowed(deps_.platform, path)) return;
    ProgramResult result;
    result.startTime = Now(deps_.platform.system);
    result.outcome.command = path;
    result.outcome.deleteStatus = deps_.platform.files.RemoveFile(path);
    result.fileDeleted = result.outcome.deleteStatus.ok();
    if (!result.fileDeleted) {
        // Tried only when the file could not be deleted now. deleteStatus keeps the first failure,
        // so the outcome can show both that and the scheduling.
        result.fileScheduledAtRestart = DelayDeleteFile(deps_.platform, path, L"", kDelayDelete);
        result.outcome.scheduledAtRestart = result.fileScheduledAtRestart;
    }
    AddLogLines(TextAfterLastChar(path, L'\\'), uninstall_message::kForcedUninstall, result);
}

// Completes the result and writes one section, for example "[Alpha Editor]", "Operation:Standard
// Uninstall failed (exit code 3)", "Restore Point:failed", the date line and an empty line that
// separates it from the next. The restore point line appears only when that step failed.
void UninstallRun::AddLogLines(const std::wstring& name, const wchar_t* operationKey, ProgramResult& result) {
    result.name = name;
    // Taken after the removal has returned, so startTime and endTime enclose it; the logged date
    // is the end.
    result.endTime = Now(deps_.platform.system);
    result.endedAt = FormatDateTime(result.endTime, deps_.platform.system.GetLocaleFormats());
    logLines_.push_back(L"[" + name + L"]");
    logLines_.push_back(texts_.Text(uninstall_message::kOperation) + L":" + texts_.Text(operationKey) +
                        OutcomeNote(texts_, result.outcome));
    // In every section: each program of this run went without the restore point it was meant to have.
    if (restorePointFailed_) {
        logLines_.push_back(texts_.Text(uninstall_message::kRestorePoint) + L":" +
                            texts_.Text(uninstall_message::kFailed));
    }
    logLines_.push_back(texts_.Text(uninstall_message::kDateTime) + L":" + result.endedAt);
    logLines_.push_back(L"");
    // Called with name, times and outcome filled in, but before the program is added to
    // stillInstalled_, so an observer must judge by the result it is given.
    if (observer_) observer_(result);
}

void UninstallRun::Cancel() {
    cancelled_.store(true);
    // An enabled scan button means the run is only waiting, so no call will return to settle the
    // state and it is set here. Otherwise Run or ScanClick moves to Closing when it sees the flag,
    // or ScanClick to Reviewing if nodes were already added.
    if (scanEnabled_) {
        state_ = RunState::Closing;
        return;
    }
    deps_.uninstaller.CancelUninstall();
    deps_.uninstaller.StopLeftoverScan();
}

void UninstallRun::CancelWait() {
    // Touches nothing of this object but the atomic flag. state_ and display_ are plain fields of
    // the user-interface thread and must not be written here.
    cancelled_.store(true);
    deps_.uninstaller.CancelUninstall();
}

void UninstallRun::Close() {
    ShowStep(run_step::kNone);
    scanEnabled_ = false;
    state_ = RunState::Idle;
}

void UninstallRun::ClickStandard() {
    // ScanClick turns the mode buttons off while it scans, so the mode cannot change under a
    // running scan.
    if (!modeButtonsEnabled_) return;
    scanRowVisible_ = false;
    standardPicture_ = 1;
    SaveModeSettings();
}

void UninstallRun::ClickAdvanced() {
    if (!modeButtonsEnabled_) return;
    scanRowVisible_ = true;
    standardPicture_ = 0;
    SaveModeSettings();
}

void UninstallRun::CheckBoxClick(bool checked, const std::function<bool(const std::wstring&)>& askYesNo) {
    if (loadingSettings_) return;
    // Stored before the question; without an askYesNo the cleared box is accepted as it is.
    createRestorePoint_ = checked;
    if (!checked && askYesNo && !askYesNo(texts_.Text(uninstall_message::kSureNotCreateNextTime))) {
        createRestorePoint_ = true;  // checking it again saves the checked state
    }
    SaveModeSettings();
}

// Sets the same fields that SaveModeSettings writes, so a save made later on this object stores
// these values too.
void UninstallRun::ChooseForThisRun(bool standardMode, bool createRestorePoint) {
    standardPicture_ = standardMode ? 1 : 0;
    scanRowVisible_ = !standardMode;
    createRestorePoint_ = createRestorePoint;
}

void UninstallRun::LoadModeSettings() {
    TExtIniFile ini(deps_.platform.system);
    // With no file yet the reads below fall back to their defaults: Advanced mode and a restore
    // point.
    if (deps_.platform.files.FileExists(deps_.settingsPath)) {
        ini.LoadFromFile(deps_.platform.files, deps_.platform.system, deps_.settingsPath);
    }
    // The value is the Standard button's picture index, so 1 under this key means Standard mode
    // and 0 Advanced mode. Any other number, such as 2, counts as 0.
    const int advanced = ini.ReadInteger(kSettingsSection, kAdvancedKey, 0);
    // The picture button ignores an index it has no picture for and keeps its design-time 0.
    standardPicture_ = (advanced == 0 || advanced == 1) ? advanced : 0;
    createRestorePoint_ = ini.ReadBool(kSettingsSection, kRestorePointKey, true);
}

void UninstallRun::SaveModeSettings() {
    TExtIniFile ini(deps_.platform.system);
    // The existing file is read in first, so that the save starts from its content and not from an
    // empty one.
    if (deps_.platform.files.FileExists(deps_.settingsPath)) {
        ini.LoadFromFile(deps_.platform.files, deps_.platform.system, deps_.settingsPath);
    }
    ini.WriteInteger(kSettingsSection, kAdvancedKey, standardPicture_);
    ini.WriteBool(kSettingsSection, kRestorePointKey, createRestorePoint_);
    ini.SaveToFile(deps_.platform.files, deps_.platform.system, deps_.settingsPath);
}

bool UninstallRun::IsStillInstalled(int recordIndex) const {
    // The list also holds programs a quiet run left unstarted, so true does not imply that an
    // uninstaller ran.
    for (const ProgramResult& result : stillInstalled_) {
        if (result.recordIndex == recordIndex) return true;
    }
    return false;
}

std::wstring UninstallRun::StillInstalledNames() const {
    std::wstring names;
    // The separator goes before each name but the first: "Alpha, Beta".
    for (const ProgramResult& result : stillInstalled_) names += (names.empty() ? L"" : L", ") + result.name;
    return names;
}

std::wstring UninstallRun::StillInstalledRowNote() const {
    if (stillInstalled_.empty()) return {};
    return L" " + texts_.Text(uninstall_message::kStillInstalledRow) + L" " + StillInstalledNames();
}

std::wstring UninstallRun::StillInstalledText() const {
    if (stillInstalled_.empty()) return {};
    return texts_.Text(uninstall_message::kStillInstalledMessage) + L" " + StillInstalledNames();
}

std::wstring UninstallRun::FinishedText() const { return texts_.Text(uninstall_message::kUninstallFinish); }

std::wstring UninstallRun::LogNotWrittenText() const {
    // Also gives the sentence before a run has logged anything and after a cancelled one, as
    // logWritten_ is false then too.
    if (logWritten_) return {};
    return texts_.Text(uninstall_message::kLogNotWritten) + L" " + deps_.log.TodaysLogPath();
}

std::wstring UninstallRun::FinishedCaption() const {
    std::wstring caption = FinishedText();
    // Removes every dot, not just the last, so a replaced text with dots inside loses those as
    // well.
    ReplaceAll(caption, L".", L"");
    return caption;
}

// Passes the current display as the previous one, which lets the tones last from step to step.
void UninstallRun::ShowStep(int step) { display_ = MakeStepDisplay(step, display_); }

}  // namespace zentu
