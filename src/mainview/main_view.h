// What the main window shows, as its presenter drives it: the Win32 window and the tests implement it.
#pragma once

#include <string>
#include <vector>

#include "inventory/software_info.h"

namespace zentu {

// How the search box looks: in use (the user's text, normal colours) or showing the greyed placeholder.
enum class SearchLook { Active, Placeholder };

// The details pane under the list for the selected program (or the information text without one).
struct DetailsPane {
    bool showInfo = true;  // no selection: the information text alone
    std::wstring name;
    std::wstring version;
    std::wstring publisher;
    std::wstring helpInfo;
    bool showVersion = false;  // each value shows with its caption only when it is not empty
    bool showPublisher = false;
    bool showHelpInfo = false;
    bool helpIsLink = false;  // underlined with a hand cursor, unless it is "-"
    int32_t imageIndex = 0;
};

class MainView {
public:
    virtual ~MainView() = default;
    MainView(const MainView&) = delete;
    MainView& operator=(const MainView&) = delete;

    // The list that FillView fills and the analysis rewrites.
    virtual SoftwareListSink& ListSink() = 0;
    virtual size_t ListItemCount() const = 0;
    // Re-sorts the rows with the presenter's CompareItems and shows the arrow on its sort column.
    virtual void SortList() = 0;
    virtual void ClearListSelection() = 0;
    virtual void FocusList() = 0;
    virtual void SetNameColumnCaption(const std::wstring& caption) = 0;
    // The category buttons' pictures and labels changed (read them from the presenter).
    virtual void ShowCategories() = 0;
    virtual void FocusSearch() = 0;
    virtual void SetSearchText(const std::wstring& text) = 0;
    virtual void SetSearchLook(SearchLook look) = 0;
    virtual void ShowSearchClearButton(bool visible) = 0;
    virtual void ClearAllChecks() = 0;
    virtual void ShowCheckBoxes(bool visible) = 0;
    virtual void ShowDetails(const DetailsPane& details) = 0;
    // A message box with the window's caption: OK alone, or a question answered Yes (true) or No.
    virtual void ShowMessage(const std::wstring& text) = 0;
    virtual bool Confirm(const std::wstring& text) = 0;

protected:
    MainView() = default;
};

}  // namespace zentu
