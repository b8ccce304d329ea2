// TUninstalling_Form: the modal uninstall window, a view over the UninstallWindowPresenter and its run.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "inventory/software_info.h"
#include "platform/platform.h"
#include "platform/system_restore.h"
#include "review/uninstall_log.h"
#include "scan/protected_items.h"
#include "ui/dpi_scale.h"
#include "ui/power_scan_form.h"
#include "ui/scaled_window.h"
#include "uninstall/built_in_uninstaller.h"
#include "toolbars/toolbar_removal.h"
#include "uninstall/uninstall_run.h"
#include "uninstall/uninstall_window_presenter.h"
#include "uninstall/wait_feedback.h"

namespace zentu {

inline constexpr wchar_t kUninstallWindowClass[] = L"TUninstalling_Form";

namespace uninstall_control {
inline constexpr int kStandard = 301;
inline constexpr int kAdvanced = 302;
inline constexpr int kCheckBox = 303;
inline constexpr int kScan = 304;
inline constexpr int kCancel = 305;
}  // namespace uninstall_control

// Runs the messages of this thread's windows while a step of the run waits, so that they stay responsive.
class WindowMessagePump final : public MessagePump {
public:
    void PumpMessages() override;
    // Called before each pass (the window redraws what the run changed).
    void SetBeforePump(std::function<void()> beforePump) { beforePump_ = std::move(beforePump); }

private:
    std::function<void()> beforePump_;
};

class TUninstalling_Form final : public ScaledWindow {
public:
    // A message box owned by the window: text, caption and MB_ flags in, the button pressed out.
    using MessageBoxHandler =
        std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)>;

    // Made once at start-up, before any inventory exists; the restore service and the log outlive the window.
    TUninstalling_Form(const Platform& platform, SystemRestore& restore, LogAppender& log, std::wstring settingsPath);
    ~TUninstalling_Form() override;

    // Creates the window hidden; false when it cannot be made.
    bool Create();
    // Powerful Scan fills this window's tree and shows it; null: the run ends at the scan button.
    void SetReviewWindow(TPowerScan_Form* review) noexcept { review_ = review; }
    // The program list's small pictures by record ImageIndex, for the scan's program nodes; null: the shell's
    // icon of each program's DisplayIcon.
    void SetProgramImages(HIMAGELIST images) noexcept { programImages_.Reset(images); }
    void SetMessageBoxHandler(MessageBoxHandler handler) { messageBox_ = std::move(handler); }
    // One run over the inventory: takes the job list, centres the window over owner (the work area without one)
    // and shows it modally until the run closes it. The inventory outlives the call.
    void ShowModal(HWND owner, const TSoftwareInfo& inventory, const std::vector<std::wstring>& jobs, int jobKind);
    bool Visible() const noexcept { return hwnd() && ::IsWindowVisible(hwnd()); }

    UninstallRun& Run() { return run_; }
    const UninstallWindowPresenter& Presenter() const { return presenter_; }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnCreate() override;
    void OnCommand(int id);
    void OnTimer(UINT_PTR timer);
    void OnPaint() override;
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    // Button_ScanClick: every job entry scanned into the review window's tree, which is then shown.
    void PowerfulScan();
    // Shows what the presenter's display holds now and runs the timers it asks for.
    void Refresh();
    // What the run asks for after a handler returned: a message, the review, or closing.
    void Act();
    void CloseRun();
    void ApplyScale(const DpiScale& previous) override;
    void CreateFonts();
    void Layout() override;
    int Ask(const std::wstring& text, const std::wstring& caption, UINT flags);
    HWND Control(int id) const noexcept { return ::GetDlgItem(hwnd(), id); }

    const Platform platform_;
    WindowMessagePump pump_;
    ToolbarRemoval toolbars_;
    BuiltInUninstaller uninstaller_;
    UninstallRun run_;
    UninstallWindowPresenter presenter_;
    TFileterManage protectedItems_;
    TreeNodeImages programImages_;
    UninstallWindowDisplay shown_;
    MessageBoxHandler messageBox_;
    TPowerScan_Form* review_ = nullptr;
    const TSoftwareInfo* inventory_ = nullptr;  // during a run only
    UniqueHFont font_;
    UniqueHFont boldFont_;
    std::array<bool, UninstallWindowPresenter::kRowCount> indicatorTimers_{};
    bool startTimer_ = false;
    bool running_ = false;     // the modal loop
    bool runStarted_ = false;  // Timer_Uninstall fired for this showing
};

}  // namespace zentu
