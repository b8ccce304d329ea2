// The desktop program's seven windows together under Wine: created once at start, wired to each other,
// and the start-up hand-overs ("/rightmenu", the community prompt) that open one of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "force/force_uninstall_presenter.h"
#include "frame/data_folder.h"
#include "frame/date_time.h"
#include "frame/ext_ini_file.h"
#include "gui_test_support.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "ui/application_windows.h"
#include "ui/ui_windows_header.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;
using gui_test::TakeScreenshot;

// Ticks come about twenty times a second, so a callback usually runs several times while one
// window is open and has to cope with being repeated.
constexpr UINT kWatchMs = 50;

// A check that runs inside whatever message loop is running, the nested loops of modal windows included.
// One watch at a time; the timer holds no pointer of its own, so the test keeps the callback here.
std::function<void()>* watchCallback = nullptr;

// The timer belongs to no window, so whichever loop dispatches its WM_TIMER message calls this
// directly. The null check covers a tick that arrives when no watch is alive.
void CALLBACK OnWatchTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (watchCallback) (*watchCallback)();
}

// Polls the callback from construction to destruction. Declare it after the variables its lambda
// captures by reference: it is then destroyed first and no tick can reach a dead variable.
class Watch {
public:
    explicit Watch(std::function<void()> callback) : callback_(std::move(callback)) {
        // Points at the member, not at the moved-from argument, and is set before the timer starts
        // so that the first tick already finds it.
        watchCallback = &callback_;
        timer_ = ::SetTimer(nullptr, 0, kWatchMs, OnWatchTimer);
    }
    // KillTimer does not take back a WM_TIMER that is already queued. Clearing the pointer makes
    // such a late tick do nothing.
    ~Watch() {
        ::KillTimer(nullptr, timer_);
        watchCallback = nullptr;
    }
    // A copy would kill the same timer twice and leave the global pointer on the wrong object's
    // callback.
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    std::function<void()> callback_;
    UINT_PTR timer_ = 0;
};

std::wstring ClassOf(HWND window) {
    // Zeroed, so a failed call gives an empty name, which matches none of the expected classes.
    wchar_t name[128] = {};
    ::GetClassNameW(window, name, 128);
    return name;
}

// The windows work on the Select.ini of the data folder itself, so the fixture saves that file
// before each test and puts it back afterwards.
class ApplicationWindowsGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES |
                                                           ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        settingsPath = GetDataFolder(platform()) + L"\\Select.ini";
        // A failed read counts as "there was no file", and TearDown then deletes whatever the test
        // left there.
        hadSettings = platform().files.ReadWholeFile(settingsPath, savedSettings).ok();
    }

    void TearDown() override {
        if (hadSettings) {
            platform().files.WriteWholeFile(settingsPath, savedSettings);
        } else {
            platform().files.RemoveFile(settingsPath);
        }
    }

    Platform platform() { return win32.platform(); }

    // Shows the main window and runs messages until its start-up step has built the inventory.
    void Start(ApplicationWindows& windows, std::vector<std::wstring> arguments) {
        ASSERT_TRUE(windows.Create(std::move(arguments)));
        // A Watch made before Start already ticks in the pump below, so it can see and close a
        // window that opens during start-up.
        windows.ShowMain(SW_SHOWNORMAL);
        ::SetForegroundWindow(windows.Main().hwnd());
        ASSERT_TRUE(PumpUntil([&] { return windows.Main().Inventory() != nullptr; })) << "no inventory was built";
    }

    Win32Platform win32;
    std::wstring settingsPath;
    std::string savedSettings;
    bool hadSettings = false;
};

TEST_F(ApplicationWindowsGuiTest, TheSevenWindowsExistFromTheStartAndOnlyTheMainOneShows) {
    ApplicationWindows windows(platform());
    Start(windows, {});
    const std::vector<std::pair<HWND, std::wstring>> expected = {
        {windows.Main().hwnd(), L"TUninstallForm_Main"},
        {windows.Uninstall().hwnd(), L"TUninstalling_Form"},
        {windows.ForcedUninstall().hwnd(), L"TForceUninstall_Form"},
        {windows.Review().hwnd(), L"TPowerScan_Form"},
        {windows.LogManager().hwnd(), L"TLogManager_Form"},
        {windows.About().hwnd(), L"TUninstallerAbout_Form"},
        {windows.Community().hwnd(), L"TUninstallerCommunities_Form"},
    };
    for (const auto& [window, className] : expected) {
        ASSERT_TRUE(::IsWindow(window)) << className;
        EXPECT_EQ(ClassOf(window), className);
        // Compares two truths: for the main window's class both must be true, for the other six
        // both must be false.
        EXPECT_EQ(::IsWindowVisible(window) != FALSE, className == L"TUninstallForm_Main") << className;
    }
}

TEST_F(ApplicationWindowsGuiTest, RightMenuOpensTheForcedUninstallWindowWithTheFileAndDeletesTheListFile) {
    const std::wstring folder = L"C:\\ZentuAppTest\\Tool";
    const std::wstring tool = folder + L"\\tool.exe";
    ASSERT_TRUE(platform().files.CreateFolders(folder).ok());
    ASSERT_TRUE(platform().files.WriteWholeFile(tool, "MZ").ok());
    std::wstring listFile = platform().system.GetTempFolder();
    // The temp folder may come with or without its closing backslash; exactly one must stand
    // before the file name.
    if (!listFile.empty() && listFile.back() != L'\\') listFile += L'\\';
    listFile += L"zentu-app-test-list.txt";
    // The path ends in a line break, which must be gone from the file the window shows.
    ASSERT_TRUE(platform().files.WriteWholeFile(listFile, "C:\\ZentuAppTest\\Tool\\tool.exe\r\n").ok());

    ApplicationWindows windows(platform());
    std::wstring shownFile;
    bool shown = false;
    // Runs on every tick but acts once, when the window is showing and has its presenter. Cancel
    // is posted, not sent, so the callback returns before the window closes.
    Watch watch([&] {
        const ForceUninstallPresenter* presenter = windows.ForcedUninstall().Presenter();
        if (shown || !windows.ForcedUninstall().Showing() || !presenter) return;
        shown = true;
        shownFile = presenter->FilePath();
        EXPECT_TRUE(TakeScreenshot(windows.ForcedUninstall().hwnd(), L"forced_uninstall_from_rightmenu"));
        ::PostMessageW(windows.ForcedUninstall().hwnd(), WM_COMMAND, IDCANCEL, 0);
    });
    // The switch is given in capitals, so it must be recognised whatever its case.
    Start(windows, {L"/RIGHTMENU", listFile});
    // Waits for both halves: the window was seen with its presenter, and it has closed again.
    ASSERT_TRUE(PumpUntil([&] { return shown && !windows.ForcedUninstall().Showing(); }));
    EXPECT_EQ(shownFile, tool);
    EXPECT_FALSE(platform().files.FileExists(listFile));
    EXPECT_TRUE(platform().files.FileExists(tool)) << "the hand-over must never touch the file itself";
    // An owner left disabled after the forced uninstall window closed would take no more input.
    EXPECT_TRUE(::IsWindowEnabled(windows.Main().hwnd()));
    platform().files.DeleteTree(L"C:\\ZentuAppTest");
}

TEST_F(ApplicationWindowsGuiTest, TheCommunityWindowShowsAtTheFirstStartAWeekAfterTheFirstOne) {
    TExtIniFile ini(platform().system);
    ini.WriteBool(L"Main", L"IsHaveShow", false);
    // Dates count in days, so this puts the last check eight days back, one more than the week the
    // prompt waits for.
    ini.WriteDateTime(L"Main", L"LastCheckTime", Now(platform().system) - 8);
    // Saved before the windows are made, so that their start-up finds these values.
    ini.SaveToFile(platform().files, platform().system, settingsPath);

    ApplicationWindows windows(platform());
    int showings = 0;
    // Counts ticks that find the window visible, not separate openings, so the test asks only for
    // more than zero.
    Watch watch([&] {
        if (!windows.Community().Visible()) return;
        ++showings;
        ::PostMessageW(windows.Community().hwnd(), WM_CLOSE, 0, 0);
    });
    Start(windows, {});
    ASSERT_TRUE(PumpUntil([&] { return showings > 0 && !windows.Community().Visible(); }))
        << "the community window did not show";

    // Read afresh from disk with false as the default, so the check passes only if the showing was
    // written to the file.
    TExtIniFile stored(platform().system);
    stored.LoadFromFile(platform().files, platform().system, settingsPath);
    EXPECT_TRUE(stored.ReadBool(L"Main", L"IsHaveShow", false));
}

}  // namespace
}  // namespace zentu
