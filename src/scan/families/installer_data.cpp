// The program's uninstall key and its Windows Installer registration data.
// Owner: the helper building the installer rules (stub until then).
#include "scan/rule_families.h"

namespace zentu {

std::wstring PackGuid(const std::wstring& /*text*/) { return {}; }
void ScanUninstallKey(TRegeditScanClasses& /*scanner*/, const std::wstring& /*uninstallKeyPath*/,
                      const std::wstring& /*keyName*/, const std::wstring& /*packedCode*/) {}
void ScanInstallerData(TRegeditScanClasses& /*scanner*/, const std::wstring& /*packedCode*/) {}
void ScanInstallerKeys(TRegeditScanClasses& /*scanner*/, RootKey /*root*/, const std::wstring& /*base*/,
                       const std::wstring& /*packedCode*/, ScanCategory /*category*/) {}

}  // namespace zentu
