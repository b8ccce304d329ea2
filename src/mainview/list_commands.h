// The program list's pop-up menu (PMSoft): which entries the selection enables, and the commands that
// act on the selected row without another window.
#pragma once

#include <string>

#include "inventory/software_info.h"
#include "platform/platform.h"

namespace zentu {

struct ListMenuStates {
    bool uninstall = true;
    bool uninstallQuietly = false;  // shown in batch mode only: the checked programs, each by its quiet form
    bool removeEntry = false;       // a selection outside Toolbars whose key still holds "DisplayName"
    bool refresh = true;
    bool viewStyle = true;
    bool openFolder = false;    // a selection whose install folder exists
    bool viewEntry = false;     // a selection whose key still holds "DisplayName"
    bool searchOnline = false;  // any selection
};

// categoryIndex is the main window's CategoryIndex (1: Toolbars); selected null: nothing selected.
ListMenuStates ComputeListMenuStates(const Platform& platform, const SoftwareListItem* selected, int categoryIndex,
                                     bool batchMode = false);

// Sub-item 9 as a boolean: "0" is false, any other number true, anything else false.
bool RowIsX64(const SoftwareListItem& row);
// Sub-item 8 as the inventory index; -1 when it is no number.
int RowRecordIndex(const SoftwareListItem& row);
// Sub-items 6 and 7 joined: the full key that View Entry opens.
std::wstring RowFullKey(const SoftwareListItem& row);

// The web search for a program's caption: its UTF-8 bytes form-encoded into the query.
std::wstring SearchOnlineAddress(const std::wstring& caption);

}  // namespace zentu
