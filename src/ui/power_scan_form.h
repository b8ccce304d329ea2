// TPowerScan_Form: the leftover review window, a tree view with drawn check pictures over the ReviewWindowPresenter.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "review/review_window_presenter.h"
#include "ui/scaled_window.h"

namespace zentu {

inline constexpr wchar_t kPowerScanFormClass[] = L"TPowerScan_Form";

// Control ids, for the window's own routing and for tests that drive the window.
namespace power_scan_control {
inline constexpr int kTree = 300;
inline constexpr int kSelectAll = 301;
inline constexpr int kDelete = 302;
inline constexpr int kCancel = 303;
inline constexpr int kProgress = 304;
inline constexpr int kDeletePath = 305;
}  // namespace power_scan_control

// The tree's node pictures as the scanner sees them; added icons are copied into the list.
class TreeNodeImages final : public ImageList {
public:
    void Reset(HIMAGELIST list) noexcept { list_ = list; }
    bool AddIcon(IconHandle icon) override;
    int Count() const override { return list_ ? ::ImageList_GetImageCount(list_) : 0; }
    IconHandle GetIcon(int index) const override;

private:
    HIMAGELIST list_ = nullptr;
};

class TPowerScan_Form final : public ScaledWindow, private ReviewWindowView {
public:
    // A message box owned by the window: text, caption and MB_ flags in, the button pressed out.
    using MessageBoxHandler =
        std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)>;

    // The platform and the log outlive the window.
    TPowerScan_Form(const Platform& platform, LogAppender& log);
    ~TPowerScan_Form() override;

    // Creates the window hidden; false when it cannot be made.
    bool Create();
    // The model the scan fills before the window is shown.
    ReviewTree& Tree() { return tree_; }
    // The tree's node pictures; the four fixed ones come first.
    HIMAGELIST NodeImages() const noexcept { return nodeImages_.get(); }
    // The same pictures for the scan, which adds one per program and file kind.
    ImageList& ScanImages() noexcept { return scanImages_; }
    // Empties the node pictures down to the four fixed ones (before each scan).
    void ResetNodeImages();
    // The program nodes of the filled tree whose programs are still installed, before the showing.
    void MarkStillInstalled(std::vector<size_t> rootIndexes) { presenter_.MarkStillInstalled(std::move(rootIndexes)); }
    void SetMessageBoxHandler(MessageBoxHandler handler) { messageBox_ = std::move(handler); }
    // FormShow over the filled tree, centred over owner (the work area without one), without waiting; the window stays
    // open until Cancel, Delete or the close box.
    void Show(HWND owner);
    // Shows the window and runs messages until it closes; the owner is disabled meanwhile.
    void ShowModal(HWND owner);
    bool Showing() const noexcept { return showing_; }

    const ReviewWindowPresenter& Presenter() const { return presenter_; }
    // The text the tree's row tooltip holds now (empty when the row under the mouse shows its text whole).
    std::wstring RowToolTipText() const;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ReviewWindowView
    bool AskYesNo(const std::wstring& question) override;
    void ShowMessage(const std::wstring& text) override;
    void Redraw() override;
    void PumpMessages() override;
    void CloseWindow() override;

    void OnCreate() override;
    void OnCommand(int id);
    void OnPaint() override;
    void ApplyScale(const DpiScale& previous) override;
    void CreateFonts();
    // The node pictures drawn again at scale_, the scan's program pictures after them copied at that size.
    void RescaleNodeImages();
    void Layout() override;
    void FillTreeControl();
    void RefreshCheckPictures();
    // The tree's mouse press: the check picture toggles, a press elsewhere goes to the tree first.
    bool OnTreeMouseDown(int x, int y);
    // The tooltip follows the row under the mouse: its rectangle and text come from the presenter's decision.
    void UpdateRowToolTip(HWND tree, POINT point);
    void ForgetRowToolTip();
    HWND Control(int id) const noexcept { return ::GetDlgItem(hwnd(), id); }
    int Ask(const std::wstring& text, UINT flags);

    static LRESULT CALLBACK TreeProcedure(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                          DWORD_PTR self) noexcept;

    const Platform platform_;
    ReviewTree tree_;
    UniqueHFont font_;
    UniqueHFont titleFont_;
    std::wstring paintedTitle_;  // the header last painted; a deletion's end changes it
    UniqueImageList nodeImages_;
    TreeNodeImages scanImages_;
    UniqueImageList checkImages_;
    UniqueHwnd rowTips_;
    RECT tipRow_{};  // the row the tooltip stands for now, empty for none
    std::wstring tipText_;
    MessageBoxHandler messageBox_;
    ReviewWindowPresenter presenter_;
};

// The check pictures at the state indexes 1 unchecked, 2 checked and 3 partly checked (0 stays empty).
UniqueImageList DrawCheckPictures(int size) noexcept;
// The four fixed node pictures: registry group, registry key, registry value, file group.
UniqueImageList DrawReviewNodePictures(int size) noexcept;

}  // namespace zentu
