/*
 * Drives BuiltInUninstaller over a fake platform and checks what it starts, how long it waits and
 * what LastOutcome reports. The fixture hands one uninstaller the fake, the software records, a
 * pump and a toolbar recorder; a test appends records, may script the process behind a command,
 * then calls UninstallSoftware with a record's index. Sleeping is simulated and only adds to a
 * total, so delays are read from that total and cancels are placed by pump number. Scripts and
 * pump actions must be in place before the call, since it returns only when the wait is over.
 */
#include "uninstall/built_in_uninstaller.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "uninstall_test_doubles.h"

namespace zentu {
namespace {

using testing::RecordingLabel;
using testing::RecordingToolbarCleanup;
using testing::ScriptedPump;
using WaitEnd = UninstallOutcome::WaitEnd;

// Serves both as the stored command and as the key of its script, so a record with this text runs
// what Script() set up.
constexpr wchar_t kCommand[] = L"\"C:\\Program Files (x86)\\Example\\uninst.exe\"";

// Gives consecutive ids: Ids(1000, 102) is 1000 to 1101, one more than a job's process list can
// hold. They stay clear of 100, 200, 300 and 301, which WaitTest gives executable names.
std::vector<uint32_t> Ids(uint32_t first, size_t count) {
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < count; ++i) ids.push_back(first + static_cast<uint32_t>(i));
    return ids;
}

class BuiltInUninstallerTest : public ::testing::Test {
protected:
    BuiltInUninstallerTest() : uninstaller(fake.platform(), records, pump, toolbars) {}

    // The tests pass indexes by hand, in the order of adding: the first record is 0, the second 1.
    size_t AddProgram(const std::wstring& name, const std::wstring& command) {
        TSoftInfo record;
        record.DisplayName = name;
        record.UninstallString = command;
        return records.Append(record);
    }

    // Scripts kCommand and counts how often its job's process list is read.
    void Script(ProcessScript script) {
        // Replaces an onPoll the caller may have set, so a test that uses Script() counts reads
        // through polls and not through its own hook.
        script.onPoll = [this](size_t) { ++polls; };
        fake.processes.AddScript(kCommand, std::move(script));
    }

    // These four are declared before uninstaller, whose constructor receives them: members are
    // built in this order and destroyed in reverse, so they outlive it.
    FakePlatform fake;
    SoftwareRecords records;
    ScriptedPump pump;
    RecordingToolbarCleanup toolbars;
    BuiltInUninstaller uninstaller;
    // Adds up over all runs of kCommand within one test. It counts failed reads of the list too,
    // and stays 0 when the wait never looked at the job.
    int polls = 0;
};

TEST_F(BuiltInUninstallerTest, StartsTheCommandShownAndBreakingAwayAfterAOneSecondResponsiveDelay) {
    AddProgram(L"Example", kCommand);
    std::vector<uint64_t> sleptBeforeStart;
    // onStart fires as the command starts, so the recorded total is what was slept before it. A
    // delay placed after the start would record 0 instead of 1000.
    Script({.onStart = [&] { sleptBeforeStart.push_back(fake.system.totalSleptMilliseconds()); }});

    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr), L"Example");

    ASSERT_EQ(fake.processes.startedCommands().size(), 1u);
    const StartedCommand& started = fake.processes.startedCommands()[0];
    EXPECT_EQ(started.commandLine, kCommand);
    EXPECT_EQ(started.options.showCommand, 5);  // SW_SHOW
    // On Windows a process that breaks away is not kept in the job of the program that starts it.
    EXPECT_TRUE(started.options.breakawayFromJob);
    EXPECT_EQ(sleptBeforeStart, std::vector<uint64_t>{1000});
    // The 1000 ms delay is cut into ten slices with a pump after each, so the window keeps
    // reacting. The check is a lower bound because the wait may pump as well.
    EXPECT_GE(pump.count, 10);
    EXPECT_EQ(uninstaller.LastOutcome().waitEnd, WaitEnd::AllEnded);
}

// The macro gives the x86 program folder. The blanks in the result get no quotes; only the macro
// is replaced. No script exists for this command, and a command without one still starts and ends
// by itself.
TEST_F(BuiltInUninstallerTest, ExpandsThePathMacroOfTheStoredCommand) {
    AddProgram(L"Example", L"%PROGRAMFILES%\\Example\\uninst.exe /S");
    uninstaller.UninstallSoftware(0, nullptr);
    ASSERT_EQ(fake.processes.startedCommands().size(), 1u);
    EXPECT_EQ(fake.processes.startedCommands()[0].commandLine, L"C:\\Program Files (x86)\\Example\\uninst.exe /S");
}

// Variable names match in any case and are replaced at each occurrence, inside quotes as well. An
// unknown name stays as written with its percent signs, and so does a lone percent sign.
TEST_F(BuiltInUninstallerTest, ExpandsEnvironmentVariablesWithTheSystemsEnvironmentBeforeStarting) {
    const struct {
        std::wstring stored;
        std::wstring started;
    } cases[] = {
        {L"%SystemRoot%\\system32\\un.exe /x", L"C:\\Windows\\system32\\un.exe /x"},
        {L"%systemroot%\\un.exe", L"C:\\Windows\\un.exe"},
        {L"%SystemDrive%\\Tools\\un.exe", L"C:\\Tools\\un.exe"},
        {L"\"%SystemDrive%\\A\\un.exe\" /log=%SystemDrive%\\a.log", L"\"C:\\A\\un.exe\" /log=C:\\a.log"},
        {L"%NoSuchVariable%\\un.exe", L"%NoSuchVariable%\\un.exe"},
        {L"C:\\Plain\\un.exe 100%", L"C:\\Plain\\un.exe 100%"},
    };
    // All records go in first, so case i is record i; the runs follow in the same order, which
    // makes started command i the result of case i.
    for (const auto& c : cases) AddProgram(L"Example", c.stored);
    for (size_t i = 0; i < std::size(cases); ++i) uninstaller.UninstallSoftware(static_cast<int>(i), nullptr);
    ASSERT_EQ(fake.processes.startedCommands().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fake.processes.startedCommands()[i].commandLine, cases[i].started) << i;
}

TEST_F(BuiltInUninstallerTest, KeepsTheExitCodeOfTheFirstProcess) {
    AddProgram(L"Example", kCommand);
    // Process 700 is gone at the second read while 701 lives on until the third. The exit code
    // must still be known after this longer wait, and a crash code counts as a failure.
    Script({.polls = {{700, 701}, {701}, {}}, .exitCode = 0xC0000005u});
    uninstaller.UninstallSoftware(0, nullptr);
    EXPECT_TRUE(uninstaller.LastOutcome().exitCodeKnown);
    EXPECT_EQ(uninstaller.LastOutcome().exitCode, 0xC0000005u);
    EXPECT_TRUE(UninstallerFailed(uninstaller.LastOutcome()));
}

// How long the wait lasts for what the job holds poll by poll.
struct WaitCase {
    const char* name;
    // One inner list per read of the job. When the lists run out the last one repeats, so a script
    // ending in a running process goes on until something else stops the wait.
    std::vector<std::vector<uint32_t>> polls;
    // Failed reads count too: eleven failures in a row are 11 polls.
    int expectedPolls;
    WaitEnd expectedEnd;
};

class WaitTest : public BuiltInUninstallerTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, LastsUntilOnlyBrowsersOrNothingIsLeftOrTheListFailsTooOften) {
    // Ids without a name here, such as those from Ids(), count as processes worth waiting for,
    // never as browsers.
    fake.processes.SetExeName(100, L"uninst.exe");
    fake.processes.SetExeName(200, L"Au_.exe");
    // The odd capitals check that browser names are compared without regard to case.
    fake.processes.SetExeName(300, L"FireFox.EXE");
    fake.processes.SetExeName(301, L"iexplore.exe");
    AddProgram(L"Example", kCommand);
    Script({.polls = GetParam().polls});

    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr), L"Example");

    EXPECT_EQ(polls, GetParam().expectedPolls);
    EXPECT_EQ(uninstaller.LastOutcome().waitEnd, GetParam().expectedEnd);
    EXPECT_TRUE(uninstaller.LastOutcome().started);
}

// Yields times + 1 lists: Repeat({100}, 4, {}) is four reads with process 100 and then an empty
// one that ends the wait.
std::vector<std::vector<uint32_t>> Repeat(std::vector<uint32_t> poll, int times, std::vector<uint32_t> last) {
    std::vector<std::vector<uint32_t>> polls(static_cast<size_t>(times), poll);
    polls.push_back(std::move(last));
    return polls;
}

// One failure, a good read, nine failures, a good read, the eleventh failure; the good reads hold a process.
std::vector<std::vector<uint32_t>> FailuresBetweenGoodReads() {
    // Lists of 102 ids do not fit and make the read fail; {100} is a good read that keeps the wait
    // going.
    std::vector<std::vector<uint32_t>> polls{Ids(1000, 102), {100}};
    for (int i = 0; i < 9; ++i) polls.push_back(Ids(1000, 102));
    polls.push_back({100});
    // The eleventh failure falls on read 1 + 1 + 9 + 1 + 1 = 13, the poll count the case expects.
    // If a good read reset the count, the wait would run on past this point.
    polls.push_back(Ids(1000, 102));
    // Not reached while failures add up; it keeps a process in the job, so the wait could not end
    // as AllEnded here.
    polls.push_back({100});
    return polls;
}

// Ten failures and one empty list make 11 polls, as many as eleven failures do, so only the
// expected end tells those two cases apart. The names become part of the test names, which
// GoogleTest restricts to unique ones of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Jobs, WaitTest,
    ::testing::Values(WaitCase{"EmptyAtOnce", {{}}, 1, WaitEnd::AllEnded},
                      // An NSIS-style uninstaller: the launcher ends once its copy runs; the copy keeps the wait going.
                      WaitCase{"CopyOfItself", {{100}, {100, 200}, {200}, {200}, {200}, {}}, 6, WaitEnd::AllEnded},
                      WaitCase{"FeedbackPageInBrowser", {{100}, {100, 300}, {300}}, 3, WaitEnd::OnlyBrowsersLeft},
                      WaitCase{"TwoBrowsersLeft", {{100, 300, 301}, {300, 301}}, 2, WaitEnd::OnlyBrowsersLeft},
                      WaitCase{"BrowserBesideUninstaller", {{200, 300}, {200, 300}, {}}, 3, WaitEnd::AllEnded},
                      WaitCase{
                          "ExactlyOneHundredOneProcesses", {Ids(1000, 101), Ids(1000, 101), {}}, 3, WaitEnd::AllEnded},
                      // More than 101 processes: every list read fails, the eleventh failure ends the wait.
                      WaitCase{"MoreThanOneHundredOneProcesses", {Ids(1000, 102)}, 11, WaitEnd::QueryFailures},
                      WaitCase{"TenFailuresTolerated", Repeat(Ids(1000, 102), 10, {}), 11, WaitEnd::AllEnded},
                      WaitCase{"EleventhFailureEnds", Repeat(Ids(1000, 102), 11, {}), 11, WaitEnd::QueryFailures},
                      // The failure count is never reset: ten failures spread between good reads still add up.
                      WaitCase{"FailuresAddUpAcrossGoodReads", FailuresBetweenGoodReads(), 13, WaitEnd::QueryFailures}),
    [](const auto& info) { return std::string(info.param.name); });

// Both entry points run the same failing command, each after its own delay of 1000 ms, which gives
// the 2000 ms below. A failed start is not retried and leads to no wait.
TEST_F(BuiltInUninstallerTest, ACommandThatDoesNotStartReturnsTheNameAfterTheDelay) {
    AddProgram(L"Broken", kCommand);
    Script({.startStatus = Status(err::kFileNotFound)});

    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr), L"Broken");
    // RunUninstallCommand reports a command that did not start as -1, while UninstallSoftware
    // still returns the program's name; the reason stands in LastOutcome.
    EXPECT_EQ(uninstaller.RunUninstallCommand(kCommand, L"", nullptr), -1);

    EXPECT_FALSE(uninstaller.LastOutcome().started);
    EXPECT_EQ(uninstaller.LastOutcome().startStatus, Status(err::kFileNotFound));
    EXPECT_EQ(fake.system.totalSleptMilliseconds(), 2000u);
    EXPECT_EQ(polls, 0);
}

TEST_F(BuiltInUninstallerTest, CancelDuringTheStartDelayStillStartsTheUninstallerAndEndsTheWaitAtOnce) {
    AddProgram(L"Example", kCommand);
    Script({.polls = {{100}}});  // would never end
    // Pump 3 lies within the ten pumps of the start delay. The cancel does not stop the start, but
    // it is remembered and checked before the first read of the job, hence 0 polls.
    pump.actions[3] = [&] { uninstaller.CancelUninstall(); };

    uninstaller.UninstallSoftware(0, nullptr);

    EXPECT_EQ(fake.processes.startedCommands().size(), 1u);
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(uninstaller.LastOutcome().waitEnd, WaitEnd::Cancelled);
}

TEST_F(BuiltInUninstallerTest, CancelDuringTheWaitEndsItWithinOnePoll) {
    AddProgram(L"Example", kCommand);
    Script({.polls = {{100}}});
    // Pumps 1-10 are the delay; each pass then pumps once per process and once after its pause.
    pump.actions[10 + 2 * 5] = [&] { uninstaller.CancelUninstall(); };

    uninstaller.UninstallSoftware(0, nullptr);

    // Pump 10 + 2 * 5 = 20 is the one after the pause of the fifth pass, so the cancel is seen
    // before a sixth read.
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(uninstaller.LastOutcome().waitEnd, WaitEnd::Cancelled);
}

TEST_F(BuiltInUninstallerTest, TheNextUninstallClearsAnEarlierCancel) {
    AddProgram(L"First", kCommand);
    AddProgram(L"Second", L"second.exe");
    Script({.polls = {{100}}});
    // Pump 12 closes the first pass: ten for the delay, one for process 100, one after the pause.
    // Pump numbers run on through the second uninstall, so this action does not fire again.
    pump.actions[12] = [&] { uninstaller.CancelUninstall(); };
    uninstaller.UninstallSoftware(0, nullptr);

    // A cancel left over from the first run would end this wait as Cancelled.
    uninstaller.UninstallSoftware(1, nullptr);

    EXPECT_EQ(uninstaller.LastOutcome().waitEnd, WaitEnd::AllEnded);
}

TEST_F(BuiltInUninstallerTest, TheLabelShowsItsCaptionTheNameAndOneToFiveDots) {
    AddProgram(L"Example", kCommand);
    // 52 passes with a process go just beyond one cycle of 50. The 53rd read is empty and ends the
    // wait without touching the label, so the history has 52 entries.
    Script({.polls = Repeat({100}, 52, {})});
    RecordingLabel label(L"Standard Uninstall");

    uninstaller.UninstallSoftware(0, &label);

    ASSERT_EQ(label.history.size(), 52u);
    const std::wstring caption = L"Standard Uninstall Example";
    for (size_t pass = 0; pass < label.history.size(); ++pass) {
        // Each number of dots stays for ten passes: passes 0 to 9 show one dot, 40 to 49 show
        // five, and 50 starts again with one.
        const size_t dots = (pass % 50) / 10 + 1;
        EXPECT_EQ(label.history[pass], caption + std::wstring(dots, L'.')) << "pass " << pass;
    }
}

TEST_F(BuiltInUninstallerTest, PollsEveryFiftyMilliseconds) {
    AddProgram(L"Example", kCommand);
    Script({.polls = Repeat({100}, 4, {})});
    uninstaller.UninstallSoftware(0, nullptr);
    // Four reads find a process and are each followed by a 50 ms pause; the fifth finds none and
    // ends without a pause, giving 1200 ms.
    EXPECT_EQ(fake.system.totalSleptMilliseconds(), 1000u + 4 * 50);
}

TEST_F(BuiltInUninstallerTest, AnIndexOutsideTheInventoryDoesNothing) {
    AddProgram(L"Example", kCommand);
    // With one record, 1 is the first index past the end; negative ones are refused too. The check
    // comes before the start delay, so nothing is slept.
    for (int index : {1, 2, 1000, -1}) {
        EXPECT_EQ(uninstaller.UninstallSoftware(index, nullptr), L"") << index;
        EXPECT_EQ(uninstaller.LastOutcome().path, UninstallOutcome::Path::NoEntry);
    }
    EXPECT_TRUE(fake.processes.startedCommands().empty());
    EXPECT_EQ(fake.system.totalSleptMilliseconds(), 0u);
}

TEST_F(BuiltInUninstallerTest, AwkwardCommandsAreStartedAsTheyStand) {
    const std::wstring unbalanced = L"\"C:\\Program Files\\Odd\\uninst.exe /S";
    // The path and its blank take 19 characters, so 1981 more make exactly 2000.
    const std::wstring long2000 = L"C:\\Long\\uninst.exe " + std::wstring(2000 - 19, L'x');
    ASSERT_EQ(long2000.size(), 2000u);
    AddProgram(L"Unbalanced", unbalanced);
    AddProgram(L"Long", long2000);
    // An empty command is not filtered out: it goes the normal way and is the third one started.
    AddProgram(L"Empty", L"");

    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr), L"Unbalanced");
    EXPECT_EQ(uninstaller.UninstallSoftware(1, nullptr), L"Long");
    EXPECT_EQ(uninstaller.UninstallSoftware(2, nullptr), L"Empty");

    ASSERT_EQ(fake.processes.startedCommands().size(), 3u);
    EXPECT_EQ(fake.processes.startedCommands()[0].commandLine, unbalanced);
    EXPECT_EQ(fake.processes.startedCommands()[1].commandLine, long2000);
}

TEST_F(BuiltInUninstallerTest, ABrandedToolbarIsRemovedDirectlyAfterElevenShortPauses) {
    // This text in place of a command is a marker, not a program: the toolbar is handed to the
    // cleanup by its display name and no process runs.
    AddProgram(L"Branded Bar", L"_SPECIAL_ZENTUTOOLBAR_");

    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr), L"Branded Bar");

    EXPECT_EQ(toolbars.brandedRemoved, std::vector<std::wstring>{L"Branded Bar"});
    EXPECT_TRUE(fake.processes.startedCommands().empty());
    // Eleven pauses of 20 ms with one pump each, 220 ms in all, take the place of the one-second
    // start delay.
    EXPECT_EQ(fake.system.totalSleptMilliseconds(), 11u * 20);
    EXPECT_EQ(pump.count, 11);
    EXPECT_EQ(uninstaller.LastOutcome().path, UninstallOutcome::Path::BrandedToolbar);
}

// Other capitals or added arguments make the text an ordinary command, so both records are started
// as processes.
TEST_F(BuiltInUninstallerTest, TheBrandedMarkerMatchesOnlyExactly) {
    AddProgram(L"Lower", L"_special_zentutoolbar_");
    AddProgram(L"Longer", L"_SPECIAL_ZENTUTOOLBAR_ /x");
    uninstaller.UninstallSoftware(0, nullptr);
    uninstaller.UninstallSoftware(1, nullptr);
    EXPECT_TRUE(toolbars.brandedRemoved.empty());
    EXPECT_EQ(fake.processes.startedCommands().size(), 2u);
}

// A toolbar record with an install.rdf file and no uninstall command: removing it means deleting
// that file. The path is spelled Install.RDF, which must be recognised as well.
class FirefoxExtensionTest : public BuiltInUninstallerTest {
protected:
    static constexpr wchar_t kRdf[] =
        L"C:\\Users\\Tester\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\x.default\\extensions\\bar@ex\\Install.RDF";

    void AddExtension() {
        TSoftInfo record;
        record.DisplayName = L"Example Bar";
        record.IsToolbar = true;
        record.ToolbarFile = kRdf;
        records.Append(record);
    }
};

TEST_F(FirefoxExtensionTest, DeletesTheInstallRdfWithoutStartingAProcess) {
    fake.files.AddFile(kRdf, "<rdf/>");
    AddExtension();

    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr), L"Example Bar");

    EXPECT_FALSE(fake.files.Exists(kRdf));
    EXPECT_TRUE(fake.files.RestartOperations().empty());
    EXPECT_TRUE(fake.processes.startedCommands().empty());
}

TEST_F(FirefoxExtensionTest, ALockedInstallRdfIsDeletedAtTheNextRestart) {
    // The file exists but is locked, so deleting it at once fails and the work moves to the next
    // restart.
    fake.files.AddFile(kRdf, "<rdf/>");
    fake.files.SetLocked(kRdf);
    AddExtension();

    uninstaller.UninstallSoftware(0, nullptr);

    ASSERT_EQ(fake.files.RestartOperations().size(), 1u);
    EXPECT_EQ(fake.files.RestartOperations()[0].path, kRdf);
    // A restart operation without a new path is a deletion, not a move.
    EXPECT_TRUE(fake.files.RestartOperations()[0].newPath.empty());
    EXPECT_TRUE(uninstaller.LastOutcome().scheduledAtRestart);
}

// With no file there is nothing to delete now or later; the missing file must not be taken for a
// locked one.
TEST_F(FirefoxExtensionTest, AMissingInstallRdfNeedsNothingAtRestart) {
    AddExtension();
    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr), L"Example Bar");
    EXPECT_TRUE(fake.files.RestartOperations().empty());
}

TEST_F(BuiltInUninstallerTest, ToolbarWithoutCommandOrRdfFallsThroughToAnEmptyCommand) {
    TSoftInfo record;
    record.DisplayName = L"IE Bar";
    record.IsToolbar = true;
    record.ToolbarFile = L"C:\\Bars\\bar.dll";
    records.Append(record);

    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr), L"IE Bar");
    // The bar.dll is no install.rdf, so the record takes the ordinary route; the one-second start
    // delay shows that it got there.
    EXPECT_EQ(fake.system.totalSleptMilliseconds(), 1000u);
}

TEST_F(BuiltInUninstallerTest, TheV9ToolbarsLeftoversAreCleanedAfterItsUninstallerUnlessCancelled) {
    AddProgram(L"V9", L"C:\\Program Files\\V9\\v9qzn.exe /uninstall");
    uninstaller.UninstallSoftware(0, nullptr);
    EXPECT_EQ(toolbars.v9Cleanups, 1);

    // The folder alone is enough as the key: the script answers for the longer command that lies
    // in it.
    fake.processes.AddScript(L"C:\\Program Files\\V9\\", {.polls = {{100}}});
    // Pump numbers go on from the first run, so the offset starts at pump.count: ten for the
    // delay, one for process 100 and one after the pause. The cleanup count then stays at 1.
    pump.actions[pump.count + 12] = [&] { uninstaller.CancelUninstall(); };
    uninstaller.UninstallSoftware(0, nullptr);
    EXPECT_EQ(toolbars.v9Cleanups, 1);
}

TEST_F(BuiltInUninstallerTest, TheV9ToolbarIsNotCleanedAfterAnUninstallerThatDidNotStartOrFailed) {
    const struct {
        const char* what;
        ProcessScript script;
    } cases[] = {
        {"not started", {.startStatus = Status(err::kFileNotFound)}},
        {"declined, exit code 1", {.exitCode = 1}},
        {"crashed", {.exitCode = 0xC0000005}},
    };
    AddProgram(L"V9", L"C:\\Program Files\\V9\\V9QZN.EXE /uninstall");
    for (const auto& c : cases) {
        // The newest script for a folder takes the place of the earlier one; otherwise each round
        // would replay "not started".
        fake.processes.AddScript(L"C:\\Program Files\\V9\\", c.script);
        uninstaller.UninstallSoftware(0, nullptr);
        EXPECT_EQ(toolbars.v9Cleanups, 0) << c.what;
    }
    // A nonzero exit code is not a failure in itself: 3010 reports success and still leads to the
    // cleanup.
    fake.processes.AddScript(L"C:\\Program Files\\V9\\", {.exitCode = 3010});  // done, restart needed
    uninstaller.UninstallSoftware(0, nullptr);
    EXPECT_EQ(toolbars.v9Cleanups, 1);
}

TEST_F(BuiltInUninstallerTest, TheRegistrationIsReadAfterTheV9CleanupRemovedTheKeyItsUninstallerLeft) {
    constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\V9Software";
    fake.registry.AddKey(RootKey::LocalMachine, kKey);
    TSoftInfo record;
    record.DisplayName = L"V9 Toolbar";
    record.UninstallString = L"\"C:\\Program Files\\V9\\V9QZN.EXE\" /uninstall";
    record.RootKeyName = L"HKEY_LOCAL_MACHINE";
    // The record's path starts with a backslash, the fake registry's does not.
    record.KeyPath = std::wstring(L"\\") + kKey;
    records.Append(record);
    // The key disappears only inside the cleanup. If the registration were read before it, the key
    // would still be there and the program would count as still installed.
    toolbars.onV9Cleanup = [&] { fake.registry.DeleteTree(RootKey::LocalMachine, kKey, RegView::Native); };

    uninstaller.UninstallSoftware(0, nullptr);
    EXPECT_EQ(toolbars.v9Cleanups, 1);
    EXPECT_EQ(uninstaller.LastOutcome().registration, UninstallOutcome::Registration::Removed);
    EXPECT_FALSE(StillInstalled(uninstaller.LastOutcome()));
}

TEST(BrowserExecutables, AreTheFiveBrowsersInAnyCase) {
    for (const wchar_t* name : {L"iexplore.exe", L"FIREFOX.EXE", L"Chrome.exe", L"opera.exe", L"safari.exe"}) {
        EXPECT_TRUE(IsBrowserExecutable(name)) << name;
    }
    // Only the bare file name matches, whole and with its extension: a folder in front, a trailing
    // blank or a further suffix makes it something else.
    for (const wchar_t* name :
         {L"", L"msedge.exe", L"chrome", L"C:\\x\\chrome.exe", L"chrome.exe ", L"firefox.exe.bak"}) {
        EXPECT_FALSE(IsBrowserExecutable(name)) << name;
    }
}

// Two 4-byte counts and 101 ids of 4 bytes give 8 + 404 = 412. This is why 102 processes make each
// read fail in the wait cases.
TEST(ProcessListSize, HoldsOneHundredOneIdsIn412Bytes) { EXPECT_EQ(uninstall_constants::kMaxJobProcessIds, 101u); }

}  // namespace
}  // namespace zentu
