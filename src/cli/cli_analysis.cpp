#include "cli/cli_analysis.h"

namespace zentu {

ConsoleAnalysis::ConsoleAnalysis(const Platform& platform) : platform_(platform) {}

AnalysisFactory ConsoleAnalysis::Factory() { return {}; }

void ConsoleAnalysis::WaitForPassEnd() {}

}  // namespace zentu
