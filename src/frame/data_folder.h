// The program's per-user data folder, "Zentu\Zentu Uninstaller" under the roaming application data.
#pragma once

#include <string>

#include "platform/platform.h"

namespace zentu {

// Creates "Zentu" and then "Zentu\Zentu Uninstaller" when missing and returns the folder without a
// trailing separator. When it cannot be created the path still comes back (later writes fail quietly).
std::wstring GetDataFolder(const Platform& platform);

}  // namespace zentu
