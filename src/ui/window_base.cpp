#include "ui/window_base.h"

#include <exception>

namespace zentu {
namespace {

// Marks the program's windows; a property, unlike the window procedure, stays when a window is subclassed.
constexpr wchar_t kWindowProperty[] = L"ZentuWindowBase";

}  // namespace

WindowBase* WindowBase::FromHandle(HWND window) noexcept {
    return window ? static_cast<WindowBase*>(::GetPropW(window, kWindowProperty)) : nullptr;
}

WindowBase::~WindowBase() {
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_.get(), GWLP_USERDATA, 0);
        ::RemovePropW(hwnd_.get(), kWindowProperty);
    }
}

LRESULT WindowBase::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message != WM_NEXTDLGCTL) return ::DefWindowProcW(hwnd_.get(), message, wParam, lParam);
    // lParam set: wParam is the control; else wParam says previous (nonzero) or next tab stop.
    const HWND target =
        LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : ::GetNextDlgTabItem(hwnd_.get(), ::GetFocus(), wParam != 0);
    if (target && ::IsChild(hwnd_.get(), target)) ::SetFocus(target);
    return 0;
}

bool WindowBase::CreateTopLevel(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                                HICON icon) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A class name can be registered only once per process, so later windows of the same class
    // skip this step, and their icon argument has no effect.
    if (!::GetClassInfoExW(instance, className, &existing)) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &WindowBase::WindowProcedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = icon;
        windowClass.hIconSm = icon;
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        if (!::RegisterClassExW(&windowClass)) return false;
    }
    // WM_NCCREATE stores the handle in hwnd_ before any other message arrives.
    return ::CreateWindowExW(exStyle, className, title, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, instance, this) != nullptr;
}

LRESULT CALLBACK WindowBase::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    WindowBase* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        ::SetPropW(hwnd, kWindowProperty, self);
        self->hwnd_.reset(hwnd);
    } else {
        self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    try {
        result = self->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& failure) {
        // A message that failed is dropped; the window carries on.
        ::OutputDebugStringA(failure.what());
        result = ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The system destroys the window now: the owner must not destroy it a second time.
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        ::RemovePropW(hwnd, kWindowProperty);
        self->hwnd_.release();
    }
    return result;
}

}  // namespace zentu
