// The review window and the log manager under Wine: real windows over the real platform, driven with messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "frame/data_folder.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"  // before the seam: keeps its member names free of the A/W macros
#include "review/uninstall_log.h"
#include "ui/log_manager_form.h"
#include "ui/power_scan_form.h"
#include "ui/ui_windows_header.h"
#include "gui_test_support.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;
using gui_test::TakeScreenshot;
using gui_test::WindowText;


// A log that keeps the lines instead of writing them.
class KeptLog final : public LogAppender {
public:
    void AppendToLog(const std::vector<std::wstring>& lines) override {
        kept.insert(kept.end(), lines.begin(), lines.end());
    }
    std::vector<std::wstring> kept;
};

// The check picture of every tree item, top to bottom.
std::vector<int> CheckPictures(HWND tree) {
    std::vector<int> pictures;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item)) {
        pictures.push_back(static_cast<int>((TreeView_GetItemState(tree, item, TVIS_STATEIMAGEMASK) >> 12) & 0xF));
    }
    return pictures;
}

class ReviewWindowsGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{
            sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    Win32Platform win32;
};

TEST_F(ReviewWindowsGuiTest, TheReviewTreeChecksAllClearsAllAndTakesAClickOnACheckPicture) {
    KeptLog log;
    TPowerScan_Form form(win32.platform(), log);
    ASSERT_TRUE(form.Create());
    EXPECT_EQ(form.ScanImages().Count(), review_image::kFixedCount);  // the four fixed pictures, drawn
    ReviewTree& model = form.Tree();
    ReviewNode& program =
        model.AddRoot(L"Zentu Review Test App (3)", check_state::kUnchecked, review_image::kFileGroup);
    ReviewNode& registry = program.AddChild(L"Registry(2)", check_state::kUnchecked, review_image::kRegistryGroup);
    ReviewNode& key = registry.AddChild(L"HKEY_CURRENT_USER\\Software\\Zentu Review Test", check_state::kUnchecked,
                                        review_image::kRegistryKey);
    key.Data = TMyTreeData{};
    ReviewNode& value = registry.AddChild(
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run | ZentuTray - C:\\Zentu\\tray.exe",
        check_state::kUnchecked, review_image::kRegistryValue);
    value.Data = TMyTreeData{};
    ReviewNode& files = program.AddChild(L"File(1)", check_state::kUnchecked, review_image::kFileGroup);
    ReviewNode& file =
        files.AddChild(L"C:\\Zentu Review Test\\tray.exe", check_state::kUnchecked, review_image::kFileGroup);
    file.Data = TMyTreeData{};

    form.Show(nullptr);
    ::SetForegroundWindow(form.hwnd());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    EXPECT_EQ(WindowText(form.hwnd()), L"Powerful Scan");
    HWND tree = ::GetDlgItem(form.hwnd(), power_scan_control::kTree);
    HWND selectAll = ::GetDlgItem(form.hwnd(), power_scan_control::kSelectAll);
    HWND deleteButton = ::GetDlgItem(form.hwnd(), power_scan_control::kDelete);
    ASSERT_EQ(TreeView_GetCount(tree), 6u);
    EXPECT_EQ(CheckPictures(tree), (std::vector<int>(6, check_state::kUnchecked)));  // shown fully expanded
    EXPECT_EQ(WindowText(selectAll), L"Select All");
    EXPECT_FALSE(::IsWindowEnabled(deleteButton));

    ::SendMessageW(selectAll, BM_CLICK, 0, 0);
    EXPECT_EQ(CheckPictures(tree), (std::vector<int>(6, check_state::kChecked)));
    for (const ReviewNode* node : {&program, &registry, &key, &value, &files, &file})
        EXPECT_EQ(node->StateIndex, check_state::kChecked) << std::string(node->Text.begin(), node->Text.end());
    EXPECT_EQ(WindowText(selectAll), L"Deselect All");
    EXPECT_TRUE(::IsWindowEnabled(deleteButton));

    ::SendMessageW(selectAll, BM_CLICK, 0, 0);
    EXPECT_EQ(CheckPictures(tree), (std::vector<int>(6, check_state::kUnchecked)));
    EXPECT_EQ(WindowText(selectAll), L"Select All");
    EXPECT_FALSE(::IsWindowEnabled(deleteButton));

    // A press on the key's check picture checks it: its group and the program are then partly checked.
    HTREEITEM keyItem = TreeView_GetChild(tree, TreeView_GetChild(tree, TreeView_GetRoot(tree)));
    RECT text{};
    ASSERT_TRUE(TreeView_GetItemRect(tree, keyItem, &text, TRUE));
    POINT onPicture{-1, (text.top + text.bottom) / 2};
    for (int x = text.left; x >= 0 && onPicture.x < 0; --x) {
        TVHITTESTINFO hit{};
        hit.pt = POINT{x, onPicture.y};
        TreeView_HitTest(tree, &hit);
        if (hit.hItem == keyItem && (hit.flags & TVHT_ONITEMSTATEICON)) onPicture.x = x;
    }
    ASSERT_GE(onPicture.x, 0) << "no check picture left of the key's text";
    ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onPicture.x, onPicture.y));
    ::SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(onPicture.x, onPicture.y));
    EXPECT_EQ(CheckPictures(tree), (std::vector<int>{3, 3, 2, 1, 1, 1}));
    EXPECT_TRUE(::IsWindowEnabled(deleteButton));
    EXPECT_TRUE(TakeScreenshot(form.hwnd(), L"review_window")) << "no screenshot was taken";

    // Cancel closes without deleting or logging, and empties the tree.
    ::SendMessageW(::GetDlgItem(form.hwnd(), power_scan_control::kCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
    EXPECT_TRUE(model.Empty());
    EXPECT_EQ(TreeView_GetCount(tree), 0u);
    EXPECT_TRUE(log.kept.empty());
}

TEST_F(ReviewWindowsGuiTest, TheLogManagerListsTheLogFilesOfTheDataFolder) {
    const Platform platform = win32.platform();
    const std::wstring folder = UninstallLog(platform, GetDataFolder(platform)).LogFolder();
    ASSERT_TRUE(platform.files.CreateFolders(folder).ok());
    const std::vector<std::wstring> names = {L"2026-12-19.log", L"2026-12-20.log"};
    for (const std::wstring& name : names)
        ASSERT_TRUE(platform.files.WriteWholeFile(folder + name, "Zentu Uninstaller Log\r\n").ok());
    ASSERT_TRUE(platform.files.WriteWholeFile(folder + L"notes.txt", "not a log\r\n").ok());

    TLogManager_Form form(platform, folder);
    ASSERT_TRUE(form.Create());
    form.Show(nullptr);
    ::SetForegroundWindow(form.hwnd());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    EXPECT_EQ(WindowText(form.hwnd()), L"Uninstall Log Manager");
    HWND list = ::GetDlgItem(form.hwnd(), log_manager_control::kList);
    HWND open = ::GetDlgItem(form.hwnd(), log_manager_control::kOpen);
    HWND deleteButton = ::GetDlgItem(form.hwnd(), log_manager_control::kDelete);
    HWND deleteAll = ::GetDlgItem(form.hwnd(), log_manager_control::kDeleteAll);

    std::vector<std::wstring> listed;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        wchar_t buffer[256] = {};
        ListView_GetItemText(list, i, 0, buffer, 256);
        listed.push_back(buffer);
    }
    std::sort(listed.begin(), listed.end());  // the folder's listing order is the file system's
    EXPECT_EQ(listed, names);
    EXPECT_FALSE(::IsWindowEnabled(open));
    EXPECT_FALSE(::IsWindowEnabled(deleteButton));
    EXPECT_TRUE(::IsWindowEnabled(deleteAll));

    // Selecting an item enables Open and Delete; taking the selection away disables them again.
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(form.Presenter().Selected(), 1);
    EXPECT_TRUE(::IsWindowEnabled(open));
    EXPECT_TRUE(::IsWindowEnabled(deleteButton));
    EXPECT_TRUE(TakeScreenshot(form.hwnd(), L"log_manager")) << "no screenshot was taken";
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    EXPECT_EQ(form.Presenter().Selected(), -1);
    EXPECT_FALSE(::IsWindowEnabled(open));

    ::SendMessageW(::GetDlgItem(form.hwnd(), log_manager_control::kCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
    for (const std::wstring& name : names) platform.files.DeleteFile(folder + name);
    platform.files.DeleteFile(folder + L"notes.txt");
}

}  // namespace
}  // namespace zentu
