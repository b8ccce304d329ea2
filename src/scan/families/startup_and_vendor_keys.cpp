// Run values, App Paths, vendor keys, Control Panel, Clients, MUICache and the maker's own keys.
// Owner: the helper building the startup and vendor-key rules (stub until then).
#include "scan/rule_families.h"

namespace zentu {

void ScanRunKey(TRegeditScanClasses& /*scanner*/, RootKey /*root*/, const std::wstring& /*path*/,
                ScanCategory /*category*/) {}
void ScanAppPaths(TRegeditScanClasses& /*scanner*/) {}
void ScanSoftwareKeys(TRegeditScanClasses& /*scanner*/, RootKey /*root*/, const std::wstring& /*path*/,
                      ScanCategory /*category*/) {}
void ScanControlPanel(TRegeditScanClasses& /*scanner*/) {}
void ScanClients(TRegeditScanClasses& /*scanner*/) {}
void ScanMuiCache(TRegeditScanClasses& /*scanner*/) {}
void ScanMakerKeys(TRegeditScanClasses& /*scanner*/) {}

}  // namespace zentu
