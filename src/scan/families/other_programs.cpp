#include "scan/families/other_programs.h"

#include "scan/registered_programs.h"

namespace zentu {

std::unordered_set<std::wstring> OtherInstallFolders(const TRegeditScanClasses& scanner) {
    std::unordered_set<std::wstring> folders;
    const ProgramOwnership* ownership = scanner.Ownership();
    const std::vector<RegisteredProgram> read =
        ownership ? std::vector<RegisteredProgram>{} : ReadOtherRegisteredPrograms(scanner.GetPlatform(), scanner.SoftInfo);
    for (const auto& other : ownership ? ownership->Others() : read) {
        if (!other.installFolder.empty()) folders.insert(other.installFolder);
    }
    return folders;
}

}  // namespace zentu
