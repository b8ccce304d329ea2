/*
 * Runs the uninstall command end to end against a fake platform and checks what it prints, its
 * exit code, the processes it starts, the restore points it asks for and the log it writes. A test
 * first sets up the fake (a settings file, a process script, a locked file), then calls Run, which
 * goes through RunCli with captured streams, then reads the results back from the returned Outcome
 * and from the fake. The fake, the restore service and the interrupt belong to the fixture, so
 * their state carries over between several runs inside one test. Across the tests exit code 0
 * stands for a run that went through, 1 for one that was declined, cancelled, refused or partly
 * failed, and 2 for wrong arguments.
 */
#include "cli/uninstall_command.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "inventory/software_info.h"
#include "native/cli/cli_programs.h"
#include "platform/console.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_system_restore.h"

namespace zentu {
namespace {

// Serves both as the key under which a process script is added and as the command line expected
// back from Commands(), so the quotes are part of the text and have to stay.
constexpr wchar_t kAlphaUninstaller[] = L"\"C:\\Program Files (x86)\\Alpha\\uninst.exe\"";
constexpr wchar_t kAlphaKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Alpha";
// The file name carries the fake clock's day: 2024-03-15 here is the same day as the 3/15/2024
// 2:30:00 PM expected in the output and in the log entries.
constexpr wchar_t kLog[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Log\\2024-03-15.log";
constexpr wchar_t kSettings[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Select.ini";

// Stands in for the console's Ctrl+C: it keeps the handler the command installs and lets a test
// fire it at a chosen moment.
class TestInterrupt final : public ConsoleInterrupt {
public:
    // An empty function counts as no handler, which is how Press can tell that the command has
    // given Ctrl+C back.
    void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    // Ctrl+C as the console delivers it: on a thread of its own.
    bool Press() {
        if (!handler_) return false;
        // The join makes the press synchronous: when Press returns, the handler has finished on
        // its own thread, so a test needs no waiting or sleeping to see its effect.
        std::thread(handler_).join();
        return true;
    }

private:
    std::function<void()> handler_;
};

struct Outcome {
    // Differs from the codes the tests expect (0, 1 and 2), so an outcome that was never filled in
    // cannot pass for a real result.
    int exitCode = -1;
    std::wstring out;
    std::wstring err;
};

class UninstallCommandTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts from the same installed
    // programs, whatever an earlier test removed.
    UninstallCommandTest() { testing_cli::AddPrograms(fake); }

    // Takes the arguments after the command name and the lines to be typed at prompts. Without
    // answers the first read reports end of input, so a run that asks a question gets no reply;
    // tests that are not about the question pass --yes instead.
    Outcome Run(std::vector<std::wstring> args, std::deque<std::wstring> answers = {}) {
        Outcome outcome;
        ConsoleStreams console;
        console.out = [&outcome](const std::wstring& text) { outcome.out += text; };
        console.err = [&outcome](const std::wstring& text) { outcome.err += text; };
        // Hands out the answers front to back, one for each read. Capturing by reference is sound
        // because answers and outcome outlive the RunCli call that uses these callbacks.
        console.readLine = [&answers](std::wstring& line) {
            if (answers.empty()) return false;
            line = answers.front();
            answers.pop_front();
            return true;
        };
        // RunCli expects a full argument list, so the program name and the command go in front of
        // what the test passed.
        args.insert(args.begin(), {L"zentu-cli.exe", L"uninstall"});
        outcome.exitCode = RunCli(fake.platform(), args, console, UninstallCommandServices{&restore, &interrupt});
        return outcome;
    }

    // Looks up the index a user would type for a program, so that tests do not depend on the order
    // of the inventory. An unknown name gives "-1", which the command rejects as an argument with
    // exit code 2, so a misspelt name shows up as a failed test and uninstalls nothing.
    std::wstring IndexOf(const std::wstring& name) {
        TSoftwareInfo inventory(fake.platform(), InventoryOptions{});
        for (int i = 0; i < inventory.Count(); ++i) {
            TSoftInfo record;
            // Hidden records are skipped because the command refuses their indexes; a hidden
            // duplicate with the same display name would otherwise be picked if it came first.
            if (inventory.GetSoftInfo(i, record) && record.DisplayName == name && !record.Hidden) {
                return std::to_wstring(i);
            }
        }
        return L"-1";
    }

    // Lists command lines in the order they were started, over all runs of the current test and
    // not just the last one.
    std::vector<std::wstring> Commands() const {
        std::vector<std::wstring> commands;
        for (const StartedCommand& started : fake.processes.startedCommands()) commands.push_back(started.commandLine);
        return commands;
    }

    std::string Log() const { return fake.files.FileContent(kLog).value_or("<none>"); }

    // Alpha's uninstaller as one that goes through: it removes the program's uninstall key.
    ProcessScript AlphaRemovingItsKey(uint32_t exitCode = 0) {
        ProcessScript script;
        script.exitCode = exitCode;
        // The key goes at the moment the process starts, so it is already missing when the command
        // checks afterwards whether the program is still installed. Capturing this is fine as the
        // script is kept by the fake, a member of the same fixture.
        script.onStart = [this] { fake.registry.DeleteTree(RootKey::LocalMachine, kAlphaKey, RegView::Native); };
        return script;
    }

    FakePlatform fake;
    // Records the restore point requests and answers them with a settable result; Run passes its
    // address, so the requests can still be read after the run.
    FakeSystemRestore restore;
    TestInterrupt interrupt;
};

// One program that can be uninstalled quietly and one that cannot: Gamma runs, Alpha is left
// alone, and the one left alone is enough for exit code 1. No restore flag is given, yet none is
// requested, unlike a normal run without flags.
TEST_F(UninstallCommandTest, QuietRunsEachKnownQuietFormWithoutRestorePointAndStartsNoOther) {
    // Alpha's uninstaller is no engine's (the fake has no file for it); Gamma is a Windows Installer product.
    const Outcome outcome = Run({IndexOf(L"Gamma Runtime"), IndexOf(L"Alpha Editor"), L"--quiet", L"--yes"});

    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_EQ(Commands(),
              std::vector<std::wstring>{std::wstring(L"MsiExec.exe /X") + testing_cli::kMsiCode + L" /qn /norestart"});
    EXPECT_TRUE(restore.requests().empty());
    EXPECT_NE(outcome.out.find(L"[Gamma Runtime] ran quietly MsiExec.exe /X"), std::wstring::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(L"[Alpha Editor] no quiet uninstall known; not started; ended"), std::wstring::npos)
        << outcome.out;
    // The program that was not started still gets a log entry, so the log tells why it is
    // untouched.
    EXPECT_NE(Log().find("\r\n[Alpha Editor]\r\nOperation:Quiet Uninstall not started: no quiet uninstall known\r\n"),
              std::string::npos);
}

TEST_F(UninstallCommandTest, RunsTheProgramsUninstallerWithARestorePointAndLogsIt) {
    // The script has to be in place before Run, since the command starts the process during that
    // call.
    fake.processes.AddScript(kAlphaUninstaller, AlphaRemovingItsKey());
    const Outcome outcome = Run({IndexOf(L"Alpha Editor"), L"--yes"});

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(Commands(), std::vector<std::wstring>{kAlphaUninstaller});
    EXPECT_EQ(restore.requests().size(), 1u);
    EXPECT_NE(outcome.out.find(L"Creating System Restore Point finished.\n"), std::wstring::npos);
    EXPECT_NE(outcome.out.find(std::wstring(L"[Alpha Editor] ran ") + kAlphaUninstaller), std::wstring::npos);
    EXPECT_NE(outcome.out.find(L"all its processes ended; ended 3/15/2024 2:30:00 PM"), std::wstring::npos);
    EXPECT_NE(Log().find("\r\n[Alpha Editor]\r\nOperation:Standard Uninstall\r\nDate:3/15/2024 2:30:00 PM\r\n\r\n"),
              std::string::npos);
    // rfind with position 0 can match only at the very start, so this checks that the log begins
    // with the separator line.
    EXPECT_EQ(Log().rfind("====================================\r\n", 0), 0u);
}

// A failed restore point does not stop the uninstall or change the exit code; it shows as "failed"
// in the output and as an extra line between Operation and Date in the log.
TEST_F(UninstallCommandTest, ARefusedRestorePointIsPrintedAndLoggedAsFailed) {
    restore.SetResult(Status(err::kInvalidData));
    fake.processes.AddScript(kAlphaUninstaller, AlphaRemovingItsKey());
    const Outcome outcome = Run({IndexOf(L"Alpha Editor"), L"--yes"});

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(Commands(), std::vector<std::wstring>{kAlphaUninstaller});
    EXPECT_NE(outcome.out.find(L"Creating System Restore Point failed.\n"), std::wstring::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find(L"Creating System Restore Point finished."), std::wstring::npos) << outcome.out;
    EXPECT_NE(Log().find("\r\n[Alpha Editor]\r\nOperation:Standard Uninstall\r\nRestore Point:failed\r\n"
                         "Date:3/15/2024 2:30:00 PM\r\n\r\n"),
              std::string::npos)
        << Log();
}

TEST_F(UninstallCommandTest, ALogThatCannotBeWrittenIsReportedInsteadOfItsPath) {
    // A read-only log that already exists makes the write fail. Its old content is compared at the
    // end to show that nothing was appended or replaced.
    fake.files.AddFile(kLog, "earlier\r\n", attr::kReadOnly);
    const Outcome outcome = Run({IndexOf(L"Alpha Editor"), L"--yes"});
    EXPECT_NE(outcome.out.find(std::wstring(L"Uninstall finished. Log: could not be written: ") + kLog + L"\n"),
              std::wstring::npos)
        << outcome.out;
    EXPECT_EQ(Log(), "earlier\r\n");
}

TEST_F(UninstallCommandTest, RunsABatchInTheOrderGivenAndTheMsiProductWithItsRemovalSwitch) {
    const Outcome outcome = Run({IndexOf(L"Gamma Runtime"), IndexOf(L"Alpha Editor"), L"--yes", L"--no-restore-point"});

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma between the two elements would otherwise split the macro's arguments.
    EXPECT_EQ(Commands(),
              (std::vector<std::wstring>{std::wstring(L"MsiExec.exe /X") + testing_cli::kMsiCode, kAlphaUninstaller}));
    EXPECT_LT(Log().find("[Gamma Runtime]"), Log().find("[Alpha Editor]"));
}

// One combination of stored setting and flags, with the decision expected from it.
struct RestorePointCase {
    const char* stored;  // "Select.ini"; nullptr: none
    std::vector<std::wstring> flags;
    bool expectRequest;
};

// Deriving from both the fixture and the parameter interface gives the parameterized test the same
// Run, IndexOf and fakes as the plain ones.
class RestorePointChoiceTest : public UninstallCommandTest, public ::testing::WithParamInterface<RestorePointCase> {};

TEST_P(RestorePointChoiceTest, FollowsTheFlagElseTheStoredChoice) {
    if (GetParam().stored) fake.files.AddFile(kSettings, GetParam().stored);
    std::vector<std::wstring> args{IndexOf(L"Alpha Editor"), L"--yes"};
    args.insert(args.end(), GetParam().flags.begin(), GetParam().flags.end());

    const Outcome outcome = Run(args);

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(restore.requests().size(), GetParam().expectRequest ? 1u : 0u);
    // A run without a restore point has to say so, which keeps a deliberate skip apart from a
    // silent omission.
    if (!GetParam().expectRequest) {
        EXPECT_NE(outcome.out.find(L"Creating System Restore Point skipped."), std::wstring::npos);
    }
}

// The four rows give the precedence: with nothing stored and no flag a point is requested; a
// stored 0 turns it off; --restore-point wins over that stored 0; --no-restore-point wins over the
// default. The key text inside the strings has to stay letter for letter, since the second row
// relies on the command recognising it.
INSTANTIATE_TEST_SUITE_P(Choices, RestorePointChoiceTest,
                         ::testing::Values(RestorePointCase{nullptr, {}, true},
                                           RestorePointCase{"[Main]\r\nCreateResotrePoint=0\r\n", {}, false},
                                           RestorePointCase{
                                               "[Main]\r\nCreateResotrePoint=0\r\n", {L"--restore-point"}, true},
                                           RestorePointCase{nullptr, {L"--no-restore-point"}, false}));

// A flag counts for one run. The whole file is compared, so a rewrite that merely dropped or
// reordered the neighbouring Advanced entry would fail too.
TEST_F(UninstallCommandTest, TheFlagsDoNotChangeTheStoredChoice) {
    fake.files.AddFile(kSettings, "[Main]\r\nAdvanced=0\r\nCreateResotrePoint=0\r\n");
    Run({IndexOf(L"Alpha Editor"), L"--yes", L"--restore-point"});
    EXPECT_EQ(fake.files.FileContent(kSettings), "[Main]\r\nAdvanced=0\r\nCreateResotrePoint=0\r\n");
}

TEST_F(UninstallCommandTest, AsksFirstAndDoesNothingUnlessTheAnswerIsYes) {
    // An empty line and an unknown word count as No, matching the capital N in the prompt.
    for (const wchar_t* answer : {L"n", L"", L"maybe"}) {
        const Outcome outcome = Run({IndexOf(L"Alpha Editor")}, {answer});
        EXPECT_EQ(outcome.exitCode, 1) << answer;
        EXPECT_NE(outcome.out.find(L"Are you sure you want to uninstall the selected programs? [y/N] "),
                  std::wstring::npos);
    }
    EXPECT_EQ(Run({IndexOf(L"Alpha Editor")}).exitCode, 1) << "end of input";
    // Covers the four declined runs above together, because the fake keeps its list of started
    // commands across runs.
    EXPECT_TRUE(Commands().empty());

    // Surrounding blanks and letter case do not matter in the answer. The count of 1 below is
    // therefore this run's uninstaller alone.
    EXPECT_EQ(Run({IndexOf(L"Alpha Editor")}, {L" Yes "}).exitCode, 0);
    EXPECT_EQ(Commands().size(), 1u);
}

struct BadArgumentsCase {
    // Becomes the last part of the GoogleTest name, so it has to be unique within the table and
    // may hold only letters, digits and underscores.
    const char* name;
    std::vector<std::wstring> args;
    const wchar_t* message;  // part of the one line on stderr; nullptr: any
};

class BadArgumentsTest : public UninstallCommandTest, public ::testing::WithParamInterface<BadArgumentsCase> {};

TEST_P(BadArgumentsTest, GiveOneLineOnStderrAndExitCodeTwo) {
    const Outcome outcome = Run(GetParam().args);
    EXPECT_EQ(outcome.exitCode, 2);
    // Needed before the next check: on an empty string find gives npos and size() - 1 wraps round
    // to that same value, so the one-line check alone would accept no message at all.
    EXPECT_FALSE(outcome.err.empty());
    // The first line break has to be the last character, which means exactly one line, properly
    // ended.
    EXPECT_EQ(outcome.err.find(L'\n'), outcome.err.size() - 1) << "one line: " << outcome.err;
    if (GetParam().message) {
        EXPECT_NE(outcome.err.find(GetParam().message), std::wstring::npos) << outcome.err;
    }
    // Arguments are checked as a whole before anything happens: in the row with "0" and "x" the
    // valid index must not be uninstalled before the bad one is noticed.
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(restore.requests().empty());
}

// An index is plain decimal digits: signs, a hexadecimal prefix, a fraction and a leading blank
// are each refused. The 20-digit number is above the 64-bit maximum of 18446744073709551615 and
// has a message of its own, apart from out of range. Some rows leave out --yes; they still expect
// 2, so the refusal has to come before the question, whose end of input would give 1.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArgumentsTest,
    ::testing::Values(
        BadArgumentsCase{"NoIndex", {L"--yes"}, L"at least one INDEX"},
        BadArgumentsCase{"NotANumber", {L"abc", L"--yes"}, L"'abc' is not a program index"},
        BadArgumentsCase{"Fraction", {L"1.5", L"--yes"}, L"not a program index"},
        BadArgumentsCase{"OutOfRange", {L"999", L"--yes"}, L"index 999 is out of range (valid indexes are 0 to"},
        BadArgumentsCase{"Huge", {L"99999999999999999999", L"--yes"}, L"index 99999999999999999999 is too large"},
        BadArgumentsCase{"Negative", {L"-1", L"--yes"}, L"'-1' is not a program index"},
        BadArgumentsCase{"Signed", {L"+1", L"--yes"}, L"'+1' is not a program index"},
        BadArgumentsCase{"Hexadecimal", {L"0x0A", L"--yes"}, L"'0x0A' is not a program index"},
        BadArgumentsCase{"Blank", {L" 1", L"--yes"}, L"' 1' is not a program index"},
        BadArgumentsCase{"OneBadAmongGood", {L"0", L"x", L"--yes"}, L"'x' is not a program index"},
        BadArgumentsCase{"BothRestoreFlags", {L"0", L"--restore-point", L"--no-restore-point"}, nullptr},
        BadArgumentsCase{"IndexAndFile", {L"0", L"--file", L"C:\\x.exe"}, nullptr},
        BadArgumentsCase{"QuietWithRestorePoint",
                         {L"0", L"--quiet", L"--restore-point"},
                         L"--quiet goes with neither --file nor --restore-point"},
        BadArgumentsCase{"QuietWithFile",
                         {L"--file", L"C:\\x.exe", L"--quiet"},
                         L"--quiet goes with neither --file nor --restore-point"},
        BadArgumentsCase{"UnknownFlag", {L"0", L"--force"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallCommandTest, AHiddenDuplicateIsNotUninstalled) {
    // The inventory is searched here directly because IndexOf passes over hidden records.
    TSoftwareInfo inventory(fake.platform(), InventoryOptions{});
    for (int i = 0; i < inventory.Count(); ++i) {
        TSoftInfo record;
        if (inventory.GetSoftInfo(i, record) && record.Hidden) {
            const Outcome outcome = Run({std::to_wstring(i), L"--yes"});
            EXPECT_EQ(outcome.exitCode, 2);
            EXPECT_NE(outcome.err.find(L"is not shown in the list"), std::wstring::npos);
            // One hidden record is enough; reaching the end of the loop means there was none, and
            // the test is then skipped instead of passing without having checked anything.
            return;
        }
    }
    GTEST_SKIP() << "the fixture has no hidden record";
}

// Two runs with the same failing script: alone, the failure is the whole result; in a batch placed
// first, it must not keep Gamma from running, though the exit code is still 1.
TEST_F(UninstallCommandTest, AnUninstallerThatCannotStartIsReportedAndTheRunGoesOn) {
    fake.processes.AddScript(kAlphaUninstaller, {.startStatus = Status(err::kFileNotFound)});

    const Outcome only = Run({IndexOf(L"Alpha Editor"), L"--yes", L"--no-restore-point"});
    EXPECT_EQ(only.exitCode, 1) << "nothing could be started";
    EXPECT_NE(only.out.find(std::wstring(L"[Alpha Editor] could not be started: the file was not found\n    ") +
                            kAlphaUninstaller),
              std::wstring::npos)
        << only.out;
    EXPECT_NE(Log().find("[Alpha Editor]\r\nOperation:Standard Uninstall not started: the file was not found\r\n"),
              std::string::npos)
        << Log();

    const Outcome batch = Run({IndexOf(L"Alpha Editor"), IndexOf(L"Gamma Runtime"), L"--yes", L"--no-restore-point"});
    EXPECT_EQ(batch.exitCode, 1) << "one of the two did not go through";
    EXPECT_NE(batch.out.find(L"[Gamma Runtime] ran MsiExec.exe /X"), std::wstring::npos);
    // The one counted is Alpha, which fails to start again in this second run.
    EXPECT_NE(batch.out.find(L"1 of 2 uninstalls failed or could not be started."), std::wstring::npos);
}

struct ExitCodeCase {
    const char* name;
    uint32_t exitCode;
    const wchar_t* shown;  // nullptr: it went through
    // The full text expected between "Operation:" and the line break before "Date:".
    const char* logged;
};

class UninstallerExitCodeTest : public UninstallCommandTest, public ::testing::WithParamInterface<ExitCodeCase> {};

TEST_P(UninstallerExitCodeTest, TheFirstProcessCodeDecidesWhatIsReportedAndLogged) {
    // The key is removed whatever the exit code, so the "still installed" report stays out of the
    // way and the code alone decides the outcome.
    fake.processes.AddScript(kAlphaUninstaller, AlphaRemovingItsKey(GetParam().exitCode));

    const Outcome outcome = Run({IndexOf(L"Alpha Editor"), L"--yes", L"--no-restore-point"});

    EXPECT_EQ(outcome.exitCode, GetParam().shown ? 1 : 0);
    EXPECT_EQ(outcome.out.find(L"still installed"), std::wstring::npos) << outcome.out;
    if (GetParam().shown) {
        EXPECT_NE(outcome.out.find(GetParam().shown), std::wstring::npos) << outcome.out;
        EXPECT_EQ(outcome.out.find(L"all its processes ended"), std::wstring::npos) << outcome.out;
    } else {
        EXPECT_NE(outcome.out.find(L"all its processes ended"), std::wstring::npos) << outcome.out;
    }
    // The text is pinned on both sides: for a success, "Standard Uninstall" must be followed
    // directly by the line break, so an entry with "failed (exit code 3)" behind it would not
    // match.
    EXPECT_NE(Log().find(std::string("[Alpha Editor]\r\nOperation:") + GetParam().logged + "\r\nDate:"),
              std::string::npos)
        << Log();
}

// 3010 is the Windows Installer code for success with a restart needed, so it counts as having
// gone through. Small failure codes are shown in decimal, as 3 is, while Windows exception codes
// are shown in hexadecimal: 0xC0000005 would otherwise read 3221225477.
INSTANTIATE_TEST_SUITE_P(Codes, UninstallerExitCodeTest,
                         ::testing::Values(ExitCodeCase{"Success", 0, nullptr, "Standard Uninstall"},
                                           ExitCodeCase{"RestartNeeded", 3010, nullptr, "Standard Uninstall"},
                                           ExitCodeCase{"FailureCode", 3, L"\n    failed (exit code 3)",
                                                        "Standard Uninstall failed (exit code 3)"},
                                           ExitCodeCase{"AccessViolation", 0xC0000005u,
                                                        L"\n    failed (exit code 0xC0000005)",
                                                        "Standard Uninstall failed (exit code 0xC0000005)"},
                                           ExitCodeCase{"StackOverflow", 0xC00000FDu, L"failed (exit code 0xC00000FD)",
                                                        "Standard Uninstall failed (exit code 0xC00000FD)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An uninstaller answered No (or one that failed) ends and leaves the program's uninstall key: whatever its exit
// code, the program is reported and logged as still installed.
struct KeptKeyCase {
    const char* name;
    uint32_t exitCode;
    const char* logged;
};

class KeptUninstallKeyTest : public UninstallCommandTest, public ::testing::WithParamInterface<KeptKeyCase> {};

TEST_P(KeptUninstallKeyTest, TheProgramIsReportedAndLoggedAsStillInstalled) {
    // Unlike AlphaRemovingItsKey, this script has no onStart, so the process ends and the
    // uninstall key stays where it was.
    fake.processes.AddScript(kAlphaUninstaller, {.exitCode = GetParam().exitCode});

    const Outcome outcome = Run({IndexOf(L"Alpha Editor"), L"--yes", L"--no-restore-point"});

    EXPECT_NE(outcome.out.find(L"\n[Alpha Editor] is still installed: its uninstaller did not remove it (declined or "
                               L"failed)\n"),
              std::wstring::npos)
        << outcome.out;
    EXPECT_NE(Log().find(std::string("\r\n[Alpha Editor]\r\nOperation:") + GetParam().logged + "\r\nDate:"),
              std::string::npos)
        << Log();
}

// A kept key is noted even after exit code 0. With code 3 both findings go into one entry, joined
// by a comma.
INSTANTIATE_TEST_SUITE_P(Codes, KeptUninstallKeyTest,
                         ::testing::Values(KeptKeyCase{"Declined", 0, "Standard Uninstall, still installed"},
                                           KeptKeyCase{"FailureCode", 3,
                                                       "Standard Uninstall failed (exit code 3), still installed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallCommandTest, AnIndexTypedTwiceRunsItsUninstallerOnceInTheOrderFirstGiven) {
    const std::wstring alpha = IndexOf(L"Alpha Editor");
    const std::wstring gamma = IndexOf(L"Gamma Runtime");
    // Indexes are compared as numbers, not as text: if Alpha were 2, "02" would be the same
    // program again. Four arguments thus come down to Gamma, then Alpha, each at the place of its
    // first mention.
    const Outcome outcome = Run({gamma, alpha, gamma, L"0" + alpha, L"--yes", L"--no-restore-point"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(Commands(),
              (std::vector<std::wstring>{std::wstring(L"MsiExec.exe /X") + testing_cli::kMsiCode, kAlphaUninstaller}));
}

TEST_F(UninstallCommandTest, CtrlCEndsTheWaitStartsNothingMoreAndWritesNoLog) {
    // Pressing from inside a poll guarantees that the command is already waiting for Alpha's
    // processes. The press must find a handler, and since Press joins its thread, the cancellation
    // has been handled before the poll returns.
    fake.processes.AddScript(kAlphaUninstaller, {.polls = {{700}}, .onPoll = [this](size_t poll) {
                                                     if (poll == 2) {
                                                         EXPECT_TRUE(interrupt.Press());
                                                     }
                                                 }});

    const Outcome outcome = Run({IndexOf(L"Alpha Editor"), IndexOf(L"Gamma Runtime"), L"--yes", L"--no-restore-point"});

    EXPECT_EQ(outcome.exitCode, 1);
    // Gamma was next in the batch and must not be started after the cancellation.
    EXPECT_EQ(Commands(), std::vector<std::wstring>{kAlphaUninstaller});
    EXPECT_NE(outcome.out.find(L"cancelled; the uninstaller may still be running"), std::wstring::npos);
    EXPECT_NE(outcome.out.find(L"Cancelled:"), std::wstring::npos);
    EXPECT_EQ(Log(), "<none>");
    EXPECT_FALSE(interrupt.Press()) << "Ctrl+C is the console's again once the run has ended";
}

class ForcedFileCommandTest : public UninstallCommandTest {
protected:
    static constexpr wchar_t kFile[] = L"C:\\Leftover\\tool.exe";
};

// A file has no display name, so the entry is headed by its file name without the folder, and the
// operation is logged as forced, not standard.
TEST_F(ForcedFileCommandTest, DeletesTheFileAndLogsAForcedUninstall) {
    fake.files.AddFile(kFile, "MZ");
    const Outcome outcome = Run({L"--file", kFile, L"--yes", L"--no-restore-point"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_FALSE(fake.files.Exists(kFile));
    EXPECT_NE(outcome.out.find(std::wstring(L"[tool.exe] deleted ") + kFile), std::wstring::npos);
    EXPECT_NE(Log().find("[tool.exe]\r\nOperation:Forced Uninstall\r\n"), std::string::npos);
}

TEST_F(ForcedFileCommandTest, ALockedFileIsLeftForTheNextRestart) {
    fake.files.AddFile(kFile, "MZ");
    fake.files.SetLocked(kFile);
    const Outcome outcome = Run({L"--file", kFile, L"--yes", L"--no-restore-point"});
    // A deletion put off until the restart counts as success.
    EXPECT_EQ(outcome.exitCode, 0);
    // Exactly one operation is expected, so the file must not be queued twice.
    ASSERT_EQ(fake.files.RestartOperations().size(), 1u);
    EXPECT_NE(outcome.out.find(L"will be deleted at the next restart"), std::wstring::npos);
}

// The three paths cover two subfolders, the folder itself and different letter case, so the check
// cannot be a plain case-sensitive comparison. Exit code 1 marks a refusal, as the argument itself
// is well formed, and --yes does not override it.
TEST_F(ForcedFileCommandTest, AFileInTheWindowsFolderIsRefusedAndStays) {
    for (const wchar_t* file :
         {L"C:\\Windows\\System32\\notepad.exe", L"C:\\WINDOWS\\SysWOW64\\notepad.exe", L"c:\\windows\\notepad.exe"}) {
        fake.files.AddFile(file, "MZ");
        const Outcome outcome = Run({L"--file", file, L"--yes", L"--no-restore-point"});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.err.find(L"refused:"), std::wstring::npos) << outcome.err;
        EXPECT_TRUE(fake.files.Exists(file));
        EXPECT_EQ(Log(), "<none>");
    }
}

TEST_F(ForcedFileCommandTest, AMissingFileIsReportedAndNothingHappens) {
    // --no-restore-point is left out on purpose: a restore point would be requested by default, so
    // the empty request list below shows that the file is looked for first.
    const Outcome outcome = Run({L"--file", kFile, L"--yes"});
    EXPECT_EQ(outcome.exitCode, 2);  // a wrong argument, as a missing folder is to scan --path
    EXPECT_NE(outcome.err.find(L"no such file"), std::wstring::npos);
    EXPECT_TRUE(restore.requests().empty());
}

}  // namespace
}  // namespace zentu
