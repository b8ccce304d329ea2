// The software record: one installed program or browser toolbar, as the inventory holds it.
#pragma once

#include <cstdint>
#include <string>

#include "frame/date_time.h"

namespace zentu {

// A record starts with every field empty, zero or false; the collectors fill it. Records are
// plain values: they leave the inventory as copies.
struct TSoftInfo {
    std::wstring DisplayName;
    std::wstring HelpLink;        // "-" when the registration has none
    std::wstring Publisher;       // "-" when the registration has none
    std::wstring DisplayVersion;  // "-" when the registration has none
    std::wstring URLInfoAbout;
    std::wstring URLUpdateInfo;
    std::wstring InstallDateText;  // the user's short date format; empty when unknown
    std::wstring SizeText;         // Size as FormatFileSize writes it
    std::wstring RootKeyName;      // "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER" or "HKEY_CLASSES_ROOT"
    std::wstring KeyPath;          // below the root, beginning with a backslash
    std::wstring UninstallString;
    std::wstring DisplayIcon;  // a path, possibly followed by a comma and an icon number
    std::wstring InstallLocation;
    int32_t IconIndex = 0;
    int32_t ImageIndex = 0;        // position in the window's image lists; 0 is the default icon
    int64_t Size = 0;              // bytes
    TDateTime InstallDate = 0;     // 0: none
    TDateTime LastAccessDate = 0;  // the enumeration's time until the analysis or the cache sets it
    bool IsX64 = false;            // found through the 64-bit registry view
    bool IsWindowsUpdate = false;
    bool IsToolbar = false;
    bool Hidden = false;  // left out of every view, search and analysis; records are hidden, never removed
    bool IsSystemComponent = false;
    std::wstring ToolbarClassId;
    std::wstring ToolbarFile;
    std::wstring Readme;
};

}  // namespace zentu
