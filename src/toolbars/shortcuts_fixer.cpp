#include "toolbars/shortcuts_fixer.h"

#include <utility>

#include "frame/app_frame.h"
#include "frame/registry_routines.h"
#include "frame/shell_link_reader.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

constexpr uint32_t kPlatformNt = 2;  // VER_PLATFORM_WIN32_NT
constexpr wchar_t kQuickLaunch[] = L"Microsoft\\Internet Explorer\\Quick Launch\\";

bool IsVistaOrLater(const System& system) {
    const OsVersion version = system.GetOsVersion();
    return version.platformId == kPlatformNt && version.major >= 6;
}

bool IsShortcutName(const std::wstring& name) {
    return name.size() >= 4 && LowerCase(name.substr(name.size() - 4)) == L".lnk";
}

// "C:\" + "Users\" of "C:\Users\Public\Desktop"; empty when the path has fewer levels.
std::wstring FirstTwoLevels(const std::wstring& path) {
    const size_t first = path.find(L'\\');
    if (first == std::wstring::npos) return {};
    const size_t second = path.find(L'\\', first + 1);
    if (second == std::wstring::npos || second == first + 1) return {};
    return path.substr(0, second + 1);
}

}  // namespace

bool ClearShortcutArguments(Shell& shell, const std::wstring& linkPath) {
    return shell.SetShellLinkArguments(linkPath, L"").ok();
}

TShortcutsFixer::TShortcutsFixer(const Platform& platform, MessagePump& pump, std::wstring homeHost)
    : platform_(platform), pump_(pump), homeHost_(std::move(homeHost)) {}

std::vector<std::wstring> TShortcutsFixer::FolderList() const {
    const Shell& shell = platform_.shell;
    const std::wstring commonAppData = GetSpecialFolder(shell, csidl::kCommonAppData);
    const std::wstring appData = GetSpecialFolder(shell, csidl::kAppData);
    const std::wstring commonDesktop = GetSpecialFolder(shell, csidl::kCommonDesktopDirectory);
    std::vector<std::wstring> folders;
    auto add = [&folders](const std::wstring& base, const std::wstring& below) {
        // A folder the system lacks would make the rest a path at the root of the current drive.
        if (!base.empty()) folders.push_back(WithTrailingBackslash(WithTrailingBackslash(base) + below));
    };
    add(commonAppData, kQuickLaunch);
    add(appData, kQuickLaunch);
    add(GetSpecialFolder(shell, csidl::kDesktopDirectory), L"");
    add(commonDesktop, L"");
    add(GetSpecialFolder(shell, csidl::kStartMenu), L"");
    add(GetSpecialFolder(shell, csidl::kCommonStartMenu), L"");
    if (IsVistaOrLater(platform_.system)) {
        add(commonAppData, L"Microsoft\\Windows\\");
        const std::wstring levels = FirstTwoLevels(commonDesktop);
        if (!levels.empty()) add(levels, L"All Users\\Microsoft\\Windows\\");
    }
    return folders;
}

void TShortcutsFixer::RepairShortcuts() {
    found_.clear();
    lastPump_ = platform_.system.GetTickCount();
    const std::vector<std::wstring> folders = FolderList();
    if (IsWow64(platform_.system)) {
        ScanShortcutsOnWin64(folders);
    } else {
        ScanShortcutsOnWin32(folders);
    }
    FixShortcuts();
}

void TShortcutsFixer::Scan(const std::vector<std::wstring>& folders, bool win64) {
    queue_.assign(folders.begin(), folders.end());
    std::vector<FileEntry> entries;
    while (!queue_.empty()) {
        const std::wstring folder = queue_.front();
        queue_.pop_front();
        entries.clear();
        if (!platform_.files.ListFolder(folder, entries).ok()) continue;
        for (const FileEntry& entry : entries) {
            if (entry.name == L"." || entry.name == L"..") continue;
            if (entry.IsFolder()) {
                // A junction leads elsewhere, often back up ("Application Data" in the all-users folder):
                // the walk would go round or twice through the same tree.
                if (!entry.IsReparsePoint()) queue_.push_back(folder + entry.name + L"\\");
            } else if (IsShortcutName(entry.name)) {
                ConsiderShortcut(folder + entry.name, win64);
            }
            PumpWhenDue();
        }
    }
}

void TShortcutsFixer::ConsiderShortcut(const std::wstring& linkPath, bool win64) {
    if (!win64) {
        const int kind = GetLinkKind(platform_.files, linkPath);
        if (kind != link_kind::kLocal && kind != link_kind::kBoth) return;
    }
    ShellLink link;
    if (!platform_.shell.ReadShellLink(linkPath, link).ok()) return;
    platform_.system.DebugOutput(L"GetArguments: " + link.arguments);
    const std::wstring& target = link.targetPath;
    if (target.size() < 3 || target[1] != L':') return;
    if (platform_.files.GetDriveKind(target.substr(0, 2) + L"\\") != DriveKind::Fixed) return;
    if (!TargetExists(target, win64)) return;
    if (!homeHost_.empty() && link.arguments.find(homeHost_) != std::wstring::npos) found_.push_back(linkPath);
}

bool TShortcutsFixer::TargetExists(const std::wstring& target, bool win64) const {
    if (!win64) return platform_.files.FileExists(target);
    // Off only for this one test: everything else the process does must see its own 32-bit folders.
    const bool turnedOff = SetWow64Redirection(platform_.system, false);
    const bool exists = platform_.files.FileExists(target);
    if (turnedOff) SetWow64Redirection(platform_.system, true);
    return exists;
}

void TShortcutsFixer::PumpWhenDue() {
    const uint32_t now = platform_.system.GetTickCount();
    if (now - lastPump_ < kPumpIntervalMilliseconds) return;
    pump_.PumpMessages();
    lastPump_ = now;
}

void TShortcutsFixer::FixShortcuts() {
    for (const auto& link : found_) ClearShortcutArguments(platform_.shell, link);
}

}  // namespace zentu
