// TForceUninstall_Form: the forced uninstall window, a view over the ForceUninstallPresenter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "force/force_uninstall_presenter.h"
#include "ui/scaled_window.h"

namespace zentu {

inline constexpr wchar_t kForceUninstallFormClass[] = L"TForceUninstall_Form";

namespace force_control {
inline constexpr int kPathEdit = 501;
inline constexpr int kBrowse = 502;
inline constexpr int kNameEdit = 503;
inline constexpr int kSearch = 504;
inline constexpr int kInfoPanel = 505;
inline constexpr int kResultList = 506;
inline constexpr int kNext = 507;
inline constexpr int kCancel = 508;
inline constexpr int kPathLabel = 509;
inline constexpr int kNameLabel = 510;
inline constexpr int kMenuUninstall = 520;
inline constexpr int kMenuOpenFolder = 521;
inline constexpr int kMenuViewEntry = 522;
inline constexpr int kMenuSearchOnline = 523;
}  // namespace force_control

class TForceUninstall_Form final : public ScaledWindow, private ForceUninstallView {
public:
    // Runs the uninstall window for the job; owner is the window to centre it over (the main window).
    using UninstallHandler = std::function<void(HWND owner, const ForcedJob& job)>;
    using MessageBoxHandler =
        std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)>;
    // The file dialog: answers the chosen path, empty when cancelled. filter is in its double-NUL form.
    using OpenFileHandler = std::function<std::wstring(HWND owner, const std::wstring& filter)>;

    // The platform outlives the window.
    explicit TForceUninstall_Form(const Platform& platform);
    ~TForceUninstall_Form() override;

    bool Create();  // hidden; false when it cannot be made
    // The main window's small program pictures (may be null); the list shares them, it does not own them.
    void SetSmallImages(HIMAGELIST images);
    // Without a handler "Next>" only closes the window.
    void SetUninstallHandler(UninstallHandler handler) { uninstall_ = std::move(handler); }
    // Message boxes go through this; default ::MessageBoxW.
    void SetMessageBoxHandler(MessageBoxHandler handler) { messageBox_ = std::move(handler); }
    // Browse goes through this; default GetOpenFileNameW.
    void SetOpenFileHandler(OpenFileHandler handler) { openFile_ = std::move(handler); }

    // Centres over owner and shows the window without waiting; file: empty, or a file already accepted by
    // AcceptForcedFile, which the path edit then holds and the lookup has run on.
    void Show(HWND owner, const TSoftwareInfo& inventory, const std::wstring& file);
    // As Show, then runs messages (owner disabled) until the window closes. Answers UninstallStarted.
    bool ShowModal(HWND owner, const TSoftwareInfo& inventory, const std::wstring& file);
    bool Showing() const noexcept { return showing_; }

    // The presenter of the current (or last) showing; null before the first.
    const ForceUninstallPresenter* Presenter() const { return presenter_ ? &*presenter_ : nullptr; }
    // The texts each showing starts from (a translation replaces them).
    MessageTexts& Messages() { return messages_; }
    MessageTexts& Captions() { return captions_; }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ForceUninstallView
    void ShowMessage(const std::wstring& text) override;
    void Redraw() override;
    void RunUninstall(const ForcedJob& job) override;
    void JumpToRegistry(const std::wstring& fullKeyPath, const std::wstring& valueName, bool view64) override;
    void CloseWindow() override;

    void OnCreate() override;
    void OnCommand(int id, int notification);
    LRESULT OnNotify(const NMHDR& header);
    void OnActivate(bool active);
    void OnPaint() override;
    void OnDrawInfoPanel(const DRAWITEMSTRUCT& item);
    void OnDropFiles(HDROP drop);
    void OnContextMenu(HWND from, POINT screen);
    void Browse();
    void ApplyScale(const DpiScale& previous) override;
    void CreateFonts();
    void Layout() override;
    void FillList();
    void FitLastColumn();
    std::wstring EditText(int id) const;
    void SetEditText(int id, const std::wstring& text);
    HWND Control(int id) const noexcept { return ::GetDlgItem(hwnd(), id); }
    const std::wstring& Caption(const wchar_t* key) const { return captions_.Text(key); }

    static LRESULT CALLBACK NameEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR subclassId, DWORD_PTR self) noexcept;

    const Platform platform_;
    MessageTexts messages_;
    MessageTexts captions_;
    std::optional<ForceUninstallPresenter> presenter_;
    UninstallHandler uninstall_;
    MessageBoxHandler messageBox_;
    OpenFileHandler openFile_;
    HIMAGELIST smallImages_ = nullptr;
    UniqueHFont font_;
    UniqueHFont titleFont_;
    UniqueHIcon titlePicture_;
    std::vector<size_t> listedRecords_;  // what the list shows now, by record index
    std::wstring shownPath_;             // the presenter's texts the edits were last given
    std::wstring shownName_;
    bool filling_ = false;
    bool browsing_ = false;
    HWND lastFocus_ = nullptr;  // the child that had the focus when the window was last deactivated
};

// Gives the last column of a report list the width the others leave, at least 5 pixels; without items
// room for a vertical scroll bar stays free.
void FitLastColumn(HWND list, int scrollBarWidth) noexcept;

// The drop hint's picture: a page with a folded corner and an arrow into a tray, size × size pixels.
UniqueHIcon DrawDropPicture(int size) noexcept;

}  // namespace zentu
