/*
 * Drives UninstallRun from job list to log against fakes for the platform, the restore point, the
 * log and the message pump. A test fills the records and scripts the fakes, makes a run and passes
 * its jobs through RunJobs; it then reads back the started commands, the blocks handed to the log,
 * the observer's results and the run's state. Settings have to be written before MakeRun, because
 * a new run reports the stored mode before it is shown. The last tests call the step display,
 * indicator and job index functions directly, without the fixture.
 */
#include "uninstall/uninstall_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_system_restore.h"
#include "uninstall_test_doubles.h"

namespace zentu {
namespace {

using testing::RecordingLog;
using testing::RecordingToolbarCleanup;
using testing::ScriptedPump;

// Handed to the run and used by WriteSettings and Settings, so both sides meet in one file. The
// fixture's constructor has to create the same folder.
constexpr wchar_t kSettings[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Select.ini";
// No test here sets a clock, so this line depends on the time the fake platform reports. If that
// changes, the endedAt and translated date checks change with it.
constexpr wchar_t kDateLine[] = L"Date:3/15/2024 2:30:00 PM";

// GoogleTest builds a new fixture for each test, so records, log and results start out empty. Runs
// use these members and are locals of the test bodies, which end before the fixture does.
class UninstallRunTest : public ::testing::Test {
protected:
    UninstallRunTest() : uninstaller(fake.platform(), records, pump, toolbars) {
        // The short sleep at each pump lets other threads get on while the run waits, instead of
        // having the wait loop spin.
        pump.everyPump = [](int) { std::this_thread::sleep_for(std::chrono::microseconds(200)); };
        fake.files.AddFolder(
            L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller");  // GetDataFolder made it
    }

    // Each call builds a new run on the same settings file, which is how tests check that a choice
    // was stored and not just remembered. The observer of each run appends to the one results
    // vector, so a test that makes runs in a loop has to clear it.
    std::unique_ptr<UninstallRun> MakeRun() {
        auto run = std::make_unique<UninstallRun>(
            UninstallRunDependencies{fake.platform(), uninstaller, restore, log, kSettings});
        run->SetProgramObserver([this](const ProgramResult& result) { results.push_back(result); });
        return run;
    }

    void AddPrograms(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) {
            TSoftInfo record;
            record.DisplayName = name;
            record.UninstallString = std::wstring(L"C:\\Apps\\") + name + L"\\uninst.exe";
            records.Append(record);
        }
    }

    void WriteSettings(const std::string& text) { fake.files.AddFile(kSettings, text); }
    // A missing file reads as an empty string, so callers can't tell the two apart.
    std::string Settings() const { return fake.files.FileContent(kSettings).value_or(""); }

    std::vector<std::wstring> Commands() const {
        std::vector<std::wstring> commands;
        for (const StartedCommand& started : fake.processes.startedCommands()) commands.push_back(started.commandLine);
        return commands;
    }

    // Shows the run for the job list and runs it as the window's start timer does.
    void RunJobs(UninstallRun& run, const std::vector<std::wstring>& jobs, int kind = job_kind::kPrograms) {
        // The list goes in by address. A braced list written at the call lives until RunJobs
        // returns, which covers both Show and Run.
        run.SetJobList(&jobs, kind);
        // Has to come before Run, which does its work once per showing; this is also what lets a
        // test run the same object twice.
        run.Show();
        run.Run();
    }

    FakePlatform fake;
    SoftwareRecords records;
    ScriptedPump pump;
    RecordingToolbarCleanup toolbars;
    // Built from fake, records, pump and toolbars, and members are initialized in declaration
    // order, so it has to stay below those four.
    BuiltInUninstaller uninstaller;
    FakeSystemRestore restore;
    RecordingLog log;
    std::vector<ProgramResult> results;
};

// Builds the four lines one program adds to the log: for Alpha, "[Alpha]", "Operation:Standard
// Uninstall", the date and an empty line. Index 2 is the date, which the restore point test relies
// on when it inserts a line there.
std::vector<std::wstring> ProgramLines(const std::wstring& name, const std::wstring& operation) {
    return {L"[" + name + L"]", L"Operation:" + operation, kDateLine, L""};
}

// The comma fold appends the blocks from left to right, so the result keeps the order of the
// arguments.
template <typename... Blocks>
std::vector<std::wstring> Joined(const Blocks&... blocks) {
    std::vector<std::wstring> all;
    (all.insert(all.end(), blocks.begin(), blocks.end()), ...);
    return all;
}

// Stored settings: "Advanced" is the Standard button's picture index, so 1 means Standard mode.
struct SettingsCase {
    // Becomes the suffix of the test's name, so it has to be unique in the suite and made of
    // letters and digits.
    const char* name;
    const char* file;  // nullptr: no file
    bool standard;
    bool restorePoint;
};

class LoadModeSettingsTest : public UninstallRunTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(LoadModeSettingsTest, AppliesTheStoredModeAndChoice) {
    // Tests the pointer, not the text: nullptr leaves the file absent, while "" creates an empty
    // one.
    if (GetParam().file) WriteSettings(GetParam().file);
    auto run = MakeRun();
    EXPECT_EQ(run->IsStandardMode(), GetParam().standard);
    // The two mode pictures are opposites: a stored Advanced=1 gives Standard mode, and the
    // Advanced button then shows picture 0.
    EXPECT_EQ(run->AdvancedPicture(), GetParam().standard ? 0 : 1);
    EXPECT_EQ(run->CreateRestorePointChecked(), GetParam().restorePoint);
}

// The defaults are Advanced mode with the box checked, and only a stored 0 or 1 changes them: 2,
// -1, "yes" and "x" are ignored. Section and key names match in any case and with spaces around
// the equals sign. The key on disk is spelled CreateResotrePoint; correcting it in the code would
// lose the choices users have already stored.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadModeSettingsTest,
    ::testing::Values(SettingsCase{"NoFile", nullptr, false, true}, SettingsCase{"EmptyFile", "", false, true},
                      SettingsCase{"StandardStored", "[Main]\r\nAdvanced=1\r\n", true, true},
                      SettingsCase{"AdvancedStored", "[Main]\r\nAdvanced=0\r\nCreateResotrePoint=0\r\n", false, false},
                      SettingsCase{"OutOfRangeKeepsAdvanced", "[Main]\r\nAdvanced=2\r\n", false, true},
                      SettingsCase{"NegativeKeepsAdvanced", "[Main]\r\nAdvanced=-1\r\n", false, true},
                      SettingsCase{"NotANumber", "[Main]\r\nAdvanced=yes\r\nCreateResotrePoint=x\r\n", false, true},
                      SettingsCase{"MixedCaseNames", "[main]\r\nADVANCED = 1\r\ncreateresotrepoint=0\r\n", true, false},
                      SettingsCase{"CorrectlySpelledKeyIsNotOurs", "[Main]\r\nCreateRestorePoint=0\r\n", false, true},
                      SettingsCase{"Garbage", "\xff\xfe\x01[[[\r\n=\r\n", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallRunTest, ModeButtonsStoreTheirChoiceAndKeepOtherKeys) {
    WriteSettings("[Main]\r\nLanguage=German\r\nIsHaveShow=1\r\n");
    auto run = MakeRun();

    run->ClickStandard();
    // One click writes both keys, even the restore point choice that was not touched. Keys that
    // were there stay in place and in order, and the new ones follow at the end of the section.
    EXPECT_EQ(Settings(), "[Main]\r\nLanguage=German\r\nIsHaveShow=1\r\nAdvanced=1\r\nCreateResotrePoint=1\r\n\r\n");
    // A second run reads the mode back from the file, which shows that the click stored it.
    EXPECT_TRUE(MakeRun()->IsStandardMode());
    EXPECT_FALSE(run->ScanRowVisible());

    run->ClickAdvanced();
    EXPECT_FALSE(MakeRun()->IsStandardMode());
    EXPECT_TRUE(run->ScanRowVisible());
}

TEST_F(UninstallRunTest, ClearingTheRestorePointBoxAsksAndStoresTheAnswer) {
    auto run = MakeRun();
    std::vector<std::wstring> questions;
    auto answer = [&](bool yes) {
        // Captures yes by value because it is a parameter of the outer lambda and is gone once
        // that returns; questions outlives the callbacks and is shared by reference.
        return [&questions, yes](const std::wstring& question) {
            questions.push_back(question);
            return yes;
        };
    };

    // Answering no puts the check mark back and still stores the choice. The test begins without a
    // settings file, so the 1 found below was written by the run.
    run->CheckBoxClick(false, answer(false));
    EXPECT_TRUE(run->CreateRestorePointChecked());
    EXPECT_TRUE(MakeRun()->CreateRestorePointChecked());
    EXPECT_NE(Settings().find("CreateResotrePoint=1"), std::string::npos);

    run->CheckBoxClick(false, answer(true));
    EXPECT_FALSE(run->CreateRestorePointChecked());
    EXPECT_FALSE(MakeRun()->CreateRestorePointChecked());

    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], L"Are you sure that you want to cancel creating restore point before uninstalling?");

    // Passes a callback that would answer no, so the box could not end up checked if the answer
    // were consulted here.
    run->CheckBoxClick(true, answer(false));
    EXPECT_EQ(questions.size(), 2u) << "checking the box asks nothing";
    EXPECT_TRUE(MakeRun()->CreateRestorePointChecked());
}

TEST_F(UninstallRunTest, ABatchOfThreeInStandardModeRunsInOrderAndAppendsTwelveLinesOnce) {
    WriteSettings("[Main]\r\nAdvanced=1\r\n");
    AddPrograms({L"Alpha", L"Beta", L"Gamma"});
    auto run = MakeRun();

    RunJobs(*run, {L"0", L"1", L"2"});

    EXPECT_EQ(Commands(), (std::vector<std::wstring>{L"C:\\Apps\\Alpha\\uninst.exe", L"C:\\Apps\\Beta\\uninst.exe",
                                                     L"C:\\Apps\\Gamma\\uninst.exe"}));
    // The lines are collected over the whole batch and handed over in one call at the end: 3
    // programs with 4 lines each make 12.
    ASSERT_EQ(log.appends.size(), 1u);
    EXPECT_EQ(log.appends[0],
              Joined(ProgramLines(L"Alpha", L"Standard Uninstall"), ProgramLines(L"Beta", L"Standard Uninstall"),
                     ProgramLines(L"Gamma", L"Standard Uninstall")));
    EXPECT_EQ(run->State(), RunState::Finished);
    EXPECT_EQ(run->FinishedText(), L"Uninstall finished.");
    EXPECT_EQ(run->FinishedCaption(), L"Uninstall finished");
    EXPECT_EQ(run->UninstallTitle().Caption(), L"Uninstall finished.");
    EXPECT_EQ(run->RestorePointTitle().Caption(), L"Creating System Restore Point finished.");
    // One restore point covers the batch; it is not made again for each program.
    EXPECT_EQ(restore.requests().size(), 1u);
    EXPECT_FALSE(run->Display().uninstallTimer);
    // -1 means that no indicator is shown.
    EXPECT_EQ(run->Display().visibleIndicator, -1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[1].name, L"Beta");
    EXPECT_EQ(results[1].endedAt, L"3/15/2024 2:30:00 PM");
}

TEST_F(UninstallRunTest, AdvancedModeEndsWaitingForTheScan) {
    // No settings are written, so the run is in Advanced mode and stops before the scan instead of
    // finishing.
    AddPrograms({L"Alpha"});
    auto run = MakeRun();

    RunJobs(*run, {L"0"});

    EXPECT_EQ(run->State(), RunState::WaitingForScan);
    EXPECT_EQ(run->Display().step, run_step::kReadyForScan);
    EXPECT_EQ(run->Display().visibleMarker, 2);
    EXPECT_TRUE(run->ScanEnabled());
    EXPECT_TRUE(run->ScanRowVisible());

    run->Cancel();  // the close box while waiting closes at once
    // Cancel only moves the state to Closing. It takes the separate Close to bring the run back to
    // Idle and clear the step.
    EXPECT_EQ(run->State(), RunState::Closing);
    run->Close();
    EXPECT_EQ(run->State(), RunState::Idle);
    EXPECT_EQ(run->Display().step, run_step::kNone);
}

TEST_F(UninstallRunTest, WithTheBoxClearedNoRestorePointIsMadeAndRowOneSaysSkipped) {
    WriteSettings("[Main]\r\nCreateResotrePoint=0\r\n");
    AddPrograms({L"Alpha"});
    auto run = MakeRun();
    std::vector<int> stepsSeen;
    // Notes the step on display each time row two's title changes, so the loop below can check
    // that the restore point step was not showing at those moments.
    run->UninstallTitle().SetOnChange([&](const std::wstring&) { stepsSeen.push_back(run->Display().step); });

    RunJobs(*run, {L"0"});

    EXPECT_TRUE(restore.requests().empty());
    EXPECT_EQ(run->RestorePointTitle().Caption(), L"Creating System Restore Point skipped.");
    for (int step : stepsSeen) EXPECT_NE(step, run_step::kRestorePoint);
    EXPECT_EQ(log.appends.size(), 1u);
}

TEST_F(UninstallRunTest, AQuietRunMakesNoRestorePointAndStartsOnlyTheProgramsWithAQuietForm) {
    AddPrograms({L"Alpha", L"Beta"});
    // Alpha's uninstaller is an NSIS one (its first header at a 512-byte boundary); Beta's is unknown.
    std::string nsis(1024, 'M');
    // The header lands at offset 1024, which is 2 x 512, because the filler before it is 1024
    // bytes long. The length is given as 20 (8 binary bytes and 12 letters) since the bytes
    // contain zeros, and a plain C string would end at the first one.
    nsis += std::string(
        "\x03\0\0\0\xEF\xBE\xAD\xDE"
        "NullsoftInst",
        20);
    fake.files.AddFile(L"C:\\Apps\\Alpha\\uninst.exe", nsis);
    // Two bytes hold no installer header, so no quiet form can be found for Beta.
    fake.files.AddFile(L"C:\\Apps\\Beta\\uninst.exe", "MZ");
    auto run = MakeRun();
    ASSERT_TRUE(run->CreateRestorePointChecked());
    std::vector<std::wstring> rowTwo;
    run->UninstallTitle().SetOnChange([&](const std::wstring& caption) { rowTwo.push_back(caption); });

    RunJobs(*run, {L"0", L"1"}, job_kind::kQuietPrograms);

    EXPECT_TRUE(restore.requests().empty());
    EXPECT_EQ(run->RestorePointTitle().Caption(), L"Creating System Restore Point skipped.");
    // The quiet form quotes the path and adds the switch, unlike the normal run, which starts the
    // uninstall string as it is recorded.
    EXPECT_EQ(Commands(), std::vector<std::wstring>{L"\"C:\\Apps\\Alpha\\uninst.exe\" /S"});
    ASSERT_EQ(log.appends.size(), 1u);
    // Beta is not started but still gets a full block, so the log accounts for each job in the
    // list.
    EXPECT_EQ(log.appends[0], Joined(ProgramLines(L"Alpha", L"Quiet Uninstall"),
                                     ProgramLines(L"Beta", L"Quiet Uninstall not started: no quiet uninstall known")));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].outcome.quiet);
    EXPECT_EQ(results[0].outcome.quietSource, QuietSource::Nsis);
    EXPECT_EQ(results[0].outcome.command, L"\"C:\\Apps\\Alpha\\uninst.exe\" /S");
    EXPECT_EQ(results[1].outcome.path, UninstallOutcome::Path::NoQuietForm);
    EXPECT_FALSE(run->IsStillInstalled(0));
    EXPECT_TRUE(run->IsStillInstalled(1));          // untouched: a clean afterwards leaves it whole
    EXPECT_TRUE(run->CreateRestorePointChecked());  // the stored choice is the user's, untouched
    ASSERT_FALSE(rowTwo.empty());
    EXPECT_EQ(rowTwo.front(), L"Quiet Uninstall");
}

// The row and each section of the log tell a created restore point from one the system did not make; the
// run goes on either way.
struct RestorePointResultCase {
    const char* name;
    // The status code the fake restore point gives back; any code but success is expected to count
    // as failed.
    uint32_t answer;
    const wchar_t* row;
    bool failed;
};

class UninstallRunRestorePointTest : public UninstallRunTest,
                                     public ::testing::WithParamInterface<RestorePointResultCase> {};

TEST_P(UninstallRunRestorePointTest, TheRowAndTheLogSayWhetherItWasCreated) {
    // Scripts the answer before the run asks for the restore point.
    restore.SetResult(Status(GetParam().answer));
    AddPrograms({L"Alpha", L"Beta"});
    auto run = MakeRun();

    RunJobs(*run, {L"0", L"1"});

    EXPECT_EQ(run->RestorePointTitle().Caption(), GetParam().row);
    EXPECT_EQ(run->RestorePointFailed(), GetParam().failed);
    EXPECT_EQ(Commands().size(), 2u);
    std::vector<std::wstring> alpha = ProgramLines(L"Alpha", L"Standard Uninstall");
    std::vector<std::wstring> beta = ProgramLines(L"Beta", L"Standard Uninstall");
    if (GetParam().failed) {
        // The extra line goes between the operation and the date, so a block grows from four lines
        // to five. Both programs get it, since one restore point served them both.
        alpha.insert(alpha.begin() + 2, L"Restore Point:failed");
        beta.insert(beta.begin() + 2, L"Restore Point:failed");
    }
    ASSERT_EQ(log.appends.size(), 1u);
    EXPECT_EQ(log.appends[0], Joined(alpha, beta));
}

// The three failures come from different causes but share one text: the row says that it failed,
// not why.
INSTANTIATE_TEST_SUITE_P(Answers, UninstallRunRestorePointTest,
                         ::testing::Values(RestorePointResultCase{"Created", err::kSuccess,
                                                                  L"Creating System Restore Point finished.", false},
                                           RestorePointResultCase{"NoClientLibrary", restore_err::kNoLibrary,
                                                                  L"Creating System Restore Point failed.", true},
                                           RestorePointResultCase{"ServiceDisabled", 1058,
                                                                  L"Creating System Restore Point failed.", true},
                                           RestorePointResultCase{"RefusedWithoutReason", err::kInvalidData,
                                                                  L"Creating System Restore Point failed.", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallRunTest, AFailedRestorePointIsForgottenByTheNextRunWithoutOne) {
    restore.SetResult(Status(err::kAccessDenied));
    AddPrograms({L"Alpha"});
    auto run = MakeRun();
    RunJobs(*run, {L"0"});
    ASSERT_TRUE(run->RestorePointFailed());

    // Uses the same run object again, so a failure flag left over from the first pass would show
    // up in the second block as an extra line.
    run->ChooseForThisRun(/*standardMode=*/true, /*createRestorePoint=*/false);
    RunJobs(*run, {L"0"});

    EXPECT_FALSE(run->RestorePointFailed());
    EXPECT_EQ(run->RestorePointTitle().Caption(), L"Creating System Restore Point skipped.");
    ASSERT_EQ(log.appends.size(), 2u);
    EXPECT_EQ(log.appends[1], ProgramLines(L"Alpha", L"Standard Uninstall"));
}

TEST_F(UninstallRunTest, CancelDuringTheSecondOfThreeKeepsItsLinesStartsNoThirdAndWritesNoLog) {
    AddPrograms({L"Alpha", L"Beta", L"Gamma"});
    auto run = MakeRun();
    // The cancel comes from inside Beta's own polling, on the thread that is waiting, so the run
    // has to notice it within the wait and not just between programs.
    fake.processes.AddScript(L"C:\\Apps\\Beta\\", {.polls = {{500}}, .onPoll = [&](size_t poll) {
                                                       if (poll == 3) run->Cancel();
                                                   }});

    RunJobs(*run, {L"0", L"1", L"2"});

    EXPECT_EQ(Commands().size(), 2u);
    EXPECT_TRUE(log.appends.empty());
    // The lines stay readable on the run although nothing was handed to the log. Beta was started,
    // so it has its block even though its wait was cut short.
    EXPECT_EQ(run->LogLines(),
              Joined(ProgramLines(L"Alpha", L"Standard Uninstall"), ProgramLines(L"Beta", L"Standard Uninstall")));
    EXPECT_EQ(run->State(), RunState::Closing);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].outcome.waitEnd, UninstallOutcome::WaitEnd::Cancelled);
}

TEST_F(UninstallRunTest, CancelFromAnotherThreadEndsTheWait) {
    AddPrograms({L"Alpha", L"Beta"});
    auto run = MakeRun();
    fake.processes.AddScript(L"C:\\Apps\\Alpha\\", {.polls = {{500}}});
    // Declared out here because the thread starts in a callback but has to be joined after the
    // run.
    std::thread interrupter;
    fake.processes.AddScript(L"C:\\Apps\\Alpha\\", {.polls = {{500}}, .onStart = [&] {
                                                        // Starts as soon as Alpha's process does, so the
                                                        // call can arrive at any point of the wait. The
                                                        // other thread uses CancelWait, not Cancel.
                                                        interrupter = std::thread([&] { run->CancelWait(); });
                                                    }});

    RunJobs(*run, {L"0", L"1"});
    // Needed before the test ends: destroying a std::thread that is still joinable terminates the
    // process, and the lambda uses run by reference.
    interrupter.join();

    EXPECT_EQ(Commands().size(), 1u);
    EXPECT_EQ(run->State(), RunState::Closing);
}

TEST_F(UninstallRunTest, CancelDuringTheRestorePointSkipsTheUninstallStep) {
    AddPrograms({L"Alpha"});
    auto run = MakeRun();
    restore.Hold();
    // Acts on the third pump, while the restore point is held. Cancel comes first so that the run
    // is already cancelled when the restore point completes. Release has to follow, because Cancel
    // does not interrupt a restore point under way.
    pump.actions[3] = [&] {
        run->Cancel();
        restore.Release();
    };

    RunJobs(*run, {L"0"});

    EXPECT_EQ(restore.requests().size(), 1u) << "a restore point under way is not interrupted";
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(log.appends.empty());
    EXPECT_EQ(run->State(), RunState::Closing);
}

TEST_F(UninstallRunTest, AnUninstallerThatDoesNotStartIsLoggedAsNotStarted) {
    // Five start errors and their log text. The first four have words of their own; a code without
    // any, such as 1155, is logged by its number.
    const struct {
        uint32_t error;
        const wchar_t* operation;
    } cases[] = {
        {err::kFileNotFound, L"Standard Uninstall not started: the file was not found"},
        {err::kPathNotFound, L"Standard Uninstall not started: the folder was not found"},
        {err::kAccessDenied, L"Standard Uninstall not started: access was denied"},
        {193, L"Standard Uninstall not started: the file is not a program"},
        {1155, L"Standard Uninstall not started: error 1155"},
    };
    // Added once, outside the loop, so that "0" and "1" mean the same programs in each pass.
    AddPrograms({L"Broken", L"Fine"});
    for (const auto& c : cases) {
        // Scripts the same folder again in each pass; the newest script has to win, or later cases
        // would see the first error.
        fake.processes.AddScript(L"C:\\Apps\\Broken\\", {.startStatus = Status(c.error)});
        // The log and the results belong to the fixture and would otherwise carry over, breaking
        // the size check and results[0].
        log.appends.clear();
        results.clear();
        auto run = MakeRun();

        RunJobs(*run, {L"0", L"1"});

        ASSERT_EQ(log.appends.size(), 1u);
        EXPECT_EQ(log.appends[0],
                  Joined(ProgramLines(L"Broken", c.operation), ProgramLines(L"Fine", L"Standard Uninstall")))
            << c.error;
        EXPECT_FALSE(results[0].outcome.started);
    }
}

// A plain code such as 3 is logged in decimal and a crash status such as 0xC0000005 in
// hexadecimal. 3010 is the Windows code for success with a restart required, so that program is
// logged as uninstalled, not as failed.
TEST_F(UninstallRunTest, AnUninstallerThatEndsWithAFailureCodeIsLoggedAsFailedWithIt) {
    AddPrograms({L"Returns3", L"Crashes", L"NeedsRestart"});
    fake.processes.AddScript(L"C:\\Apps\\Returns3\\", {.exitCode = 3});
    fake.processes.AddScript(L"C:\\Apps\\Crashes\\", {.exitCode = 0xC0000005u});
    fake.processes.AddScript(L"C:\\Apps\\NeedsRestart\\", {.exitCode = 3010});
    auto run = MakeRun();

    RunJobs(*run, {L"0", L"1", L"2"});

    ASSERT_EQ(log.appends.size(), 1u);
    EXPECT_EQ(log.appends[0], Joined(ProgramLines(L"Returns3", L"Standard Uninstall failed (exit code 3)"),
                                     ProgramLines(L"Crashes", L"Standard Uninstall failed (exit code 0xC0000005)"),
                                     ProgramLines(L"NeedsRestart", L"Standard Uninstall")));
}

TEST_F(UninstallRunTest, EntriesThatAreNoIndexAreSkippedAndOneBeyondTheInventoryLogsEmptyBrackets) {
    AddPrograms({L"Alpha"});
    auto run = MakeRun();

    // Text that is no number, "1x" and the overflowing value parse to -1 and are skipped like the
    // literal "-1". "7" is a valid index past the single record, so it adds a block with an empty
    // name and starts nothing; "0" then runs Alpha. That leaves two blocks and one command.
    RunJobs(*run, {L"abc", L"", L"-1", L"1x", L" ", L"99999999999", L"7", L"0"});

    EXPECT_EQ(Commands(), std::vector<std::wstring>{L"C:\\Apps\\Alpha\\uninst.exe"});
    ASSERT_EQ(log.appends.size(), 1u);
    EXPECT_EQ(log.appends[0],
              Joined(ProgramLines(L"", L"Standard Uninstall"), ProgramLines(L"Alpha", L"Standard Uninstall")));
}

TEST_F(UninstallRunTest, AnEmptyJobListStillHandsTheLogAnEmptyList) {
    auto run = MakeRun();
    RunJobs(*run, {});
    // The log is called even with nothing to write, so an appender has to accept an empty list.
    ASSERT_EQ(log.appends.size(), 1u);
    EXPECT_TRUE(log.appends[0].empty());
    EXPECT_EQ(run->State(), RunState::WaitingForScan);
}

TEST_F(UninstallRunTest, AMissingListChangesNothing) {
    auto run = MakeRun();
    const std::vector<std::wstring> jobs{L"3"};
    run->SetJobList(&jobs, job_kind::kForcedFile);
    // A null list is ignored as a whole: the kind passed with it is dropped too, so list and kind
    // stay a matching pair.
    run->SetJobList(nullptr, job_kind::kPrograms);
    EXPECT_EQ(run->JobList(), jobs);
    EXPECT_EQ(run->JobKind(), job_kind::kForcedFile);
}

class ForcedFileTest : public UninstallRunTest {
protected:
    // Jobs of the forced kind hold a file path instead of a record number. This one lies outside
    // the Windows folder, which the run refuses to touch.
    static constexpr wchar_t kFile[] = L"C:\\Old\\Tool\\tool.exe";
};

TEST_F(ForcedFileTest, DeletesTheFileAndLogsItAsAForcedUninstall) {
    fake.files.AddFile(kFile, "MZ");
    auto run = MakeRun();

    RunJobs(*run, {kFile}, job_kind::kForcedFile);

    EXPECT_FALSE(fake.files.Exists(kFile));
    EXPECT_TRUE(fake.files.RestartOperations().empty());
    ASSERT_EQ(log.appends.size(), 1u);
    // The block is headed by the file name alone, "tool.exe", not by the full path.
    EXPECT_EQ(log.appends[0], ProgramLines(L"tool.exe", L"Forced Uninstall"));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ForcedFileTest, AFileThatCannotBeDeletedNowGoesAtTheNextRestart) {
    fake.files.AddFile(kFile, "MZ");
    // Makes the direct delete fail, which sends the run to its second way: scheduling the file for
    // the next restart.
    fake.files.SetLocked(kFile);
    auto run = MakeRun();

    RunJobs(*run, {kFile}, job_kind::kForcedFile);

    ASSERT_EQ(fake.files.RestartOperations().size(), 1u);
    EXPECT_EQ(fake.files.RestartOperations()[0].path, kFile);
    EXPECT_EQ(log.appends[0], ProgramLines(L"tool.exe", L"Forced Uninstall"));
    // The log text is the same as for an immediate delete, so this flag is what tells the two
    // apart.
    EXPECT_TRUE(results[0].fileScheduledAtRestart);
}

TEST_F(ForcedFileTest, AFileInTheWindowsFolderIsNeverDeleted) {
    // The second path is in lower case and lies in another subfolder: the check has to ignore case
    // and cover the whole Windows tree.
    for (const wchar_t* file : {L"C:\\Windows\\System32\\notepad.exe", L"c:\\windows\\syswow64\\notepad.exe"}) {
        fake.files.AddFile(file, "MZ");
        log.appends.clear();
        auto run = MakeRun();
        RunJobs(*run, {file}, job_kind::kForcedFile);
        EXPECT_TRUE(fake.files.Exists(file));
        EXPECT_TRUE(fake.files.RestartOperations().empty());
        ASSERT_EQ(log.appends.size(), 1u);
        EXPECT_TRUE(log.appends[0].empty());
    }
}

TEST_F(ForcedFileTest, AMissingFileAddsNoLines) {
    auto run = MakeRun();
    RunJobs(*run, {kFile}, job_kind::kForcedFile);
    ASSERT_EQ(log.appends.size(), 1u);
    EXPECT_TRUE(log.appends[0].empty());
    EXPECT_TRUE(fake.files.RestartOperations().empty());
}

TEST_F(UninstallRunTest, TranslatedTextsReachTheLogLines) {
    AddPrograms({L"Alpha"});
    MessageTexts texts = DefaultUninstallMessages();
    texts.Translate(L"M_Operation", L"Vorgang");
    texts.Translate(L"M_StandardUninstall", L"Standard-Deinstallation");
    texts.Translate(L"M_DateTime", L"Datum");
    // Built by hand because MakeRun passes no texts. No observer is set, so results stays empty in
    // this test.
    UninstallRun run(UninstallRunDependencies{fake.platform(), uninstaller, restore, log, kSettings}, texts);

    RunJobs(run, {L"0"});

    ASSERT_EQ(log.appends.size(), 1u);
    EXPECT_EQ(log.appends[0][1], L"Vorgang:Standard-Deinstallation");
    // Only the label is translated; the date keeps its format.
    EXPECT_EQ(log.appends[0][2], L"Datum:3/15/2024 2:30:00 PM");
}

TEST_F(UninstallRunTest, TheStartTimerRunsOncePerShowing) {
    AddPrograms({L"Alpha"});
    auto run = MakeRun();
    RunJobs(*run, {L"0"});
    // Run without a new Show. If it acted again, Alpha's uninstaller would be started a second
    // time.
    run->Run();
    EXPECT_EQ(Commands().size(), 1u);
}

// ShowStep: timers, indicator, marker and the label tones of each step.
TEST(ShowStep, SetsTheDisplayOfEachStep) {
    using T = LabelTone;
    struct Case {
        int step;
        // In the order restore point, uninstall, scan.
        bool timers[3];
        int indicator, marker;
        T row1, row2, row3, box;
    };
    // The display of step 1, used as the previous state for each case. Its tones are Grey, Dark,
    // Grey, Grey, so a case that lists those again is one where the tones carry over.
    const StepDisplay start = MakeStepDisplay(run_step::kUninstall, {});
    // Steps 0 to 2 set their own tones. Step 3 turns on the scan timer and indicator but keeps the
    // tones, and a step outside 0 to 3 stops the timers, hides indicator and marker (-1) and keeps
    // the tones too.
    const Case cases[] = {
        {0, {true, false, false}, 0, 0, T::Dark, T::Grey, T::Grey, T::Dark},
        {1, {false, true, false}, 1, 1, T::Grey, T::Dark, T::Grey, T::Grey},
        {2, {false, false, false}, -1, 2, T::Grey, T::Grey, T::Dark, T::Grey},
        {3, {false, false, true}, 2, 2, T::Grey, T::Dark, T::Grey, T::Grey},  // tones unchanged
        {-1, {false, false, false}, -1, -1, T::Grey, T::Dark, T::Grey, T::Grey},
        {7, {false, false, false}, -1, -1, T::Grey, T::Dark, T::Grey, T::Grey},
    };
    for (const Case& c : cases) {
        const StepDisplay d = MakeStepDisplay(c.step, start);
        EXPECT_EQ(d.step, c.step);
        EXPECT_EQ(d.restorePointTimer, c.timers[0]) << c.step;
        EXPECT_EQ(d.uninstallTimer, c.timers[1]) << c.step;
        EXPECT_EQ(d.scanTimer, c.timers[2]) << c.step;
        EXPECT_EQ(d.visibleIndicator, c.indicator) << c.step;
        EXPECT_EQ(d.visibleMarker, c.marker) << c.step;
        EXPECT_EQ(d.row1, c.row1) << c.step;
        EXPECT_EQ(d.row2, c.row2) << c.step;
        EXPECT_EQ(d.row3, c.row3) << c.step;
        EXPECT_EQ(d.checkBox, c.box) << c.step;
    }
}

TEST(ShowStep, TheIndicatorStepsBackwardsThroughNinePictures) {
    std::vector<int> pictures{0};
    // Nine steps from 0 wrap to 8 first and count down to 0 again, giving ten entries with the
    // start.
    for (int i = 0; i < 9; ++i) pictures.push_back(NextIndicatorPicture(pictures.back()));
    EXPECT_EQ(pictures, (std::vector<int>{0, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(JobIndex, ParsesDecimalIntegersOnly) {
    // -1 also stands for text that is no number, and "-3" parses as -3, so a caller has to treat
    // any negative result as no index. The largest int is accepted, while a value beyond it gives
    // -1 instead of wrapping.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"0", 0},    {L"12", 12}, {L"-3", -3},  {L"+4", 4},           {L"", -1},
        {L"abc", -1}, {L"1x", -1}, {L"1.5", -1}, {L"99999999999", -1}, {L"2147483647", 2147483647},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseJobIndex(text), expected) << text;
    // The explicit length 3 keeps the null character inside the string. A parser that stopped
    // there would return 1; the whole text has to be a number.
    EXPECT_EQ(ParseJobIndex(std::wstring(L"1\0"
                                         L"2",
                                         3)),
              -1);
}

}  // namespace
}  // namespace zentu
