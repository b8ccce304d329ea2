// The about and community windows under Wine: real windows shown modally, driven with messages from inside
// their own message loops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/version_routines.h"
#include "gui_test_support.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "product_pages.h"
#include "ui/about_form.h"
#include "ui/community_form.h"
#include "ui/dpi_scale.h"
#include "ui/ui_windows_header.h"

namespace zentu {
namespace {

using gui_test::TakeScreenshot;
using gui_test::WindowText;

// Ties WhileShownModally, which posts this number, to RunTestStep, which waits for it. It lies in
// the WM_APP range, which Windows leaves to applications, so no system message can set off a step.
constexpr UINT kTestStepMessage = WM_APP + 0x3A0;

// Subclass procedure that runs one test step inside the window's modal loop. The step arrives as
// the subclass's reference data, a pointer to the caller's std::function. The subclass comes off
// before the step runs, so the step fires once and a later WhileShownModally can install a new
// pointer under the same id.
LRESULT CALLBACK RunTestStep(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR step) {
    // Everything else, including the messages that the step itself sends, must reach the window's
    // own procedure, or the window would not behave as it does in use.
    if (message != kTestStepMessage) return ::DefSubclassProc(window, message, wParam, lParam);
    ::RemoveWindowSubclass(window, &RunTestStep, id);
    (*reinterpret_cast<const std::function<void()>*>(step))();
    // Whatever the step left open closes, so that a failed check never leaves the loop running.
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}

// Calls showModal and runs step from inside the window's modal loop, once it takes messages.
void WhileShownModally(HWND window, const std::function<void()>& step, const std::function<void()>& showModal) {
    // Only the address of step is stored, which is enough because showModal returns before the
    // caller's function object goes away. A failed ASSERT leaves just this helper, not the test,
    // so the tests also check a stepRan flag or the window's state afterwards.
    ASSERT_TRUE(::SetWindowSubclass(window, &RunTestStep, 1, reinterpret_cast<DWORD_PTR>(&step)));
    // Posted, not sent: a sent message would run the step at once, while the window is still
    // hidden. A posted one waits in the thread's queue until the loop inside showModal fetches it.
    ASSERT_TRUE(::PostMessageW(window, kTestStepMessage, 0, 0));
    showModal();
}

// The buffer starts zeroed, so a failed call gives an empty string; a name longer than 255
// characters would be cut.
std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// A client rectangle starts at 0,0, so its right and bottom edges are the width and height. A
// failed call leaves 0 by 0, which the size checks then report.
SIZE ClientSize(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

// Works in screen coordinates, so that two windows can be compared. A frame at 120,90 of 900 by
// 640 gives (120 + 1020) / 2 = 570 and (90 + 730) / 2 = 410. Integer division drops a half pixel
// when the sum is odd.
POINT Centre(HWND window) {
    RECT frame{};
    ::GetWindowRect(window, &frame);
    return POINT{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

// A plain top-level window to own the modal ones.
class OwnerWindow {
public:
    // Uses the system's static control class, so no window class has to be registered for it. It
    // is visible from the start and placed off the screen's corner, which gives the centring
    // checks a definite frame to compare with.
    OwnerWindow()
        : window_(::CreateWindowExW(0, WC_STATICW, L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 900, 640,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)) {}
    ~OwnerWindow() { ::DestroyWindow(window_); }
    // The destructor destroys the handle, so a copy would destroy the same window twice.
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_;
};

void ExpectFixedDialogFrame(HWND window) {
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_CAPTION);
    // One test for three bits: the result is nonzero as soon as the window can be resized,
    // minimized or maximized.
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

// Sends the press and release straight to the control, in its client coordinates, so the real
// mouse pointer plays no part. Both calls return after the control has handled them, so a caller
// can check the outcome on the next line.
void Click(HWND control) {
    ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

class AboutCommunityGuiTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because the common control classes must be
    // registered before a form creates controls of them.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    // A new one for each test. As a fixture member it outlives the forms, which are local to the
    // test bodies and are built on its platform().
    Win32Platform win32;
};

TEST_F(AboutCommunityGuiTest, TheAboutWindowShowsTheFileVersionAndTheThanksAndClosesWithOk) {
    TUninstallerAbout_Form about(win32.platform());
    ASSERT_TRUE(about.Create());
    const HWND window = about.hwnd();
    EXPECT_EQ(ClassName(window), L"TUninstallerAbout_Form");
    EXPECT_EQ(WindowText(window), L"About");
    // The expected sizes are design values put through the window's own DPI, so the checks do not
    // depend on the display's scaling.
    const DpiScale scale(DpiOfWindow(window));
    EXPECT_EQ(ClientSize(window).cx, scale(528));
    EXPECT_EQ(ClientSize(window).cy, scale(286));
    ExpectFixedDialogFrame(window);
    EXPECT_FALSE(::IsWindowVisible(window));

    // The test program's own version resource says 7.6.5.4.
    const std::wstring ownVersion = GetVersionField(
        win32.platform().versions, win32.platform().system.GetExecutablePath(), version_field::kFileVersion);
    EXPECT_EQ(ownVersion, L"7.6.5.4");
    EXPECT_EQ(WindowText(::GetDlgItem(window, about_control::kVersionDetails)), L"v" + ownVersion);
    EXPECT_EQ(WindowText(::GetDlgItem(window, about_control::kThanks)),
              L"Thanks to the following people for their great contributions:");
    EXPECT_FALSE(WindowText(::GetDlgItem(window, about_control::kThanksNameList)).empty());
    EXPECT_EQ(WindowText(::GetDlgItem(window, about_control::kLegalNotice1)), product_pages::kCopyright);
    EXPECT_FALSE(WindowText(::GetDlgItem(window, about_control::kLegalNotice2)).empty());
    const HWND ok = ::GetDlgItem(window, about_control::kOk);
    EXPECT_EQ(WindowText(ok), L"OK");

    OwnerWindow owner;
    // Set inside the step and checked after the loop; without it, a step that never ran would skip
    // its checks unnoticed.
    bool stepRan = false;
    WhileShownModally(
        window,
        [&] {
            stepRan = true;
            EXPECT_TRUE(about.Visible());
            EXPECT_TRUE(::IsWindowVisible(window));
            EXPECT_FALSE(::IsWindowEnabled(owner.get())) << "the owner stays usable behind a modal window";
            const POINT centre = Centre(window);
            const POINT ownerCentre = Centre(owner.get());
            // The tolerance of one pixel takes up the halves lost in Centre and in the window's
            // own centring.
            EXPECT_NEAR(centre.x, ownerCentre.x, 1);
            EXPECT_NEAR(centre.y, ownerCentre.y, 1);
            EXPECT_TRUE(TakeScreenshot(window, L"about_window")) << "no screenshot was taken";
            ::SendMessageW(ok, BM_CLICK, 0, 0);
            // BM_CLICK is sent, so the closing is done by now. RunTestStep still sends WM_CLOSE
            // afterwards, which reaches a window that is already hidden.
            EXPECT_FALSE(about.Visible()) << "OK did not close the window";
        },
        [&] { about.ShowModal(owner.get()); });
    EXPECT_TRUE(stepRan);
    EXPECT_FALSE(about.Visible());
    EXPECT_FALSE(::IsWindowVisible(window));
    // The owner was disabled during the loop and must be enabled again, or the user could not get
    // back to it.
    EXPECT_TRUE(::IsWindowEnabled(owner.get()));

    // The window lives on and shows again; Esc closes it too.
    stepRan = false;
    // The second showing reuses the same handle, so closing may only hide the window, not destroy
    // it. It also covers ShowModal without an owner.
    WhileShownModally(
        window,
        [&] {
            stepRan = true;
            EXPECT_TRUE(about.Visible());
            ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
            EXPECT_FALSE(about.Visible());
        },
        [&] { about.ShowModal(nullptr); });
    EXPECT_TRUE(stepRan);
}

TEST_F(AboutCommunityGuiTest, TheCommunityWindowShowsItsTextsAndHintsWithTheProgramName) {
    TUninstallerCommunities_Form community(win32.platform());
    ASSERT_TRUE(community.Create());
    const HWND window = community.hwnd();
    EXPECT_EQ(ClassName(window), L"TUninstallerCommunities_Form");
    EXPECT_EQ(WindowText(window), L"Like it");
    const DpiScale scale(DpiOfWindow(window));
    EXPECT_EQ(ClientSize(window).cx, scale(633));
    EXPECT_EQ(ClientSize(window).cy, scale(406));
    ExpectFixedDialogFrame(window);

    using namespace community_control;
    const struct {
        int id;
        const wchar_t* text;
    } labels[] = {
        {kTitle, L"If you like Zentu Uninstaller, your friends and family will love it too!"},
        {kDisplay,
         L"Please share Zentu Uninstaller in any way you feel handy, like email, blog or forums, so that your "
         L"friends and family can also benefit from this free tool!"},
        {kThanks, L"Millions of thanks from Zentu."},
        {kVote, L"Rate Zentu Uninstaller:"},
        {kShare, L"Share Zentu Uninstaller:"},
        {kFollow, L"Follow us:"},
        {kDownloadMore, L"Download more freeware from Zentu:"},
        {kFreeDownload, L"Free Download"},
    };
    // The control's id goes into the failure message, since the loop gives every row the same
    // source line.
    for (const auto& label : labels) EXPECT_EQ(WindowText(::GetDlgItem(window, label.id)), label.text) << label.id;

    const struct {
        int id;
        const wchar_t* hint;
    } hints[] = {
        {kRateStar, L"Click here to rate"},          {kShareEmail, L"Share it with Email"},
        {kShareFacebook, L"Share it on Facebook"},   {kShareTwitter, L"Share it on Twitter"},
        {kFollowFacebook, L"Follow us on Facebook"}, {kFollowTwitter, L"Follow us on Twitter"},
    };
    for (const auto& hint : hints) EXPECT_EQ(community.Hint(hint.id), hint.hint) << hint.id;
    // A control without a hint gives an empty string.
    EXPECT_EQ(community.Hint(kTitle), L"");
}

TEST_F(AboutCommunityGuiTest, EachCommunityPictureOpensItsAddressAndAMailThatCannotOpenIsReported) {
    TUninstallerCommunities_Form community(win32.platform());
    std::vector<std::wstring> opened;
    bool mailOpens = false;
    // Stands in for the browser and mail program: it notes the address and reports success, except
    // for mailto: addresses while mailOpens is false. The flag is captured by reference, so the
    // step below can switch the outcome midway.
    community.SetPageOpener([&](const std::wstring& address) {
        opened.push_back(address);
        return address.rfind(L"mailto:", 0) != 0 || mailOpens;
    });
    struct Shown {
        HWND owner;
        std::wstring text;
        std::wstring caption;
        UINT flags;
    };
    std::vector<Shown> messages;
    // Notes the message instead of showing a box, which would wait for a user and hold up the
    // step. The texts are copied into Shown, so they can be checked after the handler has
    // returned.
    community.SetMessageBoxHandler([&](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
        messages.push_back({owner, text, caption, flags});
        return IDOK;
    });
    ASSERT_TRUE(community.Create());
    const HWND window = community.hwnd();

    const std::wstring product = product_pages::kProductPage;
    // The expected addresses come from the program's own builder, so each row also carries a
    // prefix to hold them against. An empty prefix matches any address.
    const CommunityLinks links = MakeCommunityLinks();
    using namespace community_control;
    const struct {
        int id;
        std::wstring address;
        const wchar_t* startsWith;
    } pictures[] = {
        {kRateStar, links.rating, product_pages::kRatingPage},
        {kShareFacebook, links.facebookShare, L"https://www.facebook.com/sharer/sharer.php?u="},
        {kShareTwitter, links.twitterPost, L"https://twitter.com/intent/tweet?text="},
        {kFollowFacebook, links.facebookFollow, product_pages::kFacebookPage},
        {kFollowTwitter, links.twitterFollow, product_pages::kTwitterPage},
        {kFreeDownload, std::wstring(product_pages::kDownloadPage) + L"?ref=Uninstaller", L""},
        {kShareEmail,
         L"mailto:?subject=Try Zentu Uninstaller!&body=It helps you uninstall and remove unwanted "
         L"programs and folders from your computer fast and easily.  " +
             product,
         L"mailto:"},
    };

    OwnerWindow owner;
    bool stepRan = false;
    WhileShownModally(
        window,
        [&] {
            stepRan = true;
            EXPECT_TRUE(community.Visible());
            EXPECT_FALSE(::IsWindowEnabled(owner.get()));
            EXPECT_NEAR(Centre(window).x, Centre(owner.get()).x, 1);
            EXPECT_NEAR(Centre(window).y, Centre(owner.get()).y, 1);
            EXPECT_TRUE(TakeScreenshot(window, L"community_window")) << "no screenshot was taken";

            for (const auto& picture : pictures) {
                // Emptied before each click, so that the count of one belongs to this picture
                // alone.
                opened.clear();
                Click(::GetDlgItem(window, picture.id));
                // Must be an ASSERT, as opened[0] is read next. On failure it leaves only this
                // lambda, and RunTestStep then closes the window.
                ASSERT_EQ(opened.size(), 1u) << picture.id;
                EXPECT_EQ(opened[0], picture.address) << picture.id;
                EXPECT_EQ(opened[0].rfind(picture.startsWith, 0), 0u) << picture.id;
            }
            // The mail opener failed: the message says so, owned by the window and under its caption.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].owner, window);
            EXPECT_EQ(messages[0].text,
                      L"It seems you don't have Email software installed on your PC. Please share "
                      L"Zentu Uninstaller in other ways.");
            EXPECT_EQ(messages[0].caption, L"Like it");
            EXPECT_EQ(messages[0].flags, static_cast<UINT>(MB_OK));

            // A mail message that opens says nothing; nor does a web page that fails.
            mailOpens = true;
            Click(::GetDlgItem(window, kShareEmail));
            // Still the one message from the failed mail before; a second would mean that success
            // was reported as well.
            EXPECT_EQ(messages.size(), 1u);

            // A press that is released off the picture opens nothing.
            opened.clear();
            const HWND rate = ::GetDlgItem(window, kRateStar);
            ::SendMessageW(rate, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
            ::SendMessageW(rate, WM_LBUTTONUP, 0, MAKELPARAM(-20, 4));
            // MAKELPARAM keeps the low 16 bits of -20, 0xFFEC, which reads as -20 again when taken
            // as a signed coordinate: left of the picture.
            EXPECT_TRUE(opened.empty());

            // The keyboard: Enter or Space on the picture with the focus.
            ::SetFocus(rate);
            ::SendMessageW(rate, WM_KEYDOWN, VK_RETURN, 0);
            ::SendMessageW(rate, WM_CHAR, L' ', 0);
            // Enter is sent as a key press and Space as a character, and each must open the page
            // exactly once.
            EXPECT_EQ(opened, (std::vector<std::wstring>{links.rating, links.rating}));

            ::SendMessageW(window, WM_CLOSE, 0, 0);
            EXPECT_FALSE(community.Visible());
        },
        [&] { community.ShowModal(owner.get()); });
    EXPECT_TRUE(stepRan);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(::IsWindowEnabled(owner.get()));
}

TEST_F(AboutCommunityGuiTest, TheFreeDownloadButtonShowsHoverAndPressedPictures) {
    TUninstallerCommunities_Form community(win32.platform());
    int opens = 0;
    // Counts the openings and returns true, so the form sees each as a success.
    community.SetPageOpener([&](const std::wstring&) { return ++opens, true; });
    ASSERT_TRUE(community.Create());
    const HWND window = community.hwnd();
    const HWND button = ::GetDlgItem(window, community_control::kFreeDownload);
    WhileShownModally(
        window,
        [&] {
            // The rows are one sequence, each starting from the state the row before left. Picture
            // 0 is normal, 1 hover and 2 pressed. After the release the picture is 0 although the
            // pointer is still inside; the next move after leaving brings 1 back.
            const struct {
                UINT message;
                WPARAM keys;
                int picture;
            } steps[] = {
                {WM_MOUSEMOVE, 0, 1},             // enter: hover
                {WM_LBUTTONDOWN, MK_LBUTTON, 2},  // pressed
                {WM_LBUTTONUP, 0, 0},             // released: normal, and the page opens
                {WM_MOUSELEAVE, 0, 0},
                {WM_MOUSEMOVE, 0, 1},
                {WM_MOUSELEAVE, 0, 0},
            };
            EXPECT_EQ(community.FreeDownloadPictureIndex(), 0);
            for (const auto& step : steps) {
                ::SendMessageW(button, step.message, step.keys, MAKELPARAM(10, 10));
                EXPECT_EQ(community.FreeDownloadPictureIndex(), step.picture) << std::hex << step.message;
            }
            // Only the single release over the button may open the page; hovering and leaving must
            // not.
            EXPECT_EQ(opens, 1);
        },
        [&] { community.ShowModal(nullptr); });
    EXPECT_FALSE(community.Visible());
}

}  // namespace
}  // namespace zentu
