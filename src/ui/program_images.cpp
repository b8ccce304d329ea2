#include "ui/program_images.h"

#include <vector>

#include "ui/paint_helpers.h"

namespace zentu {
namespace {

UniqueImageList CreateList(int size) noexcept {
    UniqueImageList list(::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 64, 64));
    if (list) {
        UniqueHIcon icon = DrawDefaultProgramIcon(size);
        ::ImageList_AddIcon(list.get(), icon.get());
    }
    return list;
}

}  // namespace

UniqueHIcon DrawDefaultProgramIcon(int size) noexcept {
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

    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF body = ::GetSysColor(COLOR_WINDOW);
    const COLORREF frame = Mix(accent, RGB(0, 0, 0), 25);
    const COLORREF line = Mix(body, accent, 35);
    const int margin = size / 8;
    const int titleBottom = margin + size / 4;
    auto argb = [](COLORREF c) {
        return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
               GetBValue(c);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t pixel = 0;  // transparent outside the window shape
            const bool inside = x >= margin && x < size - margin && y >= margin + size / 16 && y < size - margin;
            if (inside) {
                const bool edge =
                    x == margin || x == size - margin - 1 || y == margin + size / 16 || y == size - margin - 1;
                if (edge) {
                    pixel = argb(frame);
                } else if (y < titleBottom) {
                    pixel = argb(accent);
                } else if ((y - titleBottom) % (size / 8 > 1 ? size / 8 : 2) == size / 16 && x > margin + size / 8 &&
                           x < size - margin - size / 8) {
                    pixel = argb(line);  // text lines of the window's content
                } else {
                    pixel = argb(body);
                }
            }
            pixels[y * size + x] = pixel;
        }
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

ProgramImages::ProgramImages(const DpiScale& scale)
    : small_(CreateList(scale.Metric(SM_CXSMICON))), large_(CreateList(scale.Metric(SM_CXICON))) {}

IconPair ProgramImages::ExtractIcons(const std::wstring& file, int32_t index) {
    HICON large = nullptr;
    HICON small = nullptr;
    if (::ExtractIconExW(file.c_str(), index, &large, &small, 1) == 0) return {};
    return IconPair{reinterpret_cast<IconHandle>(small), reinterpret_cast<IconHandle>(large)};
}

int32_t ProgramImages::AddIcons(const IconPair& icons) {
    if (!small_ || !icons.small) return 0;
    const int added = ::ImageList_AddIcon(small_.get(), reinterpret_cast<HICON>(icons.small));
    if (added < 0) return 0;
    // Both lists keep the same numbering: a missing large icon takes the default picture's place.
    if (large_) {
        HICON large = icons.large ? reinterpret_cast<HICON>(icons.large) : reinterpret_cast<HICON>(icons.small);
        if (::ImageList_AddIcon(large_.get(), large) < 0)
            ::ImageList_AddIcon(large_.get(), reinterpret_cast<HICON>(icons.small));
    }
    return ::ImageList_GetImageCount(small_.get()) - 1;
}

void ProgramImages::DestroyIcons(const IconPair& icons) {
    if (icons.small) ::DestroyIcon(reinterpret_cast<HICON>(icons.small));
    if (icons.large) ::DestroyIcon(reinterpret_cast<HICON>(icons.large));
}

}  // namespace zentu
