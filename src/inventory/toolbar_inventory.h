// Browser toolbars as software records: Internet Explorer's toolbar keys, the first Firefox profile's
// extensions and the maker's branded toolbar, and their merge into the programs that installed them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "inventory/soft_info.h"
#include "platform/platform.h"

namespace zentu {

// The uninstall command of the branded toolbar's record: its removal takes the toolbar path.
inline constexpr wchar_t kBrandedToolbarCommand[] = L"_SPECIAL_ZENTUTOOLBAR_";
// The size the branded toolbar's record shows, in bytes.
inline constexpr int64_t kBrandedToolbarSize = 5084207;

// Appends the toolbar records of one registry view to list (Firefox only in the normal view), hides
// every record named like a detected branded toolbar, hides the earlier of equal toolbars (same class id
// and file) among those appended, and answers the list's count. Called by CollectSoftware after the
// uninstall-key scans: normal view, then under WOW64 the 64-bit view.
int ScanToolbars(const Platform& platform, std::vector<TSoftInfo>& list, bool view64);

// For each visible toolbar record from programCount on: hides it when it is the maker's surfing-protection
// add-on; else attaches it to the first visible program record (below programCount) that installed it,
// which becomes a toolbar carrying its class id and file, and hides it. Called by CollectSoftware
// after all scans, with the number of records the uninstall-key scans gave.
void MergeToolbarsIntoPrograms(const Platform& platform, std::vector<TSoftInfo>& list, size_t programCount);

// True when an uninstall key of HKLM (normal view) has "MOZILLA FIREFOX" in its name, any case.
bool IsFirefoxInstalled(const Platform& platform);

// The extensions folder of the first Firefox profile ("Profile0" of profiles.ini); empty without one.
std::wstring GetFirstFirefoxProfileExtensions(const Platform& platform);

}  // namespace zentu
