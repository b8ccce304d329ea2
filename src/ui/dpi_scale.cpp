/*
 * Finds the DPI that applies to a window and derives system metrics and message fonts for it.
 * Newer user32 functions are looked up at run time, so the program also starts where they do not
 * exist; the fallbacks scale system values from SystemDpi.
 */
#include "ui/dpi_scale.h"

#include "platform/win32/win32_status.h"

namespace zentu {
namespace {

UINT SystemDpi() noexcept {
    WindowDc screen(nullptr);
    const int dpi = screen.get() ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    // Without a screen device context, or with a useless answer, the design DPI is assumed, so
    // callers can divide by the result.
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

UINT DpiOfWindow(HWND window) noexcept {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = LookUpFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    // A null window, a missing function or a zero answer all lead to the system DPI.
    const UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
    return dpi ? dpi : SystemDpi();
}

int DpiScale::Metric(int index) const noexcept {
    using GetMetricForDpiFunction = int(WINAPI*)(int, UINT);
    static const auto getMetricForDpi =
        LookUpFunction<GetMetricForDpiFunction>(L"user32.dll", "GetSystemMetricsForDpi");
    if (getMetricForDpi) return getMetricForDpi(index, dpi_);
    return ::MulDiv(::GetSystemMetrics(index), static_cast<int>(dpi_), static_cast<int>(SystemDpi()));
}

UniqueHFont CreateMessageFont(const DpiScale& scale, int weight, int sizePercent, bool underline) noexcept {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    using ParametersForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    static const auto parametersForDpi =
        LookUpFunction<ParametersForDpiFunction>(L"user32.dll", "SystemParametersInfoForDpi");
    LOGFONTW font{};
    if (parametersForDpi && parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, scale.dpi())) {
        font = metrics.lfMessageFont;
    } else if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font = metrics.lfMessageFont;
        // This font is sized for the system DPI: -12 at 96 becomes -18 at 144.
        font.lfHeight = ::MulDiv(font.lfHeight, static_cast<int>(scale.dpi()), static_cast<int>(SystemDpi()));
    } else {
        font.lfHeight = -scale(12);
        font.lfCharSet = DEFAULT_CHARSET;
    }
    // A negative height means character height and keeps its sign: -18 at 130 percent gives -23.
    font.lfHeight = ::MulDiv(font.lfHeight, sizePercent, 100);
    font.lfWeight = weight;
    font.lfUnderline = underline ? TRUE : FALSE;
    return UniqueHFont(::CreateFontIndirectW(&font));
}

}  // namespace zentu
