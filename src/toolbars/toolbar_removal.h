// The toolbar cleanups the built-in uninstall hands over to, over the real services.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "scan/protected_items.h"
#include "toolbars/toolbar_deletion_guard.h"
#include "uninstall/toolbar_cleanup.h"
#include "uninstall/wait_feedback.h"
#include "v9_home_host.h"

namespace zentu {

struct ToolbarRemovalOptions {
    // The pause after every tenth item of the V9 cleanup's lists.
    uint32_t pauseMilliseconds = 10;
    // What the shortcut repair looks for in a shortcut's arguments.
    std::wstring homeHost = kV9HomeHost;
};

// Every deletion goes through the guard over the protected-items table. Failures are skipped silently:
// the uninstall run goes on whatever happens here.
class ToolbarRemoval final : public ToolbarCleanup {
public:
    // With the built-in protected-items table.
    ToolbarRemoval(const Platform& platform, MessagePump& pump);
    ToolbarRemoval(const Platform& platform, MessagePump& pump, const TFileterManage& protectedItems,
                   ToolbarRemovalOptions options = {});

    void RemoveBrandedToolbar(const std::wstring& displayName) override;
    // The V9 toolbar's leftovers, then the shortcut repair.
    void CleanV9ToolbarLeftovers() override;

private:
    const Platform platform_;
    MessagePump& pump_;
    std::unique_ptr<TFileterManage> ownTable_;
    ToolbarDeletionGuard guard_;
    ToolbarRemovalOptions options_;
};

}  // namespace zentu
