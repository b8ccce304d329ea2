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

    // The scale of the monitor the window is on (from WM_CREATE, before the controls are made).
    void TakeMonitorScale() noexcept { scale_ = DpiScale(DpiOfWindow(hwnd())); }
    // WM_DPICHANGED: the new scale, then the frame the system suggests.
    void OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // Centres the window over owner (the work area without one) before it is shown. The window was made at
    // start on the primary monitor: over an owner of another DPI it first takes that DPI, its client area
    // keeping its size in design pixels.
    void PlaceOverOwner(HWND owner);
    // Every control of the window takes the font (which must outlive them or be given again).
    void GiveFontToControls(HFONT font) const noexcept;

    DpiScale scale_;

private:
    void Rescale(UINT dpi, const RECT& frame);
};

}  // namespace zentu
