// Commands started inside a job object: the job follows the processes they start until all have ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#include "platform/shell.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_system.h"

namespace zentu {
namespace {

// Folds case so that program names compare equal however the system spells them. The length stays
// the same, which the tail comparison of the last test relies on.
std::wstring Lower(std::wstring text) {
    for (auto& ch : text) ch = static_cast<wchar_t>(std::towlower(ch));
    return text;
}

StartOptions Hidden() {
    StartOptions options;
    options.showCommand = show::kHide;
    return options;
}

// Polls until the condition holds or about 30 s have passed.
template <typename Condition>
bool WaitFor(Condition condition) {
    // 600 rounds of 50 ms make the 30 s. The condition is tested before the first sleep, so one
    // that already holds costs no time, and once more after the last sleep.
    for (int i = 0; i < 600; ++i) {
        if (condition()) return true;
        Win32System().Sleep(50);
    }
    return condition();
}

TEST(Win32ProcessesTest, JobFollowsTheChildrenOfTheStartedCommand) {
    Win32Processes processes;
    Status status;
    // cmd.exe starts ping.exe, which runs for a few seconds: two processes in the job.
    auto job = processes.StartInJob(L"cmd.exe /c ping -n 4 127.0.0.1 >nul", Hidden(), &status);
    ASSERT_NE(job, nullptr) << "error " << status.code();
    EXPECT_TRUE(status.ok());
    EXPECT_NE(job->MainProcessId(), 0u);

    std::vector<uint32_t> ids;
    ASSERT_TRUE(WaitFor([&] { return job->ProcessIds(ids, 64).ok() && ids.size() >= 2; }));
    EXPECT_NE(std::find(ids.begin(), ids.end(), job->MainProcessId()), ids.end());
    // The second process may be one Wine starts first (conhost) or ping.exe before its name can be read.
    const bool sawPing = WaitFor([&] {
        if (!job->ProcessIds(ids, 64).ok()) return false;
        return std::any_of(ids.begin(), ids.end(),
                           [&](uint32_t id) { return Lower(processes.ExeNameOf(id)) == L"ping.exe"; });
    });
    EXPECT_TRUE(sawPing);
    EXPECT_EQ(Lower(processes.ExeNameOf(job->MainProcessId())), L"cmd.exe");

    // The caller's list size caps the answer.
    std::vector<uint32_t> one;
    EXPECT_TRUE(job->ProcessIds(one, 1).ok());
    EXPECT_EQ(one.size(), 1u);

    EXPECT_TRUE(WaitFor([&] { return job->ProcessIds(ids, 64).ok() && ids.empty(); }));
    EXPECT_TRUE(WaitFor([&] { return !job->IsMainProcessRunning(); }));
}

TEST(Win32ProcessesTest, MainProcessRunsUntilItEnds) {
    Win32Processes processes;
    auto job = processes.StartInJob(L"cmd.exe /c ping -n 2 127.0.0.1 >nul", Hidden());
    ASSERT_NE(job, nullptr);
    // The second echo comes about a second after the first, so the command is still busy when this
    // line runs.
    EXPECT_TRUE(job->IsMainProcessRunning());
    EXPECT_TRUE(WaitFor([&] { return !job->IsMainProcessRunning(); }));
}

TEST(Win32ProcessesTest, TheFirstProcessExitCodeIsReadOnceItHasEnded) {
    Win32Processes processes;
    // -1073741819 is 0xC0000005, the code a crash by access violation leaves.
    const struct {
        const wchar_t* command;
        uint32_t code;
    } cases[] = {{L"cmd.exe /c exit 0", 0}, {L"cmd.exe /c exit 3", 3}, {L"cmd.exe /c exit -1073741819", 0xC0000005u}};
    for (const auto& c : cases) {
        auto job = processes.StartInJob(c.command, Hidden());
        ASSERT_NE(job, nullptr);
        ASSERT_TRUE(WaitFor([&] { return !job->IsMainProcessRunning(); }));
        uint32_t code = 12345;
        EXPECT_TRUE(job->MainProcessExitCode(code).ok());
        EXPECT_EQ(code, c.code) << c.command;
    }
    auto running = processes.StartInJob(L"cmd.exe /c ping -n 3 127.0.0.1 >nul", Hidden());
    ASSERT_NE(running, nullptr);
    uint32_t code = 0;
    EXPECT_EQ(running->MainProcessExitCode(code).code(), process_err::kStillRunning);
}

TEST(Win32ProcessesTest, LongCommandLinesAreNotCut) {
    Win32Processes processes;
    // Far longer than MAX_PATH; cmd.exe itself accepts up to 8191 characters.
    const std::wstring command = L"cmd.exe /c rem " + std::wstring(6000, L'x');
    Status status;
    auto job = processes.StartInJob(command, Hidden(), &status);
    ASSERT_NE(job, nullptr) << "error " << status.code();
    EXPECT_TRUE(WaitFor([&] { return !job->IsMainProcessRunning(); }));
}

TEST(Win32ProcessesTest, StartFailuresGiveNoJobAndTheError) {
    Win32Processes processes;
    struct Case {
        std::wstring command;
        StartOptions options;
    };
    StartOptions badFolder;
    badFolder.workingFolder = L"C:\\no such folder here";
    // Three separate reasons to fail: no command at all, a program that does not exist, and a good
    // program with a working folder that does not exist.
    const Case cases[] = {
        {L"", StartOptions{}},
        {L"C:\\no such folder\\missing.exe /S", StartOptions{}},
        {L"cmd.exe /c exit", badFolder},
    };
    for (const auto& c : cases) {
        Status status;
        EXPECT_EQ(processes.StartInJob(c.command, c.options, &status), nullptr);
        EXPECT_FALSE(status.ok());
    }
}

TEST(Win32ProcessesTest, ExeNameOfKnowsThisProcessAndNoStranger) {
    Win32Processes processes;
    std::wstring own = Lower(Win32System().GetExecutablePath());
    std::wstring name = Lower(processes.ExeNameOf(processes.CurrentProcessId()));
    // An empty name would match the tail of the path below without proving anything, so it is
    // ruled out first.
    ASSERT_FALSE(name.empty());
    // GetExecutablePath gives a full path and ExeNameOf only a file name, so the name is compared
    // with the end of the path.
    EXPECT_EQ(own.substr(own.size() - name.size()), name);
    EXPECT_TRUE(processes.ExeNameOf(0xFFFFFFF0u).empty());
}

}  // namespace
}  // namespace zentu
