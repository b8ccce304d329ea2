// Turns the system's uninstall registrations of one registry view into software records.
#pragma once

#include <string>
#include <vector>

#include "inventory/soft_info.h"
#include "platform/platform.h"

namespace zentu {

// The maker's own surfing-protection add-on: never listed as a program of its own.
inline constexpr wchar_t kSurfingProtectionName[] = L"Zentu Surf Guard";

// Appends the records of the uninstall keys under HKEY_LOCAL_MACHINE, then HKEY_CURRENT_USER, in
// one view, then runs the same-name filter over the whole list. Answers the list's count after
// appending and before the filter (the first toolbar index); -1 without a list.
int ScanUninstallKeys(const Platform& platform, std::vector<TSoftInfo>* list, bool view64);

// Hides duplicates of one name: the first record that is not a system component stays and takes
// the others' data; system components installed through the installer service are hidden.
void FilterSameName(std::vector<TSoftInfo>& list);

// Copies into dest each listed field that is empty (or 0) there and set in source.
void MergeSoftInfo(TSoftInfo& dest, const TSoftInfo& source);

// "yyyymmdd" as a date; false for anything else (separators, garbage, impossible days).
bool ParseInstallDate(const std::wstring& text, TDateTime& date);

}  // namespace zentu
