// Shortcuts on a desktop whose target lies in the install folder.
#include "frame/text_encoding.h"
#include "scan/rule_families.h"

namespace zentu {

void ScanDesktopShortcuts(TRegeditScanClasses& scanner, const std::wstring& installFolder, int csidl) {
    // The match needs the trailing backslash, so that c:\foo\ never matches c:\foo2\.
    const std::wstring lowerFolder = WithTrailingBackslash(LowerCase(TrimBlanks(installFolder)));
    if (lowerFolder.size() <= 1) return;
    const Platform& platform = scanner.GetPlatform();
    const std::wstring desktop = TrimBlanks(platform.shell.GetSpecialFolder(csidl));
    if (desktop.empty()) return;
    const std::wstring folder = WithTrailingBackslash(desktop);

    std::vector<FileEntry> entries;
    if (!platform.files.ListFolder(folder, entries).ok()) return;
    for (const auto& entry : entries) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        // Only a file can hold a shell link; the desktop's folders are not links and are not entered.
        if (entry.name.empty() || entry.name.front() == L'.' || entry.IsFolder()) continue;
        const std::wstring path = folder + entry.name;
        // The stored target is read without resolving it: resolving may search the disks or the network for
        // a moved target, and a link that cannot be read is simply not listed.
        ShellLink link;
        if (!platform.shell.ReadShellLink(path, link).ok()) continue;
        if (LowerCase(link.targetPath).find(lowerFolder) == std::wstring::npos) continue;
        // A folder that is not the program's alone (a vendor's, a shared one) or a program inside it claims the
        // shortcut: only a target the scan takes for the program's own counts.
        if (scanner.Ownership() && !scanner.NamesInstallDir(link.targetPath)) continue;
        scanner.AddFileItem(path, file_kind::kFile, static_cast<int64_t>(entry.size));
    }
}

}  // namespace zentu
