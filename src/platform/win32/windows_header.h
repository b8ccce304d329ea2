// The Windows SDK headers of the Win32 layer in the order they need. Include this instead of any SDK header.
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
