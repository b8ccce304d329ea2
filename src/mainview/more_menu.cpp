/*
 * Builds the "More" menu as a fresh list of entries in display order, taking each caption from the
 * table by key. Hidden items stay in the list with visible set to false, so positions do not
 * depend on languagesExist.
 */
#include "mainview/more_menu.h"

#include "mainview/main_window_texts.h"

namespace zentu {

std::vector<MoreMenuEntry> MoreMenuEntries(const MessageTexts& captions, bool languagesExist) {
    using namespace main_caption;
    // Holds captions by reference, which is fine as the lambda is used only within this call.
    auto item = [&captions](MoreMenuItem which, const wchar_t* key, bool visible) {
        return MoreMenuEntry{which, false, captions.Text(key), visible};
    };
    // Needs no key, as a separator's caption is empty.
    auto separator = [](MoreMenuItem which, bool visible) { return MoreMenuEntry{which, true, L"", visible}; };
    return {
        item(MoreMenuItem::Language, kMoreLanguage, languagesExist),
        separator(MoreMenuItem::Separator1, languagesExist),
        item(MoreMenuItem::ExportList, kMoreExportList, true),
        item(MoreMenuItem::LogManagement, kMoreLogManagement, true),
        item(MoreMenuItem::ViewRestorePoint, kMoreViewRestorePoint, true),
        separator(MoreMenuItem::Separator2, true),
        item(MoreMenuItem::UserManual, kMoreUserManual, false),
        item(MoreMenuItem::TechnicalSupport, kMoreTechnicalSupport, true),
        item(MoreMenuItem::ZentuOnline, kMoreZentuOnline, true),
        item(MoreMenuItem::About, kMoreAbout, true),
    };
}

}  // namespace zentu
