// The console's analysis: the GUI's analysis thread with results stored inline, run for one whole pass.
#pragma once

#include "inventory/software_info.h"
#include "inventory/ui_dispatcher.h"
#include "platform/platform.h"

namespace zentu {

class ConsoleAnalysis {
public:
    explicit ConsoleAnalysis(const Platform& platform);
    ConsoleAnalysis(const ConsoleAnalysis&) = delete;
    ConsoleAnalysis& operator=(const ConsoleAnalysis&) = delete;

    // The factory for the inventory's options (no list view, no image lists); this object must outlive
    // the inventory.
    AnalysisFactory Factory();
    // Returns once the pass that the inventory's creation requested has ended and the cache is written.
    // The caller leaves the records alone until then: results are stored on the worker.
    void WaitForPassEnd();

private:
    const Platform platform_;
    InlineDispatcher dispatcher_;
    InventoryAnalysis* analysis_ = nullptr;  // owned by the inventory
};

}  // namespace zentu
