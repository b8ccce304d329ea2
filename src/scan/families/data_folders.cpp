// Data and Start menu folders found by the program's name, below its publisher's folder when there is one.
#include "frame/text_encoding.h"
#include "scan/families/file_stage.h"
#include "scan/program_names.h"
#include "scan/program_ownership.h"

namespace zentu {

namespace {

// The folder named after the program directly in parent: its display name, or that name without its version
// ("Foo 4.4" keeps its settings in "Foo"). Empty when neither is there.
std::wstring ProgramFolderIn(FileWalk& walk, const std::wstring& parent, const std::wstring& lowerName,
                             const std::wstring& lowerBaseName) {
    if (parent.empty()) return {};
    std::wstring folder = lowerName.empty() ? std::wstring() : walk.ChildFolderNamed(parent, lowerName);
    if (folder.empty() && !lowerBaseName.empty() && lowerBaseName != lowerName)
        folder = walk.ChildFolderNamed(parent, lowerBaseName);
    return folder;
}

std::wstring FolderName(const std::wstring& path) {
    const size_t backslash = path.find_last_of(L'\\');
    return backslash == std::wstring::npos ? path : path.substr(backslash + 1);
}

// A folder found by name alone is the program's only when no other registered program answers to that name or
// lives in or below it.
bool BelongsToOthers(const FileWalk& walk, const std::wstring& folder, bool belowPublisher) {
    const ProgramOwnership* ownership = walk.Scanner().Ownership();
    if (!ownership) return false;
    // The all-users folders are writable by a program installed for one user as well: every entry counts.
    constexpr bool machineWide = false;
    const std::wstring name = FolderName(folder);
    if (ownership->NameBelongsToOthers(name, machineWide)) return true;
    // Directly in the data folder, a folder named like another program's publisher is that vendor's.
    if (!belowPublisher && ownership->IsOtherProgramsPublisher(name, machineWide)) return true;
    const std::wstring normalised = NormaliseFolder(folder);
    return ownership->HoldsOtherProgramsFolder(normalised) ||
           ownership->IsInsideOtherProgramsFolder(normalised, walk.Scanner().InstallDir);
}

}  // namespace

void ScanDataFolders(FileWalk& walk, const std::wstring& lowerName, const std::wstring& lowerPublisher, int csidl) {
    if (lowerName.empty() && lowerPublisher.empty()) return;
    if (walk.Stopped()) return;
    const std::wstring base = TrimBlanks(walk.Scanner().GetPlatform().shell.GetSpecialFolder(csidl));
    if (base.empty()) return;
    const std::wstring lowerBaseName = LowerCase(NameWithoutVersion(lowerName));

    // Only a folder directly in the special folder, or directly in the publisher's folder there, is taken: a
    // search of the whole tree for a name such as "Update" or "Tools" lands inside other programs' folders.
    std::wstring publisherFolder;
    std::wstring dataFolder;
    bool belowPublisher = false;
    if (!lowerPublisher.empty()) {
        publisherFolder = walk.ChildFolderNamed(base, lowerPublisher);
        dataFolder = ProgramFolderIn(walk, publisherFolder, lowerName, lowerBaseName);
        belowPublisher = !dataFolder.empty();
    }
    if (dataFolder.empty()) {
        dataFolder = ProgramFolderIn(walk, base, lowerName, lowerBaseName);
        // The publisher's own folder (or one that holds it) is shared by all its products: a program named
        // like its publisher would otherwise take the data of the publisher's other products with it.
        if (!dataFolder.empty() && !publisherFolder.empty() &&
            IsSameOrBelow(NormaliseFolder(publisherFolder), NormaliseFolder(dataFolder))) {
            dataFolder.clear();
        }
        // A folder of the name that holds the publisher's folder holds the publisher's other products too.
        if (!dataFolder.empty() && !lowerPublisher.empty() &&
            !walk.ChildFolderNamed(dataFolder, lowerPublisher).empty())
            dataFolder.clear();
    }
    if (dataFolder.empty() || BelongsToOthers(walk, dataFolder, belowPublisher)) return;
    // The system keeps its own data (keys, credentials, certificates) in "Microsoft" below the data folders: a
    // program named like one of those folders must not take it with it.
    const std::wstring systemData = NormaliseFolder(base) + L"microsoft\\";
    if (IsSameOrBelow(NormaliseFolder(dataFolder), systemData)) return;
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
