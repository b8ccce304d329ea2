// Opening the Registry Editor at a key and admitting dropped files: driving other windows; main-thread use.
#pragma once

#include <string>

#include "platform/platform.h"

namespace zentu {

// Opens the Registry Editor of the wanted bitness at fullKeyPath ("HKEY_LOCAL_MACHINE\Software\...")
// and selects valueName by type-ahead. True when an editor window was found or started.
bool RegJump(const Platform& platform, const std::wstring& fullKeyPath, const std::wstring& valueName, bool view64);

// Lets dropped files and copy-data messages through the user-interface privilege filter.
void AllowDropMessages(const System& system);

}  // namespace zentu
