// The real main window under Wine: built over the real platform, driven with window messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "mainview/main_window_texts.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"  // before the seam: keeps its member names free of the A/W macros
#include "ui/main_window.h"
#include "ui/ui_windows_header.h"
#include "gui_test_support.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;
using gui_test::TakeScreenshot;
using gui_test::WindowText;

using Names = std::vector<std::wstring>;

constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kAlpha[] = L"Zentu Gui Test Alpha";
constexpr wchar_t kBeta[] = L"Zentu Gui Test Beta";

std::wstring ItemText(HWND list, int item, int column) {
    wchar_t buffer[512] = {};
    ListView_GetItemText(list, item, column, buffer, 512);
    return buffer;
}

// The test's own programs in the list, in list order (the prefix may hold others).
Names OwnCaptions(HWND list) {
    Names names;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        std::wstring caption = ItemText(list, i, 0);
        if (caption.rfind(L"Zentu Gui Test", 0) == 0) names.push_back(caption);
    }
    return names;
}

std::wstring NameColumnCaption(HWND list) {
    wchar_t buffer[256] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = buffer;
    column.cchTextMax = 256;
    ListView_GetColumn(list, 0, &column);
    return buffer;
}

// Enters the box (which takes the placeholder away) and types the text key by key.
void TypeInto(HWND edit, const std::wstring& text) {
    ::SetFocus(edit);
    for (wchar_t ch : text) {
        ::SendMessageW(edit, WM_CHAR, ch, 1);
        // The list filters on each key release, as it does for a typing user.
        ::SendMessageW(edit, WM_KEYUP, static_cast<WPARAM>(::towupper(ch)), 0xC0000001);
    }
}

class MainWindowGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        Register(L"ZentuGuiTestAlpha", kAlpha, 10 * 1024, L"Alpha Soft", L"1.2.3", L"-");
        Register(L"ZentuGuiTestBeta", kBeta, 200 * 1024, L"Beta Ltd", L"4.5", L"https://beta.example/help");
    }

    void TearDown() override {
        for (const wchar_t* key : {L"ZentuGuiTestAlpha", L"ZentuGuiTestBeta", L"ZentuGuiTestGamma"}) {
            win32.platform().registry.DeleteTree(RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + key,
                                                 RegView::Native);
        }
    }

    void Register(const std::wstring& key, const std::wstring& name, uint32_t kilobytes, const std::wstring& publisher,
                  const std::wstring& version, const std::wstring& help) {
        auto entry = win32.platform().registry.CreateKey(RootKey::LocalMachine,
                                                         std::wstring(kUninstallKey) + L"\\" + key, RegView::Native);
        ASSERT_TRUE(entry);
        entry->WriteValue(RegValue::FromString(L"DisplayName", name));
        entry->WriteValue(RegValue::FromString(L"UninstallString", L"C:\\ZentuGuiTest\\" + key + L"\\uninst.exe"));
        entry->WriteValue(RegValue::FromDWord(L"EstimatedSize", kilobytes));
        entry->WriteValue(RegValue::FromString(L"Publisher", publisher));
        entry->WriteValue(RegValue::FromString(L"DisplayVersion", version));
        entry->WriteValue(RegValue::FromString(L"HelpLink", help));
    }

    // Creates and shows the window and waits for its start-up timer to fill the list.
    void Open(TUninstallForm_Main& window) {
        ASSERT_TRUE(window.Create());
        window.Show(SW_SHOWNORMAL);
        ::SetForegroundWindow(window.hwnd());
        ASSERT_TRUE(PumpUntil([&] { return window.Inventory() != nullptr; })) << "the inventory was never built";
    }

    HWND Control(const TUninstallForm_Main& window, int id) { return ::GetDlgItem(window.hwnd(), id); }

    Win32Platform win32;
};

TEST_F(MainWindowGuiTest, StartsWithAllProgramsByNameAndSwitchesCategories) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    ASSERT_TRUE(list);

    EXPECT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    EXPECT_EQ(NameColumnCaption(list), L"Software Name (Total:" + std::to_wstring(ListView_GetItemCount(list)) + L")");
    EXPECT_EQ(WindowText(Control(window, main_control::kSearchEdit)), L"Search Software");

    // Large Programs: more than 50 MB, largest first.
    ::SendMessageW(Control(window, main_control::kCategoryFirst + 3), BM_CLICK, 0, 0);
    EXPECT_EQ(window.Presenter().CategoryIndex(), 3);
    EXPECT_EQ(OwnCaptions(list), (Names{kBeta}));
    const int betaRow = [&] {
        for (int i = 0; i < ListView_GetItemCount(list); ++i)
            if (ItemText(list, i, 0) == kBeta) return i;
        return -1;
    }();
    ASSERT_GE(betaRow, 0);
    EXPECT_EQ(ItemText(list, betaRow, 1), L"200.00 MB");

    ::SendMessageW(Control(window, main_control::kCategoryFirst + 0), BM_CLICK, 0, 0);
    EXPECT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));

    // A click on the Size header sorts largest first.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = main_control::kSoftwareList;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = 1;
    ::SendMessageW(window.hwnd(), WM_NOTIFY, main_control::kSoftwareList, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(OwnCaptions(list), (Names{kBeta, kAlpha}));
}

TEST_F(MainWindowGuiTest, TypingFiltersAndEscShowsTheWholeViewAgain) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    HWND edit = Control(window, main_control::kSearchEdit);
    HWND clear = Control(window, main_control::kSearchClear);
    const int wholeView = ListView_GetItemCount(list);

    ::SetFocus(edit);
    EXPECT_EQ(WindowText(edit), L"");  // the placeholder leaves when the box is entered
    EXPECT_FALSE(::IsWindowVisible(clear));

    TypeInto(edit, L"gui test al");
    EXPECT_EQ(WindowText(edit), L"gui test al");
    EXPECT_EQ(ListView_GetItemCount(list), 1);
    EXPECT_EQ(ItemText(list, 0, 0), kAlpha);
    EXPECT_EQ(NameColumnCaption(list), L"Software Name (Total:1)");
    EXPECT_TRUE(::IsWindowVisible(clear));

    ::SendMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    EXPECT_EQ(WindowText(edit), L"");
    EXPECT_EQ(ListView_GetItemCount(list), wholeView);
    EXPECT_FALSE(::IsWindowVisible(clear));

    // Leaving the empty box brings the placeholder back.
    ::SetFocus(list);
    EXPECT_EQ(WindowText(edit), L"Search Software");
}

TEST_F(MainWindowGuiTest, TheDetailsPaneShowsTheSelectedProgram) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    EXPECT_TRUE(window.Details().showInfo);

    TypeInto(Control(window, main_control::kSearchEdit), L"zentu gui test");
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(window.Details().showInfo);
    EXPECT_EQ(window.Details().name, kBeta);
    EXPECT_EQ(window.Details().publisher, L"Beta Ltd");
    EXPECT_EQ(window.Details().version, L"4.5");
    EXPECT_TRUE(window.Details().helpIsLink);

    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(window.Details().name, kAlpha);
    EXPECT_FALSE(window.Details().helpIsLink);  // "-" is no link

    // A refill takes the selection away, and the pane shows the information text again.
    HWND edit = Control(window, main_control::kSearchEdit);
    ::SendMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    EXPECT_TRUE(window.Details().showInfo);
    TypeInto(edit, L"zentu gui test");
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(window.Details().name, kAlpha);

    // The batch switch shows check boxes in the list.
    ::SendMessageW(Control(window, main_control::kBatchUninstall), BM_CLICK, 0, 0);
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_CHECKBOXES);

    // A picture of the window for the build tree, when the test runs on a screen that can take one.
    EXPECT_TRUE(TakeScreenshot(window.hwnd(), L"main_window")) << "no screenshot was taken";
}

TEST_F(MainWindowGuiTest, RefreshFromTheListMenuShowsWhatIsInstalledNow) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));

    Register(L"ZentuGuiTestGamma", L"Zentu Gui Test Gamma", 1, L"Gamma", L"1", L"-");
    win32.platform().registry.DeleteTree(RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\ZentuGuiTestAlpha",
                                         RegView::Native);
    ::SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(main_control::kMenuRefresh, 0), 0);
    EXPECT_EQ(OwnCaptions(list), (Names{kBeta, L"Zentu Gui Test Gamma"}));
    EXPECT_EQ(NameColumnCaption(list), L"Software Name (Total:" + std::to_wstring(ListView_GetItemCount(list)) + L")");
}

TEST_F(MainWindowGuiTest, TheTopBandAndTheTitleButtonsMaximizeRestoreAndMinimize) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND maximize = Control(window, main_control::kMaximize);
    HWND restore = Control(window, main_control::kRestore);
    EXPECT_TRUE(::IsWindowVisible(maximize));
    EXPECT_FALSE(::IsWindowVisible(restore));

    RECT normal{};
    ::GetWindowRect(window.hwnd(), &normal);
    ::SendMessageW(window.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(300, 20));
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(window.hwnd()) != FALSE; }));
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{};
    ::GetWindowRect(window.hwnd(), &frame);
    EXPECT_EQ(frame.right - frame.left, work.right - work.left);  // the work area, not the whole screen
    EXPECT_EQ(frame.bottom - frame.top, work.bottom - work.top);
    EXPECT_FALSE(::IsWindowVisible(maximize));
    EXPECT_TRUE(::IsWindowVisible(restore));

    ::SendMessageW(restore, BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(window.hwnd()); }));
    ::GetWindowRect(window.hwnd(), &frame);
    EXPECT_EQ(frame.right - frame.left, normal.right - normal.left);
    EXPECT_EQ(frame.bottom - frame.top, normal.bottom - normal.top);
    EXPECT_TRUE(::IsWindowVisible(maximize));
    EXPECT_FALSE(::IsWindowVisible(restore));

    ::SendMessageW(Control(window, main_control::kMinimize), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return ::IsIconic(window.hwnd()) != FALSE; }));
}

TEST_F(MainWindowGuiTest, OnlyTheSecondInstancesMessageBringsTheWindowBack) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    ::ShowWindow(window.hwnd(), SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return ::IsIconic(window.hwnd()) != FALSE; }));

    ::SendMessageW(window.hwnd(), kShowInstanceMessage, 1, 2);
    PumpUntil([] { return true; });
    EXPECT_TRUE(::IsIconic(window.hwnd()));

    ::SendMessageW(window.hwnd(), kShowInstanceMessage, kShowInstanceWParam, kShowInstanceLParam);
    EXPECT_TRUE(PumpUntil([&] { return !::IsIconic(window.hwnd()); }));
    EXPECT_TRUE(::IsWindowVisible(window.hwnd()));
}

}  // namespace
}  // namespace zentu
