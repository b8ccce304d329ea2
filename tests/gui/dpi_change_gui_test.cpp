// The secondary windows under Wine following a change of DPI: WM_DPICHANGED as the system sends it when a window
// goes to a monitor of another DPI, and a window made on one monitor shown over an owner on another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "review/uninstall_log.h"
#include "ui/about_form.h"
#include "ui/community_form.h"
#include "ui/dpi_scale.h"
#include "ui/force_uninstall_form.h"
#include "ui/log_manager_form.h"
#include "ui/power_scan_form.h"
#include "ui/ui_windows_header.h"
#include "ui/uninstall_window.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;
using gui_test::TakeScreenshot;

// Answers every request with an error, so a window under test gets no restore point and the system
// is left as it was.
class NoRestore final : public SystemRestore {
public:
    Status SetRestorePoint(const RestorePointRequest&) override { return Status(restore_err::kNoLibrary); }
};

// Reports success but keeps nothing, so the windows can be made without a log behind them.
class NoLog final : public LogAppender {
public:
    bool AppendToLog(const std::vector<std::wstring>&) override { return true; }
};

// What a change of DPI must scale: the client area, one control's place and size, one control's font.
struct Measures {
    SIZE client{};
    RECT control{};  // in client coordinates
    // Always positive or zero; zero means that the control reported no font.
    int fontHeight = 0;
};

// Takes all the measures in one go, so that states before and after a change can be compared. The
// client rectangle starts at 0,0, which makes its right and bottom the width and height.
Measures Measure(HWND window, int controlId, int fontControlId) {
    Measures measures;
    RECT client{};
    ::GetClientRect(window, &client);
    measures.client = SIZE{client.right, client.bottom};
    // GetWindowRect answers in screen coordinates. Mapping both corners into the client area takes
    // the window's own position out, so the moves made by SendDpiChange do not disturb the
    // comparison.
    HWND control = ::GetDlgItem(window, controlId);
    ::GetWindowRect(control, &measures.control);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&measures.control), 2);
    // WM_GETFONT answers null for a control that was never given a font. The height then stays 0,
    // which the tests catch before they compare anything.
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(::GetDlgItem(window, fontControlId), WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    // lfHeight is negative when it gives the character height and positive when it gives the cell
    // height; only its size matters here.
    if (font && ::GetObjectW(font, sizeof logFont, &logFont)) measures.fontHeight = std::abs(logFont.lfHeight);
    return measures;
}

// The system's WM_DPICHANGED: the new DPI and a frame around a client area of that size, a little moved.
void SendDpiChange(HWND window, UINT dpi, SIZE client) {
    // The place of the window now; the suggested frame goes ten pixels to the right of it and
    // below it.
    RECT frame{};
    ::GetWindowRect(window, &frame);
    // AdjustWindowRectEx grows this client rectangle outwards by the borders and caption, so its
    // left and top turn negative. The offset takes that out again: with a left of -8 and a window
    // at 100 it moves by 118, and the frame starts at 110.
    RECT suggested{0, 0, client.cx, client.cy};
    ::AdjustWindowRectEx(&suggested, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
    ::OffsetRect(&suggested, frame.left + 10 - suggested.left, frame.top + 10 - suggested.top);
    ::SendMessageW(window, kDpiChangedMessage, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// MulDiv rounds to the nearest whole number: 101 pixels from 96 to 144 DPI are 151.5 and become
// 152.
int Scaled(int pixels, UINT to, UINT from) { return ::MulDiv(pixels, static_cast<int>(to), static_cast<int>(from)); }

// Every measure at the new DPI is the old one scaled, within the rounding of the design pixels.
void ExpectScaled(const Measures& scaled, const Measures& original, UINT to, UINT from) {
    // In pixels either way. A control 75 pixels wide at 96 DPI should be 112.5 at 144, rounded to
    // 113, and passes from 111 to 115.
    constexpr int kRounding = 2;
    EXPECT_NEAR(scaled.client.cx, Scaled(original.client.cx, to, from), kRounding);
    EXPECT_NEAR(scaled.client.cy, Scaled(original.client.cy, to, from), kRounding);
    EXPECT_NEAR(scaled.control.left, Scaled(original.control.left, to, from), kRounding);
    EXPECT_NEAR(scaled.control.top, Scaled(original.control.top, to, from), kRounding);
    // Width and height are compared by themselves, not as right and bottom edges, so that a
    // rounding of the position is not added to that of the size.
    EXPECT_NEAR(scaled.control.right - scaled.control.left,
                Scaled(original.control.right - original.control.left, to, from), kRounding);
    EXPECT_NEAR(scaled.control.bottom - scaled.control.top,
                Scaled(original.control.bottom - original.control.top, to, from), kRounding);
    EXPECT_NEAR(scaled.fontHeight, Scaled(original.fontHeight, to, from), kRounding);
}

// A plain top-level window to own the shown ones, on the monitor of the system's DPI.
class OwnerWindow {
public:
    // Uses the system's STATIC class, which needs no registration. It is created visible and with
    // a known frame, because the test measures the centring against it.
    OwnerWindow()
        : window_(::CreateWindowExW(0, WC_STATICW, L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 900, 640,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)) {}
    ~OwnerWindow() { ::DestroyWindow(window_); }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_;
};

// Holds what the forms are built from. The members outlive every form, since the tests make and
// destroy their forms inside the test body.
class DpiChangeGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{
            sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    // Static, so that the maker lambdas, which capture nothing, can call it without an object.
    static std::wstring TempPath(const wchar_t* name) {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its answer with a backslash, so the name can follow directly.
        return std::wstring(temp) + name;
    }

public:  // for the makers of the windows
    Win32Platform win32;
    // Must stay below win32: members are initialised in the order of their declaration, and this
    // one is taken from it.
    Platform platform = win32.platform();
    NoRestore restore;
    NoLog log;
};

// One window of each kind, made as the program makes them at start.
struct WindowCase {
    const char* name;
    // Gets the fixture as an argument instead of capturing it, and answers null when the window
    // could not be created.
    std::function<std::unique_ptr<WindowBase>(DpiChangeGuiTest&)> make;
    // For most windows this is the same control as the font one. The community window uses two:
    // one for the place and size, another for the font.
    int control;      // a control whose place and size scale
    int fontControl;  // a control that takes the window's font
};

// Runs the second step of making a form, the creation of its window, and hands the form on as its
// base class. If Create fails, the form is destroyed here and the caller gets null.
template <typename Form>
std::unique_ptr<WindowBase> Created(std::unique_ptr<Form> form) {
    if (!form->Create()) return nullptr;
    return form;
}

class DpiChangeOfEachWindow : public DpiChangeGuiTest {
protected:
    std::unique_ptr<WindowBase> Make(const WindowCase& window) { return window.make(*this); }

    // Building the table makes no window. Each maker runs when Make calls it, so the test has one
    // form alive at a time.
    const std::vector<WindowCase> windows{
        {"uninstall window",
         [](DpiChangeGuiTest& test) {
             // The settings path is a name of its own in the temp folder, which keeps this window
             // off the program's settings file.
             return Created(std::make_unique<TUninstalling_Form>(test.platform, test.restore, test.log,
                                                                 TempPath(L"zentu_gui_dpi_Select.ini")));
         },
         uninstall_control::kCancel, uninstall_control::kCancel},
        {"review window",
         [](DpiChangeGuiTest& test) { return Created(std::make_unique<TPowerScan_Form>(test.platform, test.log)); },
         power_scan_control::kCancel, power_scan_control::kCancel},
        {"log manager",
         [](DpiChangeGuiTest& test) {
             // The log folder, too, is one of the test's own under the temp folder.
             return Created(std::make_unique<TLogManager_Form>(test.platform, TempPath(L"ZentuDpiLogs\\")));
         },
         log_manager_control::kCancel, log_manager_control::kCancel},
        {"forced uninstall window",
         [](DpiChangeGuiTest& test) { return Created(std::make_unique<TForceUninstall_Form>(test.platform)); },
         force_control::kCancel, force_control::kCancel},
        {"about window",
         [](DpiChangeGuiTest& test) { return Created(std::make_unique<TUninstallerAbout_Form>(test.platform)); },
         about_control::kOk, about_control::kOk},
        {"community window",
         [](DpiChangeGuiTest& test) { return Created(std::make_unique<TUninstallerCommunities_Form>(test.platform)); },
         community_control::kFreeDownload, community_control::kDisplay},
    };
};

TEST_F(DpiChangeOfEachWindow, AMoveToAMonitorOfOneAndAHalfTimesTheDpiScalesTheWindowItsControlsAndFontsAndBack) {
    for (const WindowCase& window : windows) {
        SCOPED_TRACE(window.name);
        // Lives for one turn of the loop, so each window is gone before the next one is made.
        const std::unique_ptr<WindowBase> form = Make(window);
        ASSERT_TRUE(form) << "not made";
        const HWND hwnd = form->hwnd();
        const UINT start = DpiOfWindow(hwnd);
        // From 96 DPI this is 144. Starting from the window's own DPI keeps the test valid on a
        // system set to another one.
        const UINT larger = start * 3 / 2;
        const Measures original = Measure(hwnd, window.control, window.fontControl);
        // Zero would pass every later check, since zero scaled is still zero; both measures must
        // therefore be real before the change.
        ASSERT_GT(original.client.cx, 0);
        ASSERT_GT(original.fontHeight, 0) << "the control has no font of the window's";

        SendDpiChange(hwnd, larger,
                      SIZE{Scaled(original.client.cx, larger, start), Scaled(original.client.cy, larger, start)});
        const Measures scaled = Measure(hwnd, window.control, window.fontControl);
        ExpectScaled(scaled, original, larger, start);
        // The tolerance alone could hide a font that never changed: a height of 4 should become 6,
        // and 4 is still within 2 of that. Hence the strict comparison.
        EXPECT_GT(scaled.fontHeight, original.fontHeight);

        // The same DPI again (the window already took it): the suggested frame must not scale it a second time.
        SendDpiChange(hwnd, larger,
                      SIZE{Scaled(scaled.client.cx, larger, start), Scaled(scaled.client.cy, larger, start)});
        // The suggested client area was 1.5 times the scaled one: 400 pixels first became 600 and
        // were now offered 900. The expected size is still 600.
        ExpectScaled(Measure(hwnd, window.control, window.fontControl), original, larger, start);

        // Back at the first DPI the factor is 1, so every measure must return to the original and
        // no rounding may have piled up beyond the tolerance.
        SendDpiChange(hwnd, start, original.client);
        ExpectScaled(Measure(hwnd, window.control, window.fontControl), original, start, start);
    }
}

TEST_F(DpiChangeGuiTest, AWindowMadeAtAnotherDpiTakesItsOwnersBeforeItIsShown) {
    // As if made at start on a monitor of 1.5 times the DPI, then shown over the owner on this one.
    TLogManager_Form form(platform, TempPath(L"ZentuDpiLogs\\"));
    ASSERT_TRUE(form.Create());
    // The form is still on the monitor where the owner will be, so its DPI now is the one it must
    // come back to.
    const UINT ownerDpi = DpiOfWindow(form.hwnd());
    const Measures original = Measure(form.hwnd(), log_manager_control::kCancel, log_manager_control::kCancel);
    const UINT made = ownerDpi * 3 / 2;
    SendDpiChange(form.hwnd(), made,
                  SIZE{Scaled(original.client.cx, made, ownerDpi), Scaled(original.client.cy, made, ownerDpi)});
    // Makes sure that the form really took the larger size. Without this the checks after Show
    // would also pass for a form that had ignored the change.
    ASSERT_NEAR(Measure(form.hwnd(), log_manager_control::kCancel, log_manager_control::kCancel).client.cx,
                Scaled(original.client.cx, made, ownerDpi), 2);

    OwnerWindow owner;
    // The rest of the test relies on the owner having the DPI at which the original was measured.
    ASSERT_EQ(DpiOfWindow(owner.get()), ownerDpi);
    form.Show(owner.get());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    // Same DPI on both sides, so the factor is 1: Show has to undo the earlier scaling completely.
    ExpectScaled(Measure(form.hwnd(), log_manager_control::kCancel, log_manager_control::kCancel), original, ownerDpi,
                 ownerDpi);
    // Still centred over the owner at its new size.
    RECT frame{};
    RECT around{};
    ::GetWindowRect(form.hwnd(), &frame);
    ::GetWindowRect(owner.get(), &around);
    // Halving whole numbers can lose half a pixel on either side, hence the tolerance of one.
    EXPECT_NEAR((frame.left + frame.right) / 2, (around.left + around.right) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, (around.top + around.bottom) / 2, 1);

    ::SendMessageW(::GetDlgItem(form.hwnd(), log_manager_control::kCancel), BM_CLICK, 0, 0);
    // BM_CLICK is sent, so the form has dealt with the click by now and no pumping is needed.
    EXPECT_FALSE(form.Showing());
}

TEST_F(DpiChangeGuiTest, TheShownReviewTreeTakesPicturesOfTheNewSizeAndKeepsTheScansProgramPictures) {
    TPowerScan_Form form(platform, log);
    ASSERT_TRUE(form.Create());
    // A program's picture as the scan appends it after the four fixed ones.
    ASSERT_TRUE(form.ScanImages().AddIcon(reinterpret_cast<IconHandle>(::LoadIconW(nullptr, IDI_APPLICATION))));
    // AddIcon appends, so the new picture has the last index. The program's node refers to it by
    // that number, which has to stay valid when the pictures are made anew.
    const int programPicture = form.ScanImages().Count() - 1;
    // The model is filled before Show, which puts its nodes into the tree control.
    ReviewTree& model = form.Tree();
    ReviewNode& program = model.AddRoot(L"Zentu Dpi Test App (2)", check_state::kUnchecked, programPicture);
    ReviewNode& registry = program.AddChild(L"Registry(1)", check_state::kUnchecked, review_image::kRegistryGroup);
    // The two leaves get a data record, while the program and group nodes are left without one.
    registry.AddChild(L"HKEY_CURRENT_USER\\Software\\Zentu Dpi Test", check_state::kChecked, review_image::kRegistryKey)
        .Data = TMyTreeData{};
    ReviewNode& files = program.AddChild(L"File(1)", check_state::kUnchecked, review_image::kFileGroup);
    files.AddChild(L"C:\\Zentu Dpi Test\\tray.exe", check_state::kUnchecked, review_image::kFileGroup).Data =
        TMyTreeData{};

    form.Show(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    HWND tree = ::GetDlgItem(form.hwnd(), power_scan_control::kTree);
    const UINT start = DpiOfWindow(form.hwnd());
    const UINT larger = start * 3 / 2;
    const Measures original = Measure(form.hwnd(), power_scan_control::kTree, power_scan_control::kTree);
    SendDpiChange(form.hwnd(), larger,
                  SIZE{Scaled(original.client.cx, larger, start), Scaled(original.client.cy, larger, start)});
    ExpectScaled(Measure(form.hwnd(), power_scan_control::kTree, power_scan_control::kTree), original, larger, start);

    // The expected size is the system's small icon size at the new DPI, not the old picture size
    // multiplied by 1.5.
    const int pictureSize = DpiScale(larger).Metric(SM_CXSMICON);
    // The tree has two image lists, one for the node pictures and one for the check marks, and
    // both must change size.
    for (int list : {TVSIL_NORMAL, TVSIL_STATE}) {
        int width = 0;
        int height = 0;
        ASSERT_TRUE(::ImageList_GetIconSize(TreeView_GetImageList(tree, list), &width, &height));
        EXPECT_EQ(width, pictureSize) << (list == TVSIL_NORMAL ? "node pictures" : "check pictures");
        EXPECT_EQ(height, pictureSize);
    }
    // programPicture was the last index, so one more than it is the count before the change:
    // nothing was lost and nothing was added twice.
    EXPECT_EQ(form.ScanImages().Count(), programPicture + 1) << "the program's picture is lost";
    // The control keeps only a handle to its list. If the form makes a new list, it must also hand
    // that one to the control.
    EXPECT_EQ(TreeView_GetImageList(tree, TVSIL_NORMAL), form.NodeImages());
    // One program, two groups and one leaf under each: 1 + 2 + 2 = 5 nodes, so the change neither
    // dropped nor doubled any.
    EXPECT_EQ(TreeView_GetCount(tree), 5u);
    ::UpdateWindow(form.hwnd());
    EXPECT_TRUE(TakeScreenshot(form.hwnd(), L"review_window_144dpi")) << "no screenshot was taken";

    ::SendMessageW(::GetDlgItem(form.hwnd(), power_scan_control::kCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(form.Showing());
}

}  // namespace
}  // namespace zentu
