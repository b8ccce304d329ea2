// Shortcuts at any depth of a Start menu whose stored target lies in the install folder, wherever the installer
// put them (a vendor's folder, a folder named unlike the program, the menu itself).
#include <unordered_set>
#include <vector>

#include "frame/text_encoding.h"
#include "scan/families/file_stage.h"

namespace zentu {

namespace {

// Start Menu\Programs\Vendor\Product\Tools is four levels down; a deeper tree is no menu an installer wrote.
constexpr size_t kMaxFolderDepth = 8;

struct MenuFolder {
    std::wstring path;  // trailing backslash
    size_t depth;
};

bool IsShortcutName(const std::wstring& name) {
    constexpr size_t kExtensionLength = 4;  // ".lnk"
    return name.size() > kExtensionLength && EqualsIgnoreCase(name.substr(name.size() - kExtensionLength), L".lnk");
}

}  // namespace

void ScanStartMenuShortcuts(FileWalk& walk, int csidl) {
    TRegeditScanClasses& scanner = walk.Scanner();
    if (walk.Stopped() || scanner.InstallDir.empty()) return;
    const Platform& platform = scanner.GetPlatform();
    const std::wstring menu = TrimBlanks(platform.shell.GetSpecialFolder(csidl));
    if (menu.empty()) return;

    // Each folder's shortcuts, then its sub-folders in listing order. Junctions and folder links are not entered
    // (the Start menu has some that lead back up), and a folder reached twice is walked once.
    std::vector<MenuFolder> pending{{WithTrailingBackslash(menu), 0}};
    std::unordered_set<std::wstring> walked;
    while (!pending.empty()) {
        const MenuFolder folder = std::move(pending.back());
        pending.pop_back();
        if (!walked.insert(SeenKey(folder.path)).second) continue;
        const FileWalk::Entries entries = walk.Listing(folder.path);
        if (!entries) continue;
        std::vector<std::wstring> subFolders;
        for (const FileEntry& entry : *entries) {
            scanner.PumpMessages();
            if (walk.Stopped()) return;
            if (entry.name.empty() || entry.name.front() == L'.') continue;
            const std::wstring path = folder.path + entry.name;
            if (entry.IsFolder()) {
                if (!entry.IsReparsePoint() && folder.depth < kMaxFolderDepth) subFolders.push_back(path + L'\\');
                continue;
            }
            // Listed already with the program's own Start menu folder.
            if (!IsShortcutName(entry.name) || walk.IsSeen(path)) continue;
            // The stored target, as the desktop's shortcuts are read: resolving could search the disks or the
            // network for a moved target.
            ShellLink link;
            if (!platform.shell.ReadShellLink(path, link).ok() || !scanner.NamesInstallDir(link.targetPath)) continue;
            walk.MarkSeen(path);
            scanner.AddFileItem(path, file_kind::kFile, static_cast<int64_t>(entry.size));
        }
        for (auto sub = subFolders.rbegin(); sub != subFolders.rend(); ++sub)
            pending.push_back(MenuFolder{*sub, folder.depth + 1});
    }
}

}  // namespace zentu
