// The steps of the file stage over one shared walk state, in the files that build them; ScanFiles runs them.
#pragma once

#include <string>

#include "scan/families/file_walk.h"

namespace zentu {

// ---- The program's own folders (install_folder.cpp)

// The table key of the scanned program: publisher, a blank and display name, trimmed and lower-cased.
std::wstring FilterKeyText(const TSoftInfo& record);
// The install folder L (lower-cased, trailing backslash) with its contents; protected files and every folder
// that holds one are marked seen first.
void ScanInstallFolder(FileWalk& walk, const std::wstring& installFolder);
// The Windows Installer component folders that exist, with their contents.
void ScanComponentFolders(FileWalk& walk, const std::wstring& installFolder);
// "Microsoft\Installer\" + the uninstall key's name below the all-users and the user's application data.
void ScanInstallerCacheFolders(FileWalk& walk, const std::wstring& keyName);

// ---- Data and Start menu folders found by name (data_folders.cpp)

void ScanDataFolders(FileWalk& walk, const std::wstring& lowerName, const std::wstring& lowerPublisher, int csidl);

// ---- Start menu shortcuts found by their target (start_menu_shortcuts.cpp)

// The shortcuts (.lnk) below the Start menu csidl whose stored target lies in InstallDir, unless seen already.
void ScanStartMenuShortcuts(FileWalk& walk, int csidl);

// ---- The maker's own products (maker_paths.cpp)

void ScanMakerPaths(FileWalk& walk);
void ScanMakerPathsByFile(FileWalk& walk, const std::wstring& filePath);

}  // namespace zentu
