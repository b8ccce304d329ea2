#include "uninstall/built_in_uninstaller.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "frame/registry_routines.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"
#include "platform/shell.h"
#include "uninstall/restore_point.h"

namespace zentu {

namespace {

constexpr std::array<const wchar_t*, 5> kBrowserExecutables = {L"iexplore.exe", L"firefox.exe", L"chrome.exe",
                                                               L"opera.exe", L"safari.exe"};

constexpr uint32_t kRestartRequired = 3010;   // ERROR_SUCCESS_REBOOT_REQUIRED
constexpr uint32_t kRestartInitiated = 1641;  // ERROR_SUCCESS_REBOOT_INITIATED

}  // namespace

bool IsSuccessfulExitCode(uint32_t code) { return code == 0 || code == kRestartRequired || code == kRestartInitiated; }

bool UninstallerFailed(const UninstallOutcome& outcome) {
    return outcome.path == UninstallOutcome::Path::Uninstaller && outcome.started && outcome.exitCodeKnown &&
           !IsSuccessfulExitCode(outcome.exitCode);
}

bool StillInstalled(const UninstallOutcome& outcome) {
    return outcome.registration == UninstallOutcome::Registration::StillThere ||
           outcome.registration == UninstallOutcome::Registration::Unreadable;
}

UninstallOutcome::Registration ReadRegistration(Registry& registry, const TSoftInfo& record, Status* status) {
    using Registration = UninstallOutcome::Registration;
    const RootKey root = RootKeyFromName(record.RootKeyName);
    std::wstring path = record.KeyPath;
    while (!path.empty() && path.front() == L'\\') path.erase(0, 1);
    if (root == RootKey::Invalid || path.empty()) return Registration::NotChecked;
    Status opened;
    const auto key = registry.OpenKey(root, path, ViewFor(record.IsX64), RegAccess::Read, &opened);
    if (status) *status = opened;
    if (key) return Registration::StillThere;
    return opened.notFound() ? Registration::Removed : Registration::Unreadable;
}

// Ignores case by lowering the name, so the entries in the list must be lower case themselves.
bool IsBrowserExecutable(const std::wstring& exeName) {
    const std::wstring lower = LowerCase(exeName);
    for (const wchar_t* browser : kBrowserExecutables) {
        if (lower == browser) return true;
    }
    return false;
}

BuiltInUninstaller::BuiltInUninstaller(const Platform& platform, const SoftwareRecords& records, MessagePump& pump,
                                       ToolbarCleanup& toolbars)
    : platform_(platform), records_(&records), pump_(pump), toolbars_(toolbars), frame_(platform) {}

BuiltInUninstaller::BuiltInUninstaller(const Platform& platform, MessagePump& pump, ToolbarCleanup& toolbars)
    : platform_(platform), pump_(pump), toolbars_(toolbars), frame_(platform) {}

std::wstring BuiltInUninstaller::UninstallSoftware(int index, ProgressLabel* label, UninstallManner manner) {
    outcome_ = UninstallOutcome();
    TSoftInfo record;
    if (index < 0 || !records_ || !records_->Copy(static_cast<size_t>(index), record)) return std::wstring();
    outcome_.displayName = record.DisplayName;

    const std::wstring command = ExpandUninstallCommand(platform_, frame_, record.UninstallString);
    outcome_.command = command;
    if (command == uninstall_constants::kBrandedToolbarMarker) {
        outcome_.path = UninstallOutcome::Path::BrandedToolbar;
        PauseForBrandedToolbar();
        toolbars_.RemoveBrandedToolbar(record.DisplayName);
        return record.DisplayName;
    }
    if (record.IsToolbar &&
        LowerCase(record.ToolbarFile).find(uninstall_constants::kFirefoxExtensionMark) != std::wstring::npos) {
        outcome_.path = UninstallOutcome::Path::FirefoxExtension;
        RemoveFirefoxExtension(record.ToolbarFile);
        return record.DisplayName;
    }

    outcome_.path = UninstallOutcome::Path::Uninstaller;
    if (manner == UninstallManner::Quiet) {
        outcome_.quiet = true;
        const QuietUninstall quiet = FindQuietUninstall(platform_, frame_, record);
        outcome_.quietSource = quiet.source;
        // Never guessed switches: an uninstaller that would wait for a click is not started at all.
        if (quiet.source == QuietSource::None) {
            outcome_.path = UninstallOutcome::Path::NoQuietForm;
            return record.DisplayName;
        }
        outcome_.command = quiet.command;
    }
    cancelUninstall_.store(false);
    const std::wstring captionText = (label ? label->Caption() : std::wstring()) + L" " + record.DisplayName;
    const std::wstring toRun = outcome_.command;
    RunUninstallCommand(toRun, captionText, label);
    // The cleanup deletes the toolbar's registration: only after its uninstaller ran to its end, was not
    // cancelled and did not report a failure (a declined uninstall keeps the toolbar whole).
    const bool finished = outcome_.started && outcome_.waitEnd != UninstallOutcome::WaitEnd::Cancelled &&
                          !cancelUninstall_.load() && !UninstallerFailed(outcome_);
    if (finished &&
        UpperCase(record.UninstallString).find(uninstall_constants::kV9ToolbarUninstaller) != std::wstring::npos) {
        toolbars_.CleanV9ToolbarLeftovers();
    }
    // Only an uninstaller that ran to its end can have removed the key; its exit code is no proof either way.
    // Read after the V9 cleanup, which removes the uninstall key that toolbar's uninstaller leaves.
    if (outcome_.started && outcome_.waitEnd != UninstallOutcome::WaitEnd::Cancelled) {
        outcome_.registration = ReadRegistration(platform_.registry, record, &outcome_.registrationStatus);
    }
    return record.DisplayName;
}

int BuiltInUninstaller::RunUninstallCommand(const std::wstring& command, const std::wstring& captionText,
                                            ProgressLabel* label) {
    using namespace uninstall_constants;
    outcome_.started = false;
    outcome_.waitEnd = UninstallOutcome::WaitEnd::None;
    outcome_.exitCodeKnown = false;

    // The delay stays responsive, so a cancel can arrive here; the uninstaller is started anyway.
    for (int pass = 0; pass < kStartDelayPasses; ++pass) {
        platform_.system.Sleep(100);
        pump_.PumpMessages();
    }

    StartOptions options;
    options.showCommand = show::kShow;
    // An enclosing job (a console host, a scheduler) must not swallow the uninstaller's process tree.
    options.breakawayFromJob = true;
    Status startStatus;
    std::unique_ptr<Job> job = platform_.processes.StartInJob(command, options, &startStatus);
    if (!job) {
        outcome_.startStatus = startStatus.ok() ? Status(err::kInvalidParameter) : startStatus;
        return -1;
    }
    outcome_.started = true;

    int failures = 0;
    int dots = 0;
    UninstallOutcome::WaitEnd end = UninstallOutcome::WaitEnd::Cancelled;
    std::vector<uint32_t> ids;
    while (!cancelUninstall_.load()) {
        ids.clear();
        // One id more than the list holds tells a job that would not fit: that query counts as failed.
        if (!job->ProcessIds(ids, kMaxJobProcessIds + 1).ok() || ids.size() > kMaxJobProcessIds) {
            // Never reset during one wait: the eleventh failure ends it as if everything had ended.
            if (++failures > kToleratedQueryFailures) {
                end = UninstallOutcome::WaitEnd::QueryFailures;
                break;
            }
        } else {
            size_t browsers = 0;
            for (uint32_t id : ids) {
                pump_.PumpMessages();
                const std::wstring exeName = GetProcessExeName(platform_.processes, id);
                std::vector<std::wstring>& seen = outcome_.waitedProcesses;
                if (!exeName.empty() && std::find(seen.begin(), seen.end(), exeName) == seen.end())
                    seen.push_back(exeName);
                if (IsBrowserExecutable(exeName)) ++browsers;
            }
            if (browsers == ids.size()) {
                end = ids.empty() ? UninstallOutcome::WaitEnd::AllEnded : UninstallOutcome::WaitEnd::OnlyBrowsersLeft;
                break;
            }
        }
        if (label) label->SetCaption(captionText + ProgressDots(dots, 10));
        dots = (dots + 1) % 50;
        platform_.system.Sleep(kPollMilliseconds);
        pump_.PumpMessages();
    }
    outcome_.waitEnd = end;
    // Only the first process's code says how the uninstall went; the others are its helpers.
    uint32_t exitCode = 0;
    if (end != UninstallOutcome::WaitEnd::Cancelled && job->MainProcessExitCode(exitCode).ok()) {
        outcome_.exitCodeKnown = true;
        outcome_.exitCode = exitCode;
    }
    // The job, process and thread handles close here; the processes are neither waited for nor ended.
    return 0;
}

Status BuiltInUninstaller::CreateRestorePoint(SystemRestore& restore, ProgressLabel* label,
                                              const std::wstring& finishedText, const std::wstring& failedText) {
    return zentu::CreateRestorePoint(restore, platform_.system, pump_, label, finishedText, failedText);
}

void BuiltInUninstaller::PauseForBrandedToolbar() {
    // Passes 0, 10 and so on up to 100 sleep, which makes 11 pauses of 20 ms, 220 ms in all.
    for (int pass = 0; pass <= 100; ++pass) {
        if (pass % 10 == 0) {
            platform_.system.Sleep(20);
            pump_.PumpMessages();
        }
    }
}

void BuiltInUninstaller::RemoveFirefoxExtension(const std::wstring& installRdf) {
    outcome_.deleteStatus = platform_.files.RemoveFile(installRdf);
    // An install.rdf that is already gone needs nothing at the next restart.
    if (outcome_.deleteStatus.failed()) {
        outcome_.scheduledAtRestart = DelayDeleteFile(platform_, installRdf, L"", kDelayDelete);
    }
}

}  // namespace zentu
