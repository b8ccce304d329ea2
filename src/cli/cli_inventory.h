// Builds the console's inventory the way the main window builds it, and collects what a view shows.
#pragma once

#include <string>
#include <vector>

#include "inventory/software_info.h"
#include "platform/platform.h"

namespace zentu {

// The rows a fill produced, in the order FillView added them.
class CollectingListSink final : public SoftwareListSink {
public:
    CollectingListSink() = default;
    void Clear() override { items_.clear(); }
    void AddItem(const SoftwareListItem& item) override { items_.push_back(item); }
    const std::vector<SoftwareListItem>& items() const { return items_; }

private:
    std::vector<SoftwareListItem> items_;
};

// The inventory's options without background analysis: the cache is laid over the records, nothing
// is measured. (The console's listing must not race a pass that rewrites records while it prints.)
InventoryOptions PlainInventoryOptions(const Platform& platform);

// The full key of a record as the main window joins sub-items 6 and 7 ("HKEY_LOCAL_MACHINE\SOFTWARE\...").
std::wstring RecordKeyText(const TSoftInfo& record);

}  // namespace zentu
