// <windows.h> without the A/W macros that would rename the seam's own member functions.
#pragma once

#include <windows.h>

// The seam has members called DeleteFile, GetEnvironmentVariable, ExpandEnvironmentStrings and
// GetTempPath; the Win32 layer calls the W functions by their full names.
#undef DeleteFile
#undef GetEnvironmentVariable
#undef ExpandEnvironmentStrings
#undef GetTempPath
