// The software inventory: collects the installed programs and toolbars, fills views, answers lookups.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "inventory/soft_info.h"
#include "inventory/software_records.h"
#include "platform/platform.h"

namespace zentu {

// One row of the program list. Caption: DisplayName, directly followed by "(x64)" when IsX64.
// Sub-items: 0 SizeText, 1 InstallDateText, 2 DisplayVersion, 3 Publisher, 4 HelpLink,
// 5 InstallLocation, 6 RootKeyName, 7 KeyPath, 8 the record's index (decimal), 9 IsX64 as "-1" or "0".
struct SoftwareListItem {
    static constexpr size_t kSubItemCount = 10;
    std::wstring caption;
    int32_t imageIndex = 0;
    std::array<std::wstring, kSubItemCount> subItems;
    size_t recordIndex = 0;  // the same number as sub-item 8
};

// The row of a record in the list-item layout.
SoftwareListItem MakeListItem(const TSoftInfo& record, size_t index);
// The same written over an existing row, whose strings keep their room.
void FillListItem(SoftwareListItem& item, const TSoftInfo& record, size_t index);

// Where a view is shown: the main window's list view, the console's table, a test's vector.
class SoftwareListSink {
public:
    virtual ~SoftwareListSink() = default;
    SoftwareListSink(const SoftwareListSink&) = delete;
    SoftwareListSink& operator=(const SoftwareListSink&) = delete;

    // The update bracket around a fill; capacity is the room to prepare (5000 items).
    virtual void BeginUpdate(size_t /*capacity*/) {}
    virtual void EndUpdate() {}
    virtual void Clear() = 0;
    virtual void AddItem(const SoftwareListItem& item) = 0;
    // A whole fill's rows in list order: the first count of items; any after them are spare rows the fill
    // did not need. A sink that keeps rows may take them over instead of copying, and keep the spare ones.
    virtual void AddItems(std::vector<SoftwareListItem>&& items, size_t count) {
        for (size_t i = 0; i < count && i < items.size(); ++i) AddItem(items[i]);
    }
    // Rows the sink no longer shows (after Clear), for the next fill to write over, so that a refill makes
    // few new strings and frees few old ones. A sink that keeps no rows has none.
    virtual std::vector<SoftwareListItem> TakeSpareRows() { return {}; }
    // Rewrites image and sub-items 0-7 of every row whose sub-item 8 equals item.recordIndex
    // (the analysis publishing a result). A sink that keeps no rows ignores it.
    virtual void UpdateItem(const SoftwareListItem& /*item*/) {}

protected:
    SoftwareListSink() = default;
};

// The background analysis as the inventory drives it; TAnalysisThread implements it.
// Every call comes from the thread that owns the inventory.
class InventoryAnalysis {
public:
    virtual ~InventoryAnalysis() = default;  // ends the thread and waits for it
    InventoryAnalysis(const InventoryAnalysis&) = delete;
    InventoryAnalysis& operator=(const InventoryAnalysis&) = delete;

    virtual void Resume() = 0;     // the thread was created suspended
    virtual void StartPass() = 0;  // a pass begins within 100 ms; absorbed by a running pass
    virtual void StopPass() = 0;   // the running pass ends after its record and publishes nothing more
    virtual bool IsIdle() const = 0;
    virtual void Terminate() = 0;  // asks the loop to end (the destructor waits)
    // Runs the calls the worker waits for on the owning thread (the window's pending messages);
    // called while the inventory waits for the worker to go idle.
    virtual void HandlePendingCalls() {}

protected:
    InventoryAnalysis() = default;
};

// Builds the analysis over the inventory's records; the front end captures its list view, image
// lists and dispatcher. An empty factory means no background analysis (tests, plain listings).
using AnalysisFactory = std::function<std::unique_ptr<InventoryAnalysis>(SoftwareRecords& records)>;

struct InventoryOptions {
    std::wstring cachePath;  // full path of "SoftwareCache.ini"; empty: no cache
    std::wstring itemsText = L"%d items";
    std::wstring oneItemText = L"1 item";
    AnalysisFactory analysisFactory;
};

// View codes of FillView.
namespace view {
inline constexpr int kEverything = 0;         // every visible record
inline constexpr int kAllPrograms = 1;        // not a Windows update
inline constexpr int kToolbars = 2;           // toolbars
inline constexpr int kWindowsUpdates = 3;     // Windows updates and service packs
inline constexpr int kRecentlyInstalled = 4;  // installed at most 10 whole days ago
inline constexpr int kLargePrograms = 5;      // more than 50 MB
inline constexpr int kRarelyUsed = 6;         // last used more than 30 whole days ago
}  // namespace view

// Whether a visible record belongs to a view (codes 0-6; any other code shows nothing).
// now is the current local date-time.
bool IsInView(const TSoftInfo& record, int viewCode, TDateTime now);

// The inventory: owns the records for the whole run. A record's index identifies a program
// everywhere; records are never removed, only hidden. Lives on one thread (the window's or the
// console's); only the analysis it owns runs beside it, reading the records through Records().
class TSoftwareInfo {
public:
    static constexpr int64_t kLargeProgramBytes = 52428800;
    static constexpr int32_t kRecentInstallDays = 10;
    static constexpr int32_t kRarelyUsedDays = 30;

    // Create: collects the uninstall keys (normal view, then under WOW64 the 64-bit view), the
    // toolbars and their merge into programs, lays the cache over the records and starts the analysis
    // with a first pass.
    TSoftwareInfo(const Platform& platform, InventoryOptions options);
    // Destroy: stops the analysis, waits briefly for it to go idle, ends it; never throws.
    ~TSoftwareInfo();
    TSoftwareInfo(const TSoftwareInfo&) = delete;
    TSoftwareInfo& operator=(const TSoftwareInfo&) = delete;

    // Clears the sink and adds one item per visible record of the view whose name contains the search
    // text (ignoring case), in index order, inside one update bracket. Always -1; no sink: nothing.
    int FillView(SoftwareListSink* listView, int viewCode, const std::wstring& searchText) const;

    // A copy of every field of the record at index; false when index is outside 0..count-1.
    bool GetSoftInfo(int index, TSoftInfo& record) const;

    // Appends the indexes (decimal) of the visible records installed in the folder of filePath
    // (trailing backslashes and case ignored). Answers the list's size afterwards; 0 without a list.
    int FindByInstallFolder(const std::wstring& filePath, std::vector<std::wstring>* list) const;

    // Appends the indexes of the visible records whose name contains text (ignoring case).
    // Answers the list's size afterwards; 0 without a list.
    int FindByName(const std::wstring& text, std::vector<std::wstring>* list) const;

    // Deletes the record's uninstall key with its subtree (64-bit view when IsX64) and hides the
    // record. False outside the list, for a hidden record, or when the key cannot be deleted (then
    // nothing changes). A key that is already gone counts as deleted.
    bool RemoveEntry(int index);

    // Collects afresh: records found again are shown again under their old index (values kept),
    // vanished ones are hidden, new ones are appended; then requests an analysis pass.
    void RefreshInventory();

    int Count() const { return static_cast<int>(records_.Count()); }
    SoftwareRecords& Records() { return records_; }
    const SoftwareRecords& Records() const { return records_; }
    const std::wstring& CachePath() const { return options_.cachePath; }

    // Texts the leftover scan labels its result tree with; the window hands over translations.
    const std::wstring& FileCaption() const { return fileCaption_; }
    const std::wstring& RegistryCaption() const { return registryCaption_; }
    const std::wstring& ItemsText() const { return options_.itemsText; }
    const std::wstring& OneItemText() const { return options_.oneItemText; }
    void SetCaptions(std::wstring fileCaption, std::wstring registryCaption);

private:
    const Platform platform_;
    InventoryOptions options_;
    SoftwareRecords records_;
    std::wstring fileCaption_ = L"File";
    std::wstring registryCaption_ = L"Registry";
    std::unique_ptr<InventoryAnalysis> analysis_;
};

// Every program and toolbar record, as Create and RefreshInventory collect them (uninstall keys of
// both views, toolbars of both views, toolbars merged into their programs).
std::vector<TSoftInfo> CollectSoftware(const Platform& platform);

}  // namespace zentu
