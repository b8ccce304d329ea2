// Paths and listing helpers shared by the Windows Installer rule families.
#pragma once

#include <string>

#include "scan/leftover_scanner.h"

namespace zentu::installer_rules {

// Below HKEY_LOCAL_MACHINE: the installer's folder entries, upgrade codes and per-user data.
inline constexpr wchar_t kInstallerDataPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\";

// True when the key carries a value for another product besides packedCode (or the all-zero name the
// installer uses for a permanent component): deleting the key would drop their registration too.
bool IsSharedWithOtherProducts(const TRegeditScanClasses& scanner, const ScanKey& key, const std::wstring& packedCode);

// Lists a key that holds one value per product (a component, an upgrade code) under name in group:
// the whole key when only this product uses it, else just this product's value, recorded in group.
void ListProductEntry(TRegeditScanClasses& scanner, TRegeditItemGroup& group, const ScanKey& key,
                      const std::wstring& name, const std::wstring& packedCode);

}  // namespace zentu::installer_rules
