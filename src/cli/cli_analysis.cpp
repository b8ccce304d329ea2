#include "cli/cli_analysis.h"

#include <memory>
#include <thread>

#include "inventory/analysis_thread.h"

namespace zentu {

ConsoleAnalysis::ConsoleAnalysis(const Platform& platform) : platform_(platform) {}

AnalysisFactory ConsoleAnalysis::Factory() {
    AnalysisFactory make = MakeAnalysisFactory(platform_, dispatcher_, nullptr, nullptr);
    return [this, make](SoftwareRecords& records) {
        std::unique_ptr<InventoryAnalysis> analysis = make ? make(records) : nullptr;
        analysis_ = analysis.get();
        return analysis;
    };
}

void ConsoleAnalysis::WaitForPassEnd() {
    if (!analysis_) return;
    // StartPass marks the analysis busy at once, so idle here means the requested pass has ended.
    while (!analysis_->IsIdle()) {
        platform_.system.Sleep(10);
        std::this_thread::yield();  // the fake clock's Sleep returns at once
    }
}

}  // namespace zentu
