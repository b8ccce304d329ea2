// TUninstallerAbout_Form: the about window, with its drawn header, the version, the thanks and the legal lines.
#pragma once

#include "platform/platform.h"
#include "ui/scaled_window.h"
#include "update/about_window.h"

namespace zentu {

inline constexpr wchar_t kAboutFormClass[] = L"TUninstallerAbout_Form";

namespace about_control {
inline constexpr int kVersionDetails = 900;  // Label_VersionDetails
inline constexpr int kThanks = 901;
inline constexpr int kThanksNameList = 902;
inline constexpr int kLegalNotice1 = 903;
inline constexpr int kLegalNotice2 = 904;
inline constexpr int kOk = 1;  // IDOK, so that Enter presses it
}  // namespace about_control

class TUninstallerAbout_Form final : public ScaledWindow {
public:
    // The platform outlives the window.
    explicit TUninstallerAbout_Form(const Platform& platform);
    ~TUninstallerAbout_Form() override;

    bool Create();  // hidden; false when it cannot be made
    // Centres the window over owner (the work area without one) and runs messages until it closes; the owner
    // is disabled meanwhile.
    void ShowModal(HWND owner);
    bool Visible() const noexcept { return showing_; }

    const AboutTexts& Texts() const noexcept { return texts_; }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnCreate() override;
    void OnPaint() override;
    LRESULT OnControlColour(HDC dc, HWND control);
    void ApplyScale(const DpiScale& previous) override;
    void CreateFonts();
    void Layout() override;
    void Close();
    HWND Control(int id) const noexcept { return ::GetDlgItem(hwnd(), id); }

    const Platform platform_;
    AboutTexts texts_;
    UniqueHFont font_;
    UniqueHFont boldFont_;
    UniqueHFont nameFont_;
    UniqueHBrush headerBrush_;
    UniqueHBrush windowBrush_;
};

}  // namespace zentu
