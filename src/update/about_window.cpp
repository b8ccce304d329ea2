/*
 * Gathers the about window's texts in one pass, taking the captions from the given table and the
 * version from the executable.
 */
#include "update/about_window.h"

#include "frame/version_routines.h"

namespace zentu {

AboutTexts MakeAboutTexts(const Platform& platform, const MessageTexts& captions) {
    using namespace about_caption;
    AboutTexts texts;
    texts.caption = captions.Text(kWindow);
    // Read from the file on each call, so the label follows the executable's resource rather than
    // a constant here.
    texts.version =
        L"v" + GetVersionField(platform.versions, platform.system.GetExecutablePath(), version_field::kFileVersion);
    texts.thanks = captions.Text(kThanks);
    texts.thanksNames = captions.Text(kThanksNameList);
    texts.legalNotice1 = captions.Text(kLegalNotice1);
    texts.legalNotice2 = captions.Text(kLegalNotice2);
    texts.okButton = captions.Text(kOkButton);
    return texts;
}

}  // namespace zentu
