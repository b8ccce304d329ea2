// The SDK headers of the windows: the platform layer's set, then the common controls.
#pragma once

// clang-format off
#include "platform/win32/windows_header.h"
#include <commctrl.h>
// clang-format on
