// The main window's "More" menu (PopupMenu_Manager): its items in order, their captions and visibility.
#pragma once

#include <string>
#include <vector>

#include "frame/message_texts.h"

namespace zentu {

// The items, top to bottom.
enum class MoreMenuItem {
    Language,  // submenu of the languages
    Separator1,
    ExportList,
    LogManagement,
    ViewRestorePoint,
    Separator2,
    UserManual,  // kept hidden, without an action
    TechnicalSupport,
    ZentuOnline,
    About,
};

struct MoreMenuEntry {
    MoreMenuItem item;
    bool separator = false;
    std::wstring caption;  // empty for a separator
    bool visible = true;
};

// captions: DefaultMainCaptions or their translation. The Language item and the separator under it
// show only when language files exist.
std::vector<MoreMenuEntry> MoreMenuEntries(const MessageTexts& captions, bool languagesExist);

}  // namespace zentu
