// View Restore Point: which program starts the system's restore point tool on which system.
#pragma once

#include <string>

namespace zentu {

// The restore point tool of a system named as GetOSName names it, under its system folder: Windows XP
// keeps it in "restore\", Vista and every later system beside the system's own programs. Empty for any
// other name (the window then says the system is unknown).
std::wstring RestorePointToolPath(const std::wstring& osName, const std::wstring& systemFolder);

}  // namespace zentu
