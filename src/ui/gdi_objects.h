// Move-only owners of the GDI objects and image lists the windows draw with.
#pragma once

#include "platform/win32/unique_handle.h"
#include "ui/ui_windows_header.h"

namespace zentu {

namespace handle_traits {

template <typename Handle>
struct GdiObject {
    using pointer = Handle;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer object) noexcept { ::DeleteObject(object); }
};

struct ImageList {
    using pointer = HIMAGELIST;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer list) noexcept { ::ImageList_Destroy(list); }
};

}  // namespace handle_traits

using UniqueHFont = UniqueResource<handle_traits::GdiObject<HFONT>>;
using UniqueHPen = UniqueResource<handle_traits::GdiObject<HPEN>>;
using UniqueHBrush = UniqueResource<handle_traits::GdiObject<HBRUSH>>;
using UniqueHBitmap = UniqueResource<handle_traits::GdiObject<HBITMAP>>;
using UniqueHRgn = UniqueResource<handle_traits::GdiObject<HRGN>>;
using UniqueImageList = UniqueResource<handle_traits::ImageList>;

// A window's device context for the time of a paint outside WM_PAINT.
class WindowDc {
public:
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectedObject() { ::SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace zentu
