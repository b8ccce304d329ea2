// TUninstallForm_Main: the borderless main window, wiring its controls to the MainPresenter.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/message_texts.h"
#include "inventory/software_info.h"
#include "inventory/ui_dispatcher.h"
#include "mainview/main_keys.h"
#include "mainview/main_links.h"
#include "mainview/main_presenter.h"
#include "mainview/main_view.h"
#include "mainview/more_menu.h"
#include "ui/dpi_scale.h"
#include "ui/program_images.h"
#include "ui/software_list_view.h"
#include "update/check_update_thread.h"
#include "ui/window_base.h"

namespace zentu {

// The window's class name, which a second instance looks for.
inline constexpr wchar_t kMainWindowClass[] = L"TUninstallForm_Main";
// The message a second instance sends (WM_USER + 159) with these parameters to bring this one forward.
inline constexpr UINT kShowInstanceMessage = WM_USER + 159;
inline constexpr WPARAM kShowInstanceWParam = 39819;
inline constexpr LPARAM kShowInstanceLParam = 9536;

// Control ids, for the window's own routing and for tests that drive the window.
namespace main_control {
inline constexpr int kCategoryFirst = 100;  // six category buttons, top to bottom
inline constexpr int kUninstall = 110;
inline constexpr int kForcedUninstall = 111;
inline constexpr int kBatchUninstall = 112;
inline constexpr int kSearchEdit = 120;
inline constexpr int kSearchClear = 121;
inline constexpr int kSoftwareList = 130;
inline constexpr int kMinimize = 140;
inline constexpr int kMaximize = 141;
inline constexpr int kRestore = 142;
inline constexpr int kClose = 143;
inline constexpr int kManager = 150;  // the "More" caption with its arrow
inline constexpr int kFacebook = 151;
inline constexpr int kTwitter = 152;
inline constexpr int kFreeDownload = 153;
// The list's pop-up menu.
inline constexpr int kMenuUninstall = 200;
inline constexpr int kMenuRemoveEntry = 201;
inline constexpr int kMenuRefresh = 202;
inline constexpr int kMenuIcons = 203;
inline constexpr int kMenuDetails = 204;
inline constexpr int kMenuOpenFolder = 205;
inline constexpr int kMenuViewEntry = 206;
inline constexpr int kMenuSearchOnline = 207;
inline constexpr int kMenuUninstallQuietly = 208;
// The "More" menu: one id per item, in the menu's order; its language submenu from kLanguageFirst.
inline constexpr int kMoreFirst = 300;
inline constexpr int kLanguageFirst = 400;
constexpr int MoreMenuId(MoreMenuItem item) { return kMoreFirst + static_cast<int>(item); }
}  // namespace main_control

// What the main window opens in the other windows of the application, which wires them at start; each
// one left empty does nothing. Every window is shown modally over owner (the main window).
struct MainWindowLinks {
    // The uninstall window with the job list (SetJobList) over the inventory's records.
    std::function<void(HWND owner, const TSoftwareInfo& inventory, const std::vector<std::wstring>& jobs,
                       int jobKind)>
        uninstall;
    // The forced uninstall window; file empty: as the Forced Uninstall button opens it, else filled
    // with that file (already followed and checked by ForceUninstallFile). True when it started an uninstall.
    std::function<bool(HWND owner, const TSoftwareInfo& inventory, const std::wstring& file)> forcedUninstall;
    std::function<void(HWND owner)> logManager;
    std::function<void(HWND owner)> about;
    // The community window, unless it is already visible.
    std::function<void(HWND owner)> community;
    // The first visible window of uninstall, about, review, log manager and forced uninstall, over which the
    // new-version prompt shows; null: the main window.
    std::function<HWND()> promptOwner;
};

// Stand-ins for the window's dialogs and the programs it starts, which tests set; each one left empty
// does the real thing.
struct MainWindowDialogs {
    // The export's save dialog proposing proposedName: the chosen file, empty when cancelled.
    std::function<std::wstring(HWND owner, const std::wstring& proposedName)> chooseExportFile;
    // Shell "open" of the exported file, the window as parent.
    std::function<void(HWND owner, const std::wstring& file)> openFile;
    // A web page: the shell, else the browser program (OpenWebPage).
    std::function<void(const std::wstring& address)> openWebPage;
    // The restore point tool (RunCommand), started while the file-system redirection is off.
    std::function<void(const std::wstring& program)> startProgram;
    // A message box with the window's caption; answers the button pressed (IDOK, IDYES, IDNO).
    std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)> messageBox;
};

class TUninstallForm_Main final : public WindowBase, private MainView {
public:
    // The platform outlives the window.
    explicit TUninstallForm_Main(const Platform& platform);
    ~TUninstallForm_Main() override;

    // Creates the window, centred on the screen, hidden; false when it cannot be made.
    bool Create();
    void Show(int showCommand);

    // For tests and the entry point.
    const MainPresenter& Presenter() const { return presenter_; }
    const TSoftwareInfo* Inventory() const { return inventory_.get(); }
    SoftwareListView& List() { return list_; }
    ProgramList& ProgramRows() { return programs_; }
    const DetailsPane& Details() const { return details_; }
    // The list's small program pictures (the forced uninstall window shows them too); null before start-up.
    HIMAGELIST SmallImages() const noexcept { return images_ ? images_->Small() : nullptr; }
    void SetLinks(MainWindowLinks links) { links_ = std::move(links); }
    void SetDialogs(MainWindowDialogs dialogs) { dialogs_ = std::move(dialogs); }
    // The picture the "More" caption shows: 1 while the mouse is over it, else 0.
    int ManagerPicture() const { return managerOver_ ? 1 : 0; }
    // The picture of a social icon (kFacebook, kTwitter, kFreeDownload).
    int SocialPicture(int id) const;
    // The command line's arguments after the program's name ("/rightmenu" and its list file).
    void SetStartupArguments(std::vector<std::wstring> arguments) { arguments_ = std::move(arguments); }
    // The forced uninstall of a dropped file or of the "/rightmenu" target: a shortcut is followed, a
    // missing file or one in a special folder is ignored; the list refreshes after an uninstall.
    void ForceUninstallFile(const std::wstring& path);
    // Whether the update check started with the window has ended (a test waits for it).
    bool UpdateCheckFinished() const { return !updateCheck_ || updateCheck_->Finished(); }

    // The window's shortcuts first, then the keys of a dialog (Tab, the arrows).
    bool TranslateKeyboard(MSG& message) noexcept override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // MainView
    ProgramList& Programs() override { return programs_; }
    void ShowPrograms(const ListSortOrder& order) override;
    void SetEmptyListText(const std::wstring& text) override { list_.SetEmptyText(text); }
    void ClearListSelection() override { list_.ClearSelection(); }
    void FocusList() override;
    void SetNameColumnCaption(const std::wstring& caption) override { list_.SetColumnCaption(0, caption); }
    void ShowCategories() override;
    void FocusSearch() override;
    void SetSearchText(const std::wstring& text) override;
    void SetSearchLook(SearchLook look) override;
    void ShowSearchClearButton(bool visible) override;
    void ClearAllChecks() override { list_.ClearChecks(); }
    void ShowCheckBoxes(bool visible) override { list_.ShowCheckBoxes(visible); }
    void ShowDetails(const DetailsPane& details) override;
    void ShowMessage(const std::wstring& text) override;
    bool Confirm(const std::wstring& text) override;

    void ShowListMenu(POINT screen);
    // Where the list's menu opens from the keyboard: under the selected row, else at the list's corner.
    POINT KeyboardListMenuPoint() const;
    KeyFocus FocusOf(HWND window) const;
    void RunKeyCommand(MainKeyCommand command, HWND focus);
    // Tab in reading order; WS_GROUP where the arrows stop.
    void ArrangeTabOrder();
    void DrawFocusCue(const DRAWITEMSTRUCT& item) const;
    // Activated again (after a secondary window or a message box): the control that had the focus, else
    // the list, takes it back.
    void OnActivate(bool active, bool minimized);
    void ShowMoreMenu(POINT screen);
    void OnMoreCommand(MoreMenuItem item);
    void ExportApplicationList();
    void ViewRestorePoint();
    void OpenLink(MainLink link);
    void OpenPage(const std::wstring& address);
    // The update check found a newer version: Yes opens its download page.
    void OfferNewVersion(const std::wstring& downloadPageUrl);
    int ShowMessageBox(const std::wstring& text, UINT type);
    void CreateHints();
    void OnIconPointer(int id, PointerEvent event);
    // quietly: the batch's "Uninstall quietly", each checked program by its quiet form.
    void Uninstall(bool quietly = false);
    void OpenForcedUninstall(const std::wstring& file);
    void SetIconView(bool icons);

    void OnCreate();
    void OnFirstActivation();
    void BuildInventory();
    void OnCommand(int id, int code, HWND control);
    LRESULT OnNotify(NMHDR& header);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnPaint();
    void OnSize();
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    // Any button on the background moves the window; the left one on the help link opens it.
    void OnBackgroundPress(int x, int y, bool leftButton);
    void OnFileDropped(const std::wstring& path);
    void ShowInstance();
    void ToggleMaximized();
    void CreateFonts();
    void Layout();
    std::wstring SearchText() const;
    HWND Control(int id) const noexcept { return ::GetDlgItem(hwnd(), id); }
    const std::wstring& Caption(const wchar_t* key) const { return captions_.Text(key); }

    static LRESULT CALLBACK SearchEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                                UINT_PTR subclassId, DWORD_PTR self) noexcept;
    static LRESULT CALLBACK PairButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                                UINT_PTR subclassId, DWORD_PTR self) noexcept;
    static LRESULT CALLBACK IconButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                                UINT_PTR subclassId, DWORD_PTR self) noexcept;
    static LRESULT CALLBACK HoverProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                           DWORD_PTR self) noexcept;

    const Platform platform_;
    MessageTexts messages_;
    MessageTexts captions_;
    DpiScale scale_;
    UniqueHFont font_;
    UniqueHFont boldFont_;
    UniqueHFont titleFont_;
    UniqueHFont categoryFont_;
    UniqueHFont categoryBoldFont_;
    UniqueHFont linkFont_;
    UniqueHIcon appIcon_;
    std::unique_ptr<ProgramImages> images_;
    ProgramList programs_;  // the rows list_ shows
    SoftwareListView list_{programs_};
    DetailsPane details_;
    RECT helpLinkRect_{};
    SearchLook searchLook_ = SearchLook::Placeholder;
    bool iconView_ = false;
    bool firstActivation_ = true;
    QueuedDispatcher dispatcher_;
    MainPresenter presenter_;
    MainWindowLinks links_;
    MainWindowDialogs dialogs_;
    MainWindowKeys keys_;
    HWND lastFocus_ = nullptr;  // the control that had the focus when the window was last deactivated
    bool managerOver_ = false;
    std::array<int, 3> socialPictures_{};  // Facebook, Twitter, free download
    RECT logoRect_{};
    UniqueHwnd hints_;
    std::vector<std::wstring> arguments_;
    // Started at creation; freed at destruction, when one still waiting for the network is left to end alone.
    std::unique_ptr<TCheckUpdateThread> updateCheck_;
    // Last: destroyed first, so that its analysis ends while the list, images and dispatcher exist.
    std::unique_ptr<TSoftwareInfo> inventory_;
};

}  // namespace zentu
