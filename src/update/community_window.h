// The community ("Like it") window's texts and the addresses its links open.
#pragma once

#include <string>

#include "frame/message_texts.h"

namespace zentu {

// The default name for MakeCommunityTexts, which puts it where a message has "%s".
inline constexpr wchar_t kCommunityProgramName[] = L"Zentu Uninstaller";

namespace community_message {
// Keys into the message table. The default texts of kTitle, kDisplay, kVote, kShare and kSMFailed
// hold "%s", and MakeCommunityTexts reads exactly these five.
inline constexpr wchar_t kTitle[] = L"M_Title";
inline constexpr wchar_t kDisplay[] = L"M_Display";
inline constexpr wchar_t kVote[] = L"M_Vote";
inline constexpr wchar_t kShare[] = L"M_Share";
// The hint keys from here to kFTWHint have default texts without a placeholder and no field in
// CommunityTexts, so a caller takes them from the table itself.
inline constexpr wchar_t kRateHint[] = L"M_RateHint";
inline constexpr wchar_t kSEMHint[] = L"M_SEMHint";
inline constexpr wchar_t kSFBHint[] = L"M_SFBHint";
inline constexpr wchar_t kSTWHint[] = L"M_STWHint";
inline constexpr wchar_t kFFBHint[] = L"M_FFBHint";
inline constexpr wchar_t kFTWHint[] = L"M_FTWHint";
// Supplies the mailFailed field, the text for a PC without e-mail software.
inline constexpr wchar_t kSMFailed[] = L"M_SMFailed";
}  // namespace community_message

// The texts keep their raw "%s" in this table. Only MakeCommunityTexts replaces it, turning "Rate
// %s:" into "Rate Zentu Uninstaller:" with the default name, so showing one of those entries
// directly would show the placeholder.
inline MessageTexts DefaultCommunityMessages() {
    using namespace community_message;
    return MessageTexts(
        L"Uninstaller_UninstallerCommunities_Form_M",
        {
            {kTitle, L"If you like %s, your friends and family will love it too!"},
            {kDisplay,
             L"Please share %s in any way you feel handy, like email, blog or forums, so that your friends and "
             L"family can also benefit from this free tool!"},
            {kVote, L"Rate %s:"},
            {kShare, L"Share %s:"},
            {kRateHint, L"Click here to rate"},
            {kSEMHint, L"Share it with Email"},
            {kSFBHint, L"Share it on Facebook"},
            {kSTWHint, L"Share it on Twitter"},
            {kFFBHint, L"Follow us on Facebook"},
            {kFTWHint, L"Follow us on Twitter"},
            {kSMFailed, L"It seems you don't have Email software installed on your PC. Please share %s in other ways."},
        });
}

namespace community_caption {
// Captions live in a table apart from the messages, under a section name without the "_M" ending,
// so a key must be looked up in the table it belongs to.
inline constexpr wchar_t kWindow[] = L"UninstallerCommunities_Form.Caption";
inline constexpr wchar_t kThanks[] = L"Label_AMThanks.Caption";
inline constexpr wchar_t kFollow[] = L"Label_Follow.Caption";
inline constexpr wchar_t kDownloadMore[] = L"Label_DownloadMore.Caption";
inline constexpr wchar_t kFreeDownload[] = L"Label_FreeDownload.Caption";
}  // namespace community_caption

// None of these defaults holds "%s", so they can go to the controls as they are, without passing
// through MakeCommunityTexts.
inline MessageTexts DefaultCommunityCaptions() {
    using namespace community_caption;
    return MessageTexts(L"Uninstaller_UninstallerCommunities_Form",
                        {
                            {kWindow, L"Like it"},
                            {kThanks, L"Millions of thanks from Zentu."},
                            {kFollow, L"Follow us:"},
                            {kDownloadMore, L"Download more freeware from Zentu:"},
                            {kFreeDownload, L"Free Download"},
                        });
}

// The messages with the program name put in for "%s".
struct CommunityTexts {
    // MakeCommunityTexts fills this struct by position, so moving or inserting a field means
    // changing its brace list as well.
    std::wstring title;
    std::wstring display;
    std::wstring vote;
    std::wstring share;
    std::wstring mailFailed;
};
CommunityTexts MakeCommunityTexts(const MessageTexts& messages,
                                  const std::wstring& programName = kCommunityProgramName);

// Every address of the window, from the product pages of the build.
struct CommunityLinks {
    std::wstring rating;
    // The two share links carry the product page inside an encoded query value, while the follow
    // links are the plain page addresses.
    std::wstring facebookShare;
    std::wstring twitterPost;
    std::wstring facebookFollow;
    std::wstring twitterFollow;
    std::wstring download;
    std::wstring mail;  // the new e-mail message
};
// Takes no input and builds the same strings on each call, so a caller may keep the result.
CommunityLinks MakeCommunityLinks();

// The Free Download button's picture after a mouse event: 0 normal, 1 hover, 2 pressed.
enum class ButtonMouse { Enter, LeftDown, LeftUp, Leave };
// Depends on the latest event alone, with no memory of earlier ones: Enter, LeftDown, LeftUp gives
// 1, 2, 0.
int FreeDownloadPicture(ButtonMouse event);

}  // namespace zentu
