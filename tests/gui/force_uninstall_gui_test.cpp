// The real forced uninstall window under Wine: programs registered in the prefix, real files, shortcuts and
// drops; the window driven with messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "force/forced_file.h"
#include "frame/version_routines.h"
#include "gui_test_support.h"
#include "inventory/software_info.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "ui/dpi_scale.h"
#include "ui/force_uninstall_form.h"
#include "ui/ui_windows_header.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;
using gui_test::TakeScreenshot;
using gui_test::WindowText;

// The key under which Windows programs register for removal; each test program gets a subkey of it
// under HKEY_LOCAL_MACHINE.
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The four names share the words "Zentu Force Gui", and two also share "Pair", so that a typed
// part of a name can find one program or two.
constexpr wchar_t kSingle[] = L"Zentu Force Gui Single";
constexpr wchar_t kPairOne[] = L"Zentu Force Gui Pair One";
constexpr wchar_t kPairTwo[] = L"Zentu Force Gui Pair Two";
constexpr wchar_t kParent[] = L"Zentu Force Gui Parent";
// SetUp pairs these keys with names and folders by index, and TearDown deletes exactly these, so a
// new program needs its key here.
const wchar_t* const kKeys[] = {L"ZentuForceGuiSingle", L"ZentuForceGuiPairOne", L"ZentuForceGuiPairTwo",
                                L"ZentuForceGuiParent"};

// Column 0 is the caption and higher numbers are the columns after it. Texts longer than 511
// characters are cut.
std::wstring ItemText(HWND list, int item, int column) {
    wchar_t buffer[512] = {};
    ListView_GetItemText(list, item, column, buffer, 512);
    return buffer;
}

// Keeps the order of the list, so a comparison checks the order of the results as well as their
// names.
std::vector<std::wstring> Captions(HWND list) {
    std::vector<std::wstring> captions;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) captions.push_back(ItemText(list, i, 0));
    return captions;
}

// What the shell hands a window when files are dropped on it: a DROPFILES block with the wide paths.
HDROP MakeDrop(const std::wstring& path) {
    // The 2 stands for the NUL that ends the path and the one that ends the list of paths. For a
    // path of 10 characters that is 20 bytes of header and 24 of text.
    const size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    // GHND asks for movable, zeroed memory: a drop handle is a global memory handle, and the
    // zeroes end the text.
    HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
    if (!memory) return nullptr;
    auto* files = static_cast<DROPFILES*>(::GlobalLock(memory));
    // The offset of the first path from the start of the block: the text follows right after the
    // header.
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(files) + sizeof(DROPFILES));
    path.copy(text, path.size());  // the block is zeroed: the two closing NULs are there
    ::GlobalUnlock(memory);
    // From here the block belongs to the window that receives the message, so the test must not
    // free it.
    return static_cast<HDROP>(memory);
}

// The window releases the drop (DragFinish), as it does for the shell's.
void Drop(HWND window, const std::wstring& path) {
    ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(path)), 0);
}

// Sends only the release, with the flags of a real one: repeat count 1, key was down, key goes up.
// No character is typed by it, so the tests set the edit's text themselves.
void KeyUp(HWND edit, WPARAM key) { ::SendMessageW(edit, WM_KEYUP, key, 0xC0000001); }

// What the uninstall handler saw at the moment it was called. The window states have to be caught
// then, because they may be different once the call is over.
struct HandledJob {
    HWND owner = nullptr;
    ForcedJob job;
    bool formVisible = true;
    bool ownerEnabled = true;
};

// Each test gets real files, four registered programs and a form whose handlers only write down
// what they are asked, so nothing is uninstalled and no message box stops the run.
class ForceUninstallGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        root_ = std::wstring(temp) + L"ZentuForceGui";
        // Clears what an interrupted earlier run may have left, so the folders start with known
        // contents.
        platform_.files.DeleteTree(root_);
        // "Loose" belongs to no program directly, "Links" is for shortcuts, and the folder with
        // the percent sign is for a path the window refuses.
        for (const wchar_t* folder : {L"\\Single", L"\\Pair", L"\\Loose", L"\\Links", L"\\50%off"})
            ASSERT_TRUE(platform_.files.CreateFolders(root_ + folder).ok());
        // Two bytes are enough for a file that only has to exist; without a version resource it
        // also has no product name.
        for (const wchar_t* file : {L"\\Single\\app.exe", L"\\Pair\\tool.exe", L"\\Loose\\loose.dat",
                                    L"\\50%off\\refused.exe", L"\\parent.exe"})
            ASSERT_TRUE(platform_.files.WriteWholeFile(root_ + file, "MZ").ok());
        Register(kKeys[0], kSingle, root_ + L"\\Single");
        // The pair's locations differ in spelling, one with a closing backslash and the other in
        // capitals. Both must still be recognised as the folder of tool.exe.
        Register(kKeys[1], kPairOne, root_ + L"\\Pair\\");
        Register(kKeys[2], kPairTwo, root_ + L"\\PAIR");
        // Registered at the root, above all the other folders, to show that a program in a parent
        // folder is not taken for a match.
        Register(kKeys[3], kParent, root_);
        // Built after the registrations, so that it includes the four programs.
        inventory_ = std::make_unique<TSoftwareInfo>(platform_, InventoryOptions{});

        form_.SetUninstallHandler([this](HWND owner, const ForcedJob& job) {
            // Without an owner there is nothing to be disabled, so ownerEnabled is recorded as
            // true.
            jobs_.push_back(
                {owner, job, ::IsWindowVisible(form_.hwnd()) != FALSE, !owner || ::IsWindowEnabled(owner) != FALSE});
        });
        // Answers OK at once and keeps "caption|text", so a test can compare a whole message in
        // one string.
        form_.SetMessageBoxHandler([this](HWND, const std::wstring& text, const std::wstring& caption, UINT) {
            messages_.push_back(caption + L"|" + text);
            return IDOK;
        });
        ASSERT_TRUE(form_.Create());
    }

    void TearDown() override {
        // The keys are in the machine's registry and would otherwise show up in the inventory of
        // every later test.
        for (const wchar_t* key : kKeys)
            platform_.registry.DeleteTree(RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + key,
                                          RegView::Native);
        platform_.files.DeleteTree(root_);
    }

    void Register(const std::wstring& key, const std::wstring& name, const std::wstring& location) {
        auto entry = platform_.registry.CreateKey(RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + key,
                                                  RegView::Native);
        ASSERT_TRUE(entry);
        entry->WriteValue(RegValue::FromString(L"DisplayName", name));
        entry->WriteValue(RegValue::FromString(L"UninstallString", location + L"\\uninst.exe"));
        entry->WriteValue(RegValue::FromString(L"InstallLocation", location));
        // The value is in kilobytes: 2048 is what the size column shows as "2.00 MB".
        entry->WriteValue(RegValue::FromDWord(L"EstimatedSize", 2048));
        entry->WriteValue(RegValue::FromString(L"InstallDate", L"20261215"));
    }

    // A job names its programs by their inventory index, written as a decimal string. Other
    // installed programs can shift that index, so it is looked up by display name.
    std::wstring IndexOf(const std::wstring& name) const {
        for (int i = 0; i < inventory_->Count(); ++i) {
            TSoftInfo record;
            if (inventory_->GetSoftInfo(i, record) && record.DisplayName == name) return std::to_wstring(i);
        }
        // Never equal to a number, so a program missing from the inventory makes the comparison
        // fail.
        return L"?";
    }

    // Shows the form without an owner and not modally, so that the test goes on and can drive it
    // with messages.
    void Open(const std::wstring& file = L"") {
        form_.Show(nullptr, *inventory_, file);
        ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(form_.hwnd()) != FALSE; }));
    }

    HWND Control(int id) const { return ::GetDlgItem(form_.hwnd(), id); }
    // IsWindowVisible also looks at the parents: while the form is hidden, this is false for every
    // control in it.
    bool Visible(int id) const { return ::IsWindowVisible(Control(id)) != FALSE; }
    bool Enabled(int id) const { return ::IsWindowEnabled(Control(id)) != FALSE; }

    Win32Platform win32_;
    Platform platform_ = win32_.platform();
    std::wstring root_;
    std::unique_ptr<TSoftwareInfo> inventory_;
    // Declared below platform_, which it is built from, and below inventory_, so that it is
    // destroyed before the inventory it was shown with.
    TForceUninstall_Form form_{platform_};
    std::vector<HandledJob> jobs_;
    std::vector<std::wstring> messages_;
};

TEST_F(ForceUninstallGuiTest, TheWindowStartsEmptyWithItsCaptionSizeAndControls) {
    wchar_t className[64] = {};
    ::GetClassNameW(form_.hwnd(), className, 64);
    EXPECT_STREQ(className, L"TForceUninstall_Form");
    EXPECT_EQ(WindowText(form_.hwnd()), L"Forced Uninstall");
    const DpiScale scale(DpiOfWindow(form_.hwnd()));
    RECT client{};
    ::GetClientRect(form_.hwnd(), &client);
    // Sizes are given in design pixels and scaled to the window's DPI: 584 by 418 at 96 DPI is 876
    // by 627 at 144.
    EXPECT_EQ(client.right, scale(584));
    EXPECT_EQ(client.bottom, scale(418));
    const LONG_PTR style = ::GetWindowLongPtrW(form_.hwnd(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    // No sizing border and no minimise or maximise box: the window keeps its fixed size.
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // Without this style the shell would not offer dropped files to the window.
    EXPECT_TRUE(::GetWindowLongPtrW(form_.hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);

    Open();
    EXPECT_EQ(WindowText(Control(force_control::kBrowse)), L"Browse...");
    EXPECT_EQ(WindowText(Control(force_control::kSearch)), L"Search");
    EXPECT_EQ(WindowText(Control(force_control::kNext)), L"Next>");
    EXPECT_EQ(WindowText(Control(force_control::kCancel)), L"Cancel");
    // Typing cannot change the path.
    EXPECT_TRUE(::GetWindowLongPtrW(Control(force_control::kPathEdit), GWL_STYLE) & ES_READONLY);
    // The information panel and the result list take turns: whenever one is shown, the other is
    // hidden.
    EXPECT_TRUE(Visible(force_control::kInfoPanel));
    EXPECT_FALSE(Visible(force_control::kResultList));
    EXPECT_FALSE(Enabled(force_control::kSearch));
    EXPECT_FALSE(Enabled(force_control::kNext));
    // The focus must not start in the path edit, because entering that one opens the file dialog.
    EXPECT_EQ(::GetFocus(), Control(force_control::kNameEdit));
    EXPECT_TRUE(TakeScreenshot(form_.hwnd(), L"force_uninstall_empty")) << "no screenshot was taken";

    ::SendMessageW(Control(force_control::kCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(form_.hwnd()));
    EXPECT_TRUE(jobs_.empty());
}

TEST_F(ForceUninstallGuiTest, ADroppedShortcutFindsTheOneProgramOfItsTargetsFolder) {
    ShellLink link;
    link.targetPath = root_ + L"\\Single\\app.exe";
    const std::wstring linkPath = root_ + L"\\Links\\Single App.lnk";
    ASSERT_TRUE(platform_.shell.WriteShellLink(linkPath, link).ok());
    Open();

    Drop(form_.hwnd(), linkPath);
    HWND list = Control(force_control::kResultList);
    // Shows the target and not the shortcut: the link is resolved before its folder is compared
    // with the programs' locations.
    EXPECT_EQ(WindowText(Control(force_control::kPathEdit)), root_ + L"\\Single\\app.exe");
    EXPECT_EQ(WindowText(Control(force_control::kNameEdit)), kSingle);
    // The parent folder's program does not match: only the file's own folder counts.
    EXPECT_EQ(Captions(list), (std::vector<std::wstring>{kSingle}));
    EXPECT_EQ(ItemText(list, 0, 1), L"2.00 MB");
    EXPECT_TRUE(Visible(force_control::kResultList));
    EXPECT_FALSE(Visible(force_control::kInfoPanel));
    // A single result needs no selection before "Next>" can be used.
    EXPECT_TRUE(Enabled(force_control::kNext));
    // The last column takes the width the others leave.
    RECT listClient{};
    ::GetClientRect(list, &listClient);
    // If the three widths add up to exactly the client width, the list has neither a gap nor a
    // horizontal scroll bar.
    int widths = 0;
    for (int column = 0; column < 3; ++column) widths += ListView_GetColumnWidth(list, column);
    EXPECT_EQ(widths, listClient.right);

    ::SendMessageW(Control(force_control::kNext), BM_CLICK, 0, 0);
    ASSERT_EQ(jobs_.size(), 1u);
    // Kind 0 is a job on programs of the inventory, with their indexes as entries; kind 1, tested
    // further down, is a job on a file, with its path as the entry.
    EXPECT_EQ(jobs_[0].job.kind, 0);
    EXPECT_EQ(jobs_[0].job.entries, (std::vector<std::wstring>{IndexOf(kSingle)}));
    EXPECT_FALSE(jobs_[0].formVisible) << "the window hides while the uninstall window runs";
    EXPECT_FALSE(::IsWindowVisible(form_.hwnd()));
    // The presenter outlives the closing of the window, so a caller can still ask whether an
    // uninstall was started.
    ASSERT_NE(form_.Presenter(), nullptr);
    EXPECT_TRUE(form_.Presenter()->UninstallStarted());
    // Closing emptied the edits.
    EXPECT_EQ(WindowText(Control(force_control::kPathEdit)), L"");
    EXPECT_EQ(WindowText(Control(force_control::kNameEdit)), L"");
}

TEST_F(ForceUninstallGuiTest, TwoProgramsInTheFolderWaitForASelection) {
    Open();
    Drop(form_.hwnd(), root_ + L"\\Pair\\tool.exe");
    HWND list = Control(force_control::kResultList);
    EXPECT_EQ(Captions(list), (std::vector<std::wstring>{kPairOne, kPairTwo}));
    // With several results the name edit takes the name of the first one.
    EXPECT_EQ(WindowText(Control(force_control::kNameEdit)), kPairOne);
    // Two results and none selected leave it open which program is meant, so the user has to
    // choose first.
    EXPECT_FALSE(Enabled(force_control::kNext));

    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(Enabled(force_control::kNext));
    ::SetFocus(list);
    EXPECT_TRUE(TakeScreenshot(form_.hwnd(), L"force_uninstall_window")) << "no screenshot was taken";
    // Item -1 stands for all items, so this clears the whole selection, and the button must
    // follow.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    EXPECT_FALSE(Enabled(force_control::kNext));
    // Selects the second program again, so the job below has to carry that one's index and not the
    // first one's.
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    // The list's pop-up "Uninstall" starts the same job as "Next>".
    ::SendMessageW(form_.hwnd(), WM_COMMAND, MAKEWPARAM(force_control::kMenuUninstall, BN_CLICKED), 0);
    ASSERT_EQ(jobs_.size(), 1u);
    EXPECT_EQ(jobs_[0].job.kind, 0);
    EXPECT_EQ(jobs_[0].job.entries, (std::vector<std::wstring>{IndexOf(kPairTwo)}));
}

TEST_F(ForceUninstallGuiTest, AFileWithoutAProgramIsNamedByItsVersionResourceAndRemovedItself) {
    Open();
    // The only registered program above this file is the one at the root, which does not count, so
    // no program is found.
    const std::wstring loose = root_ + L"\\Loose\\loose.dat";
    Drop(form_.hwnd(), loose);
    EXPECT_EQ(WindowText(Control(force_control::kPathEdit)), loose);
    // The two-byte file has no version resource to take a name from, so this fixed word stands in
    // for it.
    EXPECT_EQ(WindowText(Control(force_control::kNameEdit)), L"Unknown");
    EXPECT_FALSE(Visible(force_control::kResultList));
    EXPECT_TRUE(Visible(force_control::kInfoPanel));
    // With no program found, the dropped file itself is enough to go on with.
    EXPECT_TRUE(Enabled(force_control::kNext));

    // A program file of the prefix with a version resource: its product name.
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring product = root_ + L"\\Loose\\product.exe";
    ASSERT_TRUE(::CopyFileW((std::wstring(system) + L"\\notepad.exe").c_str(), product.c_str(), FALSE));
    // Read from the copied file instead of being written out here, as the product name depends on
    // the system the test runs on.
    const std::wstring productName = GetVersionField(platform_.versions, product, version_field::kProductName);
    ASSERT_FALSE(productName.empty());
    // A second drop in the same showing must replace both the path and the name left by the first.
    Drop(form_.hwnd(), product);
    EXPECT_EQ(WindowText(Control(force_control::kPathEdit)), product);
    EXPECT_EQ(WindowText(Control(force_control::kNameEdit)), productName);

    ::SendMessageW(Control(force_control::kNext), BM_CLICK, 0, 0);
    ASSERT_EQ(jobs_.size(), 1u);
    // No program matched, so the job is of the kind that carries the file's path instead of an
    // inventory index.
    EXPECT_EQ(jobs_[0].job.kind, 1);
    EXPECT_EQ(jobs_[0].job.entries, (std::vector<std::wstring>{product}));
}

TEST_F(ForceUninstallGuiTest, TheNameEditSearchesOnEnterAndClearsOnEscape) {
    Open();
    HWND edit = Control(force_control::kNameEdit);
    HWND list = Control(force_control::kResultList);
    ::SetFocus(edit);
    ::SetWindowTextW(edit, L"zentu force gui pair");
    // Releasing an ordinary key only brings the Search button up to date with the text; the search
    // itself waits for Enter or the button.
    KeyUp(edit, 'R');
    EXPECT_TRUE(Enabled(force_control::kSearch));
    EXPECT_FALSE(Visible(force_control::kResultList));

    KeyUp(edit, VK_RETURN);
    // The text was typed in lower case and the names have capitals, so the match ignores case.
    EXPECT_EQ(Captions(list), (std::vector<std::wstring>{kPairOne, kPairTwo}));
    EXPECT_TRUE(Visible(force_control::kResultList));
    EXPECT_FALSE(Enabled(force_control::kNext)) << "two programs and none selected";
    EXPECT_EQ(WindowText(edit), L"zentu force gui pair") << "a search keeps the typed name";

    // The Search button searches what the edit holds.
    ::SetWindowTextW(edit, L"Force Gui Single");
    KeyUp(edit, 'E');
    ::SendMessageW(Control(force_control::kSearch), BM_CLICK, 0, 0);
    // The typed words start in the middle of the program's name, so any part of a name is enough
    // to find it.
    EXPECT_EQ(Captions(list), (std::vector<std::wstring>{kSingle}));
    EXPECT_TRUE(Enabled(force_control::kNext));

    ::SetWindowTextW(edit, L"nothing is called like this");
    // A search without results also takes away the earlier ones: the list gives way to the
    // information panel and "Next>" is disabled again.
    KeyUp(edit, VK_RETURN);
    EXPECT_FALSE(Visible(force_control::kResultList));
    EXPECT_TRUE(Visible(force_control::kInfoPanel));
    EXPECT_FALSE(Enabled(force_control::kNext)) << "no file and no program";

    KeyUp(edit, VK_ESCAPE);
    EXPECT_EQ(WindowText(edit), L"");
    EXPECT_FALSE(Enabled(force_control::kSearch));
    // Esc in the edit clears it; the window stays.
    EXPECT_TRUE(::IsWindowVisible(form_.hwnd()));
}

TEST_F(ForceUninstallGuiTest, RefusedAndMissingDropsAreIgnored) {
    Open();
    // Four ways to be turned down: a path with a percent sign although its file exists, a missing
    // file, a missing shortcut, and a folder in place of a file.
    for (const std::wstring& path : {root_ + L"\\50%off\\refused.exe", root_ + L"\\Loose\\missing.exe",
                                     root_ + L"\\Links\\missing.lnk", root_ + L"\\Single"}) {
        Drop(form_.hwnd(), path);
        EXPECT_EQ(WindowText(Control(force_control::kPathEdit)), L"") << std::string(path.begin(), path.end());
        EXPECT_FALSE(Enabled(force_control::kNext));
        EXPECT_TRUE(Visible(force_control::kInfoPanel));
    }
    // A refused drop is passed over in silence, whereas a refused choice in the file dialog brings
    // up a message.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ForceUninstallGuiTest, EnteringThePathEditBrowsesAndARefusedChoiceAsksAgain) {
    // Handed out in this order: first a file the window accepts, then one it refuses.
    std::vector<std::wstring> answers = {root_ + L"\\Single\\app.exe", root_ + L"\\50%off\\refused.exe"};
    std::vector<std::wstring> filters;
    // Takes the place of the system's file dialog. Each call uses up one answer, so there must be
    // as many answers as times the dialog opens.
    form_.SetOpenFileHandler([&](HWND, const std::wstring& filter) {
        filters.push_back(filter);
        const std::wstring answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    Open();
    ::SetFocus(Control(force_control::kPathEdit));
    // The dialog does not open within SetFocus itself, so messages have to run before the filter
    // is recorded.
    ASSERT_TRUE(PumpUntil([&] { return filters.size() == 1; }));
    // If the focus came back to the path edit after the dialog, entering it would open the dialog
    // once more.
    EXPECT_EQ(::GetFocus(), Control(force_control::kNameEdit)) << "the focus moved on before the dialog";
    EXPECT_EQ(filters[0], BrowseFilter(DefaultForceUninstallMessages()));  // programs first, then all files
    EXPECT_EQ(WindowText(Control(force_control::kPathEdit)), root_ + L"\\Single\\app.exe");
    EXPECT_EQ(Captions(Control(force_control::kResultList)), (std::vector<std::wstring>{kSingle}));

    ::SendMessageW(Control(force_control::kBrowse), BM_CLICK, 0, 0);
    // Still two after the refusal: the message asks for another choice, but the dialog does not
    // reopen by itself.
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(messages_, (std::vector<std::wstring>{L"Forced Uninstall|Invalid path. Please select again!"}));
    // A refused choice also drops the file accepted before it, so "Next>" cannot act on a path
    // that is no longer shown.
    EXPECT_EQ(WindowText(Control(force_control::kPathEdit)), L"");
    EXPECT_EQ(WindowText(Control(force_control::kNameEdit)), L"");
    EXPECT_FALSE(Visible(force_control::kResultList));
    EXPECT_TRUE(Visible(force_control::kInfoPanel));
    EXPECT_FALSE(Enabled(force_control::kNext));
}

TEST_F(ForceUninstallGuiTest, ShownModallyWithAFileItRunsTheJobOverTheOwnerAndAnswersThatItStarted) {
    HWND owner = ::CreateWindowExW(0, WC_STATICW, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 700, 500,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    // The path goes through the same acceptance as a dropped or chosen file; an empty answer would
    // mean it was refused.
    const std::wstring file = AcceptForcedFile(platform_, root_ + L"\\Single\\app.exe");
    ASSERT_FALSE(file.empty());
    // The click waits in the queue until the modal loop runs.
    ::PostMessageW(form_.hwnd(), WM_COMMAND, MAKEWPARAM(force_control::kNext, BN_CLICKED), 0);
    // Returns only after the window has closed, and answers true because the posted "Next>"
    // started a job.
    EXPECT_TRUE(form_.ShowModal(owner, *inventory_, file));
    ASSERT_EQ(jobs_.size(), 1u);
    // The job gets the owner passed to ShowModal and not the form, which is hidden by then.
    EXPECT_EQ(jobs_[0].owner, owner);
    EXPECT_FALSE(jobs_[0].ownerEnabled) << "the owner stays disabled while the job runs";
    EXPECT_EQ(jobs_[0].job.entries, (std::vector<std::wstring>{IndexOf(kSingle)}));
    // Enabled again only once the job is over and ShowModal has returned.
    EXPECT_TRUE(::IsWindowEnabled(owner));
    EXPECT_FALSE(::IsWindowVisible(form_.hwnd()));

    // Shown again and cancelled: nothing started.
    ::PostMessageW(form_.hwnd(), WM_COMMAND, MAKEWPARAM(force_control::kCancel, BN_CLICKED), 0);
    // Answers for this showing alone: the job started in the earlier one must not make it true.
    EXPECT_FALSE(form_.ShowModal(owner, *inventory_, L""));
    EXPECT_EQ(jobs_.size(), 1u);
    EXPECT_TRUE(::IsWindowEnabled(owner));
    ::DestroyWindow(owner);
}

TEST_F(ForceUninstallGuiTest, WithoutAHandlerNextOnlyClosesTheWindow) {
    // An empty function takes out the handler that SetUp installed.
    form_.SetUninstallHandler({});
    Open(root_ + L"\\Loose\\loose.dat");
    // The button depends on there being a file or program to remove, not on whether a handler is
    // set.
    EXPECT_TRUE(Enabled(force_control::kNext));
    ::SendMessageW(Control(force_control::kNext), BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(form_.hwnd()));
    EXPECT_TRUE(jobs_.empty());
}

}  // namespace
}  // namespace zentu
