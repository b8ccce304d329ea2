/*
 * Scans the leftovers of the job's programs into the review tree and settles how the run goes on.
 * UninstallRun::ScanClick checks that a scan is due, switches the display and empties the tree,
 * then passes RunScanStep two callbacks: one reads the run's cancel flag, the other looks up the
 * programs still installed. RunScanStep hands each accepted entry to the driver and counts what it
 * added. ScanClick then picks the next state from the tree's content and the cancel flag.
 */
#include "uninstall/scan_step.h"

#include "uninstall/uninstall_run.h"

namespace zentu {

ScanStepResult RunScanStep(const std::vector<std::wstring>& jobList, int jobKind, TLeftoverScanDriver& driver,
                           ReviewTree& tree, ImageList& images, const std::function<bool()>& cancelled,
                           const std::function<bool(int recordIndex)>& skip) {
    ScanStepResult result;
    for (const std::wstring& entry : jobList) {
        if (cancelled && cancelled()) {
            result.cancelled = true;
            break;
        }
        const int index = ParseJobIndex(entry);
        if (index >= 0 && skip && skip(index)) continue;
        // Compared after the scan to see whether this entry added a root node; the item count
        // answers a separate question and is tallied on its own.
        const size_t rootsBefore = tree.RootCount();
        int added = 0;
        if (index >= 0) {
            added = driver.ScanLeftovers(index, tree, L"", images);
        } else if (jobKind == job_kind::kForcedFile) {
            added = driver.ScanLeftovers(-1, tree, entry, images);
        } else {
            continue;
        }
        // Pushed in step with the tree's roots, so a position in this list matches the root added
        // by the same entry. A forced file pushes its -1.
        if (tree.RootCount() > rootsBefore) result.rootRecordIndexes.push_back(index);
        result.itemsAdded += added;
        if (added > 0) ++result.programsWithItems;
    }
    return result;
}

ScanStepResult UninstallRun::ScanClick(TLeftoverScanDriver& driver, ReviewTree& tree, ImageList& images,
                                       StillInstalledScan stillInstalled) {
    if (!scanEnabled_) return {};  // the button is disabled outside the wait for the scan
    modeButtonsEnabled_ = false;
    // Cleared before the scan starts, so a second click during it returns at the top, and Cancel
    // takes its path for work under way. It stays false afterwards; Run enables it again.
    scanEnabled_ = false;
    state_ = RunState::Scanning;
    ShowStep(run_step::kScanning);
    tree.Clear();

    const ScanStepResult result = RunScanStep(
        jobList_, jobKind_, driver, tree, images, [this] { return cancelled_.load(); },
        [this, stillInstalled](int recordIndex) {
            // Reads the list UninstallPrograms filled in this run, so with Skip the programs found
            // still installed there are never handed to the driver.
            return stillInstalled == StillInstalledScan::Skip && IsStillInstalled(recordIndex);
        });

    display_.scanTimer = false;
    if (display_.visibleIndicator == 2) display_.visibleIndicator = -1;
    if (!tree.Empty()) {
        state_ = RunState::Reviewing;  // also after a cancel: the programs scanned before it are shown
    } else {
        state_ = cancelled_.load() ? RunState::Closing : RunState::NoLeftovers;
    }
    modeButtonsEnabled_ = true;
    return result;
}

}  // namespace zentu
