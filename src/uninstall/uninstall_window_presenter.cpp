#include "uninstall/uninstall_window_presenter.h"

#include <utility>

namespace zentu {

UninstallWindowPresenter::UninstallWindowPresenter(UninstallRun& run, MessageTexts captions)
    : run_(run), captions_(std::move(captions)) {}

// Rows count from 0 here, while the step's tones are named row1 to row3. Any other number answers
// false, and IndicatorTick relies on that to keep a bad row away from its array index.
bool UninstallWindowPresenter::TimerRunning(int row) const {
    const StepDisplay& step = run_.Display();
    switch (row) {
        case 0:
            return step.restorePointTimer;
        case 1:
            return step.uninstallTimer;
        case 2:
            return step.scanTimer;
        default:
            return false;
    }
}

UninstallWindowDisplay UninstallWindowPresenter::Display() const {
    using namespace uninstall_caption;
    const StepDisplay& step = run_.Display();
    UninstallWindowDisplay display;
    display.caption = captions_.Text(kWindow);
    display.modeLabel = captions_.Text(kUninstallMode);
    display.standardLabel = captions_.Text(kStandard);
    display.advancedLabel = captions_.Text(kAdvanced);
    display.standardPicture = run_.StandardPicture();
    display.advancedPicture = run_.AdvancedPicture();
    display.modeButtonsEnabled = run_.ModeButtonsEnabled();
    display.restorePointChecked = run_.CreateRestorePointChecked();
    display.checkBoxCaption = captions_.Text(kCheckBox);
    display.checkBoxTone = step.checkBox;
    display.scanCaption = captions_.Text(kScanButton);
    display.scanEnabled = run_.ScanEnabled();
    display.scanVisible = run_.ScanRowVisible();
    display.cancelCaption = captions_.Text(kCancelButton);
    // The start timer is on only in the Starting state, so the first Display read after the run
    // leaves that state turns it off.
    display.startTimerRunning = run_.State() == RunState::Starting;

    display.rows[0].title = run_.RestorePointTitle().Caption();
    display.rows[0].info = captions_.Text(kRestorePointInfo);
    display.rows[0].tone = step.row1;
    display.rows[1].title = run_.UninstallTitle().Caption();
    display.rows[1].info = captions_.Text(kUninstallInfo);
    display.rows[1].tone = step.row2;
    display.rows[2].title = captions_.Text(kPowerScanning);
    display.rows[2].info = captions_.Text(kPowerScanInfo);
    display.rows[2].tone = step.row3;
    display.rows[2].visible = run_.ScanRowVisible();
    // This loop must follow the assignment of rows[2].visible, because the marker test reads it;
    // rows 0 and 1 keep their default of true. With visibleMarker 2 and the scan row hidden, no
    // row shows a marker.
    for (int row = 0; row < kRowCount; ++row) {
        UninstallRowDisplay& shown = display.rows[static_cast<size_t>(row)];
        // The Standard button hides the scan row's marker with the row.
        shown.markerVisible = step.visibleMarker == row && shown.visible;
        shown.indicatorVisible = step.visibleIndicator == row;
        shown.indicatorRunning = TimerRunning(row);
        shown.indicatorPicture = pictures_[static_cast<size_t>(row)];
    }
    return display;
}

// The answer depends on the state alone and nothing records that it was given, so asking twice in
// the Finished state yields ShowFinishedMessage twice.
UninstallWindowAction UninstallWindowPresenter::NextAction() const {
    switch (run_.State()) {
        case RunState::Finished:
            return UninstallWindowAction::ShowFinishedMessage;
        case RunState::NoLeftovers:
            return UninstallWindowAction::ShowNoLeftoversMessage;
        case RunState::Reviewing:
            return UninstallWindowAction::ShowReview;
        case RunState::Closing:
            return UninstallWindowAction::Close;
        default:
            return UninstallWindowAction::None;
    }
}

UninstallWindowMessage UninstallWindowPresenter::PendingMessage() const {
    // The end's message is where the user learns that the run's lines are not in the log.
    const std::wstring logNote = run_.LogNotWrittenText();
    const std::wstring afterText = logNote.empty() ? std::wstring() : L"\n" + logNote;
    const std::wstring stillInstalled = run_.StillInstalledText();
    switch (run_.State()) {
        case RunState::Finished:
            return {run_.FinishedText() + (stillInstalled.empty() ? L"" : L"\n" + stillInstalled) + afterText,
                    run_.FinishedCaption()};
        case RunState::NoLeftovers:
            return {run_.Texts().Text(uninstall_message::kNoLeftFind) + afterText, run_.FinishedCaption()};
        default:
            return {};
    }
}

std::vector<size_t> UninstallWindowPresenter::StillInstalledRoots(const ScanStepResult& scan) const {
    std::vector<size_t> roots;
    for (size_t root = 0; root < scan.rootRecordIndexes.size(); ++root) {
        const int recordIndex = scan.rootRecordIndexes[root];
        if (recordIndex >= 0 && run_.IsStillInstalled(recordIndex)) roots.push_back(root);
    }
    return roots;
}

void UninstallWindowPresenter::ClickCheckBox(bool checked, const std::function<bool(const std::wstring&)>& askYesNo) {
    run_.CheckBoxClick(checked, askYesNo);
}

void UninstallWindowPresenter::ClickCheckBoxLabel(const std::function<bool(const std::wstring&)>& askYesNo) {
    // A label has no checked state of its own, so the new value is the opposite of the run's: a
    // ticked box passes false and goes through the same confirmation path as a click on the box.
    run_.CheckBoxClick(!run_.CreateRestorePointChecked(), askYesNo);
}

void UninstallWindowPresenter::IndicatorTick(int row) {
    // A tick that arrives after the step has switched this row's timer off is dropped, leaving the
    // picture where it stood. The test also has to come before the indexing below, since row 3 or
    // -1 would fall outside pictures_.
    if (!TimerRunning(row)) return;
    int& picture = pictures_[static_cast<size_t>(row)];
    picture = NextIndicatorPicture(picture);
}

}  // namespace zentu
