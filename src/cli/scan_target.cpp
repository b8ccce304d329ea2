#include "cli/scan_target.h"

#include "cli/path_argument.h"
#include "cli/program_index.h"
#include "frame/text_encoding.h"
#include "platform/console.h"

namespace zentu {

bool ResolveScanTarget(const Platform& platform, const ScanTargetArguments& target, const TSoftwareInfo& inventory,
                       const ConsoleStreams& console, int& recordIndex, std::wstring& filePath) {
    const std::string& index = target.index;
    const std::string& path = target.path;
    if (!target.id.empty()) {
        if (!index.empty() || !path.empty()) {
            console.err(L"give one of a program INDEX, --id ID or --path FILE\n");
            return false;
        }
        recordIndex = ParseListedId(target.id, inventory, console);
        return recordIndex >= 0;
    }
    if (index.empty() == path.empty()) {
        console.err(L"give either a program INDEX or --path FILE\n");
        return false;
    }
    if (!index.empty()) {
        recordIndex = ParseListedProgram(index, inventory, console);
        return recordIndex >= 0;
    }
    recordIndex = -1;
    filePath = WideFromUtf8(path);
    // The file itself may be gone (a forced removal deletes it first), but its folder is what is scanned.
    const std::wstring folder = FolderOfPath(filePath);
    if (folder.empty() || !platform.files.FolderExists(folder)) {
        console.err(MissingPathMessage(MissingPath::Folder, filePath));
        return false;
    }
    return true;
}

bool ScanTarget(ConsoleLeftoverScan& scan, int recordIndex, const std::wstring& filePath, ReviewTree& tree,
                ConsoleInterrupt* interrupt) {
    ScopedInterruptHandler onCtrlC(interrupt, [&scan] { scan.RequestStop(); });
    scan.Driver().ScanLeftovers(recordIndex, tree, filePath, scan.Images());
    // Read after the scan has returned, so a stop requested near its end still counts as stopped.
    return !scan.StopRequested();
}

void AddScanTargetOptions(CLI::App& command, ScanTargetArguments& target) {
    CLI::Option* index =
        command.add_option("INDEX", target.index, "The program's index, as 'list' shows it, or its id");
    command.add_option("--id", target.id, "The program's id, as 'list --json' gives it");
    CLI::Option* path =
        command.add_option("--path", target.path, "Scan by this file's name and folder instead (forced uninstall)");
    // --id is kept apart from the other two by ResolveScanTarget: the help lists an option's exclusions in no
    // fixed order once it has two.
    index->excludes(path);
}

}  // namespace zentu
