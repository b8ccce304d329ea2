// The Windows SDK headers of the Win32 layer in the order they need, without the A/W macros that would rename
// the seam's own member functions. Include this instead of any SDK header.
#pragma once

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <bcrypt.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <srrestoreptapi.h>
#include <tlhelp32.h>
#include <winioctl.h>
// clang-format on

// The seam has members called DeleteFile, GetEnvironmentVariable, ExpandEnvironmentStrings and
// GetTempPath; the Win32 layer calls the W functions by their full names.
#undef DeleteFile
#undef GetEnvironmentVariable
#undef ExpandEnvironmentStrings
#undef GetTempPath
