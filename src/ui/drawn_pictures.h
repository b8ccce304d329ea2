// The pictures of the about and community windows, drawn by code with smooth edges over a known background.
#pragma once

#include <string>

#include "ui/paint_helpers.h"

namespace zentu {

// Fills rect pixel by pixel: colourAt(x, y) answers the colour of the pixel at (x, y), counted from the
// rectangle's top left corner.
template <typename ColourAt>
void PaintPixels(HDC dc, const RECT& rect, ColourAt colourAt) noexcept {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colourAt(x, y);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
        }
    }
    ::SetDIBitsToDevice(dc, rect.left, rect.top, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                        static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
}

// The share of the pixel at (x, y) that inside(px, py) covers, in percent, from 4 x 4 samples.
template <typename Inside>
int CoveragePercent(int x, int y, Inside inside) noexcept {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
        }
    }
    return hits * 100 / 16;
}

// The program's emblem, a ring around an arrow that leaves it upwards, in colour on background; size x size.
void DrawProductEmblem(HDC dc, int left, int top, int size, COLORREF colour, COLORREF background) noexcept;

// count five-pointed stars of size x size side by side, gap pixels apart.
void DrawRateStars(HDC dc, int left, int top, int size, int gap, int count, COLORREF background) noexcept;

// What a link picture shows inside its rounded square.
enum class LinkGlyph { Mail, LetterF, LetterT };

// A rounded square in fill with the glyph in white; letters in the font given.
void DrawLinkGlyph(HDC dc, const RECT& rect, LinkGlyph glyph, COLORREF fill, COLORREF background,
                   HFONT letterFont) noexcept;

// The download picture button: a rounded bar with a downward arrow and the caption. picture: 0 normal,
// 1 hover, 2 pressed.
void DrawDownloadButton(HDC dc, const RECT& rect, int picture, const std::wstring& caption, COLORREF accent,
                        COLORREF background, HFONT font) noexcept;

}  // namespace zentu
