// Services with their device keys, firewall rule lists and event log sources.
// Owner: the helper building the installer and service rules (stub until then).
#include "scan/rule_families.h"

namespace zentu {

void ScanServices(TRegeditScanClasses& /*scanner*/) {}
void ScanEnumKeys(TRegeditScanClasses& /*scanner*/, const std::vector<std::wstring>& /*devicePaths*/) {}
void ScanFirewallRules(TRegeditScanClasses& /*scanner*/) {}
void ScanEventLogs(TRegeditScanClasses& /*scanner*/) {}

}  // namespace zentu
