// Small drawing and control helpers every window of the program shares.
#pragma once

#include <string>

#include "ui/gdi_objects.h"
#include "ui/ui_windows_header.h"

namespace zentu {

// a and b mixed channel by channel, with percentOfB percent of b.
inline COLORREF Mix(COLORREF a, COLORREF b, int percentOfB) noexcept {
    auto channel = [&](int shift) {
        const int x = (a >> shift) & 0xFF;
        const int y = (b >> shift) & 0xFF;
        return static_cast<COLORREF>((x * (100 - percentOfB) + y * percentOfB) / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// A solid rectangle without creating a brush.
inline void Fill(HDC dc, const RECT& rect, COLORREF colour) noexcept {
    ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// Text in a rectangle, transparent, with "&" shown as it stands.
inline void Text(HDC dc, const std::wstring& text, RECT rect, COLORREF colour, HFONT font, UINT format) noexcept {
    SelectedObject selected(dc, font);
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

// A visible child control with its command id; the window lays it out later.
inline HWND CreateChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id) noexcept {
    return ::CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

}  // namespace zentu
