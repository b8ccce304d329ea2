// The real uninstall window under Wine: one program's own uninstaller really runs and is waited for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "inventory/software_info.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"  // before the seam: keeps its member names free of the A/W macros
#include "ui/ui_windows_header.h"
#include "ui/uninstall_window.h"
#include "gui_test_support.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;
using gui_test::TakeScreenshot;
using gui_test::WindowText;

constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kProgramKey[] = L"ZentuGuiTestUninstallee";
constexpr wchar_t kProgram[] = L"Zentu Gui Test Uninstallee";

class RecordingRestore final : public SystemRestore {
public:
    Status SetRestorePoint(const RestorePointRequest&) override {
        ++calls;
        return Status(restore_err::kNoLibrary);
    }
    int calls = 0;
};

class RecordingLog final : public LogAppender {
public:
    void AppendToLog(const std::vector<std::wstring>& appended) override {
        ++appends;
        lines.insert(lines.end(), appended.begin(), appended.end());
    }
    int appends = 0;
    std::vector<std::wstring> lines;
};

struct ShownMessage {
    std::wstring text;
    std::wstring caption;
    UINT flags = 0;
    bool windowVisible = false;
};

class UninstallWindowGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        auto entry = win32.platform().registry.CreateKey(
            RootKey::LocalMachine, std::wstring(kUninstallKey) + L"\\" + kProgramKey, RegView::Native);
        ASSERT_TRUE(entry);
        entry->WriteValue(RegValue::FromString(L"DisplayName", kProgram));
        entry->WriteValue(RegValue::FromString(L"UninstallString", L"cmd /c exit 0"));
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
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
    TSoftwareInfo inventory(win32.platform(), InventoryOptions{});
    int index = -1;
    inventory.Records().ForEach([&](size_t i, const TSoftInfo& record) {
        if (record.DisplayName == kProgram) index = static_cast<int>(i);
    });
    ASSERT_GE(index, 0) << "the test program is not in the inventory";

    RecordingRestore restore;
    RecordingLog log;
    TUninstalling_Form window(win32.platform(), inventory.Records(), restore, log, settingsPath);
    std::vector<ShownMessage> messages;
    std::wstring finishedTitle;
    bool screenshotTaken = false;
    window.SetMessageBoxHandler([&](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
        messages.push_back({text, caption, flags, ::IsWindowVisible(owner) != FALSE});
        if ((flags & MB_YESNO) == MB_YESNO) return IDYES;
        // The run's end, as the window shows it behind its message.
        finishedTitle = window.Presenter().Display().rows[1].title;
        screenshotTaken = TakeScreenshot(owner, L"uninstall_window");
        return IDOK;
    });
    ASSERT_TRUE(window.Create());

    // Standard mode and no restore point, chosen with the window's own controls.
    ::SendMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kStandard), BM_CLICK, 0, 0);
    ::SendMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kCheckBox), BM_CLICK, 0, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              L"Are you sure that you want to cancel creating restore point before uninstalling?");
    EXPECT_EQ(messages[0].caption, L"Uninstalling");
    EXPECT_TRUE(window.Run().IsStandardMode());
    EXPECT_FALSE(window.Run().CreateRestorePointChecked());
    EXPECT_EQ(::SendMessageW(::GetDlgItem(window.hwnd(), uninstall_control::kCheckBox), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window.hwnd(), uninstall_control::kScan)));

    window.ShowModal(nullptr, {std::to_wstring(index)}, job_kind::kPrograms);

    ASSERT_EQ(messages.size(), 2u) << "the run never reached its end";
    EXPECT_EQ(messages[1].text, L"Uninstall finished.");
    EXPECT_EQ(messages[1].caption, L"Uninstall finished");
    EXPECT_EQ(messages[1].flags & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(messages[1].windowVisible);
    EXPECT_EQ(finishedTitle, L"Uninstall finished.");
    EXPECT_TRUE(screenshotTaken) << "no screenshot was taken";
    EXPECT_FALSE(::IsWindowVisible(window.hwnd()));
    EXPECT_EQ(window.Run().State(), RunState::Idle);
    EXPECT_EQ(restore.calls, 0);
    EXPECT_EQ(window.Run().RestorePointTitle().Caption(), L"Creating System Restore Point skipped.");
    ASSERT_EQ(log.appends, 1);
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], std::wstring(L"[") + kProgram + L"]");
    EXPECT_EQ(log.lines[1], L"Operation:Standard Uninstall");
}

}  // namespace
}  // namespace zentu
