/*
 * Keeps a small and a large image list of program icons in step, so that one index serves both.
 * Each list starts with a picture drawn by code, and AddIcons answers 0, that picture's index,
 * whenever it cannot add an icon. Icons from ExtractIcons belong to the caller, who passes them to
 * AddIcons, which copies them, and then to DestroyIcons.
 */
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
    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF body = ::GetSysColor(COLOR_WINDOW);
    const COLORREF frame = Mix(accent, RGB(0, 0, 0), 25);
    const COLORREF line = Mix(body, accent, 35);
    // At size 16 the margin is 2 and titleBottom 6: the frame runs from 2 to 13 across and 3 to 13
    // down, with rows 4 and 5 as the title.
    const int margin = size / 8;
    const int titleBottom = margin + size / 4;
    return DrawPixelIcon(size, [&](int x, int y) {
        uint32_t pixel = 0;  // transparent outside the window shape
        const bool inside = x >= margin && x < size - margin && y >= margin + size / 16 && y < size - margin;
        if (inside) {
            const bool edge =
                x == margin || x == size - margin - 1 || y == margin + size / 16 || y == size - margin - 1;
            if (edge) {
                pixel = Argb(frame);
            } else if (y < titleBottom) {
                // The text lines below repeat every size / 8 rows, but at least every 2, so the
                // remainder never divides by zero. Size 16 puts them on rows 7, 9 and 11.
                pixel = Argb(accent);
            } else if ((y - titleBottom) % (size / 8 > 1 ? size / 8 : 2) == size / 16 && x > margin + size / 8 &&
                       x < size - margin - size / 8) {
                pixel = Argb(line);  // text lines of the window's content
            } else {
                pixel = Argb(body);
            }
        }
        return pixel;
    });
}

ProgramImages::ProgramImages(const DpiScale& scale)
    : small_(CreateList(scale.Metric(SM_CXSMICON))), large_(CreateList(scale.Metric(SM_CXICON))) {}

IconPair ProgramImages::ExtractIcons(const std::wstring& file, int32_t index) {
    HICON large = nullptr;
    HICON small = nullptr;
    // Either handle can stay null when the file has just one size.
    if (::ExtractIconExW(file.c_str(), index, &large, &small, 1) == 0) return {};
    return IconPair{reinterpret_cast<IconHandle>(small), reinterpret_cast<IconHandle>(large)};
}

int32_t ProgramImages::AddIcons(const IconPair& icons) {
    if (!small_ || !icons.small) return 0;
    const int added = ::ImageList_AddIcon(small_.get(), reinterpret_cast<HICON>(icons.small));
    if (added < 0) return 0;
    // Both lists keep the same numbering: a missing large icon takes the default picture's place.
    if (large_) {
        // The small icon stands in for a missing large one, stretched by the list.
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
