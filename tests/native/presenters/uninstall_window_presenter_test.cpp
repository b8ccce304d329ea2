/*
 * Drives the uninstall window's presenter through a run over fakes and compares what it displays,
 * which message it holds and what the window must do next. The fixture builds an UninstallRun and
 * puts a presenter on it; a test then calls Shown, StartTimerFired and, in Advanced mode,
 * ClickScan, in that order. The steps run to their end inside those calls, so a state in the
 * middle of a step is caught by hooks in the message pump and the scan runner, which append to one
 * shared list. Open has to come first, since it creates both run and presenter.
 */
#include "uninstall/uninstall_window_presenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "native/scan/scan_test_support.h"
#include "native/uninstall/uninstall_test_doubles.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_system_restore.h"
#include "uninstall/scan_step.h"

namespace zentu {
namespace {

constexpr wchar_t kSettings[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Select.ini";
constexpr wchar_t kAlphaKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Alpha";
constexpr LabelTone D = LabelTone::Dark;
constexpr LabelTone G = LabelTone::Grey;

// One window over one run: an Alpha that takes two polls to uninstall, and a scan that finds
// filesFound file items.
class UninstallWindowTest : public ::testing::Test {
protected:
    UninstallWindowTest()
        : uninstaller(fake.platform(), records, pump, toolbars), driver(fake.platform(), records, filter) {
        fake.files.AddFolder(L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller");
        // The presenter is null until Open has run. Open fills run before presenter, so this one
        // check covers both pointers.
        pump.everyPump = [this](int) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (presenter) seen.push_back({run->State(), presenter->Display()});
        };
        // Replaces the real scan and runs inside ClickScan. The display is noted first, while the
        // run is still scanning, then the test's hook runs, and the items are added last. A hook
        // that cancels therefore acts before anything has been found.
        driver.SetScanRunner([this](TRegeditScanClasses& scanner, LeftoverScanKind) {
            seen.push_back({run->State(), presenter->Display()});
            if (onScan) onScan();
            for (int i = 0; i < filesFound; ++i)
                scanner.AddFileItem(L"c:\\apps\\alpha\\file" + std::to_wstring(i) + L".txt", file_kind::kFile, 1);
        });
        TSoftInfo record;
        record.DisplayName = L"Alpha";
        record.UninstallString = L"C:\\Apps\\Alpha\\uninst.exe";
        record.InstallLocation = L"C:\\Apps\\Alpha";
        // Its uninstall key is not in the registry: the uninstaller has removed it unless a test adds it.
        record.RootKeyName = L"HKEY_LOCAL_MACHINE";
        // The backslash joins this path to RootKeyName. A test that creates kAlphaKey under
        // LocalMachine makes this record count as still installed.
        record.KeyPath = std::wstring(L"\\") + kAlphaKey;
        records.Append(record);
        ProcessScript script;
        script.mainProcessId = 100;
        // Each entry lists the processes alive at one poll: process 100 twice, then none, which
        // ends the uninstall step. The id has to match mainProcessId and the one that is given a
        // name below.
        script.polls = {{100}, {100}, {}};
        fake.processes.AddScript(L"C:\\Apps\\Alpha\\uninst.exe", script);
        fake.processes.SetExeName(100, L"uninst.exe");
    }

    // The presenter is built from the run, so run is filled first. With nullptr nothing is written
    // and a file from an earlier Open stays in force, so a test that wants the defaults on its
    // second run removes it. Snapshots in seen are kept across calls.
    void Open(const char* settings) {
        if (settings) fake.files.AddFile(kSettings, settings);
        run = std::make_unique<UninstallRun>(
            UninstallRunDependencies{fake.platform(), uninstaller, restore, log, kSettings});
        presenter = std::make_unique<UninstallWindowPresenter>(*run);
        const std::vector<std::wstring> jobs = {L"0"};
        run->SetJobList(&jobs, job_kind::kPrograms);
    }

    // The last display seen while the run was in state.
    std::optional<UninstallWindowDisplay> SeenIn(RunState state) const {
        std::optional<UninstallWindowDisplay> last;
        for (const auto& [seenState, display] : seen)
            if (seenState == state) last = display;
        // Empty when no snapshot was taken in that state. After a second Open the newer run's
        // snapshot wins, if it passed through the state.
        return last;
    }

    // Members are built in this order and destroyed in reverse. The uninstaller and the driver are
    // constructed from the fakes, the records and the filter, so those stand above them, and
    // presenter stands below run so that it is destroyed first.
    FakePlatform fake;
    SoftwareRecords records;
    testing::ScriptedPump pump;
    testing::RecordingToolbarCleanup toolbars;
    FakeSystemRestore restore;
    testing::RecordingLog log;
    BuiltInUninstaller uninstaller;
    TFileterManage filter;
    TLeftoverScanDriver driver;
    ReviewTree tree;
    testing_scan::RecordingImageList images;
    std::unique_ptr<UninstallRun> run;
    std::unique_ptr<UninstallWindowPresenter> presenter;
    int filesFound = 1;
    std::function<void()> onScan;
    std::vector<std::pair<RunState, UninstallWindowDisplay>> seen;
};

// How far the window is driven before its display is read.
enum class Drive { Created, Shown, InRestorePoint, InUninstall, AfterRun, InScan, AfterScan, CancelInWait, Closed };

// One way to drive the window and what it should show at that point. For the three drives that
// look inside a step, action and message are not compared, because the run has moved on by the
// time the test can ask.
struct StateCase {
    const char* name;
    const char* settings;  // "Select.ini"; nullptr: none (Advanced mode, box checked)
    Drive drive;
    int filesFound;
    RunState state;
    UninstallWindowAction action;
    int marker;     // row of the visible step marker, -1 none
    // Differs from marker once a step has ended or before it starts: WaitingForTheScan has marker
    // 2 and indicator -1, and Scanning has 2 for both.
    int indicator;  // row of the visible (and running) indicator, -1 none
    LabelTone row1, row2, row3, checkBox;
    const wchar_t* row1Title;
    const wchar_t* row2Title;  // a prefix: the running program's name and dots follow while it runs
    bool scanEnabled;
    bool scanVisible;
    bool modeButtonsEnabled;
    const wchar_t* message;  // of the pending message box; empty: none
};

// The value 1 selects Standard mode in spite of the key's name, and 0 selects Advanced, which is
// what ClickAdvanced writes.
constexpr char kStandard[] = "[Main]\r\nAdvanced=1\r\n";
// With 0 the restore point step is passed over and the first row reads skipped.
constexpr char kNoRestorePoint[] = "[Main]\r\nCreateResotrePoint=0\r\n";
constexpr wchar_t kRp[] = L"Creating System Restore Point";
constexpr wchar_t kRpDone[] = L"Creating System Restore Point finished.";
constexpr wchar_t kRpSkip[] = L"Creating System Restore Point skipped.";
constexpr wchar_t kStd[] = L"Standard Uninstall";
constexpr wchar_t kStdAlpha[] = L"Standard Uninstall Alpha.";
constexpr wchar_t kDone[] = L"Uninstall finished.";

class UninstallWindowStateTest : public UninstallWindowTest, public ::testing::WithParamInterface<StateCase> {
protected:
    UninstallWindowDisplay DriveTo(const StateCase& c) {
        filesFound = c.filesFound;
        Open(c.settings);
        if (c.drive == Drive::Created) return presenter->Display();
        presenter->Shown();
        if (c.drive == Drive::Shown) return presenter->Display();
        // Holding the restore point keeps the run in that step over several pumps, so displays
        // with moving dots are recorded. The release has to be set up before the timer fires,
        // because StartTimerFired does not return until the step is over.
        if (c.drive == Drive::InRestorePoint) {
            restore.Hold();
            pump.actions[3] = [this] { restore.Release(); };
        }
        presenter->StartTimerFired();
        // The run is past this state by now, so the display comes from the snapshots. value()
        // throws when there is none, which fails the case.
        if (c.drive == Drive::InRestorePoint) return SeenIn(RunState::RestorePoint).value();
        if (c.drive == Drive::InUninstall) return SeenIn(RunState::Uninstalling).value();
        if (c.drive == Drive::AfterRun) return presenter->Display();
        if (c.drive == Drive::CancelInWait) {
            presenter->ClickCancel();
            return presenter->Display();
        }
        presenter->ClickScan(driver, tree, images);
        if (c.drive == Drive::InScan) return SeenIn(RunState::Scanning).value();
        if (c.drive == Drive::AfterScan) return presenter->Display();
        // Only Closed gets this far. Closing from the review puts the run back to Idle, but the
        // rows keep the titles they had reached.
        presenter->Closed();
        return presenter->Display();
    }
};

TEST_P(UninstallWindowStateTest, ShowsTheStateOfTheRun) {
    const StateCase& c = GetParam();
    const UninstallWindowDisplay shown = DriveTo(c);
    // A display from inside a step is older than the run's present state. After InRestorePoint,
    // for example, the run is already waiting for the scan, so comparing live values with the case
    // would fail.
    if (c.drive != Drive::InRestorePoint && c.drive != Drive::InUninstall && c.drive != Drive::InScan) {
        EXPECT_EQ(run->State(), c.state);
        EXPECT_EQ(presenter->NextAction(), c.action);
        EXPECT_EQ(presenter->PendingMessage().text, c.message);
    }
    for (int row = 0; row < 3; ++row) {
        const UninstallRowDisplay& r = shown.rows[static_cast<size_t>(row)];
        EXPECT_EQ(r.markerVisible, row == c.marker) << "row " << row;
        EXPECT_EQ(r.indicatorVisible, row == c.indicator) << "row " << row;
        EXPECT_EQ(r.indicatorRunning, row == c.indicator) << "row " << row;
    }
    EXPECT_EQ(shown.rows[0].tone, c.row1);
    EXPECT_EQ(shown.rows[1].tone, c.row2);
    EXPECT_EQ(shown.rows[2].tone, c.row3);
    EXPECT_EQ(shown.checkBoxTone, c.checkBox);
    const std::wstring row1 = shown.rows[0].title;
    if (c.drive == Drive::InRestorePoint) {
        EXPECT_EQ(row1.rfind(std::wstring(c.row1Title) + L".", 0), 0u) << row1;  // the moving dots
    } else {
        EXPECT_EQ(row1, c.row1Title);
    }
    // A search with rfind from position 0 can match only at position 0, so this is a starts-with
    // test. It accepts "Standard Uninstall Alpha." with more text behind it.
    EXPECT_EQ(shown.rows[1].title.rfind(c.row2Title, 0), 0u) << shown.rows[1].title;
    EXPECT_EQ(shown.scanEnabled, c.scanEnabled);
    EXPECT_EQ(shown.scanVisible, c.scanVisible);
    EXPECT_EQ(shown.rows[2].visible, c.scanVisible);
    EXPECT_EQ(shown.modeButtonsEnabled, c.modeButtonsEnabled);
    EXPECT_EQ(shown.startTimerRunning, c.state == RunState::Starting);
}

using A = UninstallWindowAction;
// The rows follow a run from creation to close. The first row and the check box are dark through
// the restore point and grey once the uninstall starts. The scan button is enabled only between
// the end of the uninstall and the start of the scan, and the mode buttons are disabled only
// during the scan. ClosedShowsNoStep is Idle again, but unlike the first case it has grey tones
// and finished titles.
INSTANTIATE_TEST_SUITE_P(
    States, UninstallWindowStateTest,
    ::testing::Values(
        StateCase{"Idle", nullptr, Drive::Created, 1, RunState::Idle, A::None, -1, -1, D, D, D, D, kRp, kStd, false,
                  true, true, L""},
        StateCase{"StartingAdvanced", nullptr, Drive::Shown, 1, RunState::Starting, A::None, -1, -1, D, D, D, D, kRp,
                  kStd, false, true, true, L""},
        StateCase{"StartingStandardHidesTheScanRow", kStandard, Drive::Shown, 1, RunState::Starting, A::None, -1, -1, D,
                  D, D, D, kRp, kStd, false, false, true, L""},
        StateCase{"RestorePoint", nullptr, Drive::InRestorePoint, 1, RunState::RestorePoint, A::None, 0, 0, D, G, G, D,
                  kRp, kStd, false, true, true, L""},
        StateCase{"UninstallingAfterTheRestorePoint", nullptr, Drive::InUninstall, 1, RunState::Uninstalling, A::None,
                  1, 1, G, D, G, G, kRpDone, kStdAlpha, false, true, true, L""},
        StateCase{"UninstallingWithoutARestorePoint", kNoRestorePoint, Drive::InUninstall, 1, RunState::Uninstalling,
                  A::None, 1, 1, G, D, G, G, kRpSkip, kStdAlpha, false, true, true, L""},
        StateCase{"FinishedInStandardMode", kStandard, Drive::AfterRun, 1, RunState::Finished, A::ShowFinishedMessage,
                  1, -1, G, D, G, G, kRpDone, kDone, false, false, true, kDone},
        StateCase{"WaitingForTheScan", nullptr, Drive::AfterRun, 1, RunState::WaitingForScan, A::None, 2, -1, G, G, D,
                  G, kRpDone, kDone, true, true, true, L""},
        StateCase{"CancelWhileWaitingCloses", nullptr, Drive::CancelInWait, 1, RunState::Closing, A::Close, 2, -1, G, G,
                  D, G, kRpDone, kDone, true, true, true, L""},
        StateCase{"Scanning", nullptr, Drive::InScan, 1, RunState::Scanning, A::None, 2, 2, G, G, D, G, kRpDone, kDone,
                  false, true, false, L""},
        StateCase{"ReviewingWhatWasFound", nullptr, Drive::AfterScan, 1, RunState::Reviewing, A::ShowReview, 2, -1, G,
                  G, D, G, kRpDone, kDone, false, true, true, L""},
        StateCase{"NoLeftovers", nullptr, Drive::AfterScan, 0, RunState::NoLeftovers, A::ShowNoLeftoversMessage, 2, -1,
                  G, G, D, G, kRpDone, kDone, false, true, true, L"No left items found."},
        StateCase{"ClosedShowsNoStep", nullptr, Drive::Closed, 1, RunState::Idle, A::None, -1, -1, G, G, D, G, kRpDone,
                  kDone, false, true, true, L""}),
    [](const auto& info) { return std::string(info.param.name); });

// Wine's client and a system with System Restore turned off refuse every request.
TEST_F(UninstallWindowTest, ARefusedRestorePointIsShownAsFailedAndTheUninstallGoesOn) {
    // The refusal must not stop the run. The first row reads failed while the uninstaller is still
    // running, keeps that title to the end, and the run reaches Finished.
    restore.SetResult(Status(err::kInvalidData));
    Open(kStandard);
    presenter->Shown();
    presenter->StartTimerFired();

    const std::optional<UninstallWindowDisplay> uninstalling = SeenIn(RunState::Uninstalling);
    ASSERT_TRUE(uninstalling.has_value());
    EXPECT_EQ(uninstalling->rows[0].title, L"Creating System Restore Point failed.");
    EXPECT_EQ(presenter->Display().rows[0].title, L"Creating System Restore Point failed.");
    EXPECT_EQ(presenter->Display().rows[1].title, kDone);
    EXPECT_EQ(run->State(), RunState::Finished);
}

// The caption has no full stop, while the row title and the message text for the same event end in
// one.
TEST_F(UninstallWindowTest, TheMessagesOfTheEndCarryTheFinishedCaptionWithoutDots) {
    Open(kStandard);
    presenter->Shown();
    presenter->StartTimerFired();
    EXPECT_EQ(presenter->PendingMessage().caption, L"Uninstall finished");

    filesFound = 0;
    Open(nullptr);
    presenter->Shown();
    presenter->StartTimerFired();
    presenter->ClickScan(driver, tree, images);
    EXPECT_EQ(presenter->PendingMessage().caption, L"Uninstall finished");
}

TEST_F(UninstallWindowTest, TheMessagesOfTheEndSayWhenTheLogCouldNotBeWritten) {
    const std::wstring note = L"\nThe log could not be written: C:\\Data\\Log\\2024-03-15.log";
    // The run still finishes; only the message changes, with the note on a new line after the
    // usual text.
    log.writable = false;
    Open(kStandard);
    presenter->Shown();
    presenter->StartTimerFired();
    EXPECT_EQ(presenter->PendingMessage().text, std::wstring(kDone) + note);

    fake.files.RemoveFile(kSettings);  // Advanced mode: the scan follows
    filesFound = 0;
    Open(nullptr);
    presenter->Shown();
    presenter->StartTimerFired();
    presenter->ClickScan(driver, tree, images);
    EXPECT_EQ(presenter->PendingMessage().text, L"No left items found." + note);
}

// The uninstaller ended but the program's uninstall key is still there (the user answered No).
struct StillInstalledCase {
    const char* name;
    // Decides whether the uninstall key exists during the run, which is what tells a removed
    // program from one that is still installed.
    bool keyKept;
    const wchar_t* rowTitle;
    const wchar_t* finishedText;
    // Indexes of the review tree's roots whose program is still installed; {0} is Alpha.
    std::vector<size_t> reviewRoots;
};

class StillInstalledWindowTest : public UninstallWindowTest,
                                 public ::testing::WithParamInterface<StillInstalledCase> {};

TEST_P(StillInstalledWindowTest, TheRowAndTheEndSayItAndTheReviewLearnsWhichProgram) {
    if (GetParam().keyKept) fake.registry.CreateKey(RootKey::LocalMachine, kAlphaKey, RegView::Native);
    // Two runs are needed: the finished message belongs to Standard mode, while the review is
    // reached through a scan in Advanced mode.
    Open(kStandard);
    presenter->Shown();
    presenter->StartTimerFired();
    EXPECT_EQ(presenter->Display().rows[1].title, GetParam().rowTitle);
    EXPECT_EQ(presenter->PendingMessage().text, GetParam().finishedText);

    fake.files.RemoveFile(kSettings);  // Advanced mode: the scan follows
    Open(nullptr);
    presenter->Shown();
    presenter->StartTimerFired();
    const ScanStepResult scan = presenter->ClickScan(driver, tree, images);
    ASSERT_EQ(presenter->NextAction(), UninstallWindowAction::ShowReview);  // scanned all the same
    EXPECT_EQ(presenter->StillInstalledRoots(scan), GetParam().reviewRoots);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StillInstalledWindowTest,
    ::testing::Values(StillInstalledCase{"KeyRemoved", false, L"Uninstall finished.", L"Uninstall finished.", {}},
                      StillInstalledCase{"KeyKept",
                                         true,
                                         L"Uninstall finished. Still installed: Alpha",
                                         L"Uninstall finished.\nStill installed: its uninstaller did not remove it "
                                         L"(declined or failed): Alpha",
                                         {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pressing the mode already in force must not write the file, or the spaces around the equals sign
// would be lost. A real change rewrites the Advanced line, keeps the user's comment and the other
// key, and leaves one more line break at the end.
TEST_F(UninstallWindowTest, ChoosingTheModeItHasAlreadyLeavesTheSettingsFileAsWritten) {
    const std::string handWritten = "; mine\r\n[Main]\r\nAdvanced = 1\r\nCreateResotrePoint=1\r\n";
    Open(handWritten.c_str());
    presenter->Shown();
    presenter->ClickStandard();
    EXPECT_EQ(fake.files.FileContent(kSettings), handWritten);
    presenter->ClickAdvanced();
    EXPECT_EQ(fake.files.FileContent(kSettings), "; mine\r\n[Main]\r\nAdvanced=0\r\nCreateResotrePoint=1\r\n\r\n");
}

TEST_F(UninstallWindowTest, CancelDuringTheScanWithNothingFoundClosesWithoutAMessage) {
    filesFound = 0;
    Open(nullptr);
    presenter->Shown();
    presenter->StartTimerFired();
    // Cancels from inside the scan, so ClickCancel is entered while ClickScan is still running.
    // Without the cancel, an empty scan would end with the message that no left items were found.
    onScan = [this] { presenter->ClickCancel(); };
    presenter->ClickScan(driver, tree, images);
    EXPECT_EQ(presenter->NextAction(), UninstallWindowAction::Close);
    EXPECT_EQ(presenter->PendingMessage().text, L"");
}

TEST_F(UninstallWindowTest, ModeButtonsSwapTheirPicturesAndTheScanRow) {
    Open(nullptr);
    // Picture 1 marks the chosen mode and 0 the other. The window has not been shown yet, so the
    // buttons already work in the Idle state.
    EXPECT_EQ(presenter->Display().standardPicture, 0);
    EXPECT_EQ(presenter->Display().advancedPicture, 1);
    presenter->ClickStandard();
    EXPECT_EQ(presenter->Display().standardPicture, 1);
    EXPECT_EQ(presenter->Display().advancedPicture, 0);
    EXPECT_FALSE(presenter->Display().scanVisible);
    presenter->ClickAdvanced();
    EXPECT_EQ(presenter->Display().standardPicture, 0);
    EXPECT_TRUE(presenter->Display().rows[2].visible);
}

TEST_F(UninstallWindowTest, StandardWhileWaitingHidesTheScanMarkerAndAdvancedShowsItAgain) {
    Open(nullptr);
    presenter->Shown();
    presenter->StartTimerFired();
    // The run is waiting at the scan step, so the marker stands on the third row. Standard mode
    // hides it together with the row, and the switch back finds it again: the step is hidden, not
    // lost.
    presenter->ClickStandard();
    EXPECT_FALSE(presenter->Display().rows[2].markerVisible);
    presenter->ClickAdvanced();
    EXPECT_TRUE(presenter->Display().rows[2].markerVisible);
}

struct BoxCase {
    const char* name;
    // A label click passes no wanted state, so the presenter has to turn the box over itself; a
    // click on the box passes the new state.
    bool viaLabel;
    bool answerYes;
    bool checkedAfter;
};

class RestorePointBoxTest : public UninstallWindowTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(RestorePointBoxTest, ClearingTheBoxAsksTheConfirmation) {
    Open(nullptr);
    std::vector<std::wstring> asked;
    // Plays the confirmation box: it keeps each question so that the test can count them, and
    // gives the case's answer.
    const auto ask = [&](const std::wstring& question) {
        asked.push_back(question);
        return GetParam().answerYes;
    };
    if (GetParam().viaLabel) {
        presenter->ClickCheckBoxLabel(ask);
    } else {
        presenter->ClickCheckBox(false, ask);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], L"Are you sure that you want to cancel creating restore point before uninstalling?");
    EXPECT_EQ(presenter->Display().restorePointChecked, GetParam().checkedAfter);

    // The next click starts from a cleared box after a Yes and from a box that is still checked
    // after a No.
    asked.clear();
    presenter->ClickCheckBox(true, ask);  // checking asks nothing
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(presenter->Display().restorePointChecked);
}

INSTANTIATE_TEST_SUITE_P(Answers, RestorePointBoxTest,
                         ::testing::Values(BoxCase{"BoxNo", false, false, true}, BoxCase{"BoxYes", false, true, false},
                                           BoxCase{"LabelNo", true, false, true},
                                           BoxCase{"LabelYes", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallWindowTest, AnIndicatorStepsBackwardsOnlyWhileItsStepRuns) {
    Open(nullptr);
    presenter->Shown();
    presenter->IndicatorTick(0);  // no step runs: the picture stays
    EXPECT_EQ(presenter->Display().rows[0].indicatorPicture, 0);

    std::vector<int> pictures;
    restore.Hold();
    // Runs in a pump while the restore point is held, so row 0 is the running step. The release at
    // the end is what lets StartTimerFired return.
    pump.actions[2] = [this, &pictures] {
        for (int tick = 0; tick < 10; ++tick) {
            presenter->IndicatorTick(0);
            presenter->IndicatorTick(1);  // not its step
            presenter->IndicatorTick(7);  // no such row
            pictures.push_back(presenter->Display().rows[0].indicatorPicture);
        }
        restore.Release();
    };
    presenter->StartTimerFired();
    // Nine pictures, 0 to 8, are taken downwards with a wrap: the first tick goes from 0 to 8, the
    // ninth reaches 0 and the tenth gives 8 again.
    EXPECT_EQ(pictures, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, 8}));
    EXPECT_EQ(presenter->Display().rows[1].indicatorPicture, 0);
}

TEST_F(UninstallWindowTest, CaptionsComeFromTheTableAndItsTranslation) {
    Open(nullptr);
    // The translation is made after the presenter was built and the next Display shows it, so
    // captions are not fixed at construction. The row title Powerful Scan is a separate entry and
    // stays as it was.
    presenter->Captions().Translate(uninstall_caption::kScanButton, L"Gründlicher Scan");
    const UninstallWindowDisplay shown = presenter->Display();
    EXPECT_EQ(shown.caption, L"Uninstalling");
    EXPECT_EQ(shown.modeLabel, L"Uninstall Mode:");
    EXPECT_EQ(shown.checkBoxCaption, L"Create restore point before uninstalling.");
    EXPECT_EQ(shown.rows[0].info,
              L"Create a restore point here and you can undo the changes if something unexpected happened.");
    EXPECT_EQ(shown.rows[1].info, L"Built-in uninstall by using the application's uninstaller.");
    EXPECT_EQ(shown.rows[2].title, L"Powerful Scan");
    EXPECT_EQ(shown.rows[2].info, L"Scan for leftover items in the Registry and on the hard drive.");
    EXPECT_EQ(shown.scanCaption, L"Gründlicher Scan");
    EXPECT_EQ(shown.cancelCaption, L"Cancel");
}

}  // namespace
}  // namespace zentu
