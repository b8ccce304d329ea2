// The file stage of a scan: the program's install, component, data, Installer cache and Start menu folders, its
// Start menu and desktop shortcuts and the maker's paths, in that order, each path listed once.
#include "frame/app_frame.h"
#include "frame/text_encoding.h"
#include "scan/families/file_stage.h"
#include "scan/registered_programs.h"

namespace zentu {

namespace {

// The component folders belong to this one stage, also when it ends early.
struct ComponentFoldersReset {
    TRegeditScanClasses& scanner;
    ~ComponentFoldersReset() { scanner.ComponentFolders.clear(); }
};

}  // namespace

void ScanFiles(TRegeditScanClasses& scanner, const std::wstring& keyName, const std::wstring& fileName) {
    const ComponentFoldersReset reset{scanner};
    if (scanner.StopRequested()) return;
    const TSoftInfo& record = scanner.SoftInfo;
    if (TrimBlanks(record.InstallLocation).empty()) return;

    SeenPaths seen;
    FileWalk walk(scanner, seen);
    // Without a usable install folder, or with a shared or system one, nothing found by a folder or a name is
    // listed; the Installer's cache folder, named by the product code, is the product's whatever its location.
    const std::wstring installFolder = LowerCase(CanonicalFolder(record.InstallLocation));
    if (installFolder.empty() || walk.Guard().IsProtected(installFolder)) {
        if (!keyName.empty() && IsBracedProductCode(keyName)) ScanInstallerCacheFolders(walk, keyName);
        return;
    }
    const std::wstring lowerName = LowerCase(record.DisplayName);
    const std::wstring lowerPublisher = LowerCase(record.Publisher);

    ScanInstallFolder(walk, installFolder);
    ScanComponentFolders(walk, installFolder);
    ScanDataFolders(walk, lowerName, lowerPublisher, csidl::kCommonAppData);
    ScanDataFolders(walk, lowerName, lowerPublisher, csidl::kAppData);
    if (!keyName.empty()) ScanInstallerCacheFolders(walk, keyName);
    ScanDataFolders(walk, lowerName, lowerPublisher, csidl::kCommonPrograms);
    ScanDataFolders(walk, lowerName, lowerPublisher, csidl::kPrograms);
    ScanStartMenuShortcuts(walk, csidl::kStartMenu);
    ScanStartMenuShortcuts(walk, csidl::kCommonStartMenu);
    if (!scanner.StopRequested()) ScanDesktopShortcuts(scanner, installFolder, csidl::kDesktopDirectory);
    if (!scanner.StopRequested()) ScanDesktopShortcuts(scanner, installFolder, csidl::kCommonDesktopDirectory);

    const bool hasName = !record.DisplayName.empty();
    const bool hasPublisher = !record.Publisher.empty();
    if (hasName && hasPublisher) ScanMakerPaths(walk);
    if (!hasName && !hasPublisher) ScanMakerPathsByFile(walk, installFolder + fileName);
}

void ScanFolder(TRegeditScanClasses& scanner, const std::wstring& folder, SeenPaths& seen) {
    FileWalk walk(scanner, seen);
    walk.ScanFolder(folder);
}

}  // namespace zentu
