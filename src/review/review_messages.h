// The review window's message keys and their English defaults ("Uninstaller_PowerScan_Form_M").
#pragma once

#include "frame/message_texts.h"

namespace zentu {

namespace review_message {
inline constexpr wchar_t kSureDeleteItems[] = L"M_SureDeleteItems";
inline constexpr wchar_t kDeleting[] = L"M_Deleting";
inline constexpr wchar_t kDeleteFinish[] = L"M_DeleteFinish";
inline constexpr wchar_t kSelectAll[] = L"M_SelectAll";
inline constexpr wchar_t kDeselectAll[] = L"M_DeselectAll";
inline constexpr wchar_t kOperation[] = L"M_Operation";
inline constexpr wchar_t kPowerfulScan[] = L"M_PowerfulScan";
inline constexpr wchar_t kDateTime[] = L"M_DateTime";
inline constexpr wchar_t kDeleteRegKey[] = L"M_DeleteRegKey";
inline constexpr wchar_t kDeleteRegValue[] = L"M_DeleteRegValue";
inline constexpr wchar_t kDeleteFile[] = L"M_DeleteFile";
inline constexpr wchar_t kDeleteFolder[] = L"M_DeleteFolder";
// A file that is still there and goes at the next restart: not to be read as gone.
inline constexpr wchar_t kDeleteFileAtRestart[] = L"M_DeleteFileAtRestart";
// Ends a section that a cancel cut short: the lines above it are all that was done.
inline constexpr wchar_t kDeletionCancelled[] = L"M_DeletionCancelled";
inline constexpr wchar_t kLogNotWritten[] = L"M_LogNotWritten";
// An item that is still there after the deletion: its own line, so a failure never reads as done.
inline constexpr wchar_t kCouldNotDelete[] = L"M_CouldNotDelete";
// The header when programs in the tree are still installed (their uninstaller did not remove them): the only
// program, or some of several, named after the text.
inline constexpr wchar_t kStillInstalledOnly[] = L"M_StillInstalledOnly";
inline constexpr wchar_t kStillInstalledSome[] = L"M_StillInstalledSome";
// The header after a deletion: what happened to the items tried, "%d" their number; the parts that apply are
// joined with "; " and end with ".".
inline constexpr wchar_t kDeletedOne[] = L"M_DeletedOne";
inline constexpr wchar_t kDeletedMany[] = L"M_DeletedMany";
inline constexpr wchar_t kDeletedAtRestart[] = L"M_DeletedAtRestart";
inline constexpr wchar_t kNotDeleted[] = L"M_NotDeleted";
// The log header uses kLog, kAppVersion, kOSVersion and kDateTime too, and DefaultLogHeaderTexts
// repeats their keys and defaults as literals under the same section name; a change to one of the
// four has to be made in both places to keep them alike.
inline constexpr wchar_t kLog[] = L"M_Log";
inline constexpr wchar_t kAppVersion[] = L"M_AppVersion";
inline constexpr wchar_t kOSVersion[] = L"M_OSVersion";
}  // namespace review_message

inline MessageTexts DefaultReviewMessages() {
    using namespace review_message;
    return MessageTexts(L"Uninstaller_PowerScan_Form_M",
                        {
                            {kSureDeleteItems, L"Are you sure you want to delete the selected items?"},
                            {kDeleting, L"Deleting"},
                            {kDeleteFinish, L"Delete finished."},
                            {kSelectAll, L"Select All"},
                            {kDeselectAll, L"Deselect All"},
                            {kOperation, L"Operation"},
                            {kPowerfulScan, L"Powerful Scan"},
                            {kDateTime, L"Date"},
                            {kDeleteRegKey, L"Deleted Registry Key"},
                            {kDeleteRegValue, L"Deleted Registry Value"},
                            {kDeleteFile, L"Delete File"},
                            {kDeleteFolder, L"Delete Folder"},
                            {kDeleteFileAtRestart, L"Delete File at restart"},
                            {kDeletionCancelled, L"Deletion cancelled: the remaining items were left."},
                            {kLogNotWritten, L"The log could not be written:"},
                            {kCouldNotDelete, L"Could not delete"},
                            {kStillInstalledOnly, L"This program is still installed: nothing of it is checked."},
                            {kStillInstalledSome, L"Still installed, nothing of them is checked:"},
                            {kDeletedOne, L"Deleted 1 item"},
                            {kDeletedMany, L"Deleted %d items"},
                            {kDeletedAtRestart, L"%d will be deleted at the next restart"},
                            {kNotDeleted, L"%d could not be deleted"},
                            {kLog, L"Log"},
                            {kAppVersion, L"Application Version:"},
                            {kOSVersion, L"Operation System Version:"},
                        });
}

}  // namespace zentu
