// The windows without a mouse, under Wine: real key presses through the system's input, the effect checked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/data_folder.h"
#include "gui_test_support.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "review/uninstall_log.h"
#include "ui/about_form.h"
#include "ui/community_form.h"
#include "ui/force_uninstall_form.h"
#include "ui/log_manager_form.h"
#include "ui/main_window.h"
#include "ui/power_scan_form.h"
#include "ui/ui_windows_header.h"

namespace zentu {
namespace {

using gui_test::PressKeys;
using gui_test::PumpUntil;
using gui_test::TakeScreenshot;
using gui_test::WindowText;

constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kAlpha[] = L"Zentu Keyboard Test Alpha";
constexpr wchar_t kBeta[] = L"Zentu Keyboard Test Beta";
constexpr wchar_t kGamma[] = L"Zentu Keyboard Test Gamma";
constexpr wchar_t kSureUninstall[] = L"Are you sure you want to uninstall the selected programs?";

int FocusId() { return ::GetDlgCtrlID(::GetFocus()); }

std::wstring ItemText(HWND list, int item) {
    wchar_t buffer[512] = {};
    ListView_GetItemText(list, item, 0, buffer, 512);
    return buffer;
}

int RowOf(HWND list, const std::wstring& caption) {
    for (int i = 0; i < ListView_GetItemCount(list); ++i)
        if (ItemText(list, i) == caption) return i;
    return -1;
}

// A pop-up menu seen while it was open: where it stood and its first item; the watch closes it.
struct SeenMenu {
    bool seen = false;
    RECT rect{};
    std::wstring firstItem;
};
SeenMenu* watchedMenu = nullptr;

void CALLBACK WatchForMenu(HWND, UINT, UINT_PTR, DWORD) {
    const HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
    if (!watchedMenu || !menuWindow || !::IsWindowVisible(menuWindow)) return;
    watchedMenu->seen = true;
    ::GetWindowRect(menuWindow, &watchedMenu->rect);
    constexpr UINT kGetMenuHandle = 0x01E1;  // MN_GETHMENU
    if (auto menu = reinterpret_cast<HMENU>(::SendMessageW(menuWindow, kGetMenuHandle, 0, 0))) {
        wchar_t text[128] = {};
        ::GetMenuStringW(menu, 0, text, 128, MF_BYPOSITION);
        watchedMenu->firstItem = text;
    }
    ::EndMenu();
}

// Presses the keys and answers the pop-up menu they opened (closed again), or none when nothing opened
// within waitMs.
SeenMenu MenuOpenedBy(std::initializer_list<WORD> keys, int waitMs = 10000) {
    SeenMenu menu;
    watchedMenu = &menu;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &WatchForMenu);
    EXPECT_TRUE(PressKeys(keys));
    PumpUntil([&] { return menu.seen; }, waitMs);
    ::KillTimer(nullptr, timer);
    watchedMenu = nullptr;
    return menu;
}

class KeyboardGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES |
                                                           ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        Register(L"ZentuKeyboardTestAlpha", kAlpha);
        Register(L"ZentuKeyboardTestBeta", kBeta);
    }

    void TearDown() override {
        for (const wchar_t* key : {L"ZentuKeyboardTestAlpha", L"ZentuKeyboardTestBeta", L"ZentuKeyboardTestGamma"}) {
            win32.platform().registry.DeleteTree(RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + key,
                                                 RegView::Native);
        }
    }

    void Register(const std::wstring& key, const std::wstring& name) {
        auto entry = win32.platform().registry.CreateKey(RootKey::LocalMachine,
                                                         std::wstring(kUninstallKey) + L"\\" + key, RegView::Native);
        ASSERT_TRUE(entry);
        entry->WriteValue(RegValue::FromString(L"DisplayName", name));
        entry->WriteValue(RegValue::FromString(L"UninstallString", L"C:\\ZentuKeyboardTest\\" + key + L"\\u.exe"));
    }

    // The main window shown and in front, its list filled, its message boxes noted instead of shown.
    void Open(TUninstallForm_Main& window) {
        MainWindowDialogs dialogs;
        dialogs.messageBox = [this](HWND, const std::wstring& text, const std::wstring&, UINT) {
            messages.push_back(text);
            return IDNO;
        };
        window.SetDialogs(std::move(dialogs));
        ASSERT_TRUE(window.Create());
        window.Show(SW_SHOWNORMAL);
        ::SetForegroundWindow(window.hwnd());
        ASSERT_TRUE(PumpUntil([&] { return window.Inventory() != nullptr; })) << "the inventory was never built";
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == window.hwnd(); }));
    }

    // Selects the row of the program (-1 when it is not listed) and gives the list the focus.
    int SelectInFocusedList(HWND list, const std::wstring& caption) {
        const int row = RowOf(list, caption);
        if (row < 0) return row;
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ::SetFocus(list);
        return row;
    }

    static HWND Control(const TUninstallForm_Main& window, int id) { return ::GetDlgItem(window.hwnd(), id); }

    // The question count as the keys come: pumps until it grew or a generous while passed.
    bool QuestionAsked(size_t before) {
        return PumpUntil([&] { return messages.size() > before; }, 5000);
    }

    Win32Platform win32;
    std::vector<std::wstring> messages;
};

TEST_F(KeyboardGuiTest, CtrlFAndF3FocusTheSearchBoxAndF5RefreshesTheList) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    const HWND list = Control(window, main_control::kSoftwareList);
    const HWND search = Control(window, main_control::kSearchEdit);
    ASSERT_GE(RowOf(list, kAlpha), 0);

    for (const std::initializer_list<WORD> keys :
         {std::initializer_list<WORD>{VK_CONTROL, 'F'}, std::initializer_list<WORD>{VK_F3}}) {
        ::SetFocus(list);
        ASSERT_TRUE(PressKeys(keys));
        EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == search; }, 10000)) << "the search box did not get the focus";
        // Entering the box took the placeholder away, and the keys typed nothing into it.
        EXPECT_EQ(WindowText(search), L"");
        EXPECT_GE(RowOf(list, kAlpha), 0) << "the list is still the whole view";
    }

    // F5 from the search box and from the list: the programs as they are now.
    Register(L"ZentuKeyboardTestGamma", kGamma);
    ASSERT_TRUE(PressKeys({VK_F5}));
    EXPECT_TRUE(PumpUntil([&] { return RowOf(list, kGamma) >= 0; }, 10000)) << "F5 did not refresh the list";
    win32.platform().registry.DeleteTree(RootKey::LocalMachine,
                                         std::wstring(kUninstallKey) + L"\\ZentuKeyboardTestGamma", RegView::Native);
    ::SetFocus(list);
    ASSERT_TRUE(PressKeys({VK_F5}));
    EXPECT_TRUE(PumpUntil([&] { return RowOf(list, kGamma) < 0; }, 10000));
    EXPECT_GE(RowOf(list, kAlpha), 0);
}

TEST_F(KeyboardGuiTest, EnterAndDeleteOnTheSelectedProgramAskTheButtonsQuestion) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    const HWND list = Control(window, main_control::kSoftwareList);

    // Nothing selected: Enter and Delete leave the list alone, as they would in any list.
    ::SetFocus(list);
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ASSERT_TRUE(PumpUntil([&] { return window.List().SelectedRow() == nullptr; }, 5000));
    ASSERT_TRUE(PressKeys({VK_RETURN}));
    ASSERT_TRUE(PressKeys({VK_DELETE}));
    ASSERT_TRUE(PressKeys({VK_F3}));  // comes after them: once the box has the focus, they had their turn
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == Control(window, main_control::kSearchEdit); }, 10000));
    EXPECT_TRUE(messages.empty());

    ASSERT_GE(SelectInFocusedList(list, kBeta), 0);
    for (const WORD key : {WORD{VK_RETURN}, WORD{VK_DELETE}}) {
        const size_t before = messages.size();
        ASSERT_TRUE(PressKeys({key}));
        ASSERT_TRUE(QuestionAsked(before)) << "no question for key " << key;
        EXPECT_EQ(messages.back(), kSureUninstall);
        EXPECT_EQ(messages.size(), before + 1) << "one question per press";
    }
    // Answered No: the program stays.
    EXPECT_GE(RowOf(list, kBeta), 0);

    // The button asks the same.
    const size_t before = messages.size();
    ::SendMessageW(Control(window, main_control::kUninstall), BM_CLICK, 0, 0);
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), kSureUninstall);
}

TEST_F(KeyboardGuiTest, TheApplicationsKeyAndShiftF10OpenTheListMenuUnderTheSelectedRow) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    const HWND list = Control(window, main_control::kSoftwareList);
    const int row = SelectInFocusedList(list, kBeta);
    ASSERT_GE(row, 0);

    for (const std::initializer_list<WORD> keys :
         {std::initializer_list<WORD>{VK_APPS}, std::initializer_list<WORD>{VK_SHIFT, VK_F10}}) {
        RECT item{};
        ASSERT_TRUE(ListView_GetItemRect(list, row, &item, LVIR_LABEL));
        POINT rowCorner{item.left, item.bottom};
        ::ClientToScreen(list, &rowCorner);

        const SeenMenu menu = MenuOpenedBy(keys);
        ASSERT_TRUE(menu.seen) << "no menu opened";
        EXPECT_EQ(menu.firstItem, L"Uninstall");
        EXPECT_NEAR(menu.rect.top, rowCorner.y, 4) << "the menu is not under the selected row";
        EXPECT_GE(menu.rect.left, rowCorner.x);
        EXPECT_LE(menu.rect.left, rowCorner.x + 40);
        // Closed again, the keys go to the list as before; a second menu did not follow the first.
        EXPECT_FALSE(MenuOpenedBy({}, 1500).seen);
        EXPECT_EQ(::GetFocus(), list);
    }
}

TEST_F(KeyboardGuiTest, TabGoesThroughTheWindowInReadingOrderAndAltAloneOpensNothing) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    using namespace main_control;
    const std::vector<int> order = {kManager,           kUninstall,         kForcedUninstall,   kBatchUninstall,
                                    kSearchEdit,        kCategoryFirst,     kCategoryFirst + 1, kCategoryFirst + 2,
                                    kCategoryFirst + 3, kCategoryFirst + 4, kCategoryFirst + 5, kSoftwareList,
                                    kFacebook,          kTwitter,           kFreeDownload,      kManager};
    ::SetFocus(Control(window, kManager));
    for (size_t i = 1; i < order.size(); ++i) {
        ASSERT_TRUE(PressKeys({VK_TAB}));
        EXPECT_TRUE(PumpUntil([&] { return FocusId() == order[i]; }, 10000))
            << "after " << order[i - 1] << " came " << FocusId() << ", not " << order[i];
    }
    ASSERT_TRUE(PressKeys({VK_SHIFT, VK_TAB}));
    EXPECT_TRUE(PumpUntil([&] { return FocusId() == kFreeDownload; }, 10000));

    // The arrows move inside the categories; Enter presses the focused one.
    ::SetFocus(Control(window, kCategoryFirst + 1));
    ASSERT_TRUE(PressKeys({VK_DOWN}));
    EXPECT_TRUE(PumpUntil([&] { return FocusId() == kCategoryFirst + 2; }, 10000));
    EXPECT_TRUE(TakeScreenshot(window.hwnd(), L"main_window_keyboard_focus")) << "no screenshot was taken";
    ASSERT_TRUE(PressKeys({VK_RETURN}));
    EXPECT_TRUE(PumpUntil([&] { return window.Presenter().CategoryIndex() == 2; }, 10000));

    // Alt pressed alone puts no invisible menu in front of the keys: Tab still moves the focus.
    ::SetFocus(Control(window, kUninstall));
    ASSERT_TRUE(PressKeys({VK_MENU}));
    ASSERT_TRUE(PressKeys({VK_TAB}));
    EXPECT_TRUE(PumpUntil([&] { return FocusId() == kForcedUninstall; }, 10000));
    EXPECT_FALSE(MenuOpenedBy({}, 1500).seen);
}

TEST_F(KeyboardGuiTest, EnterOnTheMoreCaptionOpensItsMenuUnderTheCaption) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    const HWND more = Control(window, main_control::kManager);
    RECT caption{};
    ::GetWindowRect(more, &caption);
    ::SetCursorPos(caption.right + 200, caption.bottom + 300);  // the mouse away from the caption
    ::SetFocus(more);
    const SeenMenu menu = MenuOpenedBy({VK_RETURN});
    ASSERT_TRUE(menu.seen);
    EXPECT_NEAR(menu.rect.left, caption.left, 4);
    EXPECT_NEAR(menu.rect.top, caption.bottom, 4);
}

// The window shown, in front, with the focus on control; Esc pressed; true when the window was hidden then.
bool EscapeHides(HWND window, HWND focus) {
    ::SetForegroundWindow(window);
    PumpUntil([&] { return ::GetForegroundWindow() == window; }, 5000);
    ::SetFocus(focus);
    if (!PressKeys({VK_ESCAPE})) return false;
    return PumpUntil([&] { return !::IsWindowVisible(window); }, 10000);
}

constexpr UINT kTestStepMessage = WM_APP + 0x3A1;

LRESULT CALLBACK RunTestStep(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR step) {
    if (message != kTestStepMessage) return ::DefSubclassProc(window, message, wParam, lParam);
    ::RemoveWindowSubclass(window, &RunTestStep, id);
    (*reinterpret_cast<const std::function<void()>*>(step))();
    ::SendMessageW(window, WM_CLOSE, 0, 0);  // a failed step never leaves the modal loop running
    return 0;
}

// Runs step from inside the modal loop that showModal runs.
void WhileShownModally(HWND window, const std::function<void()>& step, const std::function<void()>& showModal) {
    ASSERT_TRUE(::SetWindowSubclass(window, &RunTestStep, 1, reinterpret_cast<DWORD_PTR>(&step)));
    ASSERT_TRUE(::PostMessageW(window, kTestStepMessage, 0, 0));
    showModal();
}

class KeptLog final : public LogAppender {
public:
    bool AppendToLog(const std::vector<std::wstring>&) override { return true; }
};

TEST_F(KeyboardGuiTest, EscapeClosesEachSecondaryWindowAsItsCancelOrCloseBoxDoes) {
    const Platform platform = win32.platform();
    {
        TUninstallerAbout_Form about(platform);
        ASSERT_TRUE(about.Create());
        bool closed = false;
        WhileShownModally(
            about.hwnd(), [&] { closed = EscapeHides(about.hwnd(), ::GetDlgItem(about.hwnd(), about_control::kOk)); },
            [&] { about.ShowModal(nullptr); });
        EXPECT_TRUE(closed) << "the about window";
    }
    {
        TUninstallerCommunities_Form community(platform);
        ASSERT_TRUE(community.Create());
        bool closed = false;
        WhileShownModally(
            community.hwnd(),
            [&] {
                closed = EscapeHides(community.hwnd(), ::GetDlgItem(community.hwnd(), community_control::kRateStar));
            },
            [&] { community.ShowModal(nullptr); });
        EXPECT_TRUE(closed) << "the community window";
    }
    {
        const std::wstring folder = UninstallLog(platform, GetDataFolder(platform)).LogFolder();
        TLogManager_Form logManager(platform, folder);
        ASSERT_TRUE(logManager.Create());
        logManager.Show(nullptr);
        EXPECT_TRUE(EscapeHides(logManager.hwnd(), ::GetDlgItem(logManager.hwnd(), log_manager_control::kList)))
            << "the log manager";
    }
    {
        KeptLog log;
        TPowerScan_Form review(platform, log);
        ASSERT_TRUE(review.Create());
        review.Show(nullptr);
        EXPECT_TRUE(EscapeHides(review.hwnd(), ::GetDlgItem(review.hwnd(), power_scan_control::kTree)))
            << "the review window";
    }
    {
        TSoftwareInfo inventory(platform, InventoryOptions{});
        TForceUninstall_Form forced(platform);
        forced.SetOpenFileHandler([](HWND, const std::wstring&) { return std::wstring(); });
        ASSERT_TRUE(forced.Create());
        forced.Show(nullptr, inventory, L"");
        EXPECT_TRUE(EscapeHides(forced.hwnd(), ::GetDlgItem(forced.hwnd(), force_control::kCancel)))
            << "the forced uninstall window";
    }
}

}  // namespace
}  // namespace zentu
