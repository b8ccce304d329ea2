// The program's own folders: the install folder, the Windows Installer component folders and the Installer's
// cache folder of the product; protected files keep themselves and the folders above them out.
#include "frame/app_frame.h"
#include "frame/text_encoding.h"
#include "scan/families/file_stage.h"
#include "scan/program_ownership.h"

namespace zentu {

namespace {

// Marks each protected file of the program's table row, and every folder above it, as seen. True when the
// row has protected files, which keeps the install folder itself from being listed.
bool MarkProtectedFiles(FileWalk& walk) {
    TRegeditScanClasses& scanner = walk.Scanner();
    std::wstring row;
    if (!scanner.Filter().FindFilterEntry(FilterKeyText(scanner.SoftInfo), row)) return false;
    const std::wstring protectedFiles = scanner.Filter().GetFilterField(row, L"Filter");
    if (protectedFiles.empty()) return false;
    for (const auto& entry : SplitFilterList(protectedFiles)) {
        const std::wstring path = SeenKey(PathAsWalked(scanner.ExpandFilterPath(entry)));
        if (path.empty()) continue;
        if (walk.Files().FileExists(path)) {
            for (size_t cut = path.find_last_of(L'\\'); cut != std::wstring::npos && cut > 0;
                 cut = path.find_last_of(L'\\', cut - 1)) {
                walk.MarkSeen(path.substr(0, cut));
            }
        }
        walk.MarkSeen(path);
    }
    return true;
}

}  // namespace

std::wstring FilterKeyText(const TSoftInfo& record) {
    return LowerCase(TrimBlanks(record.Publisher + L" " + record.DisplayName));
}

void ScanInstallFolder(FileWalk& walk, const std::wstring& installFolder) {
    if (walk.Stopped()) return;
    walk.MarkSeen(installFolder);
    const bool hasProtectedFiles = MarkProtectedFiles(walk);
    if (!walk.Files().FolderExists(installFolder) || walk.IsOtherProgramsFolder(installFolder)) return;
    // A vendor's folder that holds its other products is not one program's to walk.
    const ProgramOwnership* ownership = walk.Scanner().Ownership();
    if (ownership && ownership->IsSharedFolder(installFolder)) return;
    if (!hasProtectedFiles) walk.Scanner().AddFileItem(installFolder, file_kind::kFolder, 0);
    walk.ScanFolder(installFolder);
}

void ScanComponentFolders(FileWalk& walk, const std::wstring& installFolder) {
    TRegeditScanClasses& scanner = walk.Scanner();
    const std::vector<std::wstring> componentFolders = scanner.ComponentFolders;
    for (const auto& component : componentFolders) {
        scanner.PumpMessages();
        if (walk.Stopped()) return;
        const std::wstring folder = LowerCase(CanonicalFolder(component));
        if (folder.empty() || walk.Guard().IsProtected(folder)) continue;
        // A folder above the install folder is the maker's, shared with its other products.
        if (folder != installFolder && IsSameOrBelow(installFolder, folder)) continue;
        if (!walk.Files().FolderExists(folder) || walk.IsOtherProgramsFolder(folder)) continue;
        if (walk.MarkSeenIfNew(folder)) scanner.AddFileItem(folder, file_kind::kFolder, 0);
        walk.ScanFolder(folder);
    }
}

void ScanInstallerCacheFolders(FileWalk& walk, const std::wstring& keyName) {
    // The key name becomes a path component: one that could climb out of the Installer folder is not used.
    if (!IsSingleSafeName(keyName)) return;
    const Shell& shell = walk.Scanner().GetPlatform().shell;
    for (int csidl : {csidl::kCommonAppData, csidl::kAppData}) {
        if (walk.Stopped()) return;
        const std::wstring base = shell.GetSpecialFolder(csidl);
        if (TrimBlanks(base).empty()) continue;
        const std::wstring folder = base + L"\\Microsoft\\Installer\\" + keyName;
        if (walk.Guard().IsProtected(folder) || !walk.Files().FolderExists(folder) ||
            walk.IsOtherProgramsFolder(folder))
            continue;
        if (walk.MarkSeenIfNew(folder)) walk.Scanner().AddFileItem(folder, file_kind::kFolder, 0);
        walk.ScanFolder(folder);
    }
}

}  // namespace zentu
