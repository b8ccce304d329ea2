// The review window's control captions ("Uninstaller_PowerScan_Form"), each with its English default.
#pragma once

#include "frame/message_texts.h"

namespace zentu {

namespace review_caption {
// Display() looks these captions up on each call, so a text changed through Captions() shows at
// the next redraw.
inline constexpr wchar_t kWindow[] = L"PowerScan_Form.Caption";
inline constexpr wchar_t kTitle[] = L"Label_UninstallScanTitle.Caption";
inline constexpr wchar_t kDeleteButton[] = L"Button_Delete.Caption";
inline constexpr wchar_t kCancelButton[] = L"Button_Cancel.Caption";
}  // namespace review_caption

// There is no Select All entry, because that caption switches between two texts and comes from
// ReviewChecks, which is given the M_ messages instead.
inline MessageTexts DefaultReviewCaptions() {
    using namespace review_caption;
    return MessageTexts(L"Uninstaller_PowerScan_Form", {
                                                           {kWindow, L"Powerful Scan"},
                                                           {kTitle, L"Found leftover items. Please select to delete."},
                                                           {kDeleteButton, L"Delete"},
                                                           {kCancelButton, L"Cancel"},
                                                       });
}

}  // namespace zentu
