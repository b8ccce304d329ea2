/*
 * Joins the toolbar cleanups to one set of services: each call builds a short-lived context from
 * the platform, the message pump, the deletion guard and the pause length, and hands it to the
 * free functions that do the work.
 */
#include "toolbars/toolbar_removal.h"

#include <utility>

#include "toolbars/branded_toolbar_removal.h"
#include "toolbars/shortcuts_fixer.h"
#include "toolbars/v9_toolbar_cleanup.h"

namespace zentu {

// The guard is built from *ownTable_, which works because ownTable_ is declared before guard_ and
// so is initialised first.
ToolbarRemoval::ToolbarRemoval(const Platform& platform, MessagePump& pump)
    : platform_(platform), pump_(pump), ownTable_(std::make_unique<TFileterManage>()), guard_(platform, *ownTable_) {}

ToolbarRemoval::ToolbarRemoval(const Platform& platform, MessagePump& pump, const TFileterManage& protectedItems,
                               ToolbarRemovalOptions options)
    : platform_(platform), pump_(pump), guard_(platform, protectedItems), options_(std::move(options)) {}

void ToolbarRemoval::RemoveBrandedToolbar(const std::wstring& displayName) {
    zentu::RemoveBrandedToolbar(ToolbarCleanupContext{platform_, pump_, guard_, options_.pauseMilliseconds},
                                displayName);
}

void ToolbarRemoval::CleanV9ToolbarLeftovers() {
    RemoveV9Leftovers(ToolbarCleanupContext{platform_, pump_, guard_, options_.pauseMilliseconds});
    TShortcutsFixer(platform_, pump_, options_.homeHost).RepairShortcuts();
}

}  // namespace zentu
