// The log manager's texts: its messages ("Uninstaller_LogManager_Form_M") and its control captions
// ("Uninstaller_LogManager_Form"), each with its English default.
#pragma once

#include "frame/message_texts.h"

namespace zentu {

namespace log_manager_message {
inline constexpr wchar_t kSureDelSelect[] = L"M_SureDelSelect";
inline constexpr wchar_t kSureDelAll[] = L"M_SureDelAll";
// Drawn in the list area while there is no log file to list.
inline constexpr wchar_t kNoLogs[] = L"M_NoLogs";
}  // namespace log_manager_message

inline MessageTexts DefaultLogManagerMessages() {
    using namespace log_manager_message;
    return MessageTexts(
        L"Uninstaller_LogManager_Form_M",
        {
            {kSureDelSelect, L"Are you sure you want to delete the selected file? The deletion CANNOT be restored."},
            {kSureDelAll, L"Are you sure you want to delete all files? The deletion CANNOT be restored."},
            {kNoLogs, L"No logs yet."},
        });
}

namespace log_manager_caption {
// Caption keys join a control's name and the property they fill, so Button_Delete.Caption here and
// in review_caption are equal strings; only the section name given to MessageTexts tells the two
// windows apart.
inline constexpr wchar_t kWindow[] = L"LogManager_Form.Caption";
inline constexpr wchar_t kTitle[] = L"Label_Title.Caption";
inline constexpr wchar_t kInfo[] = L"Label_Info.Caption";
inline constexpr wchar_t kOpenButton[] = L"Button_Open.Caption";
inline constexpr wchar_t kDeleteButton[] = L"Button_Delete.Caption";
inline constexpr wchar_t kDeleteAllButton[] = L"Button_DeleteAll.Caption";
inline constexpr wchar_t kCancelButton[] = L"Button_Cancel.Caption";
}  // namespace log_manager_caption

// The using directive is kept inside the function: review_caption also declares kWindow, kTitle,
// kDeleteButton and kCancelButton, so at namespace scope the bare names would become ambiguous in
// a source file that includes both headers.
inline MessageTexts DefaultLogManagerCaptions() {
    using namespace log_manager_caption;
    return MessageTexts(L"Uninstaller_LogManager_Form", {
                                                            {kWindow, L"Uninstall Log Manager"},
                                                            {kTitle, L"Zentu Uninstall Log File List"},
                                                            {kInfo, L"You can view all the uninstall log files below."},
                                                            {kOpenButton, L"Open"},
                                                            {kDeleteButton, L"Delete"},
                                                            {kDeleteAllButton, L"Delete All"},
                                                            {kCancelButton, L"Cancel"},
                                                        });
}

}  // namespace zentu
