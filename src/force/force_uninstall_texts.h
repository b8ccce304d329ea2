// The forced uninstall window's texts: its messages ("Uninstaller_ForceUninstall_Form_M") and its control
// captions ("Uninstaller_ForceUninstall_Form"), each with its English default.
#pragma once

#include "frame/message_texts.h"

namespace zentu {

namespace force_message {
inline constexpr wchar_t kSelectAgain[] = L"M_SelectAgain";
inline constexpr wchar_t kUnknown[] = L"M_Unknown";
// The file dialog's filter: its two entries' names.
inline constexpr wchar_t kFilterPrograms[] = L"M_FilterPrograms";
inline constexpr wchar_t kFilterAllFiles[] = L"M_FilterAllFiles";
}  // namespace force_message

inline MessageTexts DefaultForceUninstallMessages() {
    using namespace force_message;
    return MessageTexts(L"Uninstaller_ForceUninstall_Form_M", {
                                                                  {kSelectAgain, L"Invalid path. Please select again!"},
                                                                  {kUnknown, L"Unknown"},
                                                                  {kFilterPrograms, L"Programs (*.exe)"},
                                                                  {kFilterAllFiles, L"All files (*.*)"},
                                                              });
}

namespace force_caption {
inline constexpr wchar_t kWindow[] = L"ForceUninstall_Form.Caption";
inline constexpr wchar_t kTitle[] = L"Label_Title.Caption";
inline constexpr wchar_t kInfo[] = L"Label_Info.Caption";
inline constexpr wchar_t kFileFullPath[] = L"Label_FileFullPath.Caption";
inline constexpr wchar_t kBrowseButton[] = L"Button_Browse.Caption";
inline constexpr wchar_t kProgramName[] = L"Label_ProgramExtractName.Caption";
inline constexpr wchar_t kSearchButton[] = L"Button_Serach.Caption";
inline constexpr wchar_t kDragInfo[] = L"Label_DragInfo.Caption";
inline constexpr wchar_t kNextInfo[] = L"Label_NextInfo.Caption";
inline constexpr wchar_t kNextButton[] = L"Button_Uninstall.Caption";
inline constexpr wchar_t kCancelButton[] = L"Button_Cancel.Caption";
inline constexpr wchar_t kColumnName[] = L"ListView_Search.Columns[0].Caption";
inline constexpr wchar_t kColumnSize[] = L"ListView_Search.Columns[1].Caption";
inline constexpr wchar_t kColumnDate[] = L"ListView_Search.Columns[2].Caption";
inline constexpr wchar_t kMenuUninstall[] = L"PM_FU_Uninstall.Caption";
inline constexpr wchar_t kMenuOpenFolder[] = L"PM_FU_OpenFolder.Caption";
inline constexpr wchar_t kMenuViewEntry[] = L"PM_FU_ViewEntry.Caption";
inline constexpr wchar_t kMenuSearchOnline[] = L"PM_FU_SearchOnline.Caption";
}  // namespace force_caption

inline MessageTexts DefaultForceUninstallCaptions() {
    using namespace force_caption;
    return MessageTexts(
        L"Uninstaller_ForceUninstall_Form",
        {
            {kWindow, L"Forced Uninstall"},
            {kTitle, L"Zentu Forced Uninstaller"},
            {kInfo, L"Uninstall programs and clean all leftover items thoroughly."},
            {kFileFullPath, L"File full path:"},
            {kBrowseButton, L"Browse..."},
            {kProgramName, L"Program's exact name:"},
            {kSearchButton, L"Search"},
            // The blank at the end is intended.
            {kDragInfo,
             L"You can browse or drag and drop a file here to delete a file or uninstall the file related program. "},
            {kNextInfo,
             L"After you press the \"Next\" button, Zentu Uninstaller will do the forced uninstall thoroughly."},
            {kNextButton, L"Next>"},
            {kCancelButton, L"Cancel"},
            {kColumnName, L"Display Name"},
            {kColumnSize, L"Size"},
            {kColumnDate, L"Install Date"},
            {kMenuUninstall, L"Uninstall"},
            {kMenuOpenFolder, L"Open File Folder"},
            {kMenuViewEntry, L"View Entry"},
            {kMenuSearchOnline, L"Search Online"},
        });
}

}  // namespace zentu
