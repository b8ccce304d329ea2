// Names and folders for the Windows tests that no other test (or earlier run) uses.
#pragma once

#include <string>

#include "platform/win32/windows_header.h"

namespace zentu::win32_test {

inline std::wstring UniqueName(const wchar_t* stem) {
    static unsigned counter = 0;  // distinct names within one run of the test program
    return std::wstring(stem) + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
}

// A new empty folder under the user's temp folder, without trailing backslash.
inline std::wstring NewScratchFolder(const wchar_t* stem) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + UniqueName(stem);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Wine exports wine_get_version from ntdll; Windows does not. Used only to skip Wine's known gaps.
inline bool RunningUnderWine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace zentu::win32_test
