// The console's uninstall on the real system: forced removal refuses system files, outcomes as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/cli_inventory.h"
#include "cli/uninstall_command.h"
#include "frame/text_encoding.h"
#include "inventory/software_info.h"
#include "platform/win32/win32_platform.h"
#include "win32/test_scratch.h"

namespace zentu {
namespace {

struct CliRun {
    int exitCode = -1;
    std::wstring out;
    std::wstring err;
};

CliRun RunConsole(Win32Platform& win32, std::vector<std::wstring> args) {
    CliRun run;
    ConsoleStreams console;
    console.out = [&run](const std::wstring& text) { run.out += text; };
    console.err = [&run](const std::wstring& text) { run.err += text; };
    console.readLine = [](std::wstring&) { return false; };
    args.insert(args.begin(), L"zentu-cli.exe");
    run.exitCode = RunCli(win32.platform(), args, console, UninstallCommandServices{});
    return run;
}

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring SystemPath(const wchar_t* name) {
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows) + name;
}

TEST(Win32ConsoleUninstallTest, AForcedUninstallRefusesASystemFileAndLeavesItAndItsTwin) {
    Win32Platform win32;
    const std::wstring system32 = SystemPath(L"\\system32\\notepad.exe");
    const std::wstring syswow64 = SystemPath(L"\\syswow64\\notepad.exe");
    ASSERT_TRUE(FileExists(system32));
    for (const std::wstring& file :
         {std::wstring(L"C:\\windows\\system32\\notepad.exe"), syswow64, std::wstring(L"c:\\WINDOWS\\notepad.exe")}) {
        if (!FileExists(file)) continue;
        const CliRun run = RunConsole(win32, {L"uninstall", L"--file", file, L"--yes", L"--no-restore-point"});
        EXPECT_EQ(run.exitCode, 1) << Utf8FromWide(file);
        EXPECT_NE(run.err.find(L"refused: "), std::wstring::npos) << Utf8FromWide(run.err);
        EXPECT_TRUE(FileExists(file)) << Utf8FromWide(file);
    }
    EXPECT_TRUE(FileExists(system32));
    EXPECT_TRUE(FileExists(syswow64));
}

class Win32ConsoleOutcomeTest : public ::testing::Test {
protected:
    ~Win32ConsoleOutcomeTest() override {
        for (const std::wstring& key : keys_) ::RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    }

    // A per-user uninstall entry; answers its index in the console's list.
    std::wstring AddEntry(const std::wstring& name, const std::wstring& command, DWORD type) {
        const std::wstring key =
            L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + win32_test::UniqueName(L"ZentuOutcome");
        HKEY handle = nullptr;
        EXPECT_EQ(
            ::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
        keys_.push_back(key);
        const auto set = [handle](const wchar_t* value, const std::wstring& data, DWORD valueType) {
            ::RegSetValueExW(handle, value, 0, valueType, reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        };
        set(L"DisplayName", name, REG_SZ);
        set(L"UninstallString", command, type);
        ::RegCloseKey(handle);
        return name;
    }

    std::wstring IndexOf(const std::wstring& name) {
        TSoftwareInfo inventory(win32.platform(), PlainInventoryOptions(win32.platform()));
        for (int i = 0; i < inventory.Count(); ++i) {
            TSoftInfo record;
            if (inventory.GetSoftInfo(i, record) && record.DisplayName == name && !record.Hidden)
                return std::to_wstring(i);
        }
        return L"none";
    }

    // The day's log named at the end of the run.
    static std::string LogOf(const CliRun& run) {
        const size_t at = run.out.rfind(L" Log: ");
        if (at == std::wstring::npos) return "<no log line>";
        const std::wstring path = run.out.substr(at + 6, run.out.find(L'\n', at) - at - 6);
        std::string bytes;
        Win32Platform win32;
        win32.platform().files.ReadWholeFile(path, bytes);
        return bytes;
    }

    Win32Platform win32;
    std::vector<std::wstring> keys_;
};

TEST_F(Win32ConsoleOutcomeTest, FailedCrashedAndMissingUninstallersAreReportedAndLoggedAsSuch) {
    const struct {
        const wchar_t* name;
        const wchar_t* command;
        DWORD type;
        const wchar_t* shown;
        const char* logged;
    } cases[] = {
        // Their entries stay, so they are still installed too.
        {L"Zentu Returns Three", L"%SystemRoot%\\system32\\cmd.exe /c exit 3", REG_EXPAND_SZ, L"failed (exit code 3)",
         "Operation:Standard Uninstall failed (exit code 3), still installed\r\n"},
        {L"Zentu Crashes", L"%SystemRoot%\\system32\\cmd.exe /c exit -1073741819", REG_SZ,
         L"failed (exit code 0xC0000005)",
         "Operation:Standard Uninstall failed (exit code 0xC0000005), still installed\r\n"},
        {L"Zentu Missing", L"%SystemRoot%\\zentu_no_such_uninstaller.exe", REG_EXPAND_SZ,
         L"could not be started: the file was not found",
         "Operation:Standard Uninstall not started: the file was not found\r\n"},
    };
    for (const auto& c : cases) {
        const std::wstring index = IndexOf(AddEntry(c.name, c.command, c.type));
        const CliRun run = RunConsole(win32, {L"uninstall", index, index, L"--yes", L"--no-restore-point"});
        EXPECT_EQ(run.exitCode, 1) << Utf8FromWide(run.out) << Utf8FromWide(run.err);
        EXPECT_NE(run.out.find(c.shown), std::wstring::npos) << Utf8FromWide(run.out);
        EXPECT_EQ(run.out.find(L"all its processes ended"), std::wstring::npos) << Utf8FromWide(run.out);
        EXPECT_EQ(run.out.find(c.shown), run.out.rfind(c.shown)) << "an index given twice runs once";
        const std::string log = LogOf(run);
        EXPECT_NE(log.find("[" + Utf8FromWide(c.name) + "]\r\n" + c.logged), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace zentu
