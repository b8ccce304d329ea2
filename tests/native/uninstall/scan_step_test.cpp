/*
 * Takes an UninstallRun through its uninstall step and then checks ScanClick, which scans each job
 * for leftovers and fills the review tree. The real scan is replaced by a runner that notes the
 * program and the scan kind, calls an optional hook and plants a chosen number of file items. The
 * run's state afterwards tells the outcomes apart: Reviewing when items were found, NoLeftovers
 * when none were, Closing when it was cancelled empty-handed.
 */
#include "uninstall/scan_step.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "native/scan/scan_test_support.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_system_restore.h"
#include "uninstall/uninstall_run.h"
#include "uninstall_test_doubles.h"

namespace zentu {
namespace {

constexpr wchar_t kSettings[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Select.ini";

// An Advanced-mode run that has finished its uninstall step; the scan plants filesPerScan[i] file
// items for the i-th scan, as the file stage would.
class ScanStepTest : public ::testing::Test {
protected:
    // The uninstaller and the driver work on the same records, so a job's index means the same
    // program in both steps.
    ScanStepTest() : uninstaller(fake.platform(), records, pump, toolbars), driver(fake.platform(), records, filter) {
        pump.everyPump = [](int) { std::this_thread::sleep_for(std::chrono::microseconds(200)); };
        driver.SetScanRunner([this](TRegeditScanClasses& scanner, LeftoverScanKind kind) {
            // Taken before the name is added, so the first scan is number 0. The hook runs before
            // any item is planted, which puts a cancel made there in the middle of that program's
            // scan.
            const size_t scan = scanned.size();
            scanned.push_back(scanner.SoftInfo.DisplayName);
            kinds.push_back(kind);
            if (onScan) onScan(scan);
            const int files = scan < filesPerScan.size() ? filesPerScan[scan] : 0;
            for (int i = 0; i < files; ++i)
                scanner.AddFileItem(L"c:\\apps\\file" + std::to_wstring(i) + L".txt", file_kind::kFile, 1);
        });
    }

    void AddPrograms(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) {
            TSoftInfo record;
            record.DisplayName = name;
            record.UninstallString = std::wstring(L"C:\\Apps\\") + name + L"\\uninst.exe";
            record.InstallLocation = std::wstring(L"C:\\Apps\\") + name;
            records.Append(record);
        }
    }

    // Shows the run and runs its uninstall step (in Advanced mode unless asked).
    UninstallRun& StartRun(const std::vector<std::wstring>& jobs, int kind = job_kind::kPrograms,
                           bool standardMode = false) {
        // The fixture owns the run, and a second StartRun would destroy the first, leaving the
        // reference returned earlier dangling.
        run = std::make_unique<UninstallRun>(
            UninstallRunDependencies{fake.platform(), uninstaller, restore, log, kSettings});
        // Sets the mode for this run directly, so no settings file is needed. It comes before Run,
        // because the mode decides whether the run ends waiting for a scan or finished.
        run->ChooseForThisRun(standardMode, /*createRestorePoint=*/false);
        run->SetJobList(&jobs, kind);
        run->Show();
        run->Run();
        return *run;
    }

    FakePlatform fake;
    SoftwareRecords records;
    testing::ScriptedPump pump;
    testing::RecordingToolbarCleanup toolbars;
    FakeSystemRestore restore;
    testing::RecordingLog log;
    BuiltInUninstaller uninstaller;
    TFileterManage filter;
    TLeftoverScanDriver driver;
    // Declared after the platform, uninstaller, restore and log it is given, so it is destroyed
    // before them.
    std::unique_ptr<UninstallRun> run;
    ReviewTree tree;
    testing_scan::RecordingImageList images;

    // Indexed by order of scanning, not by inventory index; scans beyond its end find nothing.
    std::vector<int> filesPerScan;
    std::vector<std::wstring> scanned;
    std::vector<LeftoverScanKind> kinds;
    std::function<void(size_t scan)> onScan;
};

TEST_F(ScanStepTest, EveryProgramIsScannedInJobOrderAndTheReviewFollows) {
    AddPrograms({L"Alpha", L"Beta", L"Gamma"});
    // The jobs run as Gamma, Alpha, Beta, so these counts give Gamma one item, Alpha none and Beta
    // two. Alpha gets no root in the tree, and the entry that is no number uses up no scan.
    filesPerScan = {1, 0, 2};
    UninstallRun& r = StartRun({L"2", L"not a number", L"0", L"1"});
    ASSERT_EQ(r.State(), RunState::WaitingForScan);

    const ScanStepResult result = r.ScanClick(driver, tree, images);

    EXPECT_EQ(scanned, (std::vector<std::wstring>{L"Gamma", L"Alpha", L"Beta"}));
    EXPECT_EQ(kinds, std::vector<LeftoverScanKind>(3, LeftoverScanKind::All));
    ASSERT_EQ(tree.RootCount(), 2u);
    EXPECT_EQ(tree.Root(0).Text, L"Gamma(1 item)");
    EXPECT_EQ(tree.Root(1).Text, L"Beta(2 items)");
    EXPECT_EQ(result.itemsAdded, 3);
    EXPECT_EQ(result.programsWithItems, 2);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(r.State(), RunState::Reviewing);
    EXPECT_TRUE(r.ModeButtonsEnabled());
    EXPECT_FALSE(r.ScanEnabled());
    EXPECT_EQ(r.Display().step, run_step::kScanning);
    EXPECT_FALSE(r.Display().scanTimer);
}

TEST_F(ScanStepTest, AForcedFileIsScannedByItsNameAndFolder) {
    // Has to exist before StartRun, whose uninstall step already handles the forced file. The
    // later scan works from the path alone and looks for files only.
    fake.files.AddFile(L"C:\\Tools\\Foo\\setup.exe");
    filesPerScan = {1};
    UninstallRun& r = StartRun({L"C:\\Tools\\Foo\\setup.exe"}, job_kind::kForcedFile);

    r.ScanClick(driver, tree, images);

    EXPECT_EQ(scanned, (std::vector<std::wstring>{L"setup.exe"}));
    EXPECT_EQ(kinds, (std::vector<LeftoverScanKind>{LeftoverScanKind::FilesOnly}));
    EXPECT_EQ(r.State(), RunState::Reviewing);
}

TEST_F(ScanStepTest, NothingFoundEndsWithTheNoLeftoversMessage) {
    AddPrograms({L"Alpha"});
    UninstallRun& r = StartRun({L"0"});

    const ScanStepResult result = r.ScanClick(driver, tree, images);

    EXPECT_EQ(result.itemsAdded, 0);
    EXPECT_TRUE(tree.Empty());
    EXPECT_EQ(r.State(), RunState::NoLeftovers);
    EXPECT_EQ(r.Texts().Text(uninstall_message::kNoLeftFind), L"No left items found.");
}

TEST_F(ScanStepTest, CancelDuringTheSecondOfThreeKeepsTheFirstAndScansNoThird) {
    AddPrograms({L"Alpha", L"Beta", L"Gamma"});
    filesPerScan = {1, 1, 1};
    UninstallRun& r = StartRun({L"0", L"1", L"2"});
    onScan = [this](size_t scan) {
        // Scan 1 is the second program. The runner still adds its file after the cancel, yet Beta
        // gets no root: a program whose scan was cut short is left out of the review.
        if (scan != 1) return;
        run->Cancel();  // the window's Cancel: the flag, and the running scan stopped
        driver.StopLeftoverScan();
    };

    const ScanStepResult result = r.ScanClick(driver, tree, images);

    EXPECT_EQ(scanned, (std::vector<std::wstring>{L"Alpha", L"Beta"}));
    ASSERT_EQ(tree.RootCount(), 1u);
    EXPECT_EQ(tree.Root(0).Text, L"Alpha(1 item)");
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(r.State(), RunState::Reviewing);  // what was found before the cancel is still reviewed
}

TEST_F(ScanStepTest, CancelBeforeAnythingWasFoundCloses) {
    AddPrograms({L"Alpha", L"Beta"});
    UninstallRun& r = StartRun({L"0", L"1"});
    // Only the run's own flag is set here, which is enough to keep Beta from being scanned.
    onScan = [this](size_t) { run->Cancel(); };

    r.ScanClick(driver, tree, images);

    EXPECT_EQ(scanned.size(), 1u);
    EXPECT_EQ(r.State(), RunState::Closing);
}

TEST_F(ScanStepTest, TheTreeIsEmptiedBeforeTheScan) {
    AddPrograms({L"Alpha"});
    // A root left by an earlier review; it has to be gone although the new scan also adds one.
    tree.AddRoot(L"Old(1 item)", check_state::kChecked, 4);
    filesPerScan = {1};
    UninstallRun& r = StartRun({L"0"});

    r.ScanClick(driver, tree, images);

    ASSERT_EQ(tree.RootCount(), 1u);
    EXPECT_EQ(tree.Root(0).Text, L"Alpha(1 item)");
}

TEST_F(ScanStepTest, StandardModeOffersNoScan) {
    AddPrograms({L"Alpha"});
    filesPerScan = {1};
    UninstallRun& r = StartRun({L"0"}, job_kind::kPrograms, /*standardMode=*/true);
    ASSERT_EQ(r.State(), RunState::Finished);

    // The run is already Finished, so the click must neither scan nor change the state.
    r.ScanClick(driver, tree, images);

    EXPECT_TRUE(scanned.empty());
    EXPECT_EQ(r.State(), RunState::Finished);
}

}  // namespace
}  // namespace zentu
