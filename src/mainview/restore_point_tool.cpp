/*
 * Picks the restore point tool's path by comparing the system name exactly with known names; it
 * does not check that the program exists.
 */
#include "mainview/restore_point_tool.h"

#include <array>

namespace zentu {
namespace {

// Every name GetOSName gives for version 6.0 and later.
constexpr std::array<const wchar_t*, 6> kSystemsWithToolInSystemFolder = {
    L"Windows Vista", L"Windows 7", L"Windows 8", L"Windows 8.1", L"Windows 10", L"Windows 11",
};

// Adds a backslash unless the folder already ends in a separator: "C:\W" and "C:\W\" both give
// "C:\W\rstrui.exe".
std::wstring Below(const std::wstring& folder, const wchar_t* relative) {
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) return folder + relative;
    return folder + L"\\" + relative;
}

}  // namespace

std::wstring RestorePointToolPath(const std::wstring& osName, const std::wstring& systemFolder) {
    if (systemFolder.empty()) return {};
    if (osName == L"Windows XP") return Below(systemFolder, L"restore\\rstrui.exe");
    for (const wchar_t* name : kSystemsWithToolInSystemFolder) {
        if (osName == name) return Below(systemFolder, L"rstrui.exe");
    }
    return {};
}

}  // namespace zentu
