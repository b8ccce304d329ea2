// Checks shared by the startup, application-registration and vendor-key rules.
#pragma once

#include <string>
#include <vector>

#include "scan/leftover_scanner.h"

namespace zentu {

// Keeps the window responsive before the next key or value, then tells whether the scan must end there.
inline bool PumpAndCheckStop(const TRegeditScanClasses& scanner) {
    scanner.PumpMessages();
    return scanner.StopRequested();
}

// A value holding a folder usually lacks the trailing backslash InstallDir carries, so one is added
// before the match; InstallDir's own backslash still keeps c:\foo2 apart from c:\foo\.
inline bool FolderTextNamesInstallDir(const TRegeditScanClasses& scanner, std::wstring text) {
    if (text.empty()) return false;
    if (text.back() != L'\\') text += L'\\';
    return scanner.NamesInstallDir(text);
}

// All values of the key in one enumeration; empty when the key cannot be read. The walks use it instead of
// a read per name, which costs a search of the key's values for every value.
inline std::vector<RegValue> ValuesOf(const ScanKey& key) {
    std::vector<RegValue> values;
    if (key && !key->EnumValues(values).ok()) values.clear();
    return values;
}

// parent + "\" + name, parent as an opened key shows it.
inline std::wstring SubKeyPath(const ScanKey& parent, const std::wstring& name) { return parent.path + L"\\" + name; }

}  // namespace zentu
