// Shortcuts the V9 toolbar rewrote to open its vendor's home page: found on the desktops, in the Start
// menus and the Quick Launch folders, and repaired by clearing their arguments.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "uninstall/wait_feedback.h"

namespace zentu {

class TShortcutsFixer {
public:
    // homeHost: a shortcut counts as rewritten when its arguments contain it (case respected).
    TShortcutsFixer(const Platform& platform, MessagePump& pump, std::wstring homeHost);
    TShortcutsFixer(const TShortcutsFixer&) = delete;
    TShortcutsFixer& operator=(const TShortcutsFixer&) = delete;

    // The folder list, the scan that fits the process (WOW64 or not), then the repair.
    void RepairShortcuts();

    // The searched folders, each with a trailing backslash, in search order; the two all-users folders of
    // "Microsoft\Windows" only from Vista on.
    std::vector<std::wstring> FolderList() const;
    // Breadth first through the folders and all below them (reparse points not entered). The 32-bit scan
    // reads only links with a local path; the WOW64 scan turns file-system redirection off around the
    // target's existence test, so that targets in the 64-bit system folder are seen.
    void ScanShortcutsOnWin32(const std::vector<std::wstring>& folders) { Scan(folders, false); }
    void ScanShortcutsOnWin64(const std::vector<std::wstring>& folders) { Scan(folders, true); }
    // Clears the arguments of every found shortcut; failures are skipped.
    void FixShortcuts();

    const std::vector<std::wstring>& Found() const { return found_; }

    // The queue is pumped at most this often while the folders are walked.
    static constexpr uint32_t kPumpIntervalMilliseconds = 300;

private:
    void Scan(const std::vector<std::wstring>& folders, bool win64);
    void ConsiderShortcut(const std::wstring& linkPath, bool win64);
    bool TargetExists(const std::wstring& target, bool win64) const;
    void PumpWhenDue();

    const Platform platform_;
    MessagePump& pump_;
    const std::wstring homeHost_;
    std::vector<std::wstring> found_;
    std::deque<std::wstring> queue_;
    uint32_t lastPump_ = 0;
};

// Loads the shortcut through the shell's link object, empties its arguments and saves it in place.
bool ClearShortcutArguments(Shell& shell, const std::wstring& linkPath);

}  // namespace zentu
