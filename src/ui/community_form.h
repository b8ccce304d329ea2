// TUninstallerCommunities_Form: the "Like it" window, whose pictures rate, share and follow the program and
// open the maker's download page.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"
#include "ui/scaled_window.h"
#include "update/community_window.h"

namespace zentu {

inline constexpr wchar_t kCommunityFormClass[] = L"TUninstallerCommunities_Form";

namespace community_control {
inline constexpr int kTitle = 950;  // Label_Title
inline constexpr int kDisplay = 951;
inline constexpr int kThanks = 952;  // Label_AMThanks
inline constexpr int kVote = 953;
inline constexpr int kShare = 954;
inline constexpr int kFollow = 955;
inline constexpr int kDownloadMore = 956;
inline constexpr int kRateStar = 960;  // Image_RateStar
inline constexpr int kShareEmail = 961;
inline constexpr int kShareFacebook = 962;
inline constexpr int kShareTwitter = 963;
inline constexpr int kFollowFacebook = 964;
inline constexpr int kFollowTwitter = 965;
inline constexpr int kFreeDownload = 966;  // ImageNote_FreeDownload with Label_FreeDownload drawn on it
}  // namespace community_control

class TUninstallerCommunities_Form final : public ScaledWindow {
public:
    // A message box owned by the window: text, caption and MB_ flags in, the button pressed out.
    using MessageBoxHandler =
        std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)>;
    // Opens a web page or the new e-mail message's address; false when nothing could open it.
    using PageOpener = std::function<bool(const std::wstring& address)>;

    // The platform outlives the window.
    explicit TUninstallerCommunities_Form(const Platform& platform);
    ~TUninstallerCommunities_Form() override;

    bool Create();  // hidden; false when it cannot be made
    // Centres the window over owner (the work area without one) and runs messages until it closes; the owner
    // is disabled meanwhile.
    void ShowModal(HWND owner);
    bool Visible() const noexcept { return showing_; }

    // Default ::MessageBoxW.
    void SetMessageBoxHandler(MessageBoxHandler handler) { messageBox_ = std::move(handler); }
    // Default: web pages through OpenWebPage, the e-mail address through the shell's "open".
    void SetPageOpener(PageOpener opener) { opener_ = std::move(opener); }

    const CommunityTexts& Texts() const noexcept { return texts_; }
    const CommunityLinks& Links() const noexcept { return links_; }
    // The Free Download button's picture now: 0 normal, 1 hover, 2 pressed.
    int FreeDownloadPictureIndex() const noexcept { return downloadPicture_; }
    // The hint the tooltip shows over a link picture; empty for other controls.
    std::wstring Hint(int id) const;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnCreate() override;
    void ApplyScale(const DpiScale& previous) override;
    void CreateFonts();
    void AddHint(int id, const std::wstring& hint);
    void OnPaint() override;
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    LRESULT OnControlColour(HDC dc, HWND control);
    void OnPictureMouse(int id, int event);
    void OnClick(int id);
    void OpenPage(const std::wstring& address);
    void OpenMailMessage();  // Image_Share_EmailClick
    void Layout() override;
    void Close();
    HWND Control(int id) const noexcept { return ::GetDlgItem(hwnd(), id); }
    const std::wstring& Caption(const wchar_t* key) const { return captions_.Text(key); }

    const Platform platform_;
    MessageTexts messages_;
    MessageTexts captions_;
    CommunityTexts texts_;
    CommunityLinks links_;
    MessageBoxHandler messageBox_;
    PageOpener opener_;
    UniqueHFont font_;
    UniqueHFont titleFont_;
    UniqueHFont rowFont_;
    UniqueHFont letterFont_;
    UniqueHFont downloadFont_;
    UniqueHBrush windowBrush_;
    HWND tooltip_ = nullptr;  // owned by the window, so destroyed with it
    int downloadPicture_ = 0;
};

}  // namespace zentu
