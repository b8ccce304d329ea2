// The uninstall run's Powerful Scan step: every job entry scanned into the review tree.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scan/leftover_scan_driver.h"
#include "scan/review_tree.h"

namespace zentu {

struct ScanStepResult {
    int itemsAdded = 0;
    int programsWithItems = 0;  // program nodes added
    bool cancelled = false;     // the loop ended on the cancel flag
    // The record index each program node added stands for, in the tree's order; -1 for a forced file.
    std::vector<int> rootRecordIndexes;
};

// For each job entry, first to last, testing cancelled before each: an index of 0 or more scans that
// inventory record; for job kind 1 an entry that is no index scans by the file's name and folder; any
// other entry is skipped, and so is an entry skip answers true for. Nodes added for earlier programs stay when a
// later one is cancelled.
ScanStepResult RunScanStep(const std::vector<std::wstring>& jobList, int jobKind, TLeftoverScanDriver& driver,
                           ReviewTree& tree, ImageList& images, const std::function<bool()>& cancelled,
                           const std::function<bool(int recordIndex)>& skip = {});

}  // namespace zentu
