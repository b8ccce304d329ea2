// The about window's texts ("Uninstaller_UninstallerAbout_Form"): its captions with their English
// defaults and the version label.
#pragma once

#include <string>

#include "frame/message_texts.h"
#include "platform/platform.h"
#include "product_pages.h"

namespace zentu {

namespace about_caption {
inline constexpr wchar_t kWindow[] = L"UninstallerAbout_Form.Caption";
inline constexpr wchar_t kThanks[] = L"Label_Thanks.Caption";
inline constexpr wchar_t kThanksNameList[] = L"Label_ThanksNameList.Caption";
inline constexpr wchar_t kLegalNotice1[] = L"Label_LegalNotice1.Caption";
inline constexpr wchar_t kLegalNotice2[] = L"Label_LegalNotice2.Caption";
inline constexpr wchar_t kOkButton[] = L"Button_OK.Caption";
}  // namespace about_caption

inline MessageTexts DefaultAboutCaptions() {
    using namespace about_caption;
    return MessageTexts(L"Uninstaller_UninstallerAbout_Form",
                        {
                            {kWindow, L"About"},
                            {kThanks, L"Thanks to the following people for their great contributions:"},
                            {kThanksNameList, L"The Zentu team and everyone who reported a problem or translated."},
                            {kLegalNotice1, product_pages::kCopyright},
                            {kLegalNotice2, L"All rights reserved."},
                            {kOkButton, L"OK"},
                        });
}

struct AboutTexts {
    std::wstring caption;
    std::wstring version;  // Label_VersionDetails: "v" and the program's file version
    std::wstring thanks;
    std::wstring thanksNames;
    std::wstring legalNotice1;
    std::wstring legalNotice2;
    std::wstring okButton;
};

// The texts the window shows; the version comes from the own executable's version resource
// ("vUnknown" without one).
AboutTexts MakeAboutTexts(const Platform& platform, const MessageTexts& captions);

}  // namespace zentu
