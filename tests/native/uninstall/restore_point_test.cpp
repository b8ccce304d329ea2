/*
 * Checks CreateRestorePoint, which has a thread send one request to System Restore while the
 * caller pumps messages, moves dots on a label and finally shows the finished or failed text. The
 * system clock is fake but the request runs on a real thread, so the pump callbacks sleep a real
 * millisecond to let it get on. The last test drives the thread class by itself: made suspended,
 * started, polled until finished, then asked for its result.
 */
#include "uninstall/restore_point.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/fake/fake_system.h"
#include "platform/fake/fake_system_restore.h"
#include "uninstall_test_doubles.h"

namespace zentu {
namespace {

using testing::RecordingLabel;
using testing::ScriptedPump;

// The fake clock does not wait; a real millisecond per pump keeps the wait from spinning.
void PauseBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// Fails by exception instead of a status. An exception leaving a thread's function would end the
// whole process, so it has to be caught on that thread.
class ThrowingSystemRestore final : public SystemRestore {
public:
    Status SetRestorePoint(const RestorePointRequest&) override { throw std::runtime_error("service gone"); }
};

TEST(RestorePointRequest, IsOneBeginSystemChangeForAnApplicationInstall) {
    FakeSystemRestore restore;
    FakeSystem system;
    ScriptedPump pump;
    pump.everyPump = [](int) { PauseBriefly(); };

    CreateRestorePoint(restore, system, pump, nullptr, L"done", L"failed");

    const std::vector<RestorePointRequest> requests = restore.requests();
    ASSERT_EQ(requests.size(), 1u);
    // In the System Restore API 100 begins a change and type 0 is an application install; a
    // beginning has no earlier sequence number to refer to, hence 0.
    EXPECT_EQ(requests[0].eventType, 100u);
    EXPECT_EQ(requests[0].restorePointType, 0u);
    EXPECT_EQ(requests[0].sequenceNumber, 0);
    EXPECT_EQ(requests[0].description, L"Zentu Uninstaller restore point");
}

// Whatever the request answers, the wait ends; only a created point shows the finished text.
struct RestorePointOutcomeCase {
    // Both what the fake replies and the code CreateRestorePoint must hand back unchanged.
    uint32_t answer;
    const wchar_t* caption;
};

class RestorePointOutcomeTest : public ::testing::TestWithParam<RestorePointOutcomeCase> {};

TEST_P(RestorePointOutcomeTest, EndsQuietlyWithTheTextOfTheAnswer) {
    FakeSystemRestore restore;
    // Has to be set before the call, because the request is sent and answered within it.
    restore.SetResult(Status(GetParam().answer));
    FakeSystem system;
    ScriptedPump pump;
    pump.everyPump = [](int) { PauseBriefly(); };
    RecordingLabel label(L"Creating System Restore Point");

    const Status result = CreateRestorePoint(restore, system, pump, &label, L"Creating System Restore Point finished.",
                                             L"Creating System Restore Point failed.");

    EXPECT_EQ(label.Caption(), GetParam().caption);
    EXPECT_EQ(result.code(), GetParam().answer);
    EXPECT_EQ(restore.requests().size(), 1u);
}

// A missing library, a missing export and a refused request look the same on the label; only the
// returned code tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Results, RestorePointOutcomeTest,
    ::testing::Values(RestorePointOutcomeCase{err::kSuccess, L"Creating System Restore Point finished."},
                      RestorePointOutcomeCase{restore_err::kNoLibrary, L"Creating System Restore Point failed."},
                      RestorePointOutcomeCase{restore_err::kNoExport, L"Creating System Restore Point failed."},
                      RestorePointOutcomeCase{1058 /* service disabled */, L"Creating System Restore Point failed."},
                      RestorePointOutcomeCase{err::kAccessDenied, L"Creating System Restore Point failed."}));

TEST(RestorePointWait, AnErrorInsideTheRequestIsSwallowedAndCountsAsFailed) {
    ThrowingSystemRestore restore;
    FakeSystem system;
    ScriptedPump pump;
    pump.everyPump = [](int) { PauseBriefly(); };
    RecordingLabel label(L"Title");

    const Status result = CreateRestorePoint(restore, system, pump, &label, L"finished", L"failed");

    // The exception carries no status code, so only the failure itself is checked.
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(label.Caption(), L"failed");
}

TEST(RestorePointWait, CyclesOneToFiveDotsEveryHalfSecondWhileTheRequestRuns) {
    FakeSystemRestore restore;
    // Keeps the request unanswered until Release() at pump 60, so the wait is sure to last for the
    // 60 pumps compared below.
    restore.Hold();
    FakeSystem system;
    ScriptedPump pump;
    RecordingLabel label(L"Title");
    std::vector<std::wstring> shownAtPump;
    std::vector<uint32_t> ticksAtPump;
    pump.everyPump = [&](int count) {
        // Caption and clock are taken at the same pump, so entry i of both lists belongs to the
        // same poll.
        shownAtPump.push_back(label.Caption());
        ticksAtPump.push_back(system.GetTickCount());
        if (count == 60) restore.Release();
        PauseBriefly();
    };

    CreateRestorePoint(restore, system, pump, &label, L"finished", L"failed");

    // How many pumps follow the release depends on the real thread, so only a minimum is certain.
    ASSERT_GE(shownAtPump.size(), 60u);
    for (size_t i = 0; i < 60; ++i) {
        // One dot count lasts five polls of 100 ms: pumps 0 to 4 show one dot, 20 to 24 five, and
        // pump 25 begins again with one.
        EXPECT_EQ(shownAtPump[i], L"Title" + std::wstring((i % 25) / 5 + 1, L'.')) << "pump " << i;
        EXPECT_EQ(ticksAtPump[i], 100u * i) << "polled every 100 ms";
    }
    EXPECT_EQ(label.Caption(), L"finished");
}

TEST(RestorePointWait, WithoutALabelOrWithAnEmptyCaptionOnlyTheFinishedTextIsShown) {
    FakeSystemRestore restore;
    FakeSystem system;
    ScriptedPump pump;
    pump.everyPump = [](int) { PauseBriefly(); };
    CreateRestorePoint(restore, system, pump, nullptr, L"finished", L"failed");
    EXPECT_EQ(restore.requests().size(), 1u);

    RecordingLabel empty(L"");
    CreateRestorePoint(restore, system, pump, &empty, L"finished", L"failed");
    // An empty caption gets no dots at all, so the closing text is the only change the label sees.
    EXPECT_EQ(empty.history, std::vector<std::wstring>{L"finished"});
}

TEST(RestorePointThread, IsMadeSuspendedAndFinishesOnceStarted) {
    FakeSystemRestore restore;
    TCreateRestorePointThread thread(restore);
    // Real time, in which a thread that was already running would have reached the request.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(thread.Finished());
    EXPECT_FALSE(restore.requestStarted());

    thread.Start();
    while (!thread.Finished()) PauseBriefly();
    // Read only after Finished() has turned true; before that there is no answer to report.
    EXPECT_TRUE(thread.Result().ok());
}

}  // namespace
}  // namespace zentu
