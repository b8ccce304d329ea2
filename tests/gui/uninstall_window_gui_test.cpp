// The real uninstall window under Wine: programs' own uninstallers really run and are waited for, and Powerful Scan
// leads into the review window over what they left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "inventory/software_info.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "review/uninstall_log.h"
#include "ui/power_scan_form.h"
#include "ui/ui_windows_header.h"
#include "ui/uninstall_window.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;
using gui_test::TakeScreenshot;
using gui_test::WindowText;

// The path is relative to a root key. Tests append a backslash and a key name, and pass the
// registry view separately, because the same path in two views can be two different keys.
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kProgramKey[] = L"ZentuGuiTestUninstallee";
constexpr wchar_t kProgram[] = L"Zentu Gui Test Uninstallee";

// Answers each request with kNoLibrary, so no real restore point is made. The call count tells a
// skipped restore point (0 calls) from one that was asked for and failed (1 call), which the
// window captions alone would not prove.
class RecordingRestore final : public SystemRestore {
public:
    Status SetRestorePoint(const RestorePointRequest&) override {
        ++calls;
        return Status(restore_err::kNoLibrary);
    }
    int calls = 0;
};

// Keeps the log in memory. appends counts the batches and lines joins them flat, so a test can
// tell one write of eight lines from two writes of four. It reports success each time, so callers
// take the path of a log that could be written.
class RecordingLog final : public LogAppender {
public:
    bool AppendToLog(const std::vector<std::wstring>& appended) override {
        ++appends;
        lines.insert(lines.end(), appended.begin(), appended.end());
        return true;
    }
    int appends = 0;
    std::vector<std::wstring> lines;
};

// One message box as the handler saw it. Visibility has to be sampled at that moment, because the
// window is hidden again by the time ShowModal returns.
struct ShownMessage {
    std::wstring text;
    std::wstring caption;
    UINT flags = 0;
    bool windowVisible = false;
};

// The inventory index of the program of that name, -1 when it is not listed.
int IndexOf(const TSoftwareInfo& inventory, const std::wstring& name) {
    // The walk goes on after a match, so with two records of the same name the later index wins.
    // Tests turn the index into text and pass it to ShowModal as the job.
    int index = -1;
    inventory.Records().ForEach([&](size_t i, const TSoftInfo& record) {
        if (record.DisplayName == name) index = static_cast<int>(i);
    });
    return index;
}

// Works on the real registry and on a settings file in the temp folder. The program's entry has to
// exist before a test builds its TSoftwareInfo, or the lookup by name gives -1. The settings file
// is removed before and after each test, so a mode or check box saved by one test cannot become
// the starting state of the next.
class UninstallWindowGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        // If this fails, the assertion leaves SetUp and GoogleTest skips the test body, but
        // TearDown still runs and removes whatever was written.
        auto entry = win32.platform().registry.CreateKey(
            RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + kProgramKey, RegView::Native);
        ASSERT_TRUE(entry);
        entry->WriteValue(RegValue::FromString(L"DisplayName", kProgram));
        // This command ends at once with exit code 0 and leaves the registry entry alone. It gives
        // the run a finished uninstaller whose program still counts as installed.
        entry->WriteValue(RegValue::FromString(L"UninstallString", L"cmd /c exit 0"));
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW returns a path that ends in a backslash, so the file name is appended
        // directly.
        settingsPath = std::wstring(temp) + L"zentu_gui_uninstall_Select.ini";
        ::DeleteFileW(settingsPath.c_str());
    }

    void TearDown() override {
        win32.platform().registry.DeleteTree(RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + kProgramKey,
                                             RegView::Native);
        ::DeleteFileW(settingsPath.c_str());
    }

    Win32Platform win32;
    std::wstring settingsPath;
};

TEST_F(UninstallWindowGuiTest, StandardModeWithoutRestorePointRunsTheUninstallerAndFinishes) {
    // The window is made at start-up, before the inventory exists.
    RecordingRestore restore;
    RecordingLog log;
    // Locals are destroyed in reverse order, so restore and log, declared earlier, outlive the
    // window that is given them.
    TUninstalling_Form window(win32.platform(), restore, log, settingsPath);
    std::vector<ShownMessage> messages;
    std::wstring finishedTitle;
    bool screenshotTaken = false;
    // Takes the place of a real message box, which would block the test until somebody answered
    // it. MB_YESNO is 4 and MB_OK is 0, so a question with flags 0x24 (MB_YESNO with the question
    // icon) masks to 4 and gets Yes, while an OK box falls through to the code for the end of the
    // run.
    window.SetMessageBoxHandler([&](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
        messages.push_back({text, caption, flags, ::IsWindowVisible(owner) != FALSE});
        if ((flags & MB_YESNO) == MB_YESNO) return IDYES;
        // The run's end, as the window shows it behind its message.
        finishedTitle = window.Presenter().Display().rows[1].title;
        // The picture has to be taken in here: once the handler returns, the window closes its run
        // and is hidden.
        screenshotTaken = TakeScreenshot(owner, L"uninstall_window_finished");
        return IDOK;
    });
    ASSERT_TRUE(window.Create());

    // Standard mode and no restore point, chosen with the window's own controls.
    ::SendMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kStandard), BM_CLICK, 0, 0);
    ::SendMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kCheckBox), BM_CLICK, 0, 0);
    // SendMessage returns after the click has been handled, so the question is already recorded.
    // Two clicks give one message: choosing Standard asks nothing, clearing the check box asks for
    // confirmation, and the handler's Yes lets it stay cleared.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"Are you sure that you want to cancel creating restore point before uninstalling?");
    EXPECT_EQ(messages[0].caption, L"Uninstalling");
    EXPECT_TRUE(window.Run().IsStandardMode());
    EXPECT_FALSE(window.Run().CreateRestorePointChecked());
    EXPECT_EQ(::SendMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kCheckBox), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window.hwnd(), uninstall_control::kScan)));

    // Built after SetUp planted the entry and after the window was created, so the window meets
    // the inventory first as an argument of ShowModal.
    TSoftwareInfo inventory(win32.platform(), InventoryOptions{});
    const int index = IndexOf(inventory, kProgram);
    ASSERT_GE(index, 0) << "the test program is not in the inventory";
    // Blocks until the run is over. The uninstaller and the handler's second call both happen
    // inside this call, so the checks below look at a finished run.
    window.ShowModal(nullptr, inventory, {std::to_wstring(index)}, job_kind::kPrograms);

    // The first message is the restore point question from the click above, the second is the end
    // of the run. One message alone would mean that ShowModal returned without reporting.
    ASSERT_EQ(messages.size(), 2u) << "the run never reached its end";
    // "cmd /c exit 0" ends as an uninstaller answered No does: the entry is still there, and the run says so.
    EXPECT_EQ(messages[1].text, std::wstring(L"Uninstall finished.\nStill installed: its uninstaller did not remove it "
                                             L"(declined or failed): ") +
                                    kProgram);
    EXPECT_EQ(messages[1].caption, L"Uninstall finished");
    // MB_TYPEMASK keeps just the button bits, so the check holds whichever icon the message
    // carries.
    EXPECT_EQ(messages[1].flags & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(messages[1].windowVisible);
    EXPECT_EQ(finishedTitle, std::wstring(L"Uninstall finished. Still installed: ") + kProgram);
    EXPECT_TRUE(screenshotTaken) << "no screenshot was taken";
    EXPECT_FALSE(::IsWindowVisible(window.hwnd()));
    EXPECT_EQ(window.Run().State(), RunState::Idle);
    // No call at all, together with the caption "skipped", shows that clearing the check box kept
    // the run from asking; a refused request would read "failed" and count 1.
    EXPECT_EQ(restore.calls, 0);
    EXPECT_EQ(window.Run().RestorePointTitle().Caption(), L"Creating System Restore Point skipped.");
    // The program's section arrives in a single append. It has four lines here, against five per
    // program in the Powerful Scan test, where a restore point was asked for and its result is
    // logged too.
    ASSERT_EQ(log.appends, 1);
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], std::wstring(L"[") + kProgram + L"]");
    EXPECT_EQ(log.lines[1], L"Operation:Standard Uninstall, still installed");
}

// Runs step on a timer of this thread, inside whichever message loop runs (the windows' modal loops too),
// until it answers true; a step is never entered again while it runs.
class ScriptTimer {
public:
    // A message-only window receives the timer, so nothing appears on screen and the tested
    // windows keep their own procedures. The subclass is installed before the timer starts, so the
    // first tick already finds the procedure and the object's address.
    ScriptTimer(std::function<bool()> step, UINT periodMs) : step_(std::move(step)) {
        window_.reset(::CreateWindowExW(0, WC_STATICW, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr));
        ::SetWindowSubclass(window_.get(), &ScriptTimer::Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
        ::SetTimer(window_.get(), kTimerId, periodMs, nullptr);
    }
    // Stops the timer and detaches the procedure while the window still exists, since members are
    // destroyed after this body. From then on no message can reach the object through its stored
    // address.
    ~ScriptTimer() {
        ::KillTimer(window_.get(), kTimerId);
        ::RemoveWindowSubclass(window_.get(), &ScriptTimer::Procedure, 1);
    }
    // The window's subclass data holds this object's address. A copy would share the timer window
    // while ticks still went to the original.
    ScriptTimer(const ScriptTimer&) = delete;
    ScriptTimer& operator=(const ScriptTimer&) = delete;

private:
    static constexpr UINT_PTR kTimerId = 1;

    // The last argument is the object pointer given to SetWindowSubclass. Messages other than this
    // timer's tick go on to the default handling.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
        if (message != WM_TIMER || wParam != kTimerId) return ::DefSubclassProc(window, message, wParam, lParam);
        auto& timer = *reinterpret_cast<ScriptTimer*>(self);
        // A step may pump messages itself, which can deliver the next tick in the middle of it;
        // busy_ drops that tick. done_ drops a tick that was already queued when the timer was
        // killed, as KillTimer does not take such messages back.
        if (timer.busy_ || timer.done_) return 0;
        timer.busy_ = true;
        // The result is stored before busy_ is cleared, so a finished step cannot be started once
        // more.
        timer.done_ = timer.step_();
        timer.busy_ = false;
        if (timer.done_) ::KillTimer(window, kTimerId);
        return 0;
    }

    std::function<bool()> step_;
    UniqueHwnd window_;
    bool busy_ = false;
    bool done_ = false;
};

// Every item of a tree control, top to bottom, indented by two blanks a level.
std::vector<std::wstring> TreeLines(HWND tree) {
    std::vector<std::wstring> lines;
    // A std::function lets the lambda call itself. Siblings are handled by the loop and children
    // by recursion, so an item's whole subtree is listed before its next sibling. In the review
    // tree a program is at depth 0, its "Registry(" group at depth 1 with two blanks, and an entry
    // at depth 2 with four.
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item; item = TreeView_GetNextSibling(tree, item)) {
            // Cleared for each item, so a failed read yields an empty text and not the previous
            // item's. Texts are cut at 1023 characters, as the terminator takes the last place.
            wchar_t text[1024] = {};
            TVITEMW data{};
            data.mask = TVIF_TEXT | TVIF_HANDLE;
            data.hItem = item;
            data.pszText = text;
            data.cchTextMax = 1024;
            TreeView_GetItem(tree, &data);
            lines.push_back(std::wstring(static_cast<size_t>(depth) * 2, L' ') + text);
            walk(TreeView_GetChild(tree, item), depth + 1);
        }
    };
    walk(TreeView_GetRoot(tree), 0);
    return lines;
}

// Works on its own copy, one character at a time. Windows registry paths and file names ignore
// case, so a tree or log line may differ from the planted name in case alone.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(::towlower(c));
    return text;
}

// Compares whole lines without regard to case. Leading blanks count, so a search in TreeLines
// output also checks the level at which the item stands.
bool HasLine(const std::vector<std::wstring>& lines, const std::wstring& wanted) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::wstring& line) { return Lower(line) == Lower(wanted); });
}

// Lines of a text file written with CR LF in the ANSI code page (the test's texts are plain ASCII).
std::vector<std::wstring> FileLines(const FileSystem& files, const std::wstring& path) {
    std::string bytes;
    std::vector<std::wstring> lines;
    // A file that cannot be read gives no lines, which the caller's check on the minimum line
    // count then reports.
    if (!files.ReadWholeFile(path, bytes).ok()) return lines;
    std::wstring line;
    // Blank lines are kept: "a\r\n\r\n" gives "a" and an empty line. A last line without a line
    // end is added after the loop, and a file that ends in a line end gets no extra empty line.
    for (char c : bytes) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            // Going through unsigned char avoids sign extension: where char is signed, byte 0xE9
            // would otherwise become 0xFFE9 and not 0x00E9.
            line += static_cast<wchar_t>(static_cast<unsigned char>(c));
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Cuts each character to one byte, which loses nothing for the ASCII names used here. It is needed
// because the failure messages are narrow text.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Two programs whose uninstaller ends at once and leaves everything behind: one registered in the 64-bit
// view, one in the 32-bit view, each with its product key, the 32-bit one also with a user key, and each
// with an install folder holding files.
struct LeftoverProgram {
    // Names the subkey below Uninstall. displayName is what the inventory lists, and SetUp also
    // uses it as the name of the product key below SOFTWARE.
    std::wstring keyName;
    std::wstring displayName;
    // Applies to both the uninstall entry and the product key, and has to be passed again for each
    // check and for the clean-up, or another key of the same path may be meant.
    RegView view;
    std::wstring folder;  // with its trailing backslash
};

// TearDown deletes this whole folder, so nothing that should survive a test may be placed below
// it.
constexpr wchar_t kLeftoverRoot[] = L"C:\\ZentuGuiScan\\";

// Adds two complete sets of leftovers to the base fixture, one per registry view. The base
// fixture's own program stays in the registry as well but is not among the jobs, so the scan tests
// never uninstall it.
class PowerfulScanRoadTest : public UninstallWindowGuiTest {
protected:
    // Runs the batch in Advanced mode, starts the scan and, while it runs, calls cancel with the window;
    // then checks that the run closed as Cancel closes it: no review, no message, the leftovers kept.
    void ExpectCancelDuringTheScanClosesTheRun(const std::function<void(HWND window)>& cancel);

    // The base part comes first because it prepares settingsPath, which the tests here hand to the
    // window.
    void SetUp() override {
        UninstallWindowGuiTest::SetUp();
        Platform platform = win32.platform();
        for (const LeftoverProgram& program : programs) {
            auto entry = platform.registry.CreateKey(
                RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + program.keyName, program.view);
            ASSERT_TRUE(entry);
            entry->WriteValue(RegValue::FromString(L"DisplayName", program.displayName));
            entry->WriteValue(RegValue::FromString(L"UninstallString", L"cmd /c exit 0"));
            entry->WriteValue(RegValue::FromString(L"InstallLocation", program.folder));
            auto product =
                platform.registry.CreateKey(RootKey::LocalMachine, L"SOFTWARE\\" + program.displayName, program.view);
            ASSERT_TRUE(product);
            product->WriteValue(RegValue::FromString(L"Version", L"1.0"));
            // Creating the inner folder creates its parents too. A file beside it and one inside
            // it make the later delete handle a nested folder as well as a flat one.
            ASSERT_TRUE(platform.files.CreateFolders(program.folder + L"data").ok());
            ASSERT_TRUE(platform.files.WriteWholeFile(program.folder + L"notes.txt", "notes\r\n").ok());
            ASSERT_TRUE(platform.files.WriteWholeFile(program.folder + L"data\\cache.bin", "cache").ok());
        }
        auto user =
            platform.registry.CreateKey(RootKey::CurrentUser, L"Software\\" + programs[1].displayName, RegView::Native);
        ASSERT_TRUE(user);
        user->WriteValue(RegValue::FromString(L"LastFile", L"none"));
        // The 64-bit program's product name in the 32-bit view belongs to no scanned program: it stays.
        auto decoy = platform.registry.CreateKey(RootKey::LocalMachine, L"SOFTWARE\\" + programs[0].displayName,
                                                 RegView::Native);
        // It has the same path as the first program's product key and differs just in the view. If
        // the scan or the delete mixed up views, this key would vanish and the check at the end of
        // the review test would fail.
        ASSERT_TRUE(decoy);
        decoy->WriteValue(RegValue::FromString(L"Other", L"kept"));

        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // Has to be set before ClearLogFolder, which derives the log folder from it. Clearing
        // matters because the review test expects exactly one log file, and one left from another
        // day would make two.
        dataFolder = std::wstring(temp) + L"zentu_gui_road_data";
        ClearLogFolder();
    }

    // Cleans up whatever the test left: after a cancelled run everything is still there, after a
    // completed delete nearly nothing. The base part runs last, mirroring SetUp.
    void TearDown() override {
        Platform platform = win32.platform();
        for (const LeftoverProgram& program : programs) {
            platform.registry.DeleteTree(RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + program.keyName,
                                         program.view);
            platform.registry.DeleteTree(RootKey::LocalMachine, L"SOFTWARE\\" + program.displayName, program.view);
        }
        platform.registry.DeleteTree(RootKey::CurrentUser, L"Software\\" + programs[1].displayName, RegView::Native);
        platform.registry.DeleteTree(RootKey::LocalMachine, L"SOFTWARE\\" + programs[0].displayName, RegView::Native);
        SHFILEOPSTRUCTW remove{};
        // SHFileOperation takes a list of paths that ends with two null characters: one is added
        // here, the other is the terminator of c_str(). The substr call drops the trailing
        // backslash, giving C:\ZentuGuiScan.
        const std::wstring from = std::wstring(kLeftoverRoot).substr(0, std::wcslen(kLeftoverRoot) - 1) + L'\0';
        remove.wFunc = FO_DELETE;
        remove.pFrom = from.c_str();
        // Suppresses confirmation, progress and error dialogs, any of which could hold up an
        // unattended test.
        remove.fFlags = FOF_NO_UI;
        ::SHFileOperationW(&remove);
        ClearLogFolder();
        UninstallWindowGuiTest::TearDown();
    }

    // Asks UninstallLog for the folder, so the test need not repeat how the path is formed. An
    // empty listing makes the loop do nothing, and subfolders are left alone. Names are appended
    // directly because the folder path ends in its separator.
    void ClearLogFolder() {
        Platform platform = win32.platform();
        const std::wstring folder = UninstallLog(platform, dataFolder).LogFolder();
        std::vector<FileEntry> entries;
        platform.files.ListFolder(folder, entries);
        for (const FileEntry& entry : entries)
            if (!entry.IsFolder()) platform.files.RemoveFile(folder + entry.name);
    }

    // A null result counts as missing. The key is released at the end of the statement, so the
    // check keeps nothing open that a later delete would meet.
    bool KeyExists(RootKey root, const std::wstring& path, RegView view) {
        return win32.platform().registry.OpenKey(root, path, view, RegAccess::Read) != nullptr;
    }

    // The order matters: the tests address the programs as 0 and 1, queue the jobs in this order,
    // and expect the same order in the tree and in the log. The second one also owns the user key.
    const std::vector<LeftoverProgram> programs = {
        {L"ZentuGuiScanSixtyFour", L"Zentu Gui Scan Sixty Four", RegView::Wow64_64,
         std::wstring(kLeftoverRoot) + L"SixtyFour\\"},
        {L"ZentuGuiScanThirtyTwo", L"Zentu Gui Scan Thirty Two", RegView::Native,
         std::wstring(kLeftoverRoot) + L"ThirtyTwo\\"},
    };
    std::wstring dataFolder;
};

TEST_F(PowerfulScanRoadTest, AdvancedModeScansTheBatchReviewsItAndDeletesEverythingChecked) {
    // Both windows exist before the inventory, as at start-up; they share the day's log.
    const Platform platform = win32.platform();
    RecordingRestore restore;
    // A real log, not the recording one: both windows get the same object, so the test can check
    // that the uninstall and review sections end up in one file, in order.
    UninstallLog log(platform, dataFolder);
    TPowerScan_Form review(platform, log);
    TUninstalling_Form window(platform, restore, log, settingsPath);
    ASSERT_TRUE(review.Create());
    ASSERT_TRUE(window.Create());
    // Connects the two windows before the run starts; the review is later shown from inside the
    // uninstall window's ShowModal.
    window.SetReviewWindow(&review);
    std::vector<ShownMessage> uninstallMessages;
    // Questions are answered No here. The test expects this window to show no message at all, and
    // the list proves it after the run.
    window.SetMessageBoxHandler([&](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
        uninstallMessages.push_back({text, caption, flags, ::IsWindowVisible(owner) != FALSE});
        return (flags & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
    });
    std::vector<ShownMessage> reviewMessages;
    review.SetMessageBoxHandler([&](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
        reviewMessages.push_back({text, caption, flags, ::IsWindowVisible(owner) != FALSE});
        return (flags & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
    });
    ::SendMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kAdvanced), BM_CLICK, 0, 0);
    ASSERT_FALSE(window.Run().IsStandardMode());
    // The check box is on without a click, since no settings file exists. That is why the restore
    // recorder is expected to be called in this test.
    ASSERT_TRUE(window.Run().CreateRestorePointChecked());

    TSoftwareInfo inventory(platform, InventoryOptions{});
    std::vector<std::wstring> jobs;
    for (const LeftoverProgram& program : programs) {
        const int index = IndexOf(inventory, program.displayName);
        ASSERT_GE(index, 0) << Narrow(program.displayName) << " is not in the inventory";
        jobs.push_back(std::to_wstring(index));
    }

    // The user's part: Powerful Scan once the uninstall step is over, then Select All and Delete in the review.
    enum class Stage { WaitingForScan, WaitingForReview, Done };
    // Advances in the timer step, on the same thread as the windows, so no locking is needed. It
    // makes each click happen once, although the step runs every 50 ms.
    Stage stage = Stage::WaitingForScan;
    bool scanButtonShown = false;
    bool uninstallShotTaken = false;
    bool reviewShotTaken = false;
    bool uninstallHiddenDuringReview = false;
    std::vector<std::wstring> reviewed;
    const ULONGLONG deadline = ::GetTickCount64() + 300000;
    ScriptTimer user(
        [&] {
            if (::GetTickCount64() > deadline) {  // a hang ends the run instead of the test binary
                ::PostMessageW(review.hwnd(), WM_CLOSE, 0, 0);
                ::PostMessageW(window.hwnd(), WM_CLOSE, 0, 0);
                // Stops the timer with stage short of Done, so the assertion after ShowModal
                // reports the hang as a failure.
                return true;
            }
            if (stage == Stage::WaitingForScan && window.Run().State() == RunState::WaitingForScan) {
                HWND scan = ::GetDlgItem(window.hwnd(), uninstall_control::kScan);
                // Checked at this moment because the button matters just while the run waits for
                // it; after ShowModal the window is hidden and this could no longer be seen.
                scanButtonShown = ::IsWindowVisible(scan) && ::IsWindowEnabled(scan);
                uninstallShotTaken = TakeScreenshot(window.hwnd(), L"uninstall_window");
                ::PostMessageW(scan, BM_CLICK, 0, 0);
                // The click is posted, not sent. A sent click would run the scan and the review
                // inside this step, and busy_ would then drop each further tick, so nobody would
                // operate the review.
                stage = Stage::WaitingForReview;
            } else if (stage == Stage::WaitingForReview && review.Showing()) {
                // These facts exist only while the review is open: afterwards both windows are
                // hidden and the tree is empty, so they are stored for the checks below.
                uninstallHiddenDuringReview = !window.Visible();
                reviewed = TreeLines(::GetDlgItem(review.hwnd(), power_scan_control::kTree));
                reviewShotTaken = TakeScreenshot(review.hwnd(), L"review_window");
                ::PostMessageW(::GetDlgItem(review.hwnd(), power_scan_control::kSelectAll), BM_CLICK, 0, 0);
                ::PostMessageW(::GetDlgItem(review.hwnd(), power_scan_control::kDelete), BM_CLICK, 0, 0);
                // Posted messages are handled in order, so everything is selected before Delete
                // runs. Done means that both clicks are queued; the deletion itself happens after
                // this step and is over when ShowModal returns.
                stage = Stage::Done;
                return true;
            }
            return false;
        },
        50);

    window.ShowModal(nullptr, inventory, jobs, job_kind::kPrograms);

    ASSERT_EQ(stage, Stage::Done) << "the run never reached the review";
    // One restore point is requested for the whole batch of two programs, and its failure does not
    // stop the uninstalls.
    EXPECT_EQ(restore.calls, 1);
    EXPECT_EQ(window.Run().RestorePointTitle().Caption(), L"Creating System Restore Point failed.");
    EXPECT_TRUE(scanButtonShown);
    EXPECT_TRUE(uninstallShotTaken) << "no screenshot was taken";
    EXPECT_TRUE(reviewShotTaken) << "no screenshot was taken";
    EXPECT_TRUE(uninstallHiddenDuringReview);
    EXPECT_TRUE(uninstallMessages.empty()) << Narrow(uninstallMessages.empty() ? L"" : uninstallMessages[0].text);

    // One program node each, the registry group before the file group, every planted item listed.
    const LeftoverProgram& sixtyFour = programs[0];
    const LeftoverProgram& thirtyTwo = programs[1];
    std::vector<std::wstring> roots;
    // rfind with start position 0 tests just the beginning of the line, so lines indented by a
    // blank are passed over. The text is cut before the first bracket, which removes what the tree
    // adds after the program's name.
    for (const std::wstring& line : reviewed)
        if (line.rfind(L" ", 0) != 0) roots.push_back(line.substr(0, line.find(L'(')));
    EXPECT_EQ(roots, (std::vector<std::wstring>{sixtyFour.displayName, thirtyTwo.displayName}));
    ASSERT_GE(reviewed.size(), 3u);
    // Two blanks of indentation and the nine characters of "Registry(" make 11.
    EXPECT_EQ(reviewed[1].substr(0, 11), L"  Registry(");
    const std::wstring uninstallPath = L"HKEY_LOCAL_MACHINE\\" + std::wstring(kUninstallKey) + L"\\";
    for (const std::wstring& item :
         {uninstallPath + sixtyFour.keyName, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\" + sixtyFour.displayName,
          uninstallPath + thirtyTwo.keyName, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\" + thirtyTwo.displayName,
          L"HKEY_CURRENT_USER\\Software\\" + thirtyTwo.displayName, sixtyFour.folder, sixtyFour.folder + L"notes.txt",
          sixtyFour.folder + L"data\\cache.bin", thirtyTwo.folder, thirtyTwo.folder + L"notes.txt"}) {
        // Four blanks stand for the third level, below program and group, so an entry listed at
        // another level would not match.
        EXPECT_TRUE(HasLine(reviewed, L"    " + item)) << Narrow(item) << " is not in the review tree";
    }

    // Delete asked first and said it was done; both windows closed and the tree is empty.
    ASSERT_EQ(reviewMessages.size(), 2u);
    EXPECT_EQ(reviewMessages[0].text, L"Are you sure you want to delete the selected items?");
    EXPECT_EQ(reviewMessages[0].caption, L"Powerful Scan");
    EXPECT_EQ(reviewMessages[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(reviewMessages[1].text, L"Delete finished.");
    EXPECT_EQ(reviewMessages[1].flags & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(review.Showing());
    EXPECT_FALSE(::IsWindowVisible(review.hwnd()));
    EXPECT_FALSE(window.Visible());
    EXPECT_EQ(window.Run().State(), RunState::Idle);
    EXPECT_TRUE(review.Tree().Empty());

    // Everything checked is gone, each key from its own view; the name in the other view stays.
    for (const LeftoverProgram& program : programs) {
        // Looks in the view where the key was planted; another view could report a missing key
        // even if nothing had been deleted.
        EXPECT_FALSE(
            KeyExists(RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + program.keyName, program.view))
            << Narrow(program.keyName);
        EXPECT_FALSE(KeyExists(RootKey::LocalMachine, L"SOFTWARE\\" + program.displayName, program.view))
            << Narrow(program.displayName);
        EXPECT_FALSE(platform.files.FileExists(program.folder + L"notes.txt"));
        EXPECT_FALSE(platform.files.FolderExists(program.folder)) << Narrow(program.folder);
    }
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, L"Software\\" + thirtyTwo.displayName, RegView::Native));
    EXPECT_TRUE(KeyExists(RootKey::LocalMachine, L"SOFTWARE\\" + sixtyFour.displayName, RegView::Native));

    // The day's log: its header, the uninstall section of the run, then the review section of each program.
    const std::wstring logFolder = log.LogFolder();
    std::vector<FileEntry> logs;
    ASSERT_TRUE(platform.files.ListFolder(logFolder, logs).ok());
    // Subfolders in the log folder do not count, so the next check is about log files alone.
    logs.erase(std::remove_if(logs.begin(), logs.end(), [](const FileEntry& e) { return e.IsFolder(); }), logs.end());
    ASSERT_EQ(logs.size(), 1u);
    // The name contains the current date, so the test compares its length, 14 characters, and not
    // its text.
    EXPECT_EQ(logs[0].name.size(), std::wstring(L"yyyy-mm-dd.log").size());
    const std::vector<std::wstring> lines = FileLines(platform.files, logFolder + logs[0].name);
    ASSERT_GE(lines.size(), 17u);
    EXPECT_EQ(lines[0], std::wstring(36, L'='));
    EXPECT_EQ(lines[1], L"Zentu Uninstaller Log");
    EXPECT_EQ(lines[2].rfind(L"Application Version:", 0), 0u);
    EXPECT_EQ(lines[3].rfind(L"Operation System Version:", 0), 0u);
    EXPECT_EQ(lines[4].rfind(L"Date:", 0), 0u);
    EXPECT_EQ(lines[4].size(), std::wstring(L"Date:yyyy-mm-dd hh:mm:ss").size());
    EXPECT_EQ(lines[5], std::wstring(36, L'='));
    EXPECT_EQ(lines[6], L"");
    EXPECT_EQ(lines[7], L"[" + sixtyFour.displayName + L"]");
    // Their uninstallers leave their entries: the programs are still installed.
    EXPECT_EQ(lines[8], L"Operation:Standard Uninstall, still installed");
    // The recording restore answers like a system without the client: each section says so.
    EXPECT_EQ(lines[9], L"Restore Point:failed");
    EXPECT_EQ(lines[10].rfind(L"Date:", 0), 0u);
    EXPECT_EQ(lines[11], L"");
    EXPECT_EQ(lines[12], L"[" + thirtyTwo.displayName + L"]");
    EXPECT_EQ(lines[13], L"Operation:Standard Uninstall, still installed");
    EXPECT_EQ(lines[14], L"Restore Point:failed");
    EXPECT_EQ(lines[16], L"");
    // With exactly 17 lines this is empty, and the size check that follows stops the test before
    // an element is read.
    const std::vector<std::wstring> section(lines.begin() + 17, lines.end());
    ASSERT_GE(section.size(), 6u);
    EXPECT_EQ(section[0], L"[" + sixtyFour.displayName + L"]");
    EXPECT_EQ(section[1], L"Operation:Powerful Scan");
    EXPECT_EQ(section[2].rfind(L"Date:", 0), 0u);
    EXPECT_EQ(section[3], L"");
    EXPECT_EQ(section[4], L"------Registry------");
    // These lines are looked up anywhere in the review part, so the order in which items were
    // deleted is left open.
    for (const std::wstring& line :
         {L"[" + thirtyTwo.displayName + L"]", std::wstring(L"------File------"),
          L"Deleted Registry Key HKEY_LOCAL_MACHINE\\SOFTWARE\\" + sixtyFour.displayName,
          L"Deleted Registry Key " + uninstallPath + thirtyTwo.keyName,
          L"Deleted Registry Key HKEY_CURRENT_USER\\Software\\" + thirtyTwo.displayName,
          L"Delete File " + sixtyFour.folder + L"data\\cache.bin", L"Delete Folder " + thirtyTwo.folder}) {
        EXPECT_TRUE(HasLine(section, line)) << Narrow(line) << " is not in the review section";
    }
    EXPECT_FALSE(std::any_of(section.begin(), section.end(),
                             [](const std::wstring& line) { return line.rfind(L"Could not delete", 0) == 0; }));
    // FileLines adds no empty line of its own, so this proves that the log really ends its last
    // section with a blank one.
    EXPECT_EQ(section.back(), L"");
}

// Both windows share one recording log, so a write by the review would show up as a second append.
// A failed assertion leaves just this function, which is why the calling tests have nothing after
// the call.
void PowerfulScanRoadTest::ExpectCancelDuringTheScanClosesTheRun(const std::function<void(HWND window)>& cancel) {
    const Platform platform = win32.platform();
    RecordingRestore restore;
    RecordingLog log;
    TPowerScan_Form review(platform, log);
    TUninstalling_Form window(platform, restore, log, settingsPath);
    ASSERT_TRUE(review.Create());
    ASSERT_TRUE(window.Create());
    window.SetReviewWindow(&review);
    std::vector<ShownMessage> messages;
    // Both windows get a copy of this handler, but the copies capture by reference and fill the
    // same list. One check for an empty list therefore covers both.
    auto record = [&](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
        messages.push_back({text, caption, flags, ::IsWindowVisible(owner) != FALSE});
        return (flags & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
    };
    window.SetMessageBoxHandler(record);
    review.SetMessageBoxHandler(record);
    ::SendMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kCheckBox), BM_CLICK, 0, 0);  // no restore point
    // Drops the restore point question raised by the click, so the later check sees messages of
    // the run alone.
    messages.clear();

    TSoftwareInfo inventory(platform, InventoryOptions{});
    std::vector<std::wstring> jobs;
    for (const LeftoverProgram& program : programs)
        jobs.push_back(std::to_wstring(IndexOf(inventory, program.displayName)));

    bool scanClicked = false;
    bool cancelledWhileScanning = false;
    bool reviewShown = false;
    const ULONGLONG deadline = ::GetTickCount64() + 300000;
    ScriptTimer user(
        [&] {
            // Stays true once set. The step closes the review as soon as it appears, so its state
            // after the run would not show that it had been open.
            reviewShown = reviewShown || review.Showing();
            if (::GetTickCount64() > deadline || reviewShown) {
                ::PostMessageW(review.hwnd(), WM_CLOSE, 0, 0);
                ::PostMessageW(window.hwnd(), WM_CLOSE, 0, 0);
                return true;
            }
            // Scan and cancel need separate ticks: the click is merely posted here, and a later
            // tick finds the run in the Scanning state. That tick can arrive because messages are
            // pumped during the scan.
            if (!scanClicked && window.Run().State() == RunState::WaitingForScan) {
                ::PostMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kScan), BM_CLICK, 0, 0);
                scanClicked = true;
            } else if (scanClicked && window.Run().State() == RunState::Scanning) {
                cancel(window.hwnd());
                cancelledWhileScanning = true;
                return true;
            }
            return false;
        },
        50);

    window.ShowModal(nullptr, inventory, jobs, job_kind::kPrograms);

    // If the scan finishes between two ticks, the cancel was never tried and the checks below
    // would prove nothing about it.
    ASSERT_TRUE(cancelledWhileScanning) << "the scan was over before the cancel";
    EXPECT_FALSE(reviewShown);
    EXPECT_TRUE(messages.empty()) << Narrow(messages.empty() ? L"" : messages[0].text);
    EXPECT_TRUE(review.Tree().Empty());
    EXPECT_FALSE(window.Visible());
    EXPECT_EQ(window.Run().State(), RunState::Idle);
    // The mode buttons must be usable again, so that the same window can serve another run after a
    // cancelled one.
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window.hwnd(), uninstall_control::kStandard)));
    // Only the uninstall step wrote to the log; every leftover is still there.
    EXPECT_EQ(log.appends, 1);
    // Two programs at four lines each, as no restore point was asked for.
    EXPECT_EQ(log.lines.size(), 8u);
    for (const LeftoverProgram& program : programs) {
        EXPECT_TRUE(KeyExists(RootKey::LocalMachine, L"SOFTWARE\\" + program.displayName, program.view));
        EXPECT_TRUE(platform.files.FileExists(program.folder + L"notes.txt"));
    }
}

TEST_F(PowerfulScanRoadTest, CancelDuringTheScanClosesTheRunWithoutReviewOrMessage) {
    // The close box during the scan acts as Cancel.
    ExpectCancelDuringTheScanClosesTheRun([](HWND window) { ::PostMessageW(window, WM_CLOSE, 0, 0); });
}

TEST_F(PowerfulScanRoadTest, EscapeDuringTheScanClosesTheRunAsCancelDoes) {
    // A key pressed while the scan runs reaches the window through the scan's own message pump.
    ExpectCancelDuringTheScanClosesTheRun([](HWND window) {
        ::SetFocus(::GetDlgItem(window, uninstall_control::kCancel));
        // Key presses go to the control that has the focus, so the focus is moved into the window
        // first.
        EXPECT_TRUE(gui_test::PressKeys({VK_ESCAPE}));
    });
}

TEST_F(UninstallWindowGuiTest, AnUninstallerThatLeavesNothingEndsTheScanWithNoLeftItemsFound) {
    // This uninstaller removes its own entry, and the program has nothing else to find.
    constexpr wchar_t kCleanKey[] = L"ZentuGuiTestCleanUninstallee";
    constexpr wchar_t kCleanProgram[] = L"Zentu Gui Test Clean Uninstallee";
    // Shared by the planted entry, the command that deletes it and the clean-up, so all three mean
    // the same key.
    const std::wstring entryPath = std::wstring(kUninstallKey) + L"\\" + kCleanKey;
    const Platform platform = win32.platform();
    {
        // The inner block releases the key before the run starts, so the test does not hold it
        // open while the uninstaller deletes it.
        auto entry = platform.registry.CreateKey(RootKey::LocalMachine, entryPath, RegView::Native);
        ASSERT_TRUE(entry);
        entry->WriteValue(RegValue::FromString(L"DisplayName", kCleanProgram));
        // The /f switch makes reg delete the key without asking; otherwise it would wait for an
        // answer at a console.
        entry->WriteValue(RegValue::FromString(L"UninstallString", L"reg delete \"HKLM\\" + entryPath + L"\" /f"));
    }
    RecordingRestore restore;
    RecordingLog log;
    TPowerScan_Form review(platform, log);
    TUninstalling_Form window(platform, restore, log, settingsPath);
    ASSERT_TRUE(review.Create());
    ASSERT_TRUE(window.Create());
    window.SetReviewWindow(&review);
    std::vector<ShownMessage> messages;
    window.SetMessageBoxHandler([&](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
        messages.push_back({text, caption, flags, ::IsWindowVisible(owner) != FALSE});
        return (flags & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
    });
    ::SendMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kCheckBox), BM_CLICK, 0, 0);
    messages.clear();

    TSoftwareInfo inventory(platform, InventoryOptions{});
    const int index = IndexOf(inventory, kCleanProgram);
    ASSERT_GE(index, 0);
    bool reviewShown = false;
    ScriptTimer user(
        [&] {
            reviewShown = reviewShown || review.Showing();
            if (reviewShown) {
                ::PostMessageW(review.hwnd(), WM_CLOSE, 0, 0);
                return true;
            }
            // Until the uninstall step is over the step answers false and is tried again on the
            // next tick.
            if (window.Run().State() != RunState::WaitingForScan) return false;
            ::PostMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kScan), BM_CLICK, 0, 0);
            return true;
        },
        50);
    window.ShowModal(nullptr, inventory, {std::to_wstring(index)}, job_kind::kPrograms);
    // The fixture's TearDown does not know this entry. It is removed here in case the uninstaller
    // failed, and before the assertions, because a failed ASSERT would leave the test without
    // cleaning up.
    platform.registry.DeleteTree(RootKey::LocalMachine, entryPath, RegView::Native);

    EXPECT_FALSE(reviewShown);
    // The question from the check box was cleared, so this is the message that ends the run. With
    // nothing to review, it takes the place of the review window.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"No left items found.");
    EXPECT_EQ(messages[0].caption, L"Uninstall finished");
    EXPECT_EQ(messages[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(messages[0].windowVisible);
    EXPECT_FALSE(window.Visible());
    EXPECT_EQ(window.Run().State(), RunState::Idle);
}

}  // namespace
}  // namespace zentu
