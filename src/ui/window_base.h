// The base of every top-level window: registers its class, keeps `this` from WM_NCCREATE and routes messages to it.
#pragma once

#include "platform/win32/unique_handle.h"

namespace zentu {

class WindowBase {
public:
    // Messages after this go to DefWindowProc: the derived part is gone. A derived window that must see
    // its WM_DESTROY calls DestroyWindowNow in its own destructor.
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND hwnd() const noexcept { return hwnd_.get(); }

    // A keyboard message for this window or one of its controls, before the loop dispatches it; true when
    // taken. By default the keys of a dialog: Tab and the arrows between the controls, Enter, Esc (as
    // IDCANCEL) and mnemonics.
    virtual bool TranslateKeyboard(MSG& message) noexcept { return ::IsDialogMessageW(hwnd(), &message) != FALSE; }
    // The program's window behind a top-level handle; null for any other window.
    static WindowBase* FromHandle(HWND window) noexcept;

protected:
    WindowBase() = default;

    // Registers the class (once per process) and creates the window; false when either fails.
    bool CreateTopLevel(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, HICON icon);
    // A message of this window; whatever is not handled goes to DefWindowProc.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    void DestroyWindowNow() noexcept { hwnd_.reset(); }
    // DefWindowProc, and the focus moves that the dialog keys ask for (WM_NEXTDLGCTL), which only a
    // dialog's own procedure would make.
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) noexcept;

private:
    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    UniqueHwnd hwnd_;
};

}  // namespace zentu
