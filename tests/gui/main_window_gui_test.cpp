// The real main window under Wine: built over the real platform, driven with window messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "frame/system_routines.h"
#include "gui_test_support.h"
#include "mainview/main_window_texts.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "product_pages.h"
#include "ui/main_window.h"
#include "ui/ui_windows_header.h"
#include "uninstall/uninstall_run.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;
using gui_test::TakeScreenshot;
using gui_test::WindowText;

using Names = std::vector<std::wstring>;

// Register creates the test programs under this key of HKEY_LOCAL_MACHINE and TearDown deletes
// them there, so the tests change the real registry of the prefix they run in and need the right
// to write to it.
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The two names share a prefix that OwnCaptions filters by and that the searches type. Alpha comes
// before Beta by name but after it by size (10 MB against 200 MB), so a list sorted by name and
// one sorted by size cannot be mistaken for each other.
constexpr wchar_t kAlpha[] = L"Zentu Gui Test Alpha";
constexpr wchar_t kBeta[] = L"Zentu Gui Test Beta";

// Asks the control itself, so a test sees what the list would display and not what the window's
// row objects hold. The zeroed buffer makes a row or column that does not exist read as empty
// text, and text beyond 511 characters is cut.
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
        // rfind with start position 0 can match at the very beginning and nowhere else, which
        // makes it a starts-with test. Other programs of the prefix are passed over, so their
        // number does not matter to the callers.
        if (caption.rfind(L"Zentu Gui Test", 0) == 0) names.push_back(caption);
    }
    return names;
}

// Column 0 carries the row count in its caption, for example "Software Name (Total:2)", so this
// reads the count the user sees.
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
    // The characters go in at the caret, behind what the box already holds. A second call
    // therefore extends the search: " be" after "zentu gui test" gives "zentu gui test be".
    // WM_KEYUP wants a virtual key code, which for letters is the upper-case character, and the
    // two high bits of its last argument mark a release.
    for (wchar_t ch : text) {
        ::SendMessageW(edit, WM_CHAR, ch, 1);
        // The list filters on each key release, as it does for a typing user.
        ::SendMessageW(edit, WM_KEYUP, static_cast<WPARAM>(::towupper(ch)), 0xC0000001);
    }
}

// The window's dialogs and starts, noted instead of shown.
struct Recorded {
    // Left empty, it stands for a dialog that the user cancelled.
    std::wstring exportTo;  // what the save dialog answers
    std::vector<std::wstring> proposedNames;
    std::vector<std::wstring> openedFiles;
    std::vector<std::wstring> pages;
    std::vector<std::wstring> programs;
    std::vector<std::wstring> messages;
    // Filled in step with messages, so the same index gives a box's text and its type.
    std::vector<UINT> messageTypes;

    // The handlers keep a pointer to this object and write into its lists. It must stay in place,
    // neither moved nor destroyed, for as long as the window may still call them.
    MainWindowDialogs Dialogs() {
        MainWindowDialogs dialogs;
        dialogs.chooseExportFile = [this](HWND, const std::wstring& proposed) {
            proposedNames.push_back(proposed);
            // Read when the dialog is asked for and not when the handlers are made, so a test can
            // change the answer between two exports.
            return exportTo;
        };
        dialogs.openFile = [this](HWND, const std::wstring& file) { openedFiles.push_back(file); };
        dialogs.openWebPage = [this](const std::wstring& address) { pages.push_back(address); };
        dialogs.startProgram = [this](const std::wstring& program) { programs.push_back(program); };
        dialogs.messageBox = [this](HWND, const std::wstring& text, const std::wstring&, UINT type) {
            messages.push_back(text);
            messageTypes.push_back(type);
            // Returning at once keeps a modal box from stopping the test, which has nobody to
            // close it.
            return IDOK;
        };
        return dialogs;
    }
};

// A file's CR LF lines in the ANSI code page, the empty text after the last line end dropped.
Names FileLines(const Platform& platform, const std::wstring& path) {
    std::string bytes;
    // A file that cannot be read gives no lines, the same as an empty file, so callers check the
    // number of lines before they index them.
    if (!platform.files.ReadWholeFile(path, bytes).ok()) return {};
    Names lines;
    size_t start = 0;
    // For "a", CR LF, "b", CR LF the first end is 1 and start moves to 3, the second end is 4 and
    // start moves to 6, the size of the text. That gives two lines and no third, empty one. Two
    // line ends in a row give an empty line, which the export uses between records.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(platform.system.FromAnsi(bytes.substr(start, end - start)));
    }
    // Bytes after the last CR LF are kept but marked, so a file that lacks its final line end
    // fails the comparison instead of passing as complete.
    if (start < bytes.size()) lines.push_back(L"<unended>" + platform.system.FromAnsi(bytes.substr(start)));
    return lines;
}

// The ten lines of a record in the export, from its name on; empty when the name is not there.
Names ExportedRecord(const Names& lines, const std::wstring& name) {
    const auto found = std::find(lines.begin(), lines.end(), L"Software Name: " + name);
    // When the name is missing, found equals the end and the distance is 0, so this one check
    // covers both a missing record and one cut short, and the range below cannot run past the end.
    if (lines.end() - found < 10) return {};
    return Names(found, found + 10);
}

// Zero in the high word and in the last argument is how a menu choice arrives, as opposed to a
// notification from a control. SendMessageW returns after the window has handled it, so the
// results can be checked on the next line.
void SendCommand(HWND window, int id) { ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// Each test starts with Alpha and Beta registered and builds its own window as a local. The window
// is thus gone before TearDown removes the keys, and the platform it was built over, a member
// here, outlives it.
class MainWindowGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Registers the list view, its header and the standard controls for the process, so once
        // for the suite is enough, but it has to happen before the first window creates its
        // controls.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        // Sizes are in kilobytes: 10 * 1024 shows as "10.00 MB" and 200 * 1024 as "200.00 MB", one
        // on each side of the 50 MB limit of Large Programs. The help texts differ too, "-" for no
        // link and a web address for a link.
        Register(L"ZentuGuiTestAlpha", kAlpha, 10 * 1024, L"Alpha Soft", L"1.2.3", L"-");
        Register(L"ZentuGuiTestBeta", kBeta, 200 * 1024, L"Beta Ltd", L"4.5", L"https://beta.example/help");
    }

    void TearDown() override {
        // Results are not looked at, because not every key exists after every test: Gamma is
        // registered by the refresh test alone, and that test has deleted Alpha by itself.
        for (const wchar_t* key : {L"ZentuGuiTestAlpha", L"ZentuGuiTestBeta", L"ZentuGuiTestGamma"}) {
            win32.platform().registry.DeleteTree(RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + key,
                                                 RegView::Native);
        }
    }

    void Register(const std::wstring& key, const std::wstring& name, uint32_t kilobytes, const std::wstring& publisher,
                  const std::wstring& version, const std::wstring& help) {
        // TearDown deletes through the same registry view. With a different view on a 64-bit
        // system the keys could land in another branch and be left behind.
        auto entry = win32.platform().registry.CreateKey(RootKey::LocalMachine,
                                                         std::wstring(kUninstallKey) + L"\\" + key, RegView::Native);
        // A failure here leaves Register and not its caller. When it happens during SetUp, gtest
        // does not run the test body.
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
        // The inventory pointer is null until the start-up work has run, so it serves as the sign
        // that the list can be read. The wait has to pump messages, since the timer that starts
        // the work arrives as one.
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
    // The total counts all rows, including programs the test did not register, so it is compared
    // with the list's own count and not with 2.
    EXPECT_EQ(NameColumnCaption(list), L"Software Name (Total:" + std::to_wstring(ListView_GetItemCount(list)) + L")");
    EXPECT_EQ(WindowText(Control(window, main_control::kSearchEdit)), L"Search Software");

    // Large Programs: more than 50 MB, largest first.
    ::SendMessageW(Control(window, main_control::kCategoryFirst + 3), BM_CLICK, 0, 0);
    EXPECT_EQ(window.Presenter().CategoryIndex(), 3);
    // Beta's 200 MB is above the limit and Alpha's 10 MB is below it, so Alpha drops out.
    EXPECT_EQ(OwnCaptions(list), (Names{kBeta}));
    // The row is looked up because the prefix may hold a larger program, which would stand above
    // Beta in this category.
    const int betaRow = [&] {
        for (int i = 0; i < ListView_GetItemCount(list); ++i)
            if (ItemText(list, i, 0) == kBeta) return i;
        return -1;
    }();
    // Stops the test when Beta was not found, before -1 is used as a row number.
    ASSERT_GE(betaRow, 0);
    EXPECT_EQ(ItemText(list, betaRow, 1), L"200.00 MB");

    ::SendMessageW(Control(window, main_control::kCategoryFirst + 0), BM_CLICK, 0, 0);
    EXPECT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));

    // A click on the Size header sorts largest first.
    NMLISTVIEW click{};
    // This builds the notification that the list sends its parent when a header is clicked. Column
    // 1 is Size, and -1 says that no row is meant.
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
    // Kept from before the search, because Esc has to bring back this number of rows and the
    // number depends on the prefix.
    const int wholeView = ListView_GetItemCount(list);

    ::SetFocus(edit);
    EXPECT_EQ(WindowText(edit), L"");  // the placeholder leaves when the box is entered
    // The clear button belongs to a typed search: hidden while the box is empty, shown once there
    // is text, hidden again after Esc.
    EXPECT_FALSE(::IsWindowVisible(clear));

    TypeInto(edit, L"gui test al");
    EXPECT_EQ(WindowText(edit), L"gui test al");
    // The typed text is in lower case and starts in the middle of the name, yet it finds "Zentu
    // Gui Test Alpha". The search therefore ignores case and matches anywhere in the caption.
    // "Beta" has no "al" after the common part and is filtered out.
    EXPECT_EQ(ListView_GetItemCount(list), 1);
    EXPECT_EQ(ItemText(list, 0, 0), kAlpha);
    EXPECT_EQ(NameColumnCaption(list), L"Software Name (Total:1)");
    EXPECT_TRUE(::IsWindowVisible(clear));

    ::SendMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    // Esc is sent as a key release, the same message that makes the list filter while typing.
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
    // With nothing selected the pane shows its general information text instead of a program's
    // details.
    EXPECT_TRUE(window.Details().showInfo);

    TypeInto(Control(window, main_control::kSearchEdit), L"zentu gui test");
    // The search leaves just the two test programs, Alpha in row 0 and Beta in row 1. The row
    // numbers below rest on that, so the test stops here if it does not hold.
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    // The state change makes the list notify the window just as a mouse click on the row would,
    // and the pane follows from that notification.
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(window.Details().showInfo);
    EXPECT_EQ(window.Details().name, kBeta);
    EXPECT_EQ(window.Details().publisher, L"Beta Ltd");
    EXPECT_EQ(window.Details().version, L"4.5");
    EXPECT_TRUE(window.Details().helpIsLink);

    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(window.Details().name, kAlpha);
    EXPECT_FALSE(window.Details().showHelpInfo);  // "-" means no help link: no "Help Info:" line
    EXPECT_EQ(window.Details().helpInfo, L"");

    // The selection stays on its program while the search changes what the list shows around it.
    HWND edit = Control(window, main_control::kSearchEdit);
    ::SendMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    // The selection is checked twice, in the window's own row and in the control's selected item,
    // because the two could come apart when the list is refilled and the row numbers shift.
    ASSERT_TRUE(window.List().SelectedRow());
    EXPECT_EQ(window.List().SelectedRow()->caption, kAlpha);
    EXPECT_EQ(ItemText(list, ListView_GetNextItem(list, -1, LVNI_SELECTED), 0), kAlpha);
    // Refilling must not leave a second row marked at the place where Alpha stood before.
    EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
    EXPECT_EQ(window.Details().name, kAlpha);
    TypeInto(edit, L"zentu gui test");
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    EXPECT_EQ(ItemText(list, ListView_GetNextItem(list, -1, LVNI_SELECTED), 0), kAlpha);

    // A search that hides it takes the selection away, and the pane shows the information text again.
    TypeInto(edit, L" be");
    // The box now holds "zentu gui test be", which Alpha does not match.
    ASSERT_EQ(OwnCaptions(list), (Names{kBeta}));
    EXPECT_EQ(ListView_GetSelectedCount(list), 0u);
    EXPECT_TRUE(window.Details().showInfo);
    ::SendMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    // A selection lost to a search does not come back when the program is shown again; it has to
    // be selected anew, as the next lines do.
    EXPECT_EQ(ListView_GetSelectedCount(list), 0u);
    TypeInto(edit, L"zentu gui test");
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(window.Details().name, kAlpha);

    // The batch switch shows check boxes in the list.
    ::SendMessageW(Control(window, main_control::kBatchUninstall), BM_CLICK, 0, 0);
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_CHECKBOXES);

    // A picture of the window for the build tree, when the test runs on a screen that can take one.
    EXPECT_TRUE(TakeScreenshot(window.hwnd(), L"main_window")) << "no screenshot was taken";
}

TEST_F(MainWindowGuiTest, ASearchWithoutAMatchEmptiesTheListAndSaysSoInIt) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    HWND edit = Control(window, main_control::kSearchEdit);
    // With rows to show, the list holds no message text.
    EXPECT_EQ(window.List().EmptyText(), L"");

    TypeInto(edit, L"zentu gui test nothing");
    EXPECT_EQ(ListView_GetItemCount(list), 0);
    EXPECT_EQ(NameColumnCaption(list), L"Software Name (Total:0)");
    // The message quotes the search as it was typed.
    EXPECT_EQ(window.Presenter().EmptyListText(), L"No programs match \"zentu gui test nothing\"");
    // The presenter words the message and the list has to be given the same one; a difference
    // means it was not passed on after the filter ran.
    EXPECT_EQ(window.List().EmptyText(), window.Presenter().EmptyListText());
    ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The forced redraw above has painted the message by now, so the picture shows it and not the
    // previous content.
    EXPECT_TRUE(TakeScreenshot(window.hwnd(), L"main_window_no_match")) << "no screenshot was taken";

    ::SendMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    EXPECT_GT(ListView_GetItemCount(list), 0);
    EXPECT_EQ(window.List().EmptyText(), L"");
}

TEST_F(MainWindowGuiTest, TheSortColumnShowsItsArrowAfterStartUpASearchAndACategory) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    // Gives the sort arrow of each of the first three columns, 0 for none. The mask drops the
    // other format bits, such as alignment, so {HDF_SORTUP, 0, 0} reads as "sorted by name,
    // ascending". A header item that cannot be read counts as having no arrow.
    const auto arrows = [&] {
        std::vector<int> found;
        for (int column = 0; column < 3; ++column) {
            HDITEMW item{};
            item.mask = HDI_FORMAT;
            Header_GetItem(ListView_GetHeader(list), column, &item);
            found.push_back(item.fmt & (HDF_SORTUP | HDF_SORTDOWN));
        }
        return found;
    };
    EXPECT_EQ(arrows(), (std::vector<int>{HDF_SORTUP, 0, 0}));
    TypeInto(Control(window, main_control::kSearchEdit), L"zentu gui");
    // The count in the caption changes with the search, and caption and arrow belong to the same
    // header item, so writing one must not wipe out the other.
    EXPECT_EQ(arrows(), (std::vector<int>{HDF_SORTUP, 0, 0}));
    ::SendMessageW(Control(window, main_control::kCategoryFirst + 3), BM_CLICK, 0, 0);  // Large Programs
    // Large Programs sorts by size, largest first, so the arrow moves to column 1, points down and
    // leaves the name column.
    EXPECT_EQ(arrows(), (std::vector<int>{0, HDF_SORTDOWN, 0}));
    ::SendMessageW(Control(window, main_control::kCategoryFirst + 0), BM_CLICK, 0, 0);
    EXPECT_EQ(arrows(), (std::vector<int>{HDF_SORTUP, 0, 0}));
    // The same category again sets only the count caption, and the arrow stays.
    ::SendMessageW(Control(window, main_control::kCategoryFirst + 0), BM_CLICK, 0, 0);
    EXPECT_EQ(arrows(), (std::vector<int>{HDF_SORTUP, 0, 0}));
    EXPECT_EQ(NameColumnCaption(list), L"Software Name (Total:" + std::to_wstring(ListView_GetItemCount(list)) + L")");
}

TEST_F(MainWindowGuiTest, RowsAreFoundByCaptionAndASortKeepsTheSelectedProgram) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    TypeInto(Control(window, main_control::kSearchEdit), L"zentu gui test");
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));

    // How the end-to-end driver finds a row and selects it.
    struct Find {
        UINT flags;
        const wchar_t* text;
        // The row after which the search begins; -1 begins at the first row.
        int start;
        // The row expected as the answer, -1 for no match.
        int row;
    };
    // A plain string search needs the whole caption but ignores case, so "Zentu Gui Test" finds
    // nothing while the lower-case full name finds row 0. The partial flag accepts the beginning
    // of a caption. The last case starts after row 0, and can reach Alpha in row 0 only by
    // wrapping round.
    for (const Find& find :
         {Find{LVFI_STRING, kBeta, -1, 1}, Find{LVFI_STRING, L"zentu gui test alpha", -1, 0},
          Find{LVFI_PARTIAL | LVFI_STRING, L"Zentu Gui Test B", -1, 1}, Find{LVFI_STRING, L"Zentu Gui Test", -1, -1},
          Find{LVFI_STRING, L"Nothing Like It", -1, -1}, Find{LVFI_STRING | LVFI_WRAP, kAlpha, 0, 0}}) {
        LVFINDINFOW info{};
        info.flags = find.flags;
        info.psz = find.text;
        EXPECT_EQ(ListView_FindItem(list, find.start, &info), find.row) << find.text;
    }
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(window.Details().name, kBeta);

    // Largest first: Beta moves to the top, and the selection with it.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = main_control::kSoftwareList;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = 1;
    ::SendMessageW(window.hwnd(), WM_NOTIFY, main_control::kSoftwareList, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(OwnCaptions(list), (Names{kBeta, kAlpha}));
    EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
    // Beta was selected as row 1 and is row 0 after the sort. A selection that stayed on its row
    // number would now be on Alpha.
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 0);
    ASSERT_TRUE(window.List().SelectedRow());
    EXPECT_EQ(window.List().SelectedRow()->caption, kBeta);
    EXPECT_EQ(window.Details().name, kBeta);

    // The analysis rewrites a row by its record, wherever the sort has put it.
    const SoftwareListItem* alpha = window.List().RowAt(1);
    ASSERT_TRUE(alpha);
    ASSERT_EQ(alpha->caption, kAlpha);
    // The row is changed in a copy and handed back through UpdateItem, which finds the program by
    // its record and brings the control up to date.
    SoftwareListItem measured = *alpha;
    // Sub items count from the column after the caption, so index 0 is list column 1, Size.
    measured.subItems[0] = L"1.00 GB";
    window.ProgramRows().UpdateItem(measured);
    // The row keeps its place although 1.00 GB is more than Beta's 200.00 MB: an update rewrites
    // the text and does not sort again.
    EXPECT_EQ(ItemText(list, 1, 1), L"1.00 GB");
    EXPECT_EQ(ItemText(list, 0, 1), L"200.00 MB");
}

// A point on the check box of a row, found by hit tests along its left edge.
bool CheckBoxPoint(HWND list, int position, POINT& point) {
    // Gives false and leaves the point as it was when the row has no rectangle or shows no check
    // box.
    RECT bounds{};
    if (!ListView_GetItemRect(list, position, &bounds, LVIR_BOUNDS)) return false;
    // Walks right from the row's left edge at half its height, up to 64 pixels, and takes the
    // first point that hits. Asking the control spares the test from knowing the width of the
    // margin and the box.
    for (int x = bounds.left; x < bounds.left + 64; ++x) {
        LVHITTESTINFO hit{};
        hit.pt = POINT{x, (bounds.top + bounds.bottom) / 2};
        // List views draw check boxes as the item's state image, so a hit on the state icon is a
        // hit on the box. Comparing the row as well rejects a point that belongs to a neighbour.
        if (ListView_HitTest(list, &hit) == position && (hit.flags & LVHT_ONITEMSTATEICON)) {
            point = hit.pt;
            return true;
        }
    }
    return false;
}

TEST_F(MainWindowGuiTest, BatchModeChecksRowsByTheirBoxesAndBySpace) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    TypeInto(Control(window, main_control::kSearchEdit), L"zentu gui test");
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    HWND batch = Control(window, main_control::kBatchUninstall);
    ::SendMessageW(batch, BM_CLICK, 0, 0);
    const auto checked = [&] {
        Names names;
        // A null row is noted as "?", so it shows up as a failed comparison instead of a crash.
        for (const SoftwareListItem* row : window.List().CheckedRows()) names.push_back(row ? row->caption : L"?");
        return names;
    };
    // Looks up the point at each call, since rows move when the list is sorted. A missing box ends
    // this helper but not the test that called it.
    const auto clickBox = [&](int position) {
        POINT point{};
        ASSERT_TRUE(CheckBoxPoint(list, position, point)) << "no check box on row " << position;
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    };
    EXPECT_EQ(checked(), Names{});

    clickBox(0);
    EXPECT_EQ(checked(), (Names{kAlpha}));
    // Asks the control as well as the window's rows, because the box that is drawn and the mark
    // that is kept have to agree.
    EXPECT_TRUE(ListView_GetCheckState(list, 0));
    EXPECT_FALSE(ListView_GetCheckState(list, 1));

    // The space bar acts on the focused row, so Beta gets the focus before the key messages are
    // sent.
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SetFocus(list);
    ::SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0x00390001);
    ::SendMessageW(list, WM_CHAR, L' ', 0x00390001);
    ::SendMessageW(list, WM_KEYUP, VK_SPACE, 0xC0390001);
    EXPECT_EQ(checked(), (Names{kAlpha, kBeta}));

    clickBox(0);
    // A second click on the same box takes the mark away again, and Beta's mark, set from the
    // keyboard, is not touched by it.
    EXPECT_EQ(checked(), (Names{kBeta}));

    // The mark goes with its program through a sort.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = main_control::kSoftwareList;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = 1;
    ::SendMessageW(window.hwnd(), WM_NOTIFY, main_control::kSoftwareList, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(OwnCaptions(list), (Names{kBeta, kAlpha}));
    // Beta's mark was on row 1 and is now on row 0, while row 1, now Alpha, has none. Marks tied
    // to row numbers would have ended up on Alpha.
    EXPECT_EQ(checked(), (Names{kBeta}));
    EXPECT_TRUE(ListView_GetCheckState(list, 0));
    EXPECT_FALSE(ListView_GetCheckState(list, 1));

    // Batch mode off and on again starts with no marks.
    ::SendMessageW(batch, BM_CLICK, 0, 0);
    EXPECT_FALSE(ListView_GetExtendedListViewStyle(list) & LVS_EX_CHECKBOXES);
    ::SendMessageW(batch, BM_CLICK, 0, 0);
    // If old marks survived the switch, a later batch uninstall could include programs the user no
    // longer sees as chosen.
    EXPECT_EQ(checked(), Names{});
}

TEST_F(MainWindowGuiTest, TheIconViewShowsTheSameRowsWithLargePictures) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    TypeInto(Control(window, main_control::kSearchEdit), L"zentu gui test");
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    SendCommand(window.hwnd(), main_control::kMenuIcons);
    // The view type takes up a few bits of the window style. The mask cuts them out, so the other
    // style bits do not disturb the comparison.
    EXPECT_EQ(::GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_ICON);
    EXPECT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    RECT iconItem{};
    ASSERT_TRUE(ListView_GetItemRect(list, 0, &iconItem, LVIR_ICON));
    // Large pictures are at least 32 pixels high, which small list icons would not reach.
    EXPECT_GE(iconItem.bottom - iconItem.top, 32);
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(window.Details().name, kBeta);
    EXPECT_TRUE(TakeScreenshot(window.hwnd(), L"main_window_icons")) << "no screenshot was taken";

    SendCommand(window.hwnd(), main_control::kMenuDetails);
    EXPECT_EQ(::GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    HDITEMW name{};
    name.mask = HDI_FORMAT;
    Header_GetItem(ListView_GetHeader(list), 0, &name);
    // The header is shown in the details view, so the arrow is checked again after coming back
    // from the icon view.
    EXPECT_TRUE(name.fmt & HDF_SORTUP);
}

TEST_F(MainWindowGuiTest, RefreshFromTheListMenuShowsWhatIsInstalledNow) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));

    // The registry changes while the window is open: Gamma arrives and Alpha goes. The refresh has
    // to read the keys again, because filtering or sorting the rows it already has would still
    // show Alpha.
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

    // The size before maximizing, which Restore has to bring back.
    RECT normal{};
    ::GetWindowRect(window.hwnd(), &normal);
    ::SendMessageW(window.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(300, 20));
    // The double click lands 300 pixels across and 20 down in the client area, inside the top band
    // that the window treats as its title bar.
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(window.hwnd()) != FALSE; }));
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{};
    ::GetWindowRect(window.hwnd(), &frame);
    EXPECT_EQ(frame.right - frame.left, work.right - work.left);  // the work area, not the whole screen
    EXPECT_EQ(frame.bottom - frame.top, work.bottom - work.top);
    // The maximize and restore buttons take turns: one is visible in the normal state, the other
    // in the maximized state.
    EXPECT_FALSE(::IsWindowVisible(maximize));
    EXPECT_TRUE(::IsWindowVisible(restore));

    ::SendMessageW(restore, BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(window.hwnd()); }));
    ::GetWindowRect(window.hwnd(), &frame);
    // Width and height are compared, but not the position.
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
    // The window has to be minimized first, or the checks below would not show whether a message
    // brought it back.
    ASSERT_TRUE(PumpUntil([&] { return ::IsIconic(window.hwnd()) != FALSE; }));

    ::SendMessageW(window.hwnd(), kShowInstanceMessage, 1, 2);
    PumpUntil([] { return true; });
    // The message number alone is not enough. With 1 and 2 in place of the agreed pair of values
    // the window stays minimized, so a stray message that happens to have the same number does not
    // raise it.
    EXPECT_TRUE(::IsIconic(window.hwnd()));

    ::SendMessageW(window.hwnd(), kShowInstanceMessage, kShowInstanceWParam, kShowInstanceLParam);
    EXPECT_TRUE(PumpUntil([&] { return !::IsIconic(window.hwnd()); }));
    EXPECT_TRUE(::IsWindowVisible(window.hwnd()));
}

TEST_F(MainWindowGuiTest, ExportListsEveryProgramWhateverTheSearchShows) {
    TUninstallForm_Main window(win32.platform());
    Recorded recorded;
    window.SetDialogs(recorded.Dialogs());
    Open(window);
    const Platform platform = win32.platform();
    // Chosen without an extension, so that the export has to add ".txt" itself.
    const std::wstring chosen = platform.system.GetTempFolder() + L"zentu gui export";
    // The file is deleted before the export, so one left over from an earlier run cannot pass for
    // the new one.
    const std::wstring written = chosen + L".txt";
    ::DeleteFileW(written.c_str());
    recorded.exportTo = chosen;

    // The search shows Beta alone; the export still holds both.
    TypeInto(Control(window, main_control::kSearchEdit), L"zentu gui test be");
    // Makes sure the filter is really on; without it the export of both programs would prove
    // nothing.
    ASSERT_EQ(OwnCaptions(Control(window, main_control::kSoftwareList)), (Names{kBeta}));
    SendCommand(window.hwnd(), main_control::MoreMenuId(MoreMenuItem::ExportList));

    EXPECT_EQ(recorded.proposedNames, (Names{L"Software List"}));
    EXPECT_EQ(recorded.openedFiles, (Names{written}));
    const Names lines = FileLines(platform, written);
    // The header takes seven lines, and the checks below index them directly, so a shorter file
    // stops the test here.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], L"====================================");
    EXPECT_EQ(lines[1], L"Software List");
    // The beginning of the line is enough, since the rest changes with the product's version.
    EXPECT_EQ(lines[2].rfind(L"Application Version:", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], GetOSName(platform.system));
    // The clock decides the digits, so the shape is checked and not the value.
    EXPECT_TRUE(std::regex_match(lines[4], std::wregex(L"Exported Time:\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d")))
        << lines[4];
    EXPECT_EQ(lines[5], L"====================================");
    EXPECT_EQ(lines[6], L"");

    // The install date is what the inventory derived (no date is registered); the rest is as registered.
    auto installTime = [&](const std::wstring& name) {
        // Stays empty when no record has that name, which then gives a bare "Install Time: " line.
        std::wstring text;
        window.Inventory()->Records().ForEach([&](size_t, const TSoftInfo& record) {
            if (record.DisplayName == name) text = record.InstallDateText;
        });
        return L"Install Time: " + text;
    };
    const std::wstring keys =
        L"Registry Key: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    // Alpha's help text is exported as the registered "-", although the details pane leaves its
    // help line out.
    EXPECT_EQ(ExportedRecord(lines, kAlpha),
              (Names{L"Software Name: Zentu Gui Test Alpha", L"Version: 1.2.3", L"Publisher: Alpha Soft",
                     installTime(kAlpha), L"Size: 10.00 MB", L"Help info: -", keys + L"ZentuGuiTestAlpha",
                     L"Uninstall Command: C:\\ZentuGuiTest\\ZentuGuiTestAlpha\\uninst.exe",
                     L"----------------------------------------------", L""}));
    EXPECT_EQ(ExportedRecord(lines, kBeta),
              (Names{L"Software Name: Zentu Gui Test Beta", L"Version: 4.5", L"Publisher: Beta Ltd", installTime(kBeta),
                     L"Size: 200.00 MB", L"Help info: https://beta.example/help", keys + L"ZentuGuiTestBeta",
                     L"Uninstall Command: C:\\ZentuGuiTest\\ZentuGuiTestBeta\\uninst.exe",
                     L"----------------------------------------------", L""}));
    // Ten lines per program after the header, every one ended by CR LF.
    EXPECT_EQ((lines.size() - 7) % 10, 0u);
    // A last line without its CR LF would start with "<unended>" here and not be empty.
    EXPECT_EQ(lines.back(), L"");

    // A name that already holds ".txt" is taken as it stands; a cancelled dialog writes nothing.
    recorded.exportTo = platform.system.GetTempFolder() + L"zentu gui export.TXT.keep";
    SendCommand(window.hwnd(), main_control::MoreMenuId(MoreMenuItem::ExportList));
    EXPECT_EQ(recorded.openedFiles.back(), recorded.exportTo);
    EXPECT_EQ(FileLines(platform, recorded.exportTo).size(), lines.size());
    ::DeleteFileW(recorded.exportTo.c_str());
    recorded.exportTo.clear();
    SendCommand(window.hwnd(), main_control::MoreMenuId(MoreMenuItem::ExportList));
    // Still the two files from before: a cancelled dialog opens no file either.
    EXPECT_EQ(recorded.openedFiles.size(), 2u);
    ::DeleteFileW(written.c_str());
}

TEST_F(MainWindowGuiTest, TheMoreMenuReachesTheWindowsAndPagesItNames) {
    TUninstallForm_Main window(win32.platform());
    Recorded recorded;
    window.SetDialogs(recorded.Dialogs());
    std::vector<std::wstring> opened;
    MainWindowLinks links;
    // Besides being called, the link has to receive the main window as owner; another owner is
    // noted under a different text and fails the comparison.
    links.about = [&](HWND owner) { opened.push_back(owner == window.hwnd() ? L"about" : L"about, other owner"); };
    links.logManager = [&](HWND owner) {
        opened.push_back(owner == window.hwnd() ? L"log manager" : L"log manager, other owner");
    };
    window.SetLinks(std::move(links));
    Open(window);

    SendCommand(window.hwnd(), main_control::MoreMenuId(MoreMenuItem::LogManagement));
    SendCommand(window.hwnd(), main_control::MoreMenuId(MoreMenuItem::About));
    EXPECT_EQ(opened, (Names{L"log manager", L"about"}));

    SendCommand(window.hwnd(), main_control::MoreMenuId(MoreMenuItem::TechnicalSupport));
    SendCommand(window.hwnd(), main_control::MoreMenuId(MoreMenuItem::ZentuOnline));
    SendCommand(window.hwnd(), main_control::MoreMenuId(MoreMenuItem::UserManual));  // hidden, no action
    // Three commands were sent but two pages are expected, in the order of the commands.
    EXPECT_EQ(recorded.pages, (Names{product_pages::kSupportPage, product_pages::kHomePage}));
}

TEST_F(MainWindowGuiTest, ViewRestorePointStartsTheSystemsToolUnderWine) {
    TUninstallForm_Main window(win32.platform());
    Recorded recorded;
    window.SetDialogs(recorded.Dialogs());
    Open(window);
    const System& system = win32.platform().system;
    const std::wstring osName = GetOSName(system);
    // Wine names itself Windows 10 or Windows 7, both with the tool in the system folder.
    ASSERT_TRUE(osName == L"Windows 10" || osName == L"Windows 7" || osName == L"Windows 11") << osName;

    SendCommand(window.hwnd(), main_control::MoreMenuId(MoreMenuItem::ViewRestorePoint));
    // The tool is started by its full path in the system folder, not by its bare name.
    EXPECT_EQ(recorded.programs, (Names{GetSystemFolder(system) + L"\\rstrui.exe"}));
    EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(MainWindowGuiTest, TheLinkControlsOpenTheirPagesAndShowTheirPictures) {
    TUninstallForm_Main window(win32.platform());
    Recorded recorded;
    window.SetDialogs(recorded.Dialogs());
    Open(window);
    HWND facebook = Control(window, main_control::kFacebook);
    HWND twitter = Control(window, main_control::kTwitter);
    HWND download = Control(window, main_control::kFreeDownload);
    // A control that is missing or hidden would make the clicks below meaningless, so the test
    // ends here.
    for (HWND icon : {facebook, twitter, download}) ASSERT_TRUE(icon && ::IsWindowVisible(icon));

    ::SendMessageW(facebook, BM_CLICK, 0, 0);
    ::SendMessageW(twitter, BM_CLICK, 0, 0);
    ::SendMessageW(download, BM_CLICK, 0, 0);
    ASSERT_EQ(recorded.pages.size(), 3u);
    EXPECT_EQ(recorded.pages[0], product_pages::kFacebookPage);
    EXPECT_EQ(recorded.pages[1], product_pages::kTwitterPage);
    // The download address carries more than the page itself, so its beginning and the presence of
    // "ref=" are checked instead of the whole text.
    EXPECT_EQ(recorded.pages[2].rfind(product_pages::kDownloadPage, 0), 0u) << recorded.pages[2];
    EXPECT_NE(recorded.pages[2].find(L"ref="), std::wstring::npos) << recorded.pages[2];

    // The maker's logo at the top left.
    ::SendMessageW(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    // The press alone opens the page; no release is sent. The count rises from 3 to 4.
    ASSERT_EQ(recorded.pages.size(), 4u);
    EXPECT_EQ(recorded.pages[3], product_pages::kHomePage);

    // Pictures: over 1, pressed 2 (Twitter stays at 1), away 0.
    struct Step {
        HWND icon;
        UINT message;
        int picture;
    } steps[] = {
        {facebook, WM_MOUSEMOVE, 1}, {facebook, WM_LBUTTONDOWN, 2}, {facebook, WM_MOUSELEAVE, 0},
        {twitter, WM_MOUSEMOVE, 1},  {twitter, WM_LBUTTONDOWN, 1},  {twitter, WM_MOUSELEAVE, 0},
        {download, WM_MOUSEMOVE, 1}, {download, WM_LBUTTONDOWN, 2}, {download, WM_MOUSELEAVE, 0},
    };
    // The order matters, since each picture follows from the message before it: the mouse comes
    // over an icon, presses it and leaves, before the next icon has its turn.
    for (const Step& step : steps) {
        ::SendMessageW(step.icon, step.message, step.message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(2, 2));
        EXPECT_EQ(window.SocialPicture(::GetDlgCtrlID(step.icon)), step.picture) << step.message;
    }
    ::ReleaseCapture();

    HWND more = Control(window, main_control::kManager);
    EXPECT_EQ(WindowText(more), L"More");
    // The "More" caption has its own picture number, 0 at rest and 1 under the mouse.
    EXPECT_EQ(window.ManagerPicture(), 0);
    ::SendMessageW(more, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(window.ManagerPicture(), 1);
    ::SendMessageW(more, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(window.ManagerPicture(), 0);
}

// What the open "More" menu holds, read while it is shown, then closed.
struct ShownMenu {
    // Separators are noted as "-", so the grouping of the menu is checked along with its texts.
    Names captions;
    // In the same order as the captions, with 0 expected for the separator.
    std::vector<int> ids;
    RECT frame{};
    // Stays false when the timer never met an open menu, which lets the test tell that from an
    // empty menu.
    bool seen = false;
    bool screenshot = false;
};
constexpr wchar_t kShownMenuProperty[] = L"ZentuTestShownMenu";
constexpr UINT_PTR kShownMenuTimer = 77;

// A timer of the main window, which owns the menu: the record to fill hangs on the window.
void CALLBACK ReadShownMenu(HWND owner, UINT, UINT_PTR timer, DWORD) {
    // A timer procedure gets no pointer of its own, so the test hangs its record on the window as
    // a property and it is fetched from there.
    auto* shown = static_cast<ShownMenu*>(::GetPropW(owner, kShownMenuProperty));
    // This is the window class that Windows gives to popup menus.
    HWND popup = ::FindWindowW(L"#32768", nullptr);
    // The timer keeps running on this path, so the look is repeated every 100 ms until the menu is
    // up.
    if (!popup || !::IsWindowVisible(popup) || !shown) return;
    ::KillTimer(owner, timer);
    // The timer has been stopped by now, so the record is filled once. All reading comes before
    // EndMenu, because the popup and its rectangle are gone after that.
    auto menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t caption[128] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        item.dwTypeData = caption;
        item.cch = 128;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
        // A separator has no text of its own, so its type decides and not its caption.
        shown->captions.push_back((item.fType & MFT_SEPARATOR) ? L"-" : caption);
        shown->ids.push_back(static_cast<int>(item.wID));
    }
    ::GetWindowRect(popup, &shown->frame);
    shown->seen = true;
    // Taken while the menu is still open, so it appears in the picture.
    shown->screenshot = TakeScreenshot(owner, L"main_window_more_menu");
    ::EndMenu();
}

TEST_F(MainWindowGuiTest, TheMoreCaptionOpensItsMenuBelowTheMouse) {
    TUninstallForm_Main window(win32.platform());
    Open(window);
    HWND more = Control(window, main_control::kManager);
    RECT caption{};
    ::GetWindowRect(more, &caption);
    const POINT mouse{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
    ::SetCursorPos(mouse.x, mouse.y);
    // The position is read back instead of trusting the request, because the system may have
    // placed the cursor elsewhere, and the menu goes by the real position.
    POINT cursor{};
    ::GetCursorPos(&cursor);

    // The property and the timer have to be in place before the click: it does not return while
    // the menu is open, and the timer is what closes the menu. Both are removed before this local
    // goes out of scope.
    ShownMenu shown;
    ::SetPropW(window.hwnd(), kShownMenuProperty, &shown);
    ::SetTimer(window.hwnd(), kShownMenuTimer, 100, &ReadShownMenu);
    ::SendMessageW(more, BM_CLICK, 0, 0);  // returns once the menu has closed
    ::KillTimer(window.hwnd(), kShownMenuTimer);
    ::RemovePropW(window.hwnd(), kShownMenuProperty);

    ASSERT_TRUE(shown.seen) << "the menu never showed";
    EXPECT_TRUE(shown.screenshot) << "no screenshot of the open menu was taken";
    // The user manual has no entry, although it has a command number. The space at the end of "Log
    // Management " belongs to the caption.
    EXPECT_EQ(shown.captions, (Names{L"Export Application List", L"Log Management ", L"View Restore Point", L"-",
                                     L"Technical Support", L"Zentu Online", L"About"}));
    using main_control::MoreMenuId;
    EXPECT_EQ(shown.ids, (std::vector<int>{
                             MoreMenuId(MoreMenuItem::ExportList), MoreMenuId(MoreMenuItem::LogManagement),
                             MoreMenuId(MoreMenuItem::ViewRestorePoint), 0, MoreMenuId(MoreMenuItem::TechnicalSupport),
                             MoreMenuId(MoreMenuItem::ZentuOnline), MoreMenuId(MoreMenuItem::About)}));
    EXPECT_EQ(shown.frame.left, cursor.x);
    // The menu's left edge is at the cursor and its top 10 pixels below it, so with the cursor at
    // y = 200 it starts at 210.
    EXPECT_EQ(shown.frame.top, cursor.y + 10);
}

TEST_F(MainWindowGuiTest, UninstallQuietlyHandsTheCheckedProgramsToTheUninstallWindowAsAQuietJob) {
    TUninstallForm_Main window(win32.platform());
    Recorded recorded;
    MainWindowDialogs dialogs = recorded.Dialogs();
    // Replaces the recorder's own handler, which answers IDOK. This question is one of yes or no,
    // and the uninstall goes on with IDYES.
    dialogs.messageBox = [&recorded](HWND, const std::wstring& text, const std::wstring&, UINT) {
        recorded.messages.push_back(text);
        return IDYES;
    };
    window.SetDialogs(std::move(dialogs));
    // One entry per call of the uninstall link: the jobs handed over and their kind.
    std::vector<std::pair<Names, int>> handed;
    MainWindowLinks links;
    links.uninstall = [&handed](HWND, const TSoftwareInfo&, const std::vector<std::wstring>& jobs, int kind) {
        handed.emplace_back(jobs, kind);
    };
    window.SetLinks(std::move(links));
    Open(window);
    HWND list = Control(window, main_control::kSoftwareList);
    TypeInto(Control(window, main_control::kSearchEdit), L"zentu gui test");
    ASSERT_EQ(OwnCaptions(list), (Names{kAlpha, kBeta}));
    ::SendMessageW(Control(window, main_control::kBatchUninstall), BM_CLICK, 0, 0);
    POINT point{};
    // Row 1 is Beta. Ticking one of the two programs shows that the checked rows are taken and not
    // the whole list.
    ASSERT_TRUE(CheckBoxPoint(list, 1, point));
    ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    ASSERT_EQ(window.List().CheckedRows().size(), 1u);
    // The text of this sub item is what the window hands over to name the program, not its
    // caption. It is copied before the command runs, so the comparison does not depend on what the
    // command does to the rows.
    const std::wstring betaIndex = window.List().CheckedRows().front()->subItems[8];

    SendCommand(window.hwnd(), main_control::kMenuUninstallQuietly);

    EXPECT_EQ(recorded.messages, Names{L"Are you sure you want to uninstall the selected programs?"});
    // Exactly one hand-over for the whole batch; the lines below read its entry, so the test stops
    // if there is none.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, Names{betaIndex});
    EXPECT_EQ(handed[0].second, job_kind::kQuietPrograms);
}

}  // namespace
}  // namespace zentu
