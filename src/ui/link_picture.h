// A clickable picture child: its parent draws it (WM_DRAWITEM) and hears of the mouse entering, pressing,
// releasing and leaving it, and of clicks (WM_COMMAND with STN_CLICKED).
#pragma once

#include "ui/ui_windows_header.h"

namespace zentu {

// Sent to the parent: wParam the picture's id, lParam a LinkPictureMouse value.
inline constexpr UINT kLinkPictureMouseMessage = WM_APP + 0x120;

enum class LinkPictureMouse : int { Enter, LeftDown, LeftUp, Leave };

// A visible picture child with its command id and text (the caption drawn on it, if any); the parent places it.
// A click is a left press and release on it, or Space or Enter while it has the focus.
HWND CreateLinkPicture(HWND parent, int id, const wchar_t* text) noexcept;

}  // namespace zentu
