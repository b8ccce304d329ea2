// What the uninstall window shows in each state of its run and where its clicks and timers go.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "frame/message_texts.h"
#include "uninstall/scan_step.h"
#include "uninstall/uninstall_run.h"
#include "uninstall/uninstall_window_texts.h"

namespace zentu {

// One of the three rows: restore point, built-in uninstall, Powerful Scan.
struct UninstallRowDisplay {
    std::wstring title;  // rows 1 and 2 follow the run's labels, with their moving dots
    std::wstring info;
    LabelTone tone = LabelTone::Dark;  // title and info alike
    bool visible = true;               // row 3 only in Advanced mode
    bool markerVisible = false;        // Image_Step_01 .. 03
    bool indicatorVisible = false;     // the nine-picture busy indicator
    bool indicatorRunning = false;     // its 100 ms timer
    int indicatorPicture = 0;          // Picture_0 .. Picture_8
};

// Everything the window draws, read afresh after each event.
struct UninstallWindowDisplay {
    std::wstring caption;
    std::wstring modeLabel;
    std::wstring standardLabel;
    std::wstring advancedLabel;
    int standardPicture = 0;  // 1: chosen
    int advancedPicture = 1;
    bool modeButtonsEnabled = true;
    bool restorePointChecked = true;
    std::wstring checkBoxCaption;  // the box and Label_Checkbox
    LabelTone checkBoxTone = LabelTone::Dark;
    std::array<UninstallRowDisplay, 3> rows;
    std::wstring scanCaption;
    bool scanEnabled = false;
    bool scanVisible = true;
    std::wstring cancelCaption;
    bool startTimerRunning = false;  // Timer_Uninstall: the run begins when it fires
};

// What the window does next, once the handler that ran has returned.
enum class UninstallWindowAction {
    None,                    // wait for the user (or for the start timer)
    ShowFinishedMessage,     // Standard mode: "Uninstall finished.", then close
    ShowNoLeftoversMessage,  // "No left items found.", then close
    ShowReview,              // hide this window, show the review window modally, then close
    Close,
};

struct UninstallWindowMessage {
    std::wstring text;
    std::wstring caption;  // "Uninstall finished" without its dots
};

class UninstallWindowPresenter {
public:
    static constexpr int kRowCount = 3;

    // The run and the presenter belong to the same window; the run outlives the presenter.
    explicit UninstallWindowPresenter(UninstallRun& run, MessageTexts captions = DefaultUninstallCaptions());
    UninstallWindowPresenter(const UninstallWindowPresenter&) = delete;
    UninstallWindowPresenter& operator=(const UninstallWindowPresenter&) = delete;

    UninstallWindowDisplay Display() const;
    UninstallWindowAction NextAction() const;
    // The text of the Finished and No-leftovers message boxes; empty in other states.
    UninstallWindowMessage PendingMessage() const;

    void Shown() { run_.Show(); }           // FormShow
    void StartTimerFired() { run_.Run(); }  // Timer_UninstallTimer
    void Closed() { run_.Close(); }         // FormClose
    void ClickCancel() { run_.Cancel(); }   // Button_Cancel and the close box
    // Button_Scan: the review window's tree and image list, prepared by the window, get the scan's nodes.
    ScanStepResult ClickScan(TLeftoverScanDriver& driver, ReviewTree& tree, ImageList& images) {
        return run_.ScanClick(driver, tree, images);
    }
    void ClickStandard() { run_.ClickStandard(); }  // the button or its label
    void ClickAdvanced() { run_.ClickAdvanced(); }
    // The box after a click; clearing it asks askYesNo the confirmation (the window's caption on the box).
    void ClickCheckBox(bool checked, const std::function<bool(const std::wstring& question)>& askYesNo);
    // Label_Checkbox toggles the box.
    void ClickCheckBoxLabel(const std::function<bool(const std::wstring& question)>& askYesNo);
    // The review tree's program nodes (by position) whose programs are still installed, after ClickScan.
    std::vector<size_t> StillInstalledRoots(const ScanStepResult& scan) const;
    // A row's indicator timer fired: one picture back, while the run's step keeps that timer on.
    void IndicatorTick(int row);

    const MessageTexts& Captions() const { return captions_; }
    MessageTexts& Captions() { return captions_; }

private:
    bool TimerRunning(int row) const;

    UninstallRun& run_;
    MessageTexts captions_;
    std::array<int, kRowCount> pictures_{};
};

}  // namespace zentu
