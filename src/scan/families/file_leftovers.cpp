// File-system leftovers: the install folder, component and data folders, shortcuts and the maker's paths.
// Owner: the helper building the file rules (stub until then).
#include "scan/rule_families.h"

namespace zentu {

void ScanFiles(TRegeditScanClasses& /*scanner*/, const std::wstring& /*keyName*/, const std::wstring& /*fileName*/) {}
void ScanFolder(TRegeditScanClasses& /*scanner*/, const std::wstring& /*folder*/, SeenPaths& /*seen*/) {}
std::wstring FindFolderByName(TRegeditScanClasses& /*scanner*/, const std::wstring& /*base*/,
                              const std::wstring& /*lowerName*/) {
    return {};
}
void ScanDataFolders(TRegeditScanClasses& /*scanner*/, const std::wstring& /*lowerName*/,
                     const std::wstring& /*lowerPublisher*/, SeenPaths& /*seen*/, int /*csidl*/) {}
void ScanDesktopShortcuts(TRegeditScanClasses& /*scanner*/, const std::wstring& /*installFolder*/, int /*csidl*/) {}
void ScanMakerPaths(TRegeditScanClasses& /*scanner*/, SeenPaths& /*seen*/) {}
void ScanMakerPathsByFile(TRegeditScanClasses& /*scanner*/, SeenPaths& /*seen*/, const std::wstring& /*filePath*/) {}

}  // namespace zentu
