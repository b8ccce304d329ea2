// zentu.exe itself under Wine: a second start brings the running instance forward and ends at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32/unique_handle.h"
#include "platform/win32/windows_header.h"
#include "ui/main_window.h"

namespace zentu {
namespace {

constexpr DWORD kTimeoutMs = 60000;

// ZENTU_GUI_EXE holds the program's Unix path; Wine shows the Unix root as drive Z:.
std::wstring ProgramPath() {
    const char* path = std::getenv("ZENTU_GUI_EXE");
    if (!path || !*path) return L"";
    std::wstring windowsPath = L"Z:";
    for (const char* c = path; *c; ++c) windowsPath += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return windowsPath;
}

UniqueProcessInformation Start(const std::wstring& program) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    UniqueProcessInformation process;
    ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     process.put());
    return process;
}

HWND WaitForMainWindow() {
    const ULONGLONG deadline = ::GetTickCount64() + kTimeoutMs;
    while (::GetTickCount64() < deadline) {
        if (HWND window = ::FindWindowW(kMainWindowClass, nullptr)) return window;
        ::Sleep(50);  // polling another process's window list: there is no message to wait for
    }
    return nullptr;
}

TEST(SingleInstanceTest, ASecondStartRestoresTheFirstAndEndsWithZero) {
    const std::wstring program = ProgramPath();
    if (program.empty()) GTEST_SKIP() << "ZENTU_GUI_EXE is not set";

    UniqueProcessInformation first = Start(program);
    ASSERT_TRUE(first) << "zentu.exe did not start";
    HWND window = WaitForMainWindow();
    ASSERT_TRUE(window) << "zentu.exe showed no main window";
    ::ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(window));

    UniqueProcessInformation second = Start(program);
    ASSERT_TRUE(second);
    ASSERT_EQ(::WaitForSingleObject(second.get().hProcess, kTimeoutMs), WAIT_OBJECT_0) << "the second start stayed";
    DWORD exitCode = 1;
    ::GetExitCodeProcess(second.get().hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);

    // The bring-forward message is sent synchronously, so the first instance has handled it by now.
    EXPECT_FALSE(::IsIconic(window));
    EXPECT_EQ(::WaitForSingleObject(first.get().hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first ended";

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(first.get().hProcess, kTimeoutMs), WAIT_OBJECT_0) << "Close did not end it";
    ::GetExitCodeProcess(first.get().hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
}  // namespace zentu
