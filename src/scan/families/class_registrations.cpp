// Class registrations and browser extensions: the class-id pass and the rules that follow its references.
// Owner: the helper building the class-registration rules (stub until then).
#include "scan/rule_families.h"

namespace zentu {

void ScanClassIdPass(TRegeditScanClasses& /*scanner*/) {}
void ScanAppIds(TRegeditScanClasses& /*scanner*/) {}
void ScanShellTypes(TRegeditScanClasses& /*scanner*/) {}
void ScanClassKeys(TRegeditScanClasses& /*scanner*/, RootKey /*root*/, const std::wstring& /*path*/,
                   ScanCategory /*target*/) {}
void ScanExtensions(TRegeditScanClasses& /*scanner*/, RootKey /*root*/, const std::wstring& /*path*/,
                    ScanCategory /*target*/, CategoryList& /*shellFoundClasses*/) {}
void ScanInterfaces(TRegeditScanClasses& /*scanner*/) {}
bool TypeLibNamesInstallDir(TRegeditScanClasses& /*scanner*/, const std::wstring& /*typeLibKeyPath*/) { return false; }
void ScanShellExtensions(TRegeditScanClasses& /*scanner*/) {}
void ScanToolbar(TRegeditScanClasses& /*scanner*/, const std::wstring& /*classId*/) {}

}  // namespace zentu
