// Finding the maker's branded toolbar in Internet Explorer, Chrome or Firefox (table: branded_toolbar_table.h).
#pragma once

#include <string>
#include <vector>

#include "inventory/branded_toolbar_table.h"
#include "platform/platform.h"

namespace zentu {

struct BrandedToolbar {
    std::wstring displayName;  // empty: none installed
    std::wstring classKey;     // "CLSID\{...}" below HKEY_CLASSES_ROOT; empty when found in a browser folder
    std::wstring file;         // the in-process server, or the extension's folder
};

// The first branded toolbar found: by its uninstall key (then the class key and the in-process server
// are given), else by its Chrome extension folder, else by its folder in any Firefox profile.
// Called by ScanToolbars; the toolbar removal reuses the folder routines below.
BrandedToolbar DetectBrandedToolbar(const Platform& platform);

// 0 for a system outside NT, 34 for NT 3 and 4, 50/51/52 for 5.x, 60/61/62 for 6.0-6.2, else 0.
int GetOSVersionCode(const System& system);

// Chrome's data folder of the user: beside the roaming application data, "Local\Google\Chrome" from
// Vista on, "Local Settings\Application Data\Google\Chrome" before. No trailing backslash.
std::wstring GetChromeFolder(const Platform& platform);
// Chrome's extension folder, with a trailing backslash.
std::wstring GetChromeExtensionsFolder(const Platform& platform);
// The Firefox profiles folder of the user, with a trailing backslash.
std::wstring GetFirefoxProfilesFolder(const Platform& platform);

// Every subfolder of folder except "." and "..", as folder + name + "\", in listing order.
std::vector<std::wstring> ListSubfolders(const FileSystem& files, const std::wstring& folder);

// The row whose display name equals name ignoring case; null when none.
const BrandedToolbarRow* FindBrandedToolbarRow(const std::wstring& displayName);

}  // namespace zentu
