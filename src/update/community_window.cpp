/*
 * Builds the community window's texts and link addresses and picks its button picture. The
 * functions keep no state: texts come from the message table with the program name filled in, and
 * links from the product page constants, with a referrer added to some of them.
 */
#include "update/community_window.h"

#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "product_pages.h"
#include "update/web_pages.h"

namespace zentu {

namespace {

constexpr wchar_t kFacebookShare[] = L"https://www.facebook.com/sharer/sharer.php?u=";
constexpr wchar_t kTwitterPost[] = L"https://twitter.com/intent/tweet?text=";
constexpr wchar_t kTweetText[] =
    L"Check Zentu Uninstaller! It helps you uninstall and remove unwanted programs from your computer fast and "
    L"easily.";
constexpr wchar_t kMailStart[] =
    L"mailto:?subject=Try Zentu Uninstaller!&body=It helps you uninstall and remove unwanted programs and folders "
    L"from your computer fast and easily.";

// Takes the text by value, so the table's message stays untouched; a text without "%s" comes back
// unchanged.
std::wstring WithName(std::wstring text, const std::wstring& name) {
    ReplaceAll(text, L"%s", name);
    return text;
}

// A query value: its UTF-8 bytes form-encoded.
std::wstring QueryValue(const std::wstring& text) { return UrlEncodeBytes(Utf8FromWide(text)); }

}  // namespace

CommunityTexts MakeCommunityTexts(const MessageTexts& messages, const std::wstring& programName) {
    using namespace community_message;
    // The order must match the fields of CommunityTexts: all are strings, so the compiler would
    // accept a swapped pair.
    return {WithName(messages.Text(kTitle), programName), WithName(messages.Text(kDisplay), programName),
            WithName(messages.Text(kVote), programName), WithName(messages.Text(kShare), programName),
            WithName(messages.Text(kSMFailed), programName)};
}

CommunityLinks MakeCommunityLinks() {
    using namespace product_pages;
    const std::wstring product(kProductPage);
    CommunityLinks links;
    links.rating = kRatingPage;
    // The referrer goes on before the encoding, so it stays part of the shared address instead of
    // becoming a parameter of the share page.
    links.facebookShare = kFacebookShare + QueryValue(WithReferrer(product, L"facebook"));
    // Text, space and address are encoded together as a single value, since the post is one query
    // parameter.
    links.twitterPost = kTwitterPost + QueryValue(std::wstring(kTweetText) + L" " + WithReferrer(product, L"twitter"));
    links.facebookFollow = kFacebookPage;
    links.twitterFollow = kTwitterPage;
    links.download = WithReferrer(kDownloadPage, L"Uninstaller");
    links.mail = std::wstring(kMailStart) + L"  " + product;
    return links;
}

int FreeDownloadPicture(ButtonMouse event) {
    switch (event) {
        case ButtonMouse::Enter:
            return 1;
        case ButtonMouse::LeftDown:
            return 2;
        // LeftUp and Leave both land here, so releasing the button over the picture shows the
        // normal one until the next Enter.
        default:
            return 0;
    }
}

}  // namespace zentu
