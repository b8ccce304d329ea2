// The uninstall window's control captions ("Uninstaller_Uninstalling_Form"), each with its English default.
#pragma once

#include "frame/message_texts.h"

namespace zentu {

namespace uninstall_caption {
// These are lookup keys, not shown text: the presenter hands them to Text(), and
// DefaultUninstallCaptions pairs each one with its English wording.
inline constexpr wchar_t kWindow[] = L"Uninstalling_Form.Caption";
inline constexpr wchar_t kUninstallMode[] = L"Label_UninstallMode.Caption";
inline constexpr wchar_t kStandard[] = L"Label_Standard.Caption";
inline constexpr wchar_t kAdvanced[] = L"Label_Advanced.Caption";
inline constexpr wchar_t kRestorePointInfo[] = L"Label_CreateRestore_Info.Caption";
// The key says "Dont", but the meaning is positive: a tick stands for creating the restore point,
// as the default text and CreateRestorePointChecked() both have it.
inline constexpr wchar_t kCheckBox[] = L"CheckBox_DontCreateRestorePoint.Caption";
inline constexpr wchar_t kUninstallInfo[] = L"Label_StdCall_Info.Caption";
inline constexpr wchar_t kPowerScanning[] = L"Label_PowerScanning.Caption";
inline constexpr wchar_t kPowerScanInfo[] = L"Label_PowerscanInfo.Caption";
// Has the same English default as kPowerScanning, but a key of its own, so the button and the row
// title can be worded apart.
inline constexpr wchar_t kScanButton[] = L"Button_Scan.Caption";
inline constexpr wchar_t kCancelButton[] = L"Button_Cancel.Caption";
}  // namespace uninstall_caption

// Each key above has an entry here, and a new key needs one too. The titles of the first two rows
// are absent because Display takes them from the run's labels.
inline MessageTexts DefaultUninstallCaptions() {
    using namespace uninstall_caption;
    return MessageTexts(
        L"Uninstaller_Uninstalling_Form",
        {
            {kWindow, L"Uninstalling"},
            {kUninstallMode, L"Uninstall Mode:"},
            {kStandard, L"Standard"},
            {kAdvanced, L"Advanced"},
            {kRestorePointInfo,
             L"Create a restore point here and you can undo the changes if something unexpected happened."},
            {kCheckBox, L"Create restore point before uninstalling."},
            {kUninstallInfo, L"Built-in uninstall by using the application's uninstaller."},
            {kPowerScanning, L"Powerful Scan"},
            {kPowerScanInfo, L"Scan for leftover items in the Registry and on the hard drive."},
            {kScanButton, L"Powerful Scan"},
            {kCancelButton, L"Cancel"},
        });
}

}  // namespace zentu
