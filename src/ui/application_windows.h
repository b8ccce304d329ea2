// ApplicationWindows: the seven windows of the desktop program, created once at start in a fixed order,
// wired to each other, and alive for the whole run; only the main window is shown at start.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_system_restore.h"
#include "review/uninstall_log.h"
#include "ui/about_form.h"
#include "ui/community_form.h"
#include "ui/force_uninstall_form.h"
#include "ui/log_manager_form.h"
#include "ui/main_window.h"
#include "ui/power_scan_form.h"
#include "ui/uninstall_window.h"

namespace zentu {

class ApplicationWindows final {
public:
    // The platform outlives the windows.
    explicit ApplicationWindows(const Platform& platform);
    ApplicationWindows(const ApplicationWindows&) = delete;
    ApplicationWindows& operator=(const ApplicationWindows&) = delete;

    // Creates the windows in order (main, uninstall, forced uninstall, review, log manager, about,
    // community) and wires them; false when one cannot be made. arguments: the command line after the
    // program's name ("/rightmenu" and its list file).
    bool Create(std::vector<std::wstring> arguments);
    void ShowMain(int showCommand) { main_.Show(showCommand); }

    TUninstallForm_Main& Main() { return main_; }
    TUninstalling_Form& Uninstall() { return uninstall_; }
    TForceUninstall_Form& ForcedUninstall() { return forced_; }
    TPowerScan_Form& Review() { return review_; }
    TLogManager_Form& LogManager() { return logManager_; }
    TUninstallerAbout_Form& About() { return about_; }
    TUninstallerCommunities_Form& Community() { return community_; }

private:
    void Wire();

    const Platform platform_;
    const std::wstring dataFolder_;
    Win32SystemRestore restore_;
    UninstallLog log_;
    // Destroyed in the reverse order: the main window, which owns the inventory, last.
    TUninstallForm_Main main_;
    TUninstalling_Form uninstall_;
    TForceUninstall_Form forced_;
    TPowerScan_Form review_;
    TLogManager_Form logManager_;
    TUninstallerAbout_Form about_;
    TUninstallerCommunities_Form community_;
};

}  // namespace zentu
