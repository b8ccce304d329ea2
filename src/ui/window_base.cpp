/*
 * Ties a C++ object to a Win32 window for as long as both exist. CreateTopLevel passes the object
 * to the system, WM_NCCREATE stores its pointer in the window's user data, and WindowProcedure
 * reads it there to route messages to HandleMessage. Clearing that pointer, in the destructor or
 * at WM_NCDESTROY, cuts the link.
 */
#include "ui/window_base.h"

#include <exception>

namespace zentu {

// hwnd_ destroys the window after this body has run. With the pointer cleared, the resulting
// messages do not reach a HandleMessage whose derived object is gone.
WindowBase::~WindowBase() {
    if (hwnd_) ::SetWindowLongPtrW(hwnd_.get(), GWLP_USERDATA, 0);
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
        self->hwnd_.reset(hwnd);
    } else {
        self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    // The pointer is still null for messages that precede WM_NCCREATE, such as WM_GETMINMAXINFO.
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // This function is noexcept, so an exception leaving it would end the program.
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
        self->hwnd_.release();
    }
    return result;
}

}  // namespace zentu
