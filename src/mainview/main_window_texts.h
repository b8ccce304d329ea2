// Every text of the main window: its message keys and its control captions, each with the English default.
#pragma once

#include "frame/message_texts.h"

namespace zentu {

// Message texts ("Uninstaller_UninstallForm_Main_M").
namespace main_message {
inline constexpr wchar_t kSoftwareList[] = L"M_SoftwareList";
inline constexpr wchar_t kAppVersion[] = L"M_AppVersion";
inline constexpr wchar_t kExportTime[] = L"M_ExportTime";
inline constexpr wchar_t kSaveDlgName[] = L"M_SaveDlgName";
inline constexpr wchar_t kSaveName[] = L"M_SaveName";
inline constexpr wchar_t kSaveVersion[] = L"M_SaveVersion";
inline constexpr wchar_t kSavePublisher[] = L"M_SavePublisher";
inline constexpr wchar_t kSaveInstallTime[] = L"M_SaveInstallTime";
inline constexpr wchar_t kSaveUseSize[] = L"M_SaveUseSize";
inline constexpr wchar_t kSaveHelpinfo[] = L"M_SaveHelpinfo";
inline constexpr wchar_t kSaveUninstallCmd[] = L"M_SaveUninstallCmd";
inline constexpr wchar_t kSaveRegistryKey[] = L"M_SaveRegistryKey";
inline constexpr wchar_t kUnknowsOSType[] = L"M_UnknowsOSType";
inline constexpr wchar_t kSearchSoftware[] = L"M_SearchSoftware";
inline constexpr wchar_t kSureUninstall[] = L"M_SureUninstall";
inline constexpr wchar_t kSelectProgram[] = L"M_SelectProgram";
inline constexpr wchar_t kSelectOneItem[] = L"M_SelectOneItem";
inline constexpr wchar_t kSureRemoveEntry[] = L"M_SureRemoveEntry";
inline constexpr wchar_t kSoftwareFormat[] = L"M_SoftwareFormat";
inline constexpr wchar_t kOneItem[] = L"M_OneItem";
inline constexpr wchar_t kItems[] = L"M_Items";
inline constexpr wchar_t kClose[] = L"M_Close";
inline constexpr wchar_t kMin[] = L"M_Min";
inline constexpr wchar_t kMax[] = L"M_Max";
inline constexpr wchar_t kReset[] = L"M_Reset";
inline constexpr wchar_t kFaceBook[] = L"M_FaceBook";
inline constexpr wchar_t kTTwriter[] = L"M_TTwriter";
inline constexpr wchar_t kFreeDownload[] = L"M_FreeDownload";
inline constexpr wchar_t kNewVersion[] = L"M_NewVersion";
inline constexpr wchar_t kFile[] = L"M_File";
inline constexpr wchar_t kRegistry[] = L"M_Registry";
inline constexpr wchar_t kNoProgramsInView[] = L"M_NoProgramsInView";
inline constexpr wchar_t kNoProgramsMatch[] = L"M_NoProgramsMatch";  // %s: the search text
}  // namespace main_message

inline MessageTexts DefaultMainMessages() {
    using namespace main_message;
    return MessageTexts(L"Uninstaller_UninstallForm_Main_M",
                        {
                            {kSoftwareList, L"Software List"},
                            {kAppVersion, L"Application Version"},
                            {kExportTime, L"Exported Time"},
                            {kSaveDlgName, L"Software List"},
                            {kSaveName, L"Software Name"},
                            {kSaveVersion, L"Version"},
                            {kSavePublisher, L"Publisher"},
                            {kSaveInstallTime, L"Install Time"},
                            {kSaveUseSize, L"Size"},
                            {kSaveHelpinfo, L"Help info"},
                            {kSaveUninstallCmd, L"Uninstall Command"},
                            {kSaveRegistryKey, L"Registry Key"},
                            {kUnknowsOSType, L"Unknown operation system"},
                            {kSearchSoftware, L"Search Software"},
                            {kSureUninstall, L"Are you sure you want to uninstall the selected programs?"},
                            {kSelectProgram, L"Please select a program first."},
                            {kSelectOneItem, L"Please select at least one program."},
                            {kSureRemoveEntry, L"Are you sure to remove the selected program entry?"},
                            {kSoftwareFormat, L"Software Name (Total:%d)"},
                            {kOneItem, L"1 item"},
                            {kItems, L"%d items"},
                            {kClose, L"Close"},
                            {kMin, L"Minimize"},
                            {kMax, L"Maximize"},
                            {kReset, L"Restore"},
                            {kFaceBook, L"Find us on Facebook"},
                            {kTTwriter, L"Follow us on Twitter"},
                            {kFreeDownload, L"Download more freeware from Zentu"},
                            {kNewVersion, L"New version of Zentu Uninstaller is available. Download it now?"},
                            {kFile, L"File"},
                            {kRegistry, L"Registry"},
                            {kNoProgramsInView, L"No programs in this view."},
                            {kNoProgramsMatch, L"No programs match \"%s\""},
                        });
}

// Control captions ("Uninstaller_UninstallForm_Main", keys named control + ".Caption"), which a
// translation replaces control by control.
namespace main_caption {
inline constexpr wchar_t kWindow[] = L"UninstallForm_Main.Caption";
inline constexpr wchar_t kVersion[] = L"Label_Main_Version.Caption";
inline constexpr wchar_t kManager[] = L"Label_Manager.Caption";
inline constexpr wchar_t kAllPrograms[] = L"Label_AllProgrames.Caption";
inline constexpr wchar_t kToolbars[] = L"Label_Toolbar.Caption";
inline constexpr wchar_t kRecentlyInstalled[] = L"Label_RecentlyInstalled.Caption";
inline constexpr wchar_t kLargePrograms[] = L"Label_LargeProgrames.Caption";
inline constexpr wchar_t kRarelyUsed[] = L"Label_RarelyUsed.Caption";
inline constexpr wchar_t kWindowsUpdates[] = L"Label_WindowsUpdates.Caption";
inline constexpr wchar_t kUninstall[] = L"Label_Uninstall.Caption";
inline constexpr wchar_t kForcedUninstall[] = L"Label_ForcedUninstalled.Caption";
inline constexpr wchar_t kBatchUninstall[] = L"Label_BatchUninstall.Caption";
inline constexpr wchar_t kBottomInfo[] = L"Label_Dottom_Info.Caption";
inline constexpr wchar_t kVersionCaption[] = L"Label_Details_VersionCaption.Caption";
inline constexpr wchar_t kPublisherCaption[] = L"Label_Details_PublisherCaption.Caption";
inline constexpr wchar_t kHelpInfoCaption[] = L"Label_Details_HelpInfoCaption.Caption";
inline constexpr wchar_t kColumnName[] = L"ListView_SoftwareList.Columns[0].Caption";
inline constexpr wchar_t kColumnSize[] = L"ListView_SoftwareList.Columns[1].Caption";
inline constexpr wchar_t kColumnDate[] = L"ListView_SoftwareList.Columns[2].Caption";
inline constexpr wchar_t kMenuUninstall[] = L"PopMenu_Uninstall.Caption";
inline constexpr wchar_t kMenuUninstallQuietly[] = L"PopMenu_UninstallQuietly.Caption";
inline constexpr wchar_t kMenuRemoveEntry[] = L"PopMenu_RemoveEntry.Caption";
inline constexpr wchar_t kMenuRefresh[] = L"PopMenu_Refresh.Caption";
inline constexpr wchar_t kMenuViewStyle[] = L"PopMenu_ViewStyle.Caption";
inline constexpr wchar_t kMenuIcons[] = L"PopMenu_ViewStyle_Icon.Caption";
inline constexpr wchar_t kMenuDetails[] = L"PopMenu_ViewStyle_Details.Caption";
inline constexpr wchar_t kMenuOpenFolder[] = L"PopMenu_OpenFolder.Caption";
inline constexpr wchar_t kMenuViewEntry[] = L"PopMenu_ViewEntry.Caption";
inline constexpr wchar_t kMenuSearchOnline[] = L"PopMenu_SearchOnline.Caption";
// The "More" menu.
inline constexpr wchar_t kMoreLanguage[] = L"PopupMenu_Manager_L.Caption";
// The short control names in some of these keys say little; the default texts in
// DefaultMainCaptions show which item each one belongs to. MoreMenuEntries looks up all eight keys
// of this group.
inline constexpr wchar_t kMoreExportList[] = L"PopupMenu_Manager_EAL.Caption";
inline constexpr wchar_t kMoreLogManagement[] = L"PopupMenu_Manager_LM.Caption";
inline constexpr wchar_t kMoreViewRestorePoint[] = L"PopupMenu_Manager_VRP.Caption";
// MoreMenuEntries looks this caption up although it marks the item as hidden, so the entry stays
// needed in the table.
inline constexpr wchar_t kMoreUserManual[] = L"PopupMenu_Manager_UserManual.Caption";
inline constexpr wchar_t kMoreTechnicalSupport[] = L"PopupMenu_Manager_TechnicalSupport.Caption";
inline constexpr wchar_t kMoreZentuOnline[] = L"PopupMenu_Manager_ZentuOnline.Caption";
inline constexpr wchar_t kMoreAbout[] = L"PopupMenu_Manager_About.Caption";
}  // namespace main_caption

inline MessageTexts DefaultMainCaptions() {
    using namespace main_caption;
    return MessageTexts(
        L"Uninstaller_UninstallForm_Main",
        {
            {kWindow, L"Zentu Uninstaller"},
            {kVersion, L"v 2.3"},
            {kManager, L"More"},
            {kAllPrograms, L"All Programs"},
            {kToolbars, L"Toolbars"},
            {kRecentlyInstalled, L"Recently Installed"},
            {kLargePrograms, L"Large Programs"},
            {kRarelyUsed, L"Rarely Used"},
            {kWindowsUpdates, L"Windows Updates"},
            {kUninstall, L"Uninstall"},
            {kForcedUninstall, L"Forced Uninstall"},
            {kBatchUninstall, L"Batch Uninstall"},
            // The two blanks after "computer." are intended.
            {kBottomInfo,
             L"Zentu Uninstaller provides an easy-to-use yet powerful way to help you uninstall software and remove "
             L"unwanted files from your computer.  Standard Mode uses the built-in uninstaller for normal use, while "
             L"Advanced Mode enables you to remove ALL installed files as well as associated directories and registry "
             L"items."},
            {kVersionCaption, L"Version:"},
            {kPublisherCaption, L"Publisher:"},
            {kHelpInfoCaption, L"Help Info:"},
            {kColumnName, L"Software Name"},
            {kColumnSize, L"Size"},
            {kColumnDate, L"Install Date"},
            {kMenuUninstall, L"Uninstall"},
            {kMenuUninstallQuietly, L"Uninstall quietly"},
            {kMenuRemoveEntry, L"Remove Entry"},
            {kMenuRefresh, L"Refresh"},
            {kMenuViewStyle, L"View Style"},
            {kMenuIcons, L"Icons"},
            {kMenuDetails, L"Details"},
            {kMenuOpenFolder, L"Open File Folder"},
            {kMenuViewEntry, L"View Entry"},
            {kMenuSearchOnline, L"Search Online"},
            {kMoreLanguage, L"Language"},
            {kMoreExportList, L"Export Application List"},
            {kMoreLogManagement, L"Log Management "},  // the trailing blank is intended
            {kMoreViewRestorePoint, L"View Restore Point"},
            {kMoreUserManual, L"User Manual"},
            {kMoreTechnicalSupport, L"Technical Support"},
            {kMoreZentuOnline, L"Zentu Online"},
            {kMoreAbout, L"About"},
        });
}

}  // namespace zentu
