// The uninstall road on the real system: the System Restore client and the wait for a command's whole process tree.
#include <gtest/gtest.h>

#include <chrono>

#include "frame/date_time.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_system_restore.h"
#include "uninstall/built_in_uninstaller.h"
#include "uninstall/restore_point.h"

namespace zentu {
namespace {

class CountingPump final : public MessagePump {
public:
    void PumpMessages() override { ++count; }
    int count = 0;
};

TEST(Win32SystemRestoreTest, ARequestEndsWithAnAnswerAndNeverCrashes) {
    Win32SystemRestore restore;
    const Status result = restore.SetRestorePoint(MakeRestorePointRequest());
    // Whether the system grants the restore point is its own affair (Wine's client refuses); the library
    // and its export must have been found, so the request was really made.
    EXPECT_NE(result.code(), restore_err::kNoLibrary) << "SrClient.dll loads on this system";
    EXPECT_NE(result.code(), restore_err::kNoExport);
}

TEST(Win32SystemRestoreTest, TheWaitForARestorePointReturnsWithTheTextOfItsAnswer) {
    Win32SystemRestore restore;
    Win32System system;
    CountingPump pump;
    TextLabel label(L"Creating System Restore Point");
    const Status result = CreateRestorePoint(restore, system, pump, &label, L"Creating System Restore Point finished.",
                                             L"Creating System Restore Point failed.");
    // Wine's client refuses, so here this is normally the failed text.
    EXPECT_EQ(label.Caption(),
              result.ok() ? L"Creating System Restore Point finished." : L"Creating System Restore Point failed.");
    EXPECT_GE(pump.count, 1);
}

class Win32UninstallTest : public ::testing::Test {
protected:
    size_t AddProgram(const std::wstring& name, const std::wstring& command) {
        TSoftInfo record;
        record.DisplayName = name;
        record.UninstallString = command;
        return records.Append(record);
    }

    double SecondsFor(int index) {
        const auto start = std::chrono::steady_clock::now();
        uninstaller.UninstallSoftware(index, nullptr);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    Win32Platform win32;
    SoftwareRecords records;
    CountingPump pump;
    NoToolbarCleanup toolbars;
    BuiltInUninstaller uninstaller{win32.platform(), records, pump, toolbars};
};

TEST_F(Win32UninstallTest, TheWaitFollowsAChildThatOutlivesTheStartedProcess) {
    // "start /b" returns at once; the ping it started keeps running for about three seconds.
    AddProgram(L"Launcher", L"cmd.exe /c start /b ping -n 4 127.0.0.1");
    const double seconds = SecondsFor(0);
    EXPECT_TRUE(uninstaller.LastOutcome().started);
    EXPECT_EQ(uninstaller.LastOutcome().waitEnd, UninstallOutcome::WaitEnd::AllEnded);
    EXPECT_GE(seconds, 1.0 + 2.5) << "one second's delay, then the child's three";
}

TEST_F(Win32UninstallTest, ALongCommandIsStartedWhole) {
    // 2,000 characters: cmd.exe echoes it into a file whose size shows nothing was cut.
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring out = std::wstring(temp) + L"zentu_long_command.txt";
    ::DeleteFileW(out.c_str());
    std::wstring command = L"cmd.exe /c echo ";
    const std::wstring tail = L">\"" + out + L"\"";
    command += std::wstring(2000 - command.size() - tail.size(), L'x') + tail;
    ASSERT_EQ(command.size(), 2000u);
    AddProgram(L"Long", command);

    SecondsFor(0);

    ASSERT_TRUE(uninstaller.LastOutcome().started);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(out.c_str(), GetFileExInfoStandard, &data));
    EXPECT_GE(data.nFileSizeLow, 2000u - 16 - tail.size());
    ::DeleteFileW(out.c_str());
}

TEST_F(Win32UninstallTest, ACommandThatCannotStartReturnsAfterTheDelay) {
    AddProgram(L"Unbalanced", L"\"C:\\No Such Folder\\uninst.exe /S");
    AddProgram(L"Missing", L"C:\\No Such Folder\\uninst.exe");
    for (int index : {0, 1}) {
        const double seconds = SecondsFor(index);
        EXPECT_FALSE(uninstaller.LastOutcome().started) << index;
        EXPECT_NE(uninstaller.LastOutcome().startStatus.code(), 0u) << index;
        EXPECT_LT(seconds, 3.0) << index;
    }
}

TEST_F(Win32UninstallTest, AnUninstallerThatEndsWithAFailureCodeOrCrashesIsFailed) {
    // The stored command names cmd.exe through %SystemRoot%, as REG_EXPAND_SZ entries do.
    AddProgram(L"Returns3", L"%SystemRoot%\\system32\\cmd.exe /c exit 3");
    AddProgram(L"Crashes", L"%SystemRoot%\\system32\\cmd.exe /c exit -1073741819");
    AddProgram(L"Succeeds", L"%SystemRoot%\\system32\\cmd.exe /c exit 0");
    const struct {
        uint32_t code;
        bool failed;
    } expected[] = {{3, true}, {0xC0000005u, true}, {0, false}};
    for (int index = 0; index < 3; ++index) {
        SecondsFor(index);
        const UninstallOutcome& outcome = uninstaller.LastOutcome();
        ASSERT_TRUE(outcome.started) << index << " " << outcome.startStatus.code();
        EXPECT_TRUE(outcome.exitCodeKnown) << index;
        EXPECT_EQ(outcome.exitCode, expected[index].code) << index;
        EXPECT_EQ(UninstallerFailed(outcome), expected[index].failed) << index;
    }
}

}  // namespace
}  // namespace zentu
