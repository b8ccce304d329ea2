// What the main window shows, as its presenter drives it: the Win32 window and the tests implement it.
#pragma once

#include <string>
#include <vector>

#include "inventory/software_info.h"
#include "mainview/list_compare.h"
#include "mainview/program_list.h"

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
    bool helpIsLink = false;  // underlined with a hand cursor
    int32_t imageIndex = 0;
};

class MainView {
public:
    virtual ~MainView() = default;
    MainView(const MainView&) = delete;
    MainView& operator=(const MainView&) = delete;

    // The rows that FillView fills, the presenter sorts and filters and the analysis rewrites.
    virtual ProgramList& Programs() = 0;
    // The shown rows changed (a fill, a search, a sort): the list takes their count, repaints what it shows,
    // keeps the selection on its program and shows the arrow of the order on its column.
    virtual void ShowPrograms(const ListSortOrder& order) = 0;
    // What the list area says while it shows no row.
    virtual void SetEmptyListText(const std::wstring& text) = 0;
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
