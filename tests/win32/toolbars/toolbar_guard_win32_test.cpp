// The toolbar cleanups' deletion guard on the real system: paths written in short (8.3) or variable form
// are read as the system reads them, and the real Windows folder is refused however it is written.
#include <gtest/gtest.h>

#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "scan/protected_items.h"
#include "toolbars/toolbar_deletion_guard.h"
#include "win32/test_scratch.h"

namespace zentu {
namespace {

std::wstring ShortForm(const std::wstring& path) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = ::GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer) : std::wstring();
}

TEST(ToolbarGuardWin32Test, AShortPathReadsAsItsLongForm) {
    Win32Platform real;
    const Platform platform = real.platform();
    const std::wstring folder = win32_test::NewScratchFolder(L"ZentuToolbar Long Folder Name");
    const std::wstring file = folder + L"\\A Long Server Name.dll";
    ASSERT_TRUE(platform.files.WriteWholeFile(file, "MZ").ok());
    const std::wstring shortFile = ShortForm(file);
    ASSERT_FALSE(shortFile.empty());
    if (shortFile.find(L'~') == std::wstring::npos) GTEST_SKIP() << "this volume makes no short names";

    EXPECT_EQ(ComparablePath(platform, shortFile), ComparablePath(platform, file));
    // A file not yet there, in a folder written short.
    EXPECT_EQ(ComparablePath(platform, ShortForm(folder) + L"\\missing.dll"),
              ComparablePath(platform, folder + L"\\missing.dll"));
    platform.files.DeleteTree(folder);
}

TEST(ToolbarGuardWin32Test, TheWindowsFolderIsRefusedHoweverItIsWritten) {
    Win32Platform real;
    const Platform platform = real.platform();
    const TFileterManage table;
    const ToolbarDeletionGuard guard(platform, table);
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::wstring system32 = std::wstring(windows) + L"\\system32\\shdocvw.dll";
    for (const std::wstring& path :
         {system32, std::wstring(L"%SystemRoot%\\system32\\shdocvw.dll"), std::wstring(L"%windir%\\shdocvw.dll"),
          ShortForm(system32), std::wstring(L"\\\\?\\") + system32}) {
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(guard.IsInWindowsFolder(path)) << std::string(path.begin(), path.end());
        EXPECT_FALSE(guard.MayDeletePath(path)) << std::string(path.begin(), path.end());
    }
}

}  // namespace
}  // namespace zentu
