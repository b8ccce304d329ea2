// The main window's decisions without a window: categories and views, sorting, the search box, the
// details pane and the batch switch. The window forwards its events here; tests drive it with a fake view.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frame/message_texts.h"
#include "inventory/software_info.h"
#include "mainview/list_compare.h"
#include "mainview/main_view.h"
#include "platform/system.h"

namespace zentu {

struct CategoryButton {
    const wchar_t* captionKey;  // in DefaultMainCaptions
    int viewCode;               // passed to FillView
    int sortColumn;             // the view's default sort
    bool sortDescending;
};

// The six category buttons, top to bottom.
inline constexpr std::array<CategoryButton, 6> kCategoryButtons = {{
    {L"Label_AllProgrames.Caption", view::kAllPrograms, list_column::kName, false},
    {L"Label_Toolbar.Caption", view::kToolbars, list_column::kName, false},
    {L"Label_RecentlyInstalled.Caption", view::kRecentlyInstalled, list_column::kInstallDate, true},
    {L"Label_LargeProgrames.Caption", view::kLargePrograms, list_column::kSize, true},
    {L"Label_RarelyUsed.Caption", view::kRarelyUsed, list_column::kName, false},
    {L"Label_WindowsUpdates.Caption", view::kWindowsUpdates, list_column::kName, false},
}};

// Pictures of a category button.
namespace category_picture {
inline constexpr int kNone = -1;     // the window's background shows through
inline constexpr int kSelected = 0;  // "Picture_0_Click"
inline constexpr int kHovered = 1;   // "Picture_1_Over"
}  // namespace category_picture

inline constexpr int kEscapeKey = 27;

// The Uninstall / Forced Uninstall pair: the button last used is the active one and shows the F pictures.
namespace pair_picture {
inline constexpr int kNormal = 0;
inline constexpr int kOver = 1;
inline constexpr int kDown = 2;
inline constexpr int kActiveNormal = 3;
inline constexpr int kActiveOver = 4;
inline constexpr int kActiveDown = 5;
}  // namespace pair_picture

enum class PointerEvent { Enter, Down, LeaveOrUp };

// The picture of one button of the pair after a pointer event.
int PairPicture(bool active, PointerEvent event);

// The details pane for the selected row; null: no selection.
DetailsPane MakeDetailsPane(const SoftwareListItem* selected);

// One per main window. The inventory is attached once the start-up timer has built it; before that
// every fill does nothing.
class MainPresenter {
public:
    // messages: DefaultMainMessages or their translation; the view and the texts outlive the presenter.
    MainPresenter(MainView& view, const MessageTexts& messages, const System& system);
    MainPresenter(const MainPresenter&) = delete;
    MainPresenter& operator=(const MainPresenter&) = delete;

    void SetInventory(TSoftwareInfo* inventory) { inventory_ = inventory; }
    TSoftwareInfo* Inventory() const { return inventory_; }

    // SelectCategory: shows the view of the button (0..5); the view already loaded is not refilled.
    void SelectCategory(int index);
    // Mouse over a button (or its label); -1 when the mouse left every button.
    void HoverCategory(int index);
    int CategoryPicture(int index) const;
    bool IsCategoryBold(int index) const { return index == categoryIndex_; }
    int CategoryIndex() const { return categoryIndex_; }
    int LoadedViewCode() const { return loadedViewCode_; }

    // The view's default sort (ApplyDefaultSort), then the list is sorted.
    void ApplyDefaultSort(int index);
    void ColumnClick(int column);
    const ListSortOrder& SortOrder() const { return sortOrder_; }
    // The list's comparison under the current sort order.
    int CompareItems(const SoftwareListItem& a, const SoftwareListItem& b) const;
    // The header's count caption and the view's default sort again (UpdateListHeader).
    void UpdateListHeader();
    // What the list area says while no row is shown: no program in the view, or none matching the search;
    // empty while rows are shown.
    std::wstring EmptyListText() const;

    // Search box events; text is what the box holds at that moment.
    void SearchEnter(const std::wstring& text);
    void SearchExit(const std::wstring& text);
    void SearchKeyUp(int keyCode, const std::wstring& text);
    void SearchClearClick();
    const std::wstring& SearchPlaceholder() const;

    // Selection changed; null: nothing selected.
    void SelectItem(const SoftwareListItem* selected);

    // The Batch Uninstall switch: turning it on clears every check mark.
    void ToggleBatchMode();
    bool BatchMode() const { return batchMode_; }

    // Uninstall: the inventory indexes to uninstall, the checked rows in batch mode, else the selected
    // row. Shows why and answers nothing when there are none; answers nothing when the user says No.
    std::vector<std::wstring> CollectUninstallJobs(const SoftwareListItem* selected,
                                                   const std::vector<const SoftwareListItem*>& checked);
    // Remove Entry: after the user's Yes, deletes the program's registration and refreshes the list.
    // False when nothing was removed (no selection, No, or the inventory refused).
    bool RemoveEntry(const SoftwareListItem* selected);

    // The pair: which is active, the picture each shows, and the events that change them.
    bool ForcedModeActive() const { return forcedModeActive_; }
    int PairButtonPicture(bool forcedButton) const { return forcedButton ? forcedPicture_ : uninstallPicture_; }
    void PairPointer(bool forcedButton, PointerEvent event);
    // A click makes the button active (picture 4, the other 0).
    void PairClick(bool forcedButton);

    // Refresh: collects the programs afresh and refills the current category; nothing once closing.
    void Refresh();
    void SetClosing() { closing_ = true; }
    bool Closing() const { return closing_; }

private:
    void FillList(const std::wstring& searchText);
    void FilterList(const std::wstring& searchText);
    void SortView();
    void SetCountCaption();
    void ShowList();

    MainView& view_;
    const MessageTexts& messages_;
    const System& system_;
    TSoftwareInfo* inventory_ = nullptr;
    int categoryIndex_ = 0;
    int hoveredIndex_ = -1;
    int loadedViewCode_ = 0;   // 0: no view loaded, the next selection refills
    std::wstring searchText_;  // the trimmed text the list is filtered by
    ListSortOrder sortOrder_;
    LocaleFormats sortFormats_;
    TDateTime sortNow_ = 0;
    bool skipSearchReset_ = true;
    bool batchMode_ = false;
    bool forcedModeActive_ = false;
    int uninstallPicture_ = pair_picture::kActiveNormal;  // at start Uninstall is the active one
    int forcedPicture_ = pair_picture::kNormal;
    bool closing_ = false;
};

}  // namespace zentu
