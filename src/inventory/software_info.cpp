#include "inventory/software_info.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>

#include "frame/date_time.h"
#include "frame/registry_routines.h"
#include "frame/text_encoding.h"
#include "inventory/software_cache.h"
#include "inventory/toolbar_inventory.h"
#include "inventory/uninstall_keys.h"

namespace zentu {

namespace {

constexpr size_t kViewCapacity = 5000;

// The folder part of a path, through its last backslash (or drive colon); empty without one.
std::wstring FolderOf(const std::wstring& path) {
    const size_t end = path.find_last_of(L"\\:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

// The toolbars of both views and their merge into the programs that installed them.
void CollectToolbars(const Platform& platform, std::vector<TSoftInfo>& list, size_t programCount, bool wow64) {
    ScanToolbars(platform, list, false);
    if (wow64) ScanToolbars(platform, list, true);
    MergeToolbarsIntoPrograms(platform, list, programCount);
}

// Refresh matches a fresh record to a held one by name and uninstall command, ignoring case.
std::wstring RefreshKey(const TSoftInfo& record) {
    return UpperCase(record.UninstallString) + L'\n' + UpperCase(record.DisplayName);
}

void ReportStepFailure(const Platform& platform, const char* step, const std::exception& failure) {
    platform.system.DebugOutput(L"TSoftwareInfo: " + WideFromUtf8(step) + L" failed: " + WideFromUtf8(failure.what()));
}

}  // namespace

SoftwareListItem MakeListItem(const TSoftInfo& record, size_t index) {
    SoftwareListItem item;
    FillListItem(item, record, index);
    return item;
}

void FillListItem(SoftwareListItem& item, const TSoftInfo& record, size_t index) {
    item.caption.assign(record.DisplayName);
    if (record.IsX64) item.caption.append(L"(x64)");
    item.imageIndex = record.ImageIndex;
    const std::wstring* texts[] = {&record.SizeText, &record.InstallDateText, &record.DisplayVersion, &record.Publisher,
                                   &record.HelpLink, &record.InstallLocation, &record.RootKeyName,    &record.KeyPath};
    for (size_t sub = 0; sub < std::size(texts); ++sub) item.subItems[sub].assign(*texts[sub]);
    wchar_t digits[24];  // the index in decimal, written from the end
    wchar_t* first = std::end(digits);
    size_t rest = index;
    do {
        *--first = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    item.subItems[8].assign(first, std::end(digits));
    item.subItems[9].assign(record.IsX64 ? L"-1" : L"0");
    item.recordIndex = index;
}

bool IsInView(const TSoftInfo& record, int viewCode, TDateTime now) {
    const bool program = !record.IsToolbar && !record.IsWindowsUpdate;
    switch (viewCode) {
        case view::kEverything:
            return true;
        case view::kAllPrograms:
            return !record.IsWindowsUpdate;
        case view::kToolbars:
            return record.IsToolbar;
        case view::kWindowsUpdates:
            return record.IsWindowsUpdate;
        case view::kRecentlyInstalled:
            // No install date (0) lies far more than 10 days back.
            return program && DaysBetween(now, record.InstallDate) <= TSoftwareInfo::kRecentInstallDays;
        case view::kLargePrograms:
            return program && record.Size > TSoftwareInfo::kLargeProgramBytes;
        case view::kRarelyUsed:
            return program && DaysBetween(now, record.LastAccessDate) > TSoftwareInfo::kRarelyUsedDays;
        default:
            return false;
    }
}

std::vector<TSoftInfo> CollectSoftware(const Platform& platform) {
    std::vector<TSoftInfo> list;
    const bool wow64 = IsWow64(platform.system);
    int programCount = ScanUninstallKeys(platform, &list, false);
    if (wow64) programCount = ScanUninstallKeys(platform, &list, true);
    CollectToolbars(platform, list, static_cast<size_t>(programCount), wow64);
    return list;
}

TSoftwareInfo::TSoftwareInfo(const Platform& platform, InventoryOptions options)
    : platform_(platform), options_(std::move(options)) {
    for (TSoftInfo& record : CollectSoftware(platform_)) records_.Append(std::move(record));
    if (!options_.cachePath.empty()) ApplyCache(platform_, options_.cachePath, records_);
    if (options_.analysisFactory) {
        analysis_ = options_.analysisFactory(records_);
        if (analysis_) {
            analysis_->Resume();
            analysis_->StartPass();
        }
    }
}

TSoftwareInfo::~TSoftwareInfo() {
    if (!analysis_) return;
    // Each step runs even when the one before it failed: the thread must end before the records go.
    bool idle = true;
    try {
        analysis_->Terminate();
        idle = analysis_->IsIdle();
    } catch (const std::exception& failure) {
        ReportStepFailure(platform_, "asking the analysis to end", failure);
    }
    if (!idle) {
        try {
            analysis_->StopPass();
            // The worker may be waiting for a call on this thread; run those while waiting for idle.
            for (int round = 0; round < 11; ++round) {
                platform_.system.Sleep(10);
                analysis_->HandlePendingCalls();
                if (analysis_->IsIdle()) break;
            }
        } catch (const std::exception& failure) {
            ReportStepFailure(platform_, "stopping the analysis pass", failure);
        }
    }
    try {
        analysis_.reset();
    } catch (const std::exception& failure) {
        ReportStepFailure(platform_, "ending the analysis", failure);
    }
}

int TSoftwareInfo::FillView(SoftwareListSink* listView, int viewCode, const std::wstring& searchText) const {
    if (listView == nullptr) return -1;
    const TDateTime now = Now(platform_.system);
    const std::wstring upperSearch = UpperCase(searchText);
    listView->BeginUpdate(kViewCapacity);
    listView->Clear();
    // Rows are built under the record lock and handed to the sink after it, so a sink may call
    // back into the inventory. They are written over the rows the sink showed before where it has some.
    std::vector<SoftwareListItem> items = listView->TakeSpareRows();
    size_t count = 0;
    try {
        if (items.size() < kViewCapacity) items.reserve(std::min(records_.Count(), kViewCapacity));
        records_.ForEachWithUpperName([&](size_t index, const TSoftInfo& record, const std::wstring& upperName) {
            if (record.Hidden || !IsInView(record, viewCode, now)) return;
            if (upperName.find(upperSearch) == std::wstring::npos) return;
            if (count < items.size()) {
                FillListItem(items[count], record, index);
            } else {
                items.push_back(MakeListItem(record, index));
            }
            ++count;
        });
    } catch (const std::exception&) {
        // out of memory: the view shows the rows built so far
        count = std::min(count, items.size());
    }
    listView->AddItems(std::move(items), count);
    listView->EndUpdate();
    return -1;
}

bool TSoftwareInfo::GetSoftInfo(int index, TSoftInfo& record) const {
    return index >= 0 && records_.Copy(static_cast<size_t>(index), record);
}

int TSoftwareInfo::FindByInstallFolder(const std::wstring& filePath, std::vector<std::wstring>* list) const {
    if (list == nullptr) return 0;
    const std::wstring folder = FolderOf(filePath);
    // A bare file name has no folder; it must not match every record that lacks an install folder.
    if (!folder.empty()) {
        const std::wstring wanted = UpperCase(WithTrailingBackslash(folder));
        records_.ForEach([&](size_t index, const TSoftInfo& record) {
            if (record.Hidden || record.InstallLocation.empty()) return;
            if (UpperCase(WithTrailingBackslash(record.InstallLocation)) == wanted) {
                list->push_back(std::to_wstring(index));
            }
        });
    }
    return static_cast<int>(list->size());
}

int TSoftwareInfo::FindByName(const std::wstring& text, std::vector<std::wstring>* list) const {
    if (list == nullptr) return 0;
    const std::wstring upperText = UpperCase(text);
    records_.ForEachWithUpperName([&](size_t index, const TSoftInfo& record, const std::wstring& upperName) {
        if (!record.Hidden && upperName.find(upperText) != std::wstring::npos) {
            list->push_back(std::to_wstring(index));
        }
    });
    return static_cast<int>(list->size());
}

bool TSoftwareInfo::RemoveEntry(int index) {
    TSoftInfo record;
    if (!GetSoftInfo(index, record) || record.Hidden) return false;
    if (!RegRemoveKeyByName(platform_.registry, record.RootKeyName, record.KeyPath, record.IsX64)) return false;
    records_.Update(static_cast<size_t>(index), [](TSoftInfo& held) { held.Hidden = true; });
    return true;
}

void TSoftwareInfo::RefreshInventory() {
    std::vector<TSoftInfo> fresh = CollectSoftware(platform_);
    if (!options_.cachePath.empty()) ApplyCache(platform_, options_.cachePath, records_);

    // Every held record is hidden unless a fresh one finds it (the first held record of the same name
    // and command). The outcome is worked out first and written in one step, so that a running pass
    // never sees the whole list hidden half-way through.
    const size_t heldCount = records_.Count();
    std::unordered_map<std::wstring, size_t> firstHeld;
    records_.ForEach([&](size_t index, const TSoftInfo& held) { firstHeld.try_emplace(RefreshKey(held), index); });
    std::vector<bool> found(heldCount, false);
    std::vector<TSoftInfo> added;
    for (TSoftInfo& record : fresh) {
        if (record.Hidden) continue;
        std::wstring key = RefreshKey(record);
        if (auto match = firstHeld.find(key); match != firstHeld.end()) {
            if (match->second < heldCount) found[match->second] = true;
        } else {
            firstHeld.emplace(std::move(key), heldCount + added.size());
            added.push_back(std::move(record));
        }
    }
    records_.ForEachMutable([&](size_t index, TSoftInfo& held) {
        if (index < heldCount) held.Hidden = !found[index];
    });
    for (TSoftInfo& record : added) records_.Append(std::move(record));
    if (analysis_) analysis_->StartPass();
}

void TSoftwareInfo::SetCaptions(std::wstring fileCaption, std::wstring registryCaption) {
    fileCaption_ = std::move(fileCaption);
    registryCaption_ = std::move(registryCaption);
}

}  // namespace zentu
