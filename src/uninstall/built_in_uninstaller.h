// The built-in uninstall of one inventory entry: its own uninstaller started in a job and waited for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/app_frame.h"
#include "inventory/software_records.h"
#include "platform/platform.h"
#include "platform/system_restore.h"
#include "uninstall/quiet_uninstall.h"
#include "uninstall/toolbar_cleanup.h"
#include "uninstall/wait_feedback.h"

namespace zentu {

namespace uninstall_constants {
inline constexpr wchar_t kBrandedToolbarMarker[] = L"_SPECIAL_ZENTUTOOLBAR_";
inline constexpr wchar_t kFirefoxExtensionMark[] = L"install.rdf";
inline constexpr wchar_t kV9ToolbarUninstaller[] = L"V9QZN.EXE";
inline constexpr int kStartDelayPasses = 10;  // of 100 ms
inline constexpr uint32_t kPollMilliseconds = 50;
// The job's process list is read into 412 bytes: two 32-bit counts and room for 101 ids.
inline constexpr size_t kProcessListBytes = 412;
inline constexpr size_t kMaxJobProcessIds = (kProcessListBytes - 2 * sizeof(uint32_t)) / sizeof(uint32_t);
inline constexpr int kToleratedQueryFailures = 10;
}  // namespace uninstall_constants

// True for the five browsers that do not keep a wait going (the name compared lower-cased).
bool IsBrowserExecutable(const std::wstring& exeName);

// How the last UninstallSoftware call went, for a front end that reports it.
struct UninstallOutcome {
    enum class Path {
        NoEntry,           // the index lies outside the inventory
        BrandedToolbar,    // removed directly, no process
        FirefoxExtension,  // its install.rdf deleted (or scheduled), no process
        Uninstaller,       // the command was run
        NoQuietForm,       // asked to run quietly, and no quiet form is known: nothing was started
    };
    enum class WaitEnd {
        None,              // nothing was waited for
        AllEnded,          // the job's process list became empty
        OnlyBrowsersLeft,  // only browsers remained in the job
        QueryFailures,     // the process list could not be read more than ten times
        Cancelled,         // CancelUninstall
    };
    Path path = Path::NoEntry;
    std::wstring displayName;
    std::wstring command;                         // as started (macros expanded; the quiet form when quiet)
    bool quiet = false;                           // asked to run quietly
    QuietSource quietSource = QuietSource::None;  // where the quiet command came from
    bool started = false;                         // the uninstaller's process was created
    Status startStatus;                           // why it was not
    WaitEnd waitEnd = WaitEnd::None;
    bool exitCodeKnown = false;  // the first process had ended when the wait did
    uint32_t exitCode = 0;       // its exit code (an NTSTATUS such as 0xC0000005 after a crash)
    Status deleteStatus;         // the install.rdf deletion
    bool scheduledAtRestart = false;
    // The record's uninstall key, reopened once the uninstaller had ended: NotChecked when it did not run
    // to its end (not started, cancelled) or the record names no key.
    enum class Registration { NotChecked, Removed, StillThere, Unreadable };
    Registration registration = Registration::NotChecked;
    Status registrationStatus;                  // the reopening's status, for Unreadable
    std::vector<std::wstring> waitedProcesses;  // the job's processes seen while waiting, by name, each once
};

// The uninstaller ended and the program's uninstall key is still there (or could not be read, so nothing
// may be taken as removed): the user declined it or it failed, whatever its exit code said.
bool StillInstalled(const UninstallOutcome& outcome);
// How the record's uninstall key is after an uninstall: reopened read-only in its root and view.
UninstallOutcome::Registration ReadRegistration(Registry& registry, const TSoftInfo& record, Status* status = nullptr);

// 0, and the installer service's "done, restart needed" codes (3010, 1641): an uninstall that went through.
bool IsSuccessfulExitCode(uint32_t code);
// The uninstaller ran and its first process ended with a code that is not a success.
bool UninstallerFailed(const UninstallOutcome& outcome);

// Quietly: the entry's quiet form (quiet_uninstall.h) instead of its uninstall command, or nothing started.
enum class UninstallManner { AsRegistered, Quiet };

// The inventory's uninstall operations. Lives on the user-interface thread; CancelUninstall may also
// come from another thread (the console's Ctrl+C).
class BuiltInUninstaller {
public:
    BuiltInUninstaller(const Platform& platform, const SoftwareRecords& records, MessagePump& pump,
                       ToolbarCleanup& toolbars);
    // Without records until SetRecords: a window made before the inventory exists.
    BuiltInUninstaller(const Platform& platform, MessagePump& pump, ToolbarCleanup& toolbars);
    BuiltInUninstaller(const BuiltInUninstaller&) = delete;
    BuiltInUninstaller& operator=(const BuiltInUninstaller&) = delete;

    // Runs the built-in uninstall of the entry at index and returns its display name; empty (and
    // nothing done) when index is not below the number of entries. label (may be null) shows the
    // progress: its caption, a blank, the display name and moving dots.
    std::wstring UninstallSoftware(int index, ProgressLabel* label,
                                   UninstallManner manner = UninstallManner::AsRegistered);

    // Starts the command in a job after a one-second responsive delay and waits until only browsers or
    // nothing is left in the job, the list cannot be read more than ten times, or a cancel. -1 when the
    // process could not be created, else 0.
    int RunUninstallCommand(const std::wstring& command, const std::wstring& captionText, ProgressLabel* label);

    // Ends the wait under way within one poll; the uninstaller itself keeps running.
    void CancelUninstall() { cancelUninstall_.store(true); }
    // Stops a running leftover scan through the hook the scan's owner attached (TLeftoverScanDriver's
    // StopLeftoverScan); without one there is nothing to stop.
    void StopLeftoverScan() {
        if (stopLeftoverScan_) stopLeftoverScan_();
    }
    void SetLeftoverScanStop(std::function<void()> stop) { stopLeftoverScan_ = std::move(stop); }

    // Requests a restore point and waits for it (see CreateRestorePoint in restore_point.h).
    Status CreateRestorePoint(SystemRestore& restore, ProgressLabel* label, const std::wstring& finishedText,
                              const std::wstring& failedText);

    const UninstallOutcome& LastOutcome() const { return outcome_; }
    // The records of the next runs (null: none, every index is outside them); they outlive those runs.
    void SetRecords(const SoftwareRecords* records) noexcept { records_ = records; }

private:
    void PauseForBrandedToolbar();
    void RemoveFirefoxExtension(const std::wstring& installRdf);

    const Platform platform_;
    const SoftwareRecords* records_ = nullptr;
    MessagePump& pump_;
    ToolbarCleanup& toolbars_;
    TAppFrame frame_;
    std::atomic<bool> cancelUninstall_{false};
    std::function<void()> stopLeftoverScan_;
    UninstallOutcome outcome_;
};

}  // namespace zentu
