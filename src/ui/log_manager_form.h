// TLogManager_Form: the window that lists the uninstall logs, over the LogManagerPresenter.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "review/log_manager_presenter.h"
#include "ui/scaled_window.h"

namespace zentu {

inline constexpr wchar_t kLogManagerFormClass[] = L"TLogManager_Form";

namespace log_manager_control {
inline constexpr int kList = 400;
inline constexpr int kOpen = 401;
inline constexpr int kDelete = 402;
inline constexpr int kDeleteAll = 403;
inline constexpr int kCancel = 404;
}  // namespace log_manager_control

class TLogManager_Form final : public ScaledWindow, private LogManagerView {
public:
    // A message box owned by the window: text, caption and MB_ flags in, the button pressed out.
    using MessageBoxHandler =
        std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)>;

    // logFolder: the data folder's "Log\"; the platform outlives the window. Open starts Notepad through the
    // platform's shell.
    TLogManager_Form(const Platform& platform, std::wstring logFolder);
    ~TLogManager_Form() override;

    void SetMessageBoxHandler(MessageBoxHandler handler) { messageBox_ = std::move(handler); }

    bool Create();  // hidden; false when it cannot be made
    // FormShow, centred over the owner (the screen without one), without waiting.
    void Show(HWND owner);
    // Shows the window and runs messages until it closes; the owner is disabled meanwhile.
    void ShowModal(HWND owner);
    bool Showing() const noexcept { return showing_; }

    const LogManagerPresenter& Presenter() const { return presenter_; }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // LogManagerView
    bool AskYesNo(const std::wstring& question) override;
    void Redraw() override;
    void CloseWindow() override;

    void OnCreate() override;
    void OnCommand(int id);
    LRESULT OnNotify(const NMHDR& header);
    void OnPaint() override;
    void ApplyScale(const DpiScale& previous) override;
    void CreateFonts();
    void Layout() override;
    void FillList();
    // The list area without rows: the presenter's text, drawn here.
    void PaintEmptyList(HWND list, const std::wstring& text);
    HWND Control(int id) const noexcept { return ::GetDlgItem(hwnd(), id); }
    const std::wstring& Caption(const wchar_t* key) const { return presenter_.Captions().Text(key); }

    static LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                          DWORD_PTR self) noexcept;

    const Platform platform_;
    UniqueHFont font_;
    UniqueHFont titleFont_;
    UniqueImageList fileImages_;
    UniqueHIcon titlePicture_;
    std::vector<std::wstring> listedPaths_;  // what the list shows now
    bool filling_ = false;
    MessageBoxHandler messageBox_;
    LogManagerPresenter presenter_;
};

// A text page with a folded corner and lines of text, size × size pixels, in the system's colours.
UniqueHIcon DrawLogFileIcon(int size) noexcept;

}  // namespace zentu
