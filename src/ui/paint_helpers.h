// Small drawing and control helpers every window of the program shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/gdi_objects.h"
#include "ui/keyboard_routing.h"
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

// A colour as the 0xAARRGGBB pixel of a 32-bit icon, fully opaque.
inline uint32_t Argb(COLORREF c) noexcept {
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}

// An icon of size x size pixels drawn by code: pixelAt(x, y) answers each 0xAARRGGBB pixel (0 is transparent).
template <typename PixelAt>
UniqueHIcon DrawPixelIcon(int size, PixelAt pixelAt) noexcept {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    UniqueHBitmap colour(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colour || !bits) return UniqueHIcon();
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) pixels[y * size + x] = pixelAt(x, y);
    }
    // With 32-bit colour the alpha channel decides; the mask only has to exist.
    std::vector<uint8_t> maskBits(static_cast<size_t>((size + 15) / 16 * 2 * size), 0);
    UniqueHBitmap mask(::CreateBitmap(size, size, 1, 1, maskBits.data()));
    ICONINFO iconInfo{};
    iconInfo.fIcon = TRUE;
    iconInfo.hbmColor = colour.get();
    iconInfo.hbmMask = mask.get();
    return UniqueHIcon(::CreateIconIndirect(&iconInfo));
}

// Runs the message loop of a modal window until showing turns false; a WM_QUIT taken here is posted again.
inline void RunModalLoop(const bool& showing) noexcept {
    MSG message{};
    while (showing && ::GetMessageW(&message, nullptr, 0, 0) > 0) DispatchLoopMessage(message);
    if (message.message == WM_QUIT) ::PostQuitMessage(static_cast<int>(message.wParam));
}

}  // namespace zentu
