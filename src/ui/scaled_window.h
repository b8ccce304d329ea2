// The base of a secondary window laid out in design pixels: it follows the DPI of the monitor it is on.
#pragma once

#include "ui/dpi_scale.h"
#include "ui/window_base.h"

namespace zentu {

class ScaledWindow : public WindowBase {
protected:
    ScaledWindow() = default;

    // Makes again at scale_ what depends on the DPI (fonts given to the controls, pictures, sizes the controls
    // keep); previous is the scale they were made at (equal to scale_ the first time).
    virtual void ApplyScale(const DpiScale& previous) = 0;
    // Places the controls at scale_.
    virtual void Layout() = 0;
    // WM_CREATE: makes the controls (after TakeMonitorScale).
    virtual void OnCreate() = 0;
    // WM_PAINT: the whole client area (the background is not erased first).
    virtual void OnPaint() = 0;

    // WM_CREATE, WM_DPICHANGED, WM_SIZE, WM_PAINT and WM_ERASEBKGND as every secondary window takes them; false,
    // result untouched, for any other message.
    bool HandleCommonMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The scale of the monitor the window is on (from WM_CREATE, before the controls are made).
    void TakeMonitorScale() noexcept { scale_ = DpiScale(DpiOfWindow(hwnd())); }
    // WM_DPICHANGED: the new scale, then the frame the system suggests.
    void OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // Centres the window over owner (the work area without one) before it is shown. The window was made at
    // start on the primary monitor: over an owner of another DPI it first takes that DPI, its client area
    // keeping its size in design pixels.
    void PlaceOverOwner(HWND owner);
    // Sizes the window so that its client area has the design size at the window's scale (after creation).
    void SizeClientArea(int designWidth, int designHeight) noexcept;
    // Every control of the window takes the font (which must outlive them or be given again).
    void GiveFontToControls(HFONT font) const noexcept;

    // Remembers the owner and places the window over it; showing_ holds until EndShowing.
    void BeginShowing(HWND owner);
    // BeginShowing, and the owner is disabled until EndShowing.
    void BeginModal(HWND owner);
    // Shows the window, paints it and gives focus to the control.
    void ShowWithFocus(HWND focus) noexcept;
    // Gives the owner back, hides the window and forgets the owner.
    void EndShowing() noexcept;

    DpiScale scale_;
    HWND owner_ = nullptr;
    bool showing_ = false;

private:
    void Rescale(UINT dpi, const RECT& frame);
};

}  // namespace zentu
