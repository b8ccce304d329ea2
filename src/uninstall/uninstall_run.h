// One uninstall run for a job list: restore point, each built-in uninstaller, the log; the window and the console drive
// it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "frame/date_time.h"
#include "frame/message_texts.h"
#include "platform/platform.h"
#include "platform/system_restore.h"
#include "review/uninstall_log.h"
#include "uninstall/built_in_uninstaller.h"
#include "uninstall/uninstall_messages.h"
#include "uninstall/wait_feedback.h"

namespace zentu {

class TLeftoverScanDriver;
class ReviewTree;
class ImageList;
struct ScanStepResult;

namespace job_kind {
inline constexpr int kPrograms = 0;    // entries: decimal indexes into the inventory
inline constexpr int kForcedFile = 1;  // entry 0: the full path of a file removed by force
// Entries as for kPrograms, each removed by its quiet form (quiet_uninstall.h) and without a restore point;
// an entry without one is not started.
inline constexpr int kQuietPrograms = 2;
}  // namespace job_kind

// ShowStep codes.
namespace run_step {
inline constexpr int kNone = -1;
inline constexpr int kRestorePoint = 0;
inline constexpr int kUninstall = 1;
inline constexpr int kReadyForScan = 2;
inline constexpr int kScanning = 3;
}  // namespace run_step

enum class RunState {
    Idle,            // hidden, between runs
    Starting,        // shown; the run begins 100 ms later
    RestorePoint,    // step 0
    Uninstalling,    // step 1
    Finished,        // Standard mode: the view shows "Uninstall finished." and closes
    WaitingForScan,  // Advanced mode: step 2, the scan button enabled
    Scanning,
    Reviewing,
    NoLeftovers,
    Closing,  // the view closes the window (and then calls Close)
};

// Whether the Powerful Scan takes the programs that are still installed: the window scans them (the review
// leaves them unchecked), the console's clean skips them.
enum class StillInstalledScan { Include, Skip };

enum class LabelTone { Dark, Grey };  // RGB (51, 51, 51) and RGB (153, 153, 153)

// What ShowStep sets and the view draws. Indicators and markers: -1 none, else the row 0..2.
struct StepDisplay {
    int step = run_step::kNone;
    bool restorePointTimer = false;
    bool uninstallTimer = false;
    bool scanTimer = false;
    int visibleIndicator = -1;
    int visibleMarker = -1;
    LabelTone row1 = LabelTone::Dark;  // with the restore point's title and info
    LabelTone row2 = LabelTone::Dark;
    LabelTone row3 = LabelTone::Dark;
    LabelTone checkBox = LabelTone::Dark;  // both captions of the restore point check box
};

// The display for a step; steps 3 and unknown ones keep the label tones of previous.
StepDisplay MakeStepDisplay(int step, const StepDisplay& previous);
// The busy indicator's next picture: it steps backwards through its nine pictures (0, 8, 7, ... 1, 0).
inline int NextIndicatorPicture(int picture) { return (picture + 8) % 9; }

// A job list entry as an index: -1 when it is not a decimal integer.
int ParseJobIndex(const std::wstring& entry);

// Why a command could not be started, in words ("the file was not found"; "error 1155" for the rest).
std::wstring StartFailureText(const MessageTexts& texts, Status status);
// An exit code as it is reported: decimal, or 0x and eight hex digits for an NTSTATUS ("0xC0000005").
std::wstring ExitCodeText(uint32_t code);
// What the log adds after the operation for an uninstaller that failed (" failed (exit code 3)") or did not
// start (" not started: the file was not found"), then ", still installed" when its key outlived it; empty
// when it went through.
std::wstring OutcomeNote(const MessageTexts& texts, const UninstallOutcome& outcome);

// The run's report of one program, for a front end that prints it.
struct ProgramResult {
    int recordIndex = -1;  // -1 for a forced file
    std::wstring name;     // display name, or the forced file's name
    UninstallOutcome outcome;
    bool fileDeleted = false;             // forced file deleted now
    bool fileScheduledAtRestart = false;  // forced file left for the next restart
    std::wstring endedAt;                 // local date-time text of the log line
    TDateTime startTime = 0;              // local time before its uninstall began
    TDateTime endTime = 0;                // local time of endedAt
};

struct UninstallRunDependencies {
    Platform platform;
    BuiltInUninstaller& uninstaller;
    SystemRestore& systemRestore;
    LogAppender& log;
    std::wstring settingsPath;  // "Select.ini" in the data folder
};

// Everything runs on the user-interface thread except CancelWait. The constructor is the window's
// creation: it loads the stored mode and restore-point choice.
class UninstallRun {
public:
    explicit UninstallRun(UninstallRunDependencies dependencies, MessageTexts texts = DefaultUninstallMessages());
    UninstallRun(const UninstallRun&) = delete;
    UninstallRun& operator=(const UninstallRun&) = delete;

    // Copies the entries and stores the kind; a missing list changes nothing.
    void SetJobList(const std::vector<std::wstring>* list, int kind);

    void Show();    // FormShow: clears the cancel flag, resets the display and the row titles
    void Run();     // Timer_UninstallTimer: restore point, built-in uninstall, the log, the end of the step
    void Cancel();  // Button_CancelClick and the close box
    // The console's Ctrl+C, from any thread: the cancel flag and the end of the wait under way.
    void CancelWait();
    void Close();  // FormClose
    // Button_ScanClick (uninstall/scan_step.cpp), only while the scan is enabled: each job entry scanned
    // into tree, emptied first (the view prepares the image list). Then Reviewing when the tree holds a
    // node, else NoLeftovers ("M_NoLeftFind") or, when cancelled, Closing.
    ScanStepResult ScanClick(TLeftoverScanDriver& driver, ReviewTree& tree, ImageList& images,
                             StillInstalledScan stillInstalled = StillInstalledScan::Include);

    // Mode buttons (and their labels); only while they are enabled. Each saves the settings.
    void ClickStandard();
    void ClickAdvanced();
    // The restore point check box after a click (checked: its new state). Clearing it asks askYesNo with
    // "M_SureNotCreateNextTime"; No checks it again. Ignored while the stored settings are applied.
    void CheckBoxClick(bool checked, const std::function<bool(const std::wstring& question)>& askYesNo);
    // The run removes its programs quietly (job kind kQuietPrograms).
    bool IsQuietRun() const { return jobKind_ == job_kind::kQuietPrograms; }
    // The console's choice for one run, not stored.
    void ChooseForThisRun(bool standardMode, bool createRestorePoint);

    void LoadModeSettings();
    void SaveModeSettings();

    // Called after each program of the run.
    void SetProgramObserver(std::function<void(const ProgramResult&)> observer) { observer_ = std::move(observer); }

    RunState State() const { return state_; }
    const StepDisplay& Display() const { return display_; }
    TextLabel& RestorePointTitle() { return restorePointTitle_; }
    TextLabel& UninstallTitle() { return uninstallTitle_; }
    // Picture index of the Standard button: 1 = Standard mode, 0 = Advanced mode.
    int StandardPicture() const { return standardPicture_; }
    int AdvancedPicture() const { return (standardPicture_ + 1) % 2; }
    bool IsStandardMode() const { return standardPicture_ == 1; }
    bool CreateRestorePointChecked() const { return createRestorePoint_; }
    bool ScanEnabled() const { return scanEnabled_; }
    bool ScanRowVisible() const { return scanRowVisible_; }
    bool ModeButtonsEnabled() const { return modeButtonsEnabled_; }
    bool Cancelled() const { return cancelled_.load(); }
    const std::vector<std::wstring>& JobList() const { return jobList_; }
    int JobKind() const { return jobKind_; }
    const MessageTexts& Texts() const { return texts_; }
    MessageTexts& Texts() { return texts_; }
    // The lines of the last run and whether they went to the log.
    const std::vector<std::wstring>& LogLines() const { return logLines_; }
    bool LogWritten() const { return logWritten_; }
    // The last run asked for a restore point and the system did not create one.
    bool RestorePointFailed() const { return restorePointFailed_; }
    // Empty once the lines went to the log; else the sentence that says they did not, with the path.
    std::wstring LogNotWrittenText() const;
    // The programs of the last run whose uninstall key outlived their uninstaller (StillInstalled), and those
    // a quiet run did not start.
    bool IsStillInstalled(int recordIndex) const;
    const std::vector<ProgramResult>& StillInstalledPrograms() const { return stillInstalled_; }
    // "Still installed: ..." and their names, for the end's message; empty when there is none.
    std::wstring StillInstalledText() const;
    // The message of the Standard mode's end and its caption ("Uninstall finished" without the dot).
    std::wstring FinishedText() const;
    std::wstring FinishedCaption() const;

private:
    void ShowStep(int step);
    void UninstallPrograms();
    void RemoveForcedFile();
    void AddLogLines(const std::wstring& name, const wchar_t* operationKey, ProgramResult& result);
    std::wstring StillInstalledNames() const;
    // After "Uninstall finished." on the step's row: " Still installed: Alpha Editor"; empty when none.
    std::wstring StillInstalledRowNote() const;

    UninstallRunDependencies deps_;
    MessageTexts texts_;
    std::vector<std::wstring> jobList_;
    int jobKind_ = job_kind::kPrograms;
    std::atomic<bool> cancelled_{false};
    bool loadingSettings_ = false;
    int standardPicture_ = 0;  // the design-time index: Advanced mode
    bool createRestorePoint_ = true;
    bool restorePointFailed_ = false;
    bool scanEnabled_ = false;
    bool scanRowVisible_ = true;
    bool modeButtonsEnabled_ = true;
    RunState state_ = RunState::Idle;
    StepDisplay display_;
    TextLabel restorePointTitle_;
    TextLabel uninstallTitle_;
    std::vector<std::wstring> logLines_;
    std::vector<ProgramResult> stillInstalled_;
    bool logWritten_ = false;
    std::function<void(const ProgramResult&)> observer_;
};

}  // namespace zentu
