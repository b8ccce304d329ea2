/*
 * Checks that CreateRestorePoint sends one request, keeps a label moving while it runs, and ends
 * with the finished text whatever the request answers. The request runs on a thread of its own
 * while the caller polls and pumps messages. The fake clock supplies the exact times, and the pump
 * hook adds a little real time so that the thread can get on.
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

// Stands for a service that fails by throwing instead of returning a status. The error arises on
// the request's thread, so it has to be caught there for the waiting caller to go on.
class ThrowingSystemRestore final : public SystemRestore {
public:
    Status SetRestorePoint(const RestorePointRequest&) override { throw std::runtime_error("service gone"); }
};

TEST(RestorePointRequest, IsOneBeginSystemChangeForAnApplicationInstall) {
    FakeSystemRestore restore;
    FakeSystem system;
    ScriptedPump pump;
    pump.everyPump = [](int) { PauseBriefly(); };

    CreateRestorePoint(restore, system, pump, nullptr, L"done");

    const std::vector<RestorePointRequest> requests = restore.requests();
    // One request in all: no second one follows to close the system change.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].eventType, 100u);
    EXPECT_EQ(requests[0].restorePointType, 0u);
    EXPECT_EQ(requests[0].sequenceNumber, 0);
    EXPECT_EQ(requests[0].description, L"Zentu Uninstaller restore point");
}

// Whatever the request answers, the wait ends and the label shows the finished text.
class RestorePointOutcomeTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RestorePointOutcomeTest, EndsQuietlyWithTheFinishedText) {
    FakeSystemRestore restore;
    restore.SetResult(Status(GetParam()));
    FakeSystem system;
    ScriptedPump pump;
    pump.everyPump = [](int) { PauseBriefly(); };
    RecordingLabel label(L"Creating System Restore Point");

    CreateRestorePoint(restore, system, pump, &label, L"Creating System Restore Point finished.");

    EXPECT_EQ(label.Caption(), L"Creating System Restore Point finished.");
    EXPECT_EQ(restore.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Results, RestorePointOutcomeTest,
                         ::testing::Values(err::kSuccess, restore_err::kNoLibrary, restore_err::kNoExport,
                                           uint32_t{1058} /* service disabled */, err::kAccessDenied));

TEST(RestorePointWait, AnErrorInsideTheRequestIsSwallowed) {
    ThrowingSystemRestore restore;
    FakeSystem system;
    ScriptedPump pump;
    pump.everyPump = [](int) { PauseBriefly(); };
    RecordingLabel label(L"Title");

    CreateRestorePoint(restore, system, pump, &label, L"finished");

    EXPECT_EQ(label.Caption(), L"finished");
}

// The caption is sampled at each pump. Five polls of 100 ms share a dot count, so samples 0 to 4
// show one dot, 20 to 24 five, and 25 one again. Tick 0 at the first sample means that the text is
// set and messages are pumped before the first pause.
TEST(RestorePointWait, CyclesOneToFiveDotsEveryHalfSecondWhileTheRequestRuns) {
    FakeSystemRestore restore;
    restore.Hold();
    FakeSystem system;
    ScriptedPump pump;
    RecordingLabel label(L"Title");
    std::vector<std::wstring> shownAtPump;
    std::vector<uint32_t> ticksAtPump;
    pump.everyPump = [&](int count) {
        shownAtPump.push_back(label.Caption());
        ticksAtPump.push_back(system.GetTickCount());
        // Held until pump 60, the request is sure to be running for the 60 samples checked. How
        // many more follow depends on real thread timing.
        if (count == 60) restore.Release();
        PauseBriefly();
    };

    CreateRestorePoint(restore, system, pump, &label, L"finished");

    ASSERT_GE(shownAtPump.size(), 60u);
    for (size_t i = 0; i < 60; ++i) {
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
    CreateRestorePoint(restore, system, pump, nullptr, L"finished");
    EXPECT_EQ(restore.requests().size(), 1u);

    RecordingLabel empty(L"");
    CreateRestorePoint(restore, system, pump, &empty, L"finished");
    // A single history entry shows that no dots were written to a label that began empty.
    EXPECT_EQ(empty.history, std::vector<std::wstring>{L"finished"});
}

TEST(RestorePointThread, IsMadeSuspendedAndFinishesOnceStarted) {
    FakeSystemRestore restore;
    TCreateRestorePointThread thread(restore);
    // Real time, so that a thread running too early would have the chance to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(thread.Finished());
    EXPECT_FALSE(restore.requestStarted());

    thread.Start();
    while (!thread.Finished()) PauseBriefly();
    EXPECT_TRUE(thread.Result().ok());
}

}  // namespace
}  // namespace zentu
