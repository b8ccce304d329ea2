// Data and Start menu folders found by the program's name, below its publisher's folder when there is one.
#include "frame/text_encoding.h"
#include "scan/families/file_stage.h"

namespace zentu {

void ScanDataFolders(FileWalk& walk, const std::wstring& lowerName, const std::wstring& lowerPublisher, int csidl) {
    if (lowerName.empty() && lowerPublisher.empty()) return;
    if (walk.Stopped()) return;
    const std::wstring base = walk.Scanner().GetPlatform().shell.GetSpecialFolder(csidl);

    std::wstring publisherFolder;
    std::wstring dataFolder;
    if (!lowerPublisher.empty()) {
        publisherFolder = walk.FindFolderByName(base, lowerPublisher);
        if (!publisherFolder.empty() && !lowerName.empty())
            dataFolder = walk.FindFolderByName(publisherFolder, lowerName);
    }
    if (dataFolder.empty() && !lowerName.empty()) {
        dataFolder = walk.FindFolderByName(base, lowerName);
        // The publisher's own folder (or one that holds it) is shared by all its products: a program named
        // like its publisher would otherwise take the data of the publisher's other products with it.
        if (!dataFolder.empty() && !publisherFolder.empty() &&
            IsSameOrBelow(NormaliseFolder(publisherFolder), NormaliseFolder(dataFolder))) {
            dataFolder.clear();
        }
    }
    // The system keeps its own data (keys, credentials, certificates) in "Microsoft" below the data folders: a
    // program named like one of those folders must not take it with it.
    const std::wstring systemData = NormaliseFolder(base) + L"microsoft\\";
    if (dataFolder.empty() || IsSameOrBelow(NormaliseFolder(dataFolder), systemData)) return;
    walk.ScanFolder(dataFolder);
}

void ScanDataFolders(TRegeditScanClasses& scanner, const std::wstring& lowerName, const std::wstring& lowerPublisher,
                     SeenPaths& seen, int csidl) {
    FileWalk walk(scanner, seen);
    ScanDataFolders(walk, lowerName, lowerPublisher, csidl);
}

std::wstring FindFolderByName(TRegeditScanClasses& scanner, const std::wstring& base, const std::wstring& lowerName) {
    SeenPaths unused;
    FileWalk walk(scanner, unused);
    return walk.FindFolderByName(base, lowerName);
}

}  // namespace zentu
