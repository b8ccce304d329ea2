// What the console's scan, clean and uninstall --scan share: the tree printed, its items checked and deleted.
#pragma once

#include <atomic>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "inventory/software_info.h"
#include "platform/platform.h"
#include "scan/leftover_scan_driver.h"
#include "scan/protected_items.h"
#include "scan/review_tree.h"

namespace zentu {

class ConsoleInterrupt;

// Which items a clean checks.
enum class CleanSelection { Everything, OnlyFiles, OnlyRegistry };

// The tree as the review window shows it: program nodes, groups indented by two blanks, items by four.
std::wstring ReviewTreeText(const ReviewTree& tree);
// Program nodes with their "Text" and "Groups", groups with their "Text" and "Items", items with their
// display text, every field of their record and "RootKeyName" ("HKEY_LOCAL_MACHINE"; empty for a file).
// The first lower-case keys ("text", "groups", "items") stay beside their twins. Each program node also has
// "Id" (ids[p] for root p; empty without one, as for a file's scan) and "Counts" (its items by kind).
nlohmann::ordered_json ReviewTreeJson(const ReviewTree& tree, const std::vector<std::wstring>& ids = {});

// Checks every item of the selection (through the window's check rules); answers how many.
int CheckItems(ReviewTree& tree, CleanSelection selection);

// Asks once unless assumeYes, deletes the checked items through the review's two-pass deletion, appends
// the review section to the day's log and prints what went, what waits for the restart and what stayed.
// 0 when every checked item is gone or scheduled; 1 when declined, cancelled or something stayed.
// result (may be null) receives what was done, for the JSON document.
struct CleanResult;
int DeleteCheckedAndReport(const Platform& platform, ReviewTree& tree, bool assumeYes, ConsoleInterrupt* interrupt,
                           const ConsoleStreams& console, CleanResult* result = nullptr);

// The scan as the console runs it: the built-in protected-items table, an image list that only counts,
// and a stop that a Ctrl+C may request from another thread (the scan sees it at its next pump).
class ConsoleLeftoverScan {
public:
    ConsoleLeftoverScan(const Platform& platform, const TSoftwareInfo& inventory);
    ConsoleLeftoverScan(const ConsoleLeftoverScan&) = delete;
    ConsoleLeftoverScan& operator=(const ConsoleLeftoverScan&) = delete;

    TLeftoverScanDriver& Driver() { return driver_; }
    ImageList& Images() { return images_; }
    void RequestStop() { stopRequested_.store(true); }
    bool StopRequested() const { return stopRequested_.load(); }

private:
    TFileterManage filter_;
    TLeftoverScanDriver driver_;
    CountingImageList images_{review_image::kFixedCount};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace zentu
