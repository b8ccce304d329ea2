// Design pixels (at 96 DPI) scaled to a window's monitor, and the system's metrics and fonts at that DPI.
#pragma once

#include "ui/gdi_objects.h"

namespace zentu {

inline constexpr UINT kDesignDpi = 96;
inline constexpr UINT kDpiChangedMessage = 0x02E0;  // WM_DPICHANGED, which the SDK of Windows 7 lacks

// The DPI of the monitor the window is on (GetDpiForWindow from Windows 10 on), else the system's.
UINT DpiOfWindow(HWND window) noexcept;

class DpiScale {
public:
    explicit DpiScale(UINT dpi = kDesignDpi) noexcept : dpi_(dpi ? dpi : kDesignDpi) {}
    UINT dpi() const noexcept { return dpi_; }
    int operator()(int designPixels) const noexcept {
        return ::MulDiv(designPixels, static_cast<int>(dpi_), kDesignDpi);
    }
    int ToDesign(int pixels) const noexcept { return ::MulDiv(pixels, kDesignDpi, static_cast<int>(dpi_)); }
    // GetSystemMetricsForDpi where the system has it, else the metric scaled from the system DPI.
    int Metric(int index) const noexcept;

private:
    UINT dpi_;
};

// Moves the parent's control id to a rectangle given in design pixels; extraFlags adds SWP_ flags.
inline void PlaceControl(HWND parent, int id, const DpiScale& scale, int x, int y, int width, int height,
                         UINT extraFlags = 0) noexcept {
    ::SetWindowPos(::GetDlgItem(parent, id), nullptr, scale(x), scale(y), scale(width), scale(height),
                   SWP_NOZORDER | SWP_NOACTIVATE | extraFlags);
}

// The system's message font at the DPI, with the weight, size factor (percent) and underline asked for.
UniqueHFont CreateMessageFont(const DpiScale& scale, int weight = FW_NORMAL, int sizePercent = 100,
                              bool underline = false) noexcept;

}  // namespace zentu
