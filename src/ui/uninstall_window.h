// TUninstalling_Form: the modal uninstall window, a view over the UninstallWindowPresenter and its run.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "inventory/software_records.h"
#include "platform/platform.h"
#include "platform/system_restore.h"
#include "review/uninstall_log.h"
#include "ui/dpi_scale.h"
#include "ui/window_base.h"
#include "uninstall/built_in_uninstaller.h"
#include "uninstall/toolbar_cleanup.h"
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

class TUninstalling_Form final : public WindowBase {
public:
    // A message box owned by the window: text, caption and MB_ flags in, the button pressed out.
    using MessageBoxHandler = std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption,
                                                UINT flags)>;
    // Button_Scan: runs presenter.ClickScan with the review window's tree and shows the review window (hiding
    // window while it shows). The review window sets it; without it the scan button just closes the run.
    using PowerfulScanHandler = std::function<void(UninstallWindowPresenter& presenter, HWND window)>;

    // The records, the restore service and the log outlive the window.
    TUninstalling_Form(const Platform& platform, const SoftwareRecords& records, SystemRestore& restore,
                       LogAppender& log, std::wstring settingsPath);
    ~TUninstalling_Form() override;

    // Creates the window hidden; false when it cannot be made.
    bool Create();
    // Takes the job list, centres the window over owner (may be null) and shows it modally until the run closes it.
    void ShowModal(HWND owner, const std::vector<std::wstring>& jobs, int jobKind);

    void SetMessageBoxHandler(MessageBoxHandler handler) { messageBox_ = std::move(handler); }
    void SetPowerfulScanHandler(PowerfulScanHandler handler) { powerfulScan_ = std::move(handler); }

    UninstallRun& Run() { return run_; }
    const UninstallWindowPresenter& Presenter() const { return presenter_; }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnCreate();
    void OnCommand(int id);
    void OnTimer(UINT_PTR timer);
    void OnPaint();
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    // Shows what the presenter's display holds now and runs the timers it asks for.
    void Refresh();
    // What the run asks for after a handler returned: a message, the review, or closing.
    void Act();
    void CloseRun();
    void CreateFonts();
    void Layout();
    int Ask(const std::wstring& text, const std::wstring& caption, UINT flags);
    HWND Control(int id) const noexcept { return ::GetDlgItem(hwnd(), id); }

    const Platform platform_;
    WindowMessagePump pump_;
    NoToolbarCleanup toolbars_;
    BuiltInUninstaller uninstaller_;
    UninstallRun run_;
    UninstallWindowPresenter presenter_;
    UninstallWindowDisplay shown_;
    MessageBoxHandler messageBox_;
    PowerfulScanHandler powerfulScan_;
    DpiScale scale_;
    UniqueHFont font_;
    UniqueHFont boldFont_;
    std::array<bool, UninstallWindowPresenter::kRowCount> indicatorTimers_{};
    bool startTimer_ = false;
    bool running_ = false;  // the modal loop
    bool runStarted_ = false;  // Timer_Uninstall fired for this showing
    HWND owner_ = nullptr;
};

// The uninstall window over the inventory for one run of the job list, modal over owner; returns when it closed.
void RunUninstallWindow(const Platform& platform, const SoftwareRecords& records, HWND owner,
                        const std::vector<std::wstring>& jobs, int jobKind,
                        const TUninstalling_Form::PowerfulScanHandler& powerfulScan = {});

}  // namespace zentu
