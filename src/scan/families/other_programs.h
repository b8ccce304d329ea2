// The install folders that other registered programs name: a folder one of them still uses is not a leftover.
#pragma once

#include <string>
#include <unordered_set>

#include "scan/leftover_scanner.h"

namespace zentu {

// InstallLocation of every other uninstall entry of the machine (both registry views) and of the user,
// lower-cased in CanonicalFolder form: not the scanned program's own entry, nor the same installation
// registered once more under its name.
std::unordered_set<std::wstring> OtherInstallFolders(const TRegeditScanClasses& scanner);

}  // namespace zentu
