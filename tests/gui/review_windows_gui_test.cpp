// The review window and the log manager under Wine: real windows over the real platform, driven with messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "frame/data_folder.h"
#include "frame/registry_routines.h"
#include "gui_test_support.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "review/uninstall_log.h"
#include "ui/log_manager_form.h"
#include "ui/power_scan_form.h"
#include "ui/ui_windows_header.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;
using gui_test::TakeScreenshot;
using gui_test::WindowText;

// A log that keeps the lines instead of writing them.
class KeptLog final : public LogAppender {
public:
    // Reports success without touching a file, so a test can compare the lines the form would have
    // logged in the order they arrived. Lines from several calls run on one after another in the
    // same vector.
    bool AppendToLog(const std::vector<std::wstring>& lines) override {
        kept.insert(kept.end(), lines.begin(), lines.end());
        return true;
    }
    std::vector<std::wstring> kept;
};

// The check picture of every tree item, top to bottom.
std::vector<int> CheckPictures(HWND tree) {
    // The walk follows the rows from the root and skips children of a collapsed parent, so a
    // result shorter than the tree's item count means that some branch is closed.
    std::vector<int> pictures;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item)) {
        // A tree view keeps the state picture's index in bits 12 to 15 of the item state. A state
        // of 0x2000, for example, shifts down to 2. In these tests 1 is unchecked, 2 is checked
        // and 3 is partly checked.
        pictures.push_back(static_cast<int>((TreeView_GetItemState(tree, item, TVIS_STATEIMAGEMASK) >> 12) & 0xF));
    }
    return pictures;
}

// The state picture's position on an item, found by the tree's own hit test; x is -1 when it has none.
POINT CheckPicturePoint(HWND tree, HTREEITEM item) {
    RECT text{};
    POINT point{-1, 0};
    // TRUE asks for the rectangle of the text alone, which gives the scan below its starting edge.
    // The call fails for an item under a collapsed parent, and the point then keeps its x of -1.
    if (!TreeView_GetItemRect(tree, item, &text, TRUE)) return point;
    point.y = (text.top + text.bottom) / 2;
    // The state picture stands to the left of the item's own image, so the scan steps left from
    // the text one pixel at a time. It stops at the first hit, the rightmost pixel of the picture,
    // or at the window's edge with x still -1.
    for (int x = text.left; x >= 0 && point.x < 0; --x) {
        TVHITTESTINFO hit{};
        hit.pt = POINT{x, point.y};
        TreeView_HitTest(tree, &hit);
        // The item is compared as well as the flag, so a state picture belonging to another row
        // does not count.
        if (hit.hItem == item && (hit.flags & TVHT_ONITEMSTATEICON)) point.x = x;
    }
    return point;
}

// A press and release of the left button on the item's check picture; false when it has none.
bool ClickCheckPicture(HWND tree, HTREEITEM item) {
    // The point is in the tree's client coordinates, which is what the two mouse messages expect
    // in their lParam. They are sent rather than posted, so the tree has handled both by the time
    // this returns.
    const POINT point = CheckPicturePoint(tree, item);
    if (point.x < 0) return false;
    ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    ::SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    return true;
}

// The tree item showing exactly that text; null when none does.
HTREEITEM FindItem(HWND tree, const std::wstring& wanted) {
    // The first match from the top wins, and items under a collapsed parent are not found. Callers
    // therefore need texts that are unique among the rows on show.
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item)) {
        // The buffer takes 1023 characters and the terminator. A longer item text would come back
        // cut and could not equal the wanted one. The longest path used here has 394 characters.
        wchar_t text[1024] = {};
        TVITEMW data{};
        data.mask = TVIF_TEXT | TVIF_HANDLE;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = 1024;
        if (TreeView_GetItem(tree, &data) && wanted == text) return item;
    }
    return nullptr;
}

// Cuts each wide character down to one char, which keeps ASCII readable and mangles the rest. The
// result goes into failure messages and is not compared with anything.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// How many pixels of the window's client area differ from its top left corner's colour, read back from the
// screen as drawn.
int PixelsUnlikeTheBackground(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and the height.
    const int width = client.right;
    const int height = client.bottom;
    // A window without an area has no corner pixel to compare with, and it leaves here before any
    // GDI object has been made.
    if (width <= 0 || height <= 0) return 0;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down. The first pixel in memory is then the top left
    // corner; with a positive height it would be the bottom left one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel fills one uint32_t and the rows need no padding, so the whole picture can
    // be read as one array of width * height values.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Stays 0 when the bitmap cannot be made. The callers expect more than 20 differing pixels, so
    // such a failure fails the test instead of passing unnoticed.
    int differing = 0;
    if (bitmap && bits) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        ::GdiFlush();
        // GDI may batch its drawing calls. The flush above makes sure that the copy has reached
        // the bitmap's memory before it is read directly.
        const auto* pixels = static_cast<const uint32_t*>(bits);
        // The top byte of a 32-bit BI_RGB pixel carries no colour and may hold anything, so it is
        // masked off here and in the comparison below.
        const uint32_t background = pixels[0] & 0xFFFFFF;
        for (int i = 0; i < width * height; ++i) differing += (pixels[i] & 0xFFFFFF) != background ? 1 : 0;
        ::SelectObject(memory, old);
    }
    // The old bitmap has been selected back by now, because a bitmap still selected into a device
    // context cannot be deleted. The pixel memory goes with the bitmap, so the counting has to
    // come first.
    if (bitmap) ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, screen);
    return differing;
}

// With both the name and the data left empty the item stands for the key itself. The default value
// of a key also has an empty name, so a test describes it by giving the data alone, as in L"",
// L"d".
TMyTreeData RegistryItem(RootKey root, const std::wstring& keyPath, bool isX64, const std::wstring& valueName = L"",
                         const std::wstring& valueData = L"") {
    TMyTreeData data;
    data.Kind = tree_data_kind::kRegistry;
    data.IsX64 = isX64;
    // The root is stored as a handle value, and AddItem gets it back through Root() when it builds
    // the display text.
    data.RootKey = RootKeyHandleValue(root);
    data.KeyPath = keyPath;
    data.ValueName = valueName;
    data.ValueData = valueData;
    return data;
}

// The kind tells the deletion whether the path is a file or a folder. The log shows the difference
// as "Delete File" and "Delete Folder".
TMyTreeData FileItem(const std::wstring& path, int32_t kind) {
    TMyTreeData data;
    data.Kind = tree_data_kind::kFile;
    data.FilePath = path;
    data.FileKind = kind;
    return data;
}

// Adds an item node showing its registry display text or path.
ReviewNode& AddItem(ReviewNode& group, const TMyTreeData& data) {
    const bool registry = data.Kind == tree_data_kind::kRegistry;
    // The text is built from the same data that the deletion uses, so a test can find the row
    // again by passing node.Text to FindItem.
    const std::wstring text =
        registry ? FormatRegistryPath(data.Root(), data.KeyPath, data.ValueName, data.ValueData) : data.FilePath;
    const int image = registry ? (data.IsValueItem() ? review_image::kRegistryValue : review_image::kRegistryKey)
                               : review_image::kFileGroup;
    // Callers hold on to the returned reference while they add more siblings to the same group, so
    // AddChild has to leave the nodes already added where they are.
    ReviewNode& node = group.AddChild(text, check_state::kUnchecked, image);
    node.Data = data;
    return node;
}

// What the review window's message boxes were asked, answered Yes and OK.
struct AnsweredMessage {
    std::wstring text;
    std::wstring caption;
    UINT flags = 0;
};

class ReviewWindowsGuiTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The tree, list, progress and standard control
    // classes have to be registered before a form can create windows of those classes.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{
            sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    // Each test gets its own fixture object and so its own platform. The forms are locals of the
    // test bodies and are destroyed before this member.
    Win32Platform win32;
};

TEST_F(ReviewWindowsGuiTest, TheReviewTreeChecksAllClearsAllAndTakesAClickOnACheckPicture) {
    // Declared before the form, which is given a reference to it, so that the log is destroyed
    // after the form. The other tests keep the same order.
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
    // The three leaves get empty data and the groups get none. That is enough here, because this
    // test ends with Cancel and no deletion is run.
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
    // The six are the program, its two groups and their three leaves. This count includes items
    // under collapsed parents while CheckPictures leaves them out, so both have to give six for
    // the tree to be open throughout.
    ASSERT_EQ(TreeView_GetCount(tree), 6u);
    EXPECT_EQ(CheckPictures(tree), (std::vector<int>(6, check_state::kUnchecked)));  // shown fully expanded
    EXPECT_EQ(WindowText(selectAll), L"Select All");
    EXPECT_FALSE(::IsWindowEnabled(deleteButton));

    ::SendMessageW(selectAll, BM_CLICK, 0, 0);
    // The click is sent, not posted, so its handler has finished and the pictures can be read
    // without pumping messages first.
    EXPECT_EQ(CheckPictures(tree), (std::vector<int>(6, check_state::kChecked)));
    // The model is checked as well as the tree control, since the two hold the state separately
    // and must change together. The groups have to become fully checked along with their leaves.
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
    // The first child of the root is the registry group, and that group's first child is the key.
    ASSERT_TRUE(ClickCheckPicture(tree, keyItem)) << "no check picture left of the key's text";
    // Top to bottom: the program and the registry group are partly checked (3), the key is checked
    // (2), and the value, the file group and the file are unchecked (1). The group is not full
    // because its second leaf, the value, is still clear.
    EXPECT_EQ(CheckPictures(tree), (std::vector<int>{3, 3, 2, 1, 1, 1}));
    EXPECT_TRUE(::IsWindowEnabled(deleteButton));
    EXPECT_TRUE(TakeScreenshot(form.hwnd(), L"review_window_checks")) << "no screenshot was taken";

    // Cancel closes without deleting or logging, and empties the tree.
    ::SendMessageW(::GetDlgItem(form.hwnd(), power_scan_control::kCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
    EXPECT_TRUE(model.Empty());
    // Cancel hides the form and does not destroy its window, so the tree handle taken earlier can
    // still be asked for its count.
    EXPECT_EQ(TreeView_GetCount(tree), 0u);
    EXPECT_TRUE(log.kept.empty());
}

TEST_F(ReviewWindowsGuiTest, TheLogManagerListsTheLogFilesOfTheDataFolder) {
    const Platform platform = win32.platform();
    // The folder comes back with a closing backslash, since the file names below are joined to it
    // directly.
    const std::wstring folder = UninstallLog(platform, GetDataFolder(platform)).LogFolder();
    ASSERT_TRUE(platform.files.CreateFolders(folder).ok());
    // Given in sorted order, because the listed names are sorted before the two are compared. The
    // comparison is exact, so the test needs a folder that holds no other logs.
    const std::vector<std::wstring> names = {L"2026-12-19.log", L"2026-12-20.log"};
    for (const std::wstring& name : names)
        ASSERT_TRUE(platform.files.WriteWholeFile(folder + name, "Zentu Uninstaller Log\r\n").ok());
    // This file must be left out of the list, which shows that the form filters by name and does
    // not list whatever the folder holds.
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
    // Delete All depends on the list having rows and not on a selection, so it is enabled while
    // Open and Delete are not.
    EXPECT_TRUE(::IsWindowEnabled(deleteAll));

    // Selecting an item enables Open and Delete; taking the selection away disables them again.
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The list tells the form about the change while the state is being set, so the presenter
    // already has the new index here.
    EXPECT_EQ(form.Presenter().Selected(), 1);
    EXPECT_TRUE(::IsWindowEnabled(open));
    EXPECT_TRUE(::IsWindowEnabled(deleteButton));
    EXPECT_TRUE(TakeScreenshot(form.hwnd(), L"log_manager")) << "no screenshot was taken";
    // An index of -1 applies the change to all items, which clears the selection whichever row has
    // it.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    EXPECT_EQ(form.Presenter().Selected(), -1);
    EXPECT_FALSE(::IsWindowEnabled(open));

    ::SendMessageW(::GetDlgItem(form.hwnd(), log_manager_control::kCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
    for (const std::wstring& name : names) platform.files.RemoveFile(folder + name);
    platform.files.RemoveFile(folder + L"notes.txt");
}

TEST_F(ReviewWindowsGuiTest, AnEmptyLogManagerSaysNoLogsYetInTheListArea) {
    const Platform platform = win32.platform();
    // A log folder of its own, which nothing has written yet.
    const std::wstring folder = UninstallLog(platform, GetDataFolder(platform)).LogFolder() + L"empty-test\\";
    // Removes what an earlier run may have left. The result is ignored because the folder is
    // usually missing, and a missing folder is the state the test wants.
    platform.files.DeleteTree(folder);

    TLogManager_Form form(platform, folder);
    ASSERT_TRUE(form.Create());
    form.Show(nullptr);
    ::SetForegroundWindow(form.hwnd());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    HWND list = ::GetDlgItem(form.hwnd(), log_manager_control::kList);
    ASSERT_EQ(ListView_GetItemCount(list), 0);
    EXPECT_EQ(form.Presenter().EmptyListText(), L"No logs yet.");
    ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The text is drawn: the list area is no longer one colour.
    EXPECT_GT(PixelsUnlikeTheBackground(list), 20);
    EXPECT_TRUE(TakeScreenshot(form.hwnd(), L"log_manager_empty")) << "no screenshot was taken";

    // With a log to list the rows take the area and the text goes.
    ASSERT_TRUE(platform.files.CreateFolders(folder).ok());
    ASSERT_TRUE(platform.files.WriteWholeFile(folder + L"2026-12-21.log", "Zentu Uninstaller Log\r\n").ok());
    ::SendMessageW(::GetDlgItem(form.hwnd(), log_manager_control::kCancel), BM_CLICK, 0, 0);
    // Showing the form again reads the folder anew. The log was written after the first showing,
    // so this second one is what brings it into the list.
    form.Show(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    // The list handle from the first showing is still good, because the form kept its window while
    // it was hidden.
    EXPECT_EQ(ListView_GetItemCount(list), 1);
    EXPECT_EQ(form.Presenter().EmptyListText(), L"");

    // Deleting the last one brings the text back.
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Answers the question that Delete asks. Without a handler a real message box would open and
    // wait for a user.
    form.SetMessageBoxHandler([](HWND, const std::wstring&, const std::wstring&, UINT) { return IDYES; });
    ::SendMessageW(::GetDlgItem(form.hwnd(), log_manager_control::kDelete), BM_CLICK, 0, 0);
    EXPECT_EQ(ListView_GetItemCount(list), 0);
    ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The redraw above paints at once instead of waiting for a paint message, so the pixels read
    // here are those of the emptied list.
    EXPECT_GT(PixelsUnlikeTheBackground(list), 20);
    ::SendMessageW(::GetDlgItem(form.hwnd(), log_manager_control::kCancel), BM_CLICK, 0, 0);
    platform.files.DeleteTree(folder);
}

TEST_F(ReviewWindowsGuiTest, AReviewRowWhoseTextIsCutShowsItsWholePathInTheTooltip) {
    KeptLog log;
    TPowerScan_Form form(win32.platform(), log);
    ASSERT_TRUE(form.Create());
    ReviewNode& program =
        form.Tree().AddRoot(L"Zentu Tooltip Test App (2)", check_state::kUnchecked, review_image::kFileGroup);
    ReviewNode& files = program.AddChild(L"File(2)", check_state::kUnchecked, review_image::kFileGroup);
    // The path starts with 45 characters, gains 42 in each of eight rounds and ends with 13 more,
    // 394 in all. That is far wider than the tree, so its row is certain to be cut.
    std::wstring longPath = L"C:\\Program Files (x86)\\Zentu Tooltip Test App";
    for (int depth = 0; depth < 8; ++depth)
        longPath += L"\\A folder deep in the program's own data " + std::to_wstring(depth);
    longPath += L"\\settings.ini";
    const std::wstring shortPath = L"C:\\Zentu\\a.txt";
    for (const std::wstring& path : {longPath, shortPath}) {
        ReviewNode& node = files.AddChild(path, check_state::kUnchecked, review_image::kFileGroup);
        node.Data = FileItem(path, file_kind::kFile);
    }
    form.Show(nullptr);
    ::SetForegroundWindow(form.hwnd());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    HWND tree = ::GetDlgItem(form.hwnd(), power_scan_control::kTree);
    EXPECT_TRUE(::GetWindowLongPtrW(tree, GWL_STYLE) & TVS_NOTOOLTIPS);  // one tip, not the tree's own as well

    // Puts the mouse just inside the left end of the row's text, a part that is in view even when
    // the rest is cut off. It returns false when there is no such row, so a missing row is not
    // mistaken for a missing tip.
    const auto moveOver = [&](const std::wstring& text) {
        HTREEITEM item = FindItem(tree, text);
        RECT label{};
        if (!item || !TreeView_GetItemRect(tree, item, &label, TRUE)) return false;
        ::SendMessageW(tree, WM_MOUSEMOVE, 0, MAKELPARAM(label.left + 4, (label.top + label.bottom) / 2));
        return true;
    };
    ASSERT_TRUE(moveOver(longPath));
    EXPECT_EQ(form.RowToolTipText(), longPath);
    ASSERT_TRUE(moveOver(shortPath));
    EXPECT_EQ(form.RowToolTipText(), L"");  // shown whole: no tip
    ASSERT_TRUE(moveOver(longPath));
    // Coming back from a row without a tip has to bring the long path's tip back.
    EXPECT_EQ(form.RowToolTipText(), longPath);
    ::SendMessageW(tree, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2000));  // below the rows
    EXPECT_EQ(form.RowToolTipText(), L"");

    ::SendMessageW(::GetDlgItem(form.hwnd(), power_scan_control::kCancel), BM_CLICK, 0, 0);
    EXPECT_EQ(form.RowToolTipText(), L"");  // the emptied tree leaves no tip behind
}

TEST_F(ReviewWindowsGuiTest, DeleteRemovesOnlyTheCheckedItemsEachInItsViewAndLogsTheProgramsSection) {
    const Platform platform = win32.platform();
    // This key lies under HKEY_LOCAL_MACHINE\SOFTWARE, which Windows keeps separately for 32-bit
    // and 64-bit programs. The user key does not need this treatment, as
    // HKEY_CURRENT_USER\Software is shared by both.
    constexpr wchar_t kProduct[] = L"SOFTWARE\\ZentuReviewDelete";
    constexpr wchar_t kUserKey[] = L"Software\\ZentuReviewDelete";
    const std::wstring folder = L"C:\\ZentuReviewDelete";
    // Creates the same key in both views so that a deletion in the wrong one shows. The two are
    // different keys only when the test runs as a 32-bit process, whose native view is the
    // redirected one. The subkey means that the key cannot go without its contents.
    for (RegView view : {RegView::Wow64_64, RegView::Native}) {
        auto key = platform.registry.CreateKey(RootKey::LocalMachine, std::wstring(kProduct) + L"\\Sub", view);
        ASSERT_TRUE(key);
    }
    {
        // The inner block closes the key before the form starts to work on it.
        auto user = platform.registry.CreateKey(RootKey::CurrentUser, kUserKey, RegView::Native);
        ASSERT_TRUE(user);
        user->WriteValue(RegValue::FromString(L"", L"d"));
        user->WriteValue(RegValue::FromString(L"Gone", L"y"));
        user->WriteValue(RegValue::FromString(L"Keep", L"x"));
    }
    ASSERT_TRUE(platform.files.CreateFolders(folder + L"\\empty").ok());
    ASSERT_TRUE(platform.files.WriteWholeFile(folder + L"\\gone.txt", "gone").ok());
    ASSERT_TRUE(platform.files.WriteWholeFile(folder + L"\\kept.txt", "kept").ok());

    // A program of the 64-bit view: its key goes from that view only.
    KeptLog log;
    TPowerScan_Form form(platform, log);
    ASSERT_TRUE(form.Create());
    std::vector<AnsweredMessage> messages;
    // What the window shows behind the end's message.
    std::wstring headerAtTheEnd;
    // Starts as true, so the check for false further down can pass only if the closing message
    // really came.
    bool deleteEnabledAtTheEnd = true;
    form.SetMessageBoxHandler([&](HWND, const std::wstring& text, const std::wstring& caption, UINT flags) {
        messages.push_back({text, caption, flags});
        // The flags also carry the icon, so the buttons have to be masked out. MB_YESNO |
        // MB_ICONQUESTION is 0x24, and 0x24 & 4 gives 4, a question. A plain OK box gives 0 and
        // goes on to the lines below.
        if ((flags & MB_YESNO) == MB_YESNO) return IDYES;
        // Taken inside the handler, while the deletion is still waiting for its answer. Once the
        // click returns, the form is hidden and its tree is empty.
        headerAtTheEnd = form.Presenter().Display().title;
        deleteEnabledAtTheEnd = ::IsWindowEnabled(::GetDlgItem(form.hwnd(), power_scan_control::kDelete)) != FALSE;
        return IDOK;
    });
    // The count in brackets belongs to the row's text alone. The log's section heading is expected
    // without it, as [Zentu Review Delete].
    ReviewNode& program = form.Tree().AddRoot(L"Zentu Review Delete(8 items)", check_state::kUnchecked, 0);
    ReviewNode& registry =
        program.AddChild(L"Registry(4 items)", check_state::kUnchecked, review_image::kRegistryGroup);
    // The true marks the item as belonging to the 64-bit view, which decides where the key is
    // deleted.
    const ReviewNode& key = AddItem(registry, RegistryItem(RootKey::LocalMachine, kProduct, true));
    const ReviewNode& gone = AddItem(registry, RegistryItem(RootKey::CurrentUser, kUserKey, true, L"Gone", L"y"));
    // No reference is kept for this row or for kept.txt below, because neither is clicked and both
    // have to survive.
    AddItem(registry, RegistryItem(RootKey::CurrentUser, kUserKey, true, L"Keep", L"x"));
    const ReviewNode& defaultValue = AddItem(registry, RegistryItem(RootKey::CurrentUser, kUserKey, true, L"", L"d"));
    ReviewNode& files = program.AddChild(L"File(4 items)", check_state::kUnchecked, review_image::kFileGroup);
    // The folder comes before its own contents, so it is tried while it still holds everything. It
    // would fail in any order, since kept.txt stays.
    const ReviewNode& folderItem = AddItem(files, FileItem(folder, file_kind::kFolder));
    const ReviewNode& emptyItem = AddItem(files, FileItem(folder + L"\\empty", file_kind::kFolder));
    const ReviewNode& goneFile = AddItem(files, FileItem(folder + L"\\gone.txt", file_kind::kFile));
    AddItem(files, FileItem(folder + L"\\kept.txt", file_kind::kFile));

    form.Show(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    HWND tree = ::GetDlgItem(form.hwnd(), power_scan_control::kTree);
    for (const ReviewNode* node : {&key, &gone, &defaultValue, &folderItem, &emptyItem, &goneFile}) {
        HTREEITEM item = FindItem(tree, node->Text);
        ASSERT_TRUE(item) << Narrow(node->Text);
        ASSERT_TRUE(ClickCheckPicture(tree, item)) << Narrow(node->Text);
    }
    // The program, the registry group and the file group are partly checked (3). The two unchecked
    // rows (1) are Keep and kept.txt. Checking the folder's row does not touch the paths inside
    // it, as they are its siblings in the tree and not its children.
    EXPECT_EQ(CheckPictures(tree), (std::vector<int>{3, 3, 2, 2, 1, 2, 3, 2, 2, 2, 1}));
    HWND deleteButton = ::GetDlgItem(form.hwnd(), power_scan_control::kDelete);
    ASSERT_TRUE(::IsWindowEnabled(deleteButton));
    ::SendMessageW(deleteButton, BM_CLICK, 0, 0);

    // The click returns after the whole deletion, with the question and the closing message both
    // answered. The size is asserted because the lines below index into the vector.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, L"Are you sure you want to delete the selected items?");
    EXPECT_EQ(messages[0].caption, L"Powerful Scan");
    EXPECT_EQ(messages[1].text, L"Delete finished.");
    EXPECT_EQ(messages[1].caption, L"Powerful Scan");
    // The folder still holds kept.txt.
    EXPECT_EQ(headerAtTheEnd, L"Deleted 5 items; 1 could not be deleted.");
    EXPECT_FALSE(deleteEnabledAtTheEnd) << "nothing checked is left";
    EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
    EXPECT_TRUE(form.Tree().Empty());
    EXPECT_EQ(TreeView_GetCount(tree), 0u);

    EXPECT_FALSE(platform.registry.OpenKey(RootKey::LocalMachine, kProduct, RegView::Wow64_64, RegAccess::Read));
    // The subkey is opened rather than the key, which shows that the native copy kept its contents
    // too.
    EXPECT_TRUE(platform.registry.OpenKey(RootKey::LocalMachine, std::wstring(kProduct) + L"\\Sub", RegView::Native,
                                          RegAccess::Read));
    auto user = platform.registry.OpenKey(RootKey::CurrentUser, kUserKey, RegView::Native, RegAccess::Read);
    ASSERT_TRUE(user);
    RegValue value;
    EXPECT_TRUE(user->ReadValue(L"Keep", value).ok());
    EXPECT_FALSE(user->ReadValue(L"Gone", value).ok());
    EXPECT_FALSE(user->ReadValue(L"", value).ok()) << "the default value stayed";
    // Closes the key before the cleanup below deletes it.
    user.reset();
    EXPECT_FALSE(platform.files.FileExists(folder + L"\\gone.txt"));
    EXPECT_TRUE(platform.files.FileExists(folder + L"\\kept.txt"));
    EXPECT_FALSE(platform.files.FolderExists(folder + L"\\empty"));
    EXPECT_TRUE(platform.files.FolderExists(folder)) << "a folder that still holds a file was removed";

    const std::wstring userPath = L"HKEY_CURRENT_USER\\Software\\ZentuReviewDelete";
    // The lines follow the order of the tree, and the unchecked rows leave no trace. The date
    // cannot be known beforehand, so the log's own third line is taken over if it begins with
    // "Date:". Otherwise a placeholder stands in its place and the comparison fails with a
    // readable difference. The size test guards the index.
    const std::vector<std::wstring> expected = {
        L"[Zentu Review Delete]",
        L"Operation:Powerful Scan",
        log.kept.size() > 2 && log.kept[2].rfind(L"Date:", 0) == 0 ? log.kept[2] : L"Date:(the regional date and time)",
        L"",
        L"------Registry------",
        L"Deleted Registry Key HKEY_LOCAL_MACHINE\\SOFTWARE\\ZentuReviewDelete",
        L"Deleted Registry Value " + userPath + L" | Gone - y",
        L"Deleted Registry Value " + userPath + L" | Default - d",
        L"",
        L"------File------",
        L"Could not delete " + folder,
        L"Delete Folder " + folder + L"\\empty",
        L"Delete File " + folder + L"\\gone.txt",
        L"",
    };
    EXPECT_EQ(log.kept, expected);

    platform.registry.DeleteTree(RootKey::LocalMachine, kProduct, RegView::Native);
    // The test expects this copy to be gone already. It is deleted again so that a failed run does
    // not leave it for the next one.
    platform.registry.DeleteTree(RootKey::LocalMachine, kProduct, RegView::Wow64_64);
    platform.registry.DeleteTree(RootKey::CurrentUser, kUserKey, RegView::Native);
    platform.files.RemoveFile(folder + L"\\kept.txt");
    // Works only on an empty folder, so kept.txt has to go first.
    platform.files.RemoveEmptyFolder(folder);
}

// Sends a click to the Cancel button as soon as the path label names the item.
struct CancelWhenLabelled {
    // The ending to look for in the label's text. The label may show other words before the path.
    std::wstring item;
    HWND cancel = nullptr;
    bool sent = false;

    static LRESULT CALLBACK Procedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
        // A window procedure has to be static, so the object arrives as the reference data given
        // to SetWindowSubclass. It must stay alive until the subclass is removed.
        auto& watch = *reinterpret_cast<CancelWhenLabelled*>(self);
        // WM_SETTEXT brings the new text in lParam, which may be null. The sent flag limits this
        // to one click, even if the same path is set again.
        if (message == WM_SETTEXT && !watch.sent && lParam) {
            const std::wstring text = reinterpret_cast<const wchar_t*>(lParam);
            // Tests whether the text ends with the item. The sizes are compared first because the
            // subtraction is unsigned and would wrap round for a text shorter than the item.
            if (text.size() >= watch.item.size() &&
                text.compare(text.size() - watch.item.size(), watch.item.size(), watch.item) == 0) {
                ::PostMessageW(watch.cancel, BM_CLICK, 0, 0);
                // The click was posted, so it waits in the queue until the deletion next takes
                // messages. A sent click would run the Cancel handler at once, in the middle of
                // setting the label.
                watch.sent = true;
            }
        }
        // The message is passed on in either case, so the label still shows the path.
        return ::DefSubclassProc(label, message, wParam, lParam);
    }
};

TEST_F(ReviewWindowsGuiTest, CancelDuringADeletionStopsAtTheNextItemLogsWhatWasDoneAndEmptiesTheTree) {
    const Platform platform = win32.platform();
    const std::wstring folder = L"C:\\ZentuReviewCancel\\";
    ASSERT_TRUE(platform.files.CreateFolders(folder).ok());
    const std::vector<std::wstring> paths = {folder + L"one.txt", folder + L"two.txt", folder + L"three.txt"};
    for (const std::wstring& path : paths) ASSERT_TRUE(platform.files.WriteWholeFile(path, "x").ok());

    KeptLog log;
    TPowerScan_Form form(platform, log);
    ASSERT_TRUE(form.Create());
    std::vector<AnsweredMessage> messages;
    form.SetMessageBoxHandler([&](HWND, const std::wstring& text, const std::wstring& caption, UINT flags) {
        messages.push_back({text, caption, flags});
        return (flags & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
    });
    ReviewNode& program = form.Tree().AddRoot(L"Zentu Review Cancel(3 items)", check_state::kUnchecked, 0);
    ReviewNode& files = program.AddChild(L"File(3 items)", check_state::kUnchecked, review_image::kFileGroup);
    for (const std::wstring& path : paths) AddItem(files, FileItem(path, file_kind::kFile));

    form.Show(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    // The second of the three files is the trigger, which leaves one file on each side: one
    // deleted before the cancel and one that must be left.
    CancelWhenLabelled watch{paths[1], ::GetDlgItem(form.hwnd(), power_scan_control::kCancel)};
    HWND label = ::GetDlgItem(form.hwnd(), power_scan_control::kDeletePath);
    ::SetWindowSubclass(label, &CancelWhenLabelled::Procedure, 1, reinterpret_cast<DWORD_PTR>(&watch));
    ::SendMessageW(::GetDlgItem(form.hwnd(), power_scan_control::kSelectAll), BM_CLICK, 0, 0);
    ::SendMessageW(::GetDlgItem(form.hwnd(), power_scan_control::kDelete), BM_CLICK, 0, 0);
    ::RemoveWindowSubclass(label, &CancelWhenLabelled::Procedure, 1);

    // Without the click the deletion would have run to its end, and the checks below would say
    // nothing about cancelling.
    ASSERT_TRUE(watch.sent) << "the second file was never labelled";
    ASSERT_EQ(messages.size(), 1u) << "a cancelled deletion reports nothing";
    EXPECT_EQ(messages[0].text, L"Are you sure you want to delete the selected items?");
    // The first file goes before the click exists. The click is posted when the second is
    // labelled, but that file is already under way and is still deleted. The cancel takes effect
    // before the third.
    EXPECT_FALSE(platform.files.FileExists(paths[0]));
    EXPECT_FALSE(platform.files.FileExists(paths[1]));
    EXPECT_TRUE(platform.files.FileExists(paths[2]));
    // What was deleted before the cancel is logged, and the section says that it was cut short.
    auto logged = [&](const std::wstring& line) {
        // Looks for the whole line, not a part of it, and accepts it anywhere in the log.
        return std::find(log.kept.begin(), log.kept.end(), line) != log.kept.end();
    };
    EXPECT_TRUE(logged(L"Delete File " + paths[0]));
    EXPECT_TRUE(logged(L"Delete File " + paths[1]));
    EXPECT_FALSE(logged(L"Delete File " + paths[2]));
    EXPECT_TRUE(logged(L"Deletion cancelled: the remaining items were left."));
    EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
    EXPECT_TRUE(form.Tree().Empty());
    EXPECT_EQ(TreeView_GetCount(::GetDlgItem(form.hwnd(), power_scan_control::kTree)), 0u);

    platform.files.RemoveFile(paths[2]);
    platform.files.RemoveEmptyFolder(folder);
}

// The shell of the platform, except that Execute is only recorded: Notepad is not started.
class RecordingShell final : public Shell {
public:
    // Keeps a reference and does not own the shell, so the real one has to outlive this object.
    explicit RecordingShell(Shell& real) : real_(real) {}
    std::wstring GetSpecialFolder(int csidl) const override { return real_.GetSpecialFolder(csidl); }
    Status Execute(const std::wstring& verb, const std::wstring& target, const std::wstring& parameters,
                   const std::wstring& folder, int showCommand) override {
        // The show command is turned into text so that a call fits into one vector of strings and
        // can be compared as a whole.
        started.push_back({verb, target, parameters, folder, std::to_wstring(showCommand)});
        return Status();
    }
    Status ReadShellLink(const std::wstring& linkPath, ShellLink& link) const override {
        return real_.ReadShellLink(linkPath, link);
    }
    Status WriteShellLink(const std::wstring& linkPath, const ShellLink& link) override {
        return real_.WriteShellLink(linkPath, link);
    }
    IconHandle GetFileIcon(const std::wstring& path, bool small) const override {
        return real_.GetFileIcon(path, small);
    }
    void DestroyIcon(IconHandle icon) const override { real_.DestroyIcon(icon); }

    std::vector<std::vector<std::wstring>> started;  // verb, target, parameters, folder, show command

private:
    Shell& real_;
};

TEST_F(ReviewWindowsGuiTest, TheLogManagerOpensALogInNotepadAndDeletesOneOrAllAfterAsking) {
    const Platform real = win32.platform();
    RecordingShell shell(real.shell);
    // Everything but the shell is the real platform, so the deletions below act on real files. The
    // members are filled by position, so their order here has to match the struct's.
    const Platform platform{real.registry, real.files,    shell,       real.processes,
                            real.system,   real.versions, real.crypto, real.http};
    // The path from GetTempPathW ends with a backslash, so the folder's name can be joined to it
    // directly.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"zentu_gui_log_manager\\";
    ASSERT_TRUE(platform.files.CreateFolders(folder).ok());
    // The third name ends in .txt and is still expected in the list, while plain notes.txt is left
    // out in the other test. The ".log" therefore counts inside the name and in capitals too.
    const std::vector<std::wstring> names = {L"2026-12-17.log", L"2026-12-18.log", L"notes.LOG.txt"};
    for (const std::wstring& name : names) ASSERT_TRUE(platform.files.WriteWholeFile(folder + name, "log\r\n").ok());

    TLogManager_Form form(platform, folder);
    ASSERT_TRUE(form.Create());
    std::vector<AnsweredMessage> asked;
    // The handler holds this by reference, so changing it later changes the answer to the
    // questions that follow.
    int answer = IDNO;
    form.SetMessageBoxHandler([&](HWND, const std::wstring& text, const std::wstring& caption, UINT flags) {
        asked.push_back({text, caption, flags});
        return answer;
    });
    form.Show(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form.hwnd()) != FALSE; }));
    HWND list = ::GetDlgItem(form.hwnd(), log_manager_control::kList);
    HWND open = ::GetDlgItem(form.hwnd(), log_manager_control::kOpen);
    HWND deleteButton = ::GetDlgItem(form.hwnd(), log_manager_control::kDelete);
    HWND deleteAll = ::GetDlgItem(form.hwnd(), log_manager_control::kDeleteAll);
    ASSERT_EQ(ListView_GetItemCount(list), 3);
    auto listedName = [&](int index) {
        wchar_t buffer[256] = {};
        ListView_GetItemText(list, index, 0, buffer, 256);
        return std::wstring(buffer);
    };

    // Open, and a double click on the item, start Notepad with the file as one quoted argument.
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Read before anything is deleted. The order of the rows is the file system's, so the test
    // cannot assume which file is in row 0.
    const std::wstring first = listedName(0);
    ::SendMessageW(open, BM_CLICK, 0, 0);
    // A double click reaches the form as a WM_NOTIFY from the list. The test builds that
    // notification and sends it to the form itself, so no mouse position is needed.
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = list;
    activate.hdr.idFrom = log_manager_control::kList;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = 0;
    ::SendMessageW(form.hwnd(), WM_NOTIFY, log_manager_control::kList, reinterpret_cast<LPARAM>(&activate));
    // Same order as RecordingShell stores them: verb, target, parameters, folder and show command.
    // The quotes keep a path with spaces together as one argument.
    const std::vector<std::wstring> notepad = {L"open", L"notepad.exe", L"\"" + folder + first + L"\"", L"",
                                               std::to_wstring(SW_SHOWNORMAL)};
    // Two equal entries, one from the button and one from the double click. A third would mean
    // that one of them had started Notepad twice.
    EXPECT_EQ(shell.started, (std::vector<std::vector<std::wstring>>{notepad, notepad}));
    EXPECT_TRUE(asked.empty());

    // Delete asks first; No keeps the file and its item.
    ::SendMessageW(deleteButton, BM_CLICK, 0, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, L"Are you sure you want to delete the selected file? The deletion CANNOT be restored.");
    EXPECT_EQ(asked[0].caption, L"Uninstall Log Manager");
    EXPECT_EQ(asked[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(ListView_GetItemCount(list), 3);
    EXPECT_TRUE(platform.files.FileExists(folder + first));

    // Yes deletes it and takes its item away; nothing is selected afterwards.
    answer = IDYES;
    ::SendMessageW(deleteButton, BM_CLICK, 0, 0);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(platform.files.FileExists(folder + first));
    ASSERT_EQ(ListView_GetItemCount(list), 2);
    // The rows have moved up, so row 0 now shows one of the other files.
    EXPECT_NE(listedName(0), first);
    EXPECT_FALSE(::IsWindowEnabled(open));
    EXPECT_FALSE(::IsWindowEnabled(deleteButton));
    EXPECT_TRUE(::IsWindowEnabled(deleteAll));

    // Delete All asks its own question, then empties the folder and the list.
    ::SendMessageW(deleteAll, BM_CLICK, 0, 0);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].text, L"Are you sure you want to delete all files? The deletion CANNOT be restored.");
    EXPECT_EQ(ListView_GetItemCount(list), 0);
    // The loop covers all three names, so it also shows that notes.LOG.txt was deleted and that
    // the file removed earlier has not come back.
    for (const std::wstring& name : names) EXPECT_FALSE(platform.files.FileExists(folder + name)) << Narrow(name);
    EXPECT_FALSE(::IsWindowEnabled(deleteAll));

    ::SendMessageW(::GetDlgItem(form.hwnd(), log_manager_control::kCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
    platform.files.RemoveEmptyFolder(folder);
}

}  // namespace
}  // namespace zentu
