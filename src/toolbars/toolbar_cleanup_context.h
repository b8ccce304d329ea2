// What the toolbar cleanups share: the services, the queue they keep alive, the deletion guard, the pauses.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "toolbars/toolbar_deletion_guard.h"
#include "uninstall/wait_feedback.h"

namespace zentu {

struct ToolbarCleanupContext {
    const Platform platform;
    MessagePump& pump;
    const ToolbarDeletionGuard& guard;
    // Slept, with the queue pumped, after the 1st, 11th, 21st ... item of a long list.
    uint32_t pauseMilliseconds = 10;

    // The pause after item index of a list (counted from 0).
    void PauseAfter(size_t index) const {
        if (index % 10 != 0) return;
        platform.system.Sleep(pauseMilliseconds);
        pump.PumpMessages();
    }
};

}  // namespace zentu
