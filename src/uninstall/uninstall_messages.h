// The uninstall run's message keys and their English defaults ("Uninstaller_Uninstalling_Form_M").
#pragma once

#include "frame/message_texts.h"

namespace zentu {

namespace uninstall_message {
inline constexpr wchar_t kNoLeftFind[] = L"M_NoLeftFind";
inline constexpr wchar_t kCreateRestorePoint[] = L"M_CreateRestorePoint";
inline constexpr wchar_t kCreateRPFinish[] = L"M_CreateRPFinish";
inline constexpr wchar_t kCreateRPSkip[] = L"M_CreateRPSkip";
// A restore point asked for and not created: the step's row, and "Restore Point:failed" in each log section
// of the run.
inline constexpr wchar_t kCreateRPFailed[] = L"M_CreateRPFailed";
inline constexpr wchar_t kRestorePoint[] = L"M_RestorePoint";
inline constexpr wchar_t kStandardUninstall[] = L"M_StandardUninstall";
inline constexpr wchar_t kUninstallFinish[] = L"M_UninstallFinish";
inline constexpr wchar_t kLogNotWritten[] = L"M_LogNotWritten";
inline constexpr wchar_t kOperation[] = L"M_Operation";
inline constexpr wchar_t kDateTime[] = L"M_DateTime";
inline constexpr wchar_t kForcedUninstall[] = L"M_ForcedUninstall";
inline constexpr wchar_t kSureNotCreateNextTime[] = L"M_SureNotCreateNextTime";
// After the operation in the log: an uninstaller that failed or did not start, and why.
inline constexpr wchar_t kFailed[] = L"M_Failed";
inline constexpr wchar_t kExitCode[] = L"M_ExitCode";
inline constexpr wchar_t kNotStarted[] = L"M_NotStarted";
inline constexpr wchar_t kFileNotFound[] = L"M_FileNotFound";
inline constexpr wchar_t kPathNotFound[] = L"M_PathNotFound";
inline constexpr wchar_t kAccessDenied[] = L"M_AccessDenied";
inline constexpr wchar_t kNotAProgram[] = L"M_NotAProgram";
inline constexpr wchar_t kSystemError[] = L"M_SystemError";
// A program whose uninstall key outlived its uninstaller: on the log's operation line, the step's row and the
// end's message, so that nobody takes it for removed.
inline constexpr wchar_t kStillInstalledNote[] = L"M_StillInstalledNote";
inline constexpr wchar_t kStillInstalledRow[] = L"M_StillInstalledRow";
inline constexpr wchar_t kStillInstalledMessage[] = L"M_StillInstalledMessage";
// A quiet run: the operation in the log, and why an entry was not started.
inline constexpr wchar_t kQuietUninstall[] = L"M_QuietUninstall";
inline constexpr wchar_t kNoQuietUninstall[] = L"M_NoQuietUninstall";
}  // namespace uninstall_message

inline MessageTexts DefaultUninstallMessages() {
    using namespace uninstall_message;
    return MessageTexts(
        L"Uninstaller_Uninstalling_Form_M",
        {
            {kNoLeftFind, L"No left items found."},
            {kCreateRestorePoint, L"Creating System Restore Point"},
            {kCreateRPFinish, L"Creating System Restore Point finished."},
            {kCreateRPSkip, L"Creating System Restore Point skipped."},
            {kCreateRPFailed, L"Creating System Restore Point failed."},
            {kRestorePoint, L"Restore Point"},
            {kStandardUninstall, L"Standard Uninstall"},
            {kUninstallFinish, L"Uninstall finished."},
            {kLogNotWritten, L"The log could not be written:"},
            {kOperation, L"Operation"},
            {kDateTime, L"Date"},
            {kForcedUninstall, L"Forced Uninstall"},
            {kSureNotCreateNextTime,
             L"Are you sure that you want to cancel creating restore point before uninstalling?"},
            {kFailed, L"failed"},
            {kExitCode, L"exit code"},
            {kNotStarted, L"not started"},
            {kFileNotFound, L"the file was not found"},
            {kPathNotFound, L"the folder was not found"},
            {kAccessDenied, L"access was denied"},
            {kNotAProgram, L"the file is not a program"},
            {kSystemError, L"error"},
            {kStillInstalledNote, L"still installed"},
            {kStillInstalledRow, L"Still installed:"},
            {kStillInstalledMessage, L"Still installed: its uninstaller did not remove it (declined or failed):"},
            {kQuietUninstall, L"Quiet Uninstall"},
            {kNoQuietUninstall, L"no quiet uninstall known"},
        });
}

}  // namespace zentu
