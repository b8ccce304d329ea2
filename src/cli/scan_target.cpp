#include "cli/scan_target.h"

#include "cli/console_interrupt.h"
#include "cli/program_index.h"
#include "frame/text_encoding.h"

namespace zentu {

bool ResolveScanTarget(const Platform& platform, const std::string& index, const std::string& path,
                       const TSoftwareInfo& inventory, const ConsoleStreams& console, int& recordIndex,
                       std::wstring& filePath) {
    if (index.empty() == path.empty()) {
        console.err(L"give either a program INDEX or --path FILE\n");
        return false;
    }
    if (!index.empty()) {
        recordIndex = ParseListedIndex(index, inventory, console);
        return recordIndex >= 0;
    }
    recordIndex = -1;
    filePath = WideFromUtf8(path);
    // The file itself may be gone (a forced removal deletes it first), but its folder is what is scanned.
    const size_t backslash = filePath.find_last_of(L'\\');
    if (backslash == std::wstring::npos || !platform.files.FolderExists(filePath.substr(0, backslash + 1))) {
        console.err(L"no such folder for " + filePath + L" (give the file's full path)\n");
        return false;
    }
    return true;
}

bool ScanTarget(ConsoleLeftoverScan& scan, int recordIndex, const std::wstring& filePath, ReviewTree& tree,
                ConsoleInterrupt* interrupt) {
    ScopedInterruptHandler onCtrlC(interrupt, [&scan] { scan.RequestStop(); });
    scan.Driver().ScanLeftovers(recordIndex, tree, filePath, scan.Images());
    return !scan.StopRequested();
}

}  // namespace zentu
