// The console's analysis: one pass run to its end, results published inline on the worker.
#pragma once

#include "inventory/software_info.h"
#include "platform/platform.h"

namespace zentu {

class ConsoleAnalysis {
public:
    explicit ConsoleAnalysis(const Platform& platform);
    ConsoleAnalysis(const ConsoleAnalysis&) = delete;
    ConsoleAnalysis& operator=(const ConsoleAnalysis&) = delete;

    // The factory to put into the inventory's options; this object must outlive the inventory.
    AnalysisFactory Factory();
    // Returns once the pass that the inventory's creation requested has ended.
    void WaitForPassEnd();

private:
    const Platform platform_;
};

}  // namespace zentu
