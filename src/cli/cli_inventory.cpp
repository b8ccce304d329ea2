#include "cli/cli_inventory.h"

#include "inventory/software_cache.h"

namespace zentu {

InventoryOptions PlainInventoryOptions(const Platform& platform) {
    InventoryOptions options;
    options.cachePath = GetSoftwareCachePath(platform);  // as the main window passes it
    return options;
}

std::wstring RecordKeyText(const TSoftInfo& record) { return record.RootKeyName + record.KeyPath; }

}  // namespace zentu
