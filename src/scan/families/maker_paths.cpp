// The folders and files that the protected-items table names for the maker's own products.
#include "frame/text_encoding.h"
#include "frame/version_routines.h"
#include "scan/families/file_stage.h"

namespace zentu {

namespace {

// A file is listed by itself; anything else as a folder (even when it does not exist) with its contents.
void ListMakerPath(FileWalk& walk, const std::wstring& path) {
    // The returned scanner is held by reference, so items added here land in the same scan the
    // walk belongs to.
    TRegeditScanClasses& scanner = walk.Scanner();
    const std::wstring seenAs = PathAsWalked(path);
    // The file test comes first, so the protection and other-program checks below apply only to
    // paths that are not existing files.
    if (walk.Files().FileExists(path)) {
        if (walk.MarkSeenIfNew(seenAs)) scanner.AddFileItem(path, file_kind::kFile, 0);
        return;
    }
    if (walk.Guard().IsProtected(path) || walk.IsOtherProgramsFolder(path)) return;
    // The seen mark guards only the folder's own item; ScanFolder is called even when the path was
    // marked before.
    if (walk.MarkSeenIfNew(seenAs)) scanner.AddFileItem(path, file_kind::kFolder, 0);
    walk.ScanFolder(path);
}

// Stop is checked before each entry, so a stopped walk leaves the remaining entries unlisted. An
// entry that expands to empty text is passed over.
void ListMakerPaths(FileWalk& walk, const std::wstring& pathList) {
    for (const auto& entry : SplitFilterList(pathList)) {
        walk.Scanner().PumpMessages();
        if (walk.Stopped()) return;
        const std::wstring path = walk.Scanner().ExpandFilterPath(entry);
        if (!path.empty()) ListMakerPath(walk, path);
    }
}

}  // namespace

void ScanMakerPaths(FileWalk& walk) {
    const TRegeditScanClasses& scanner = walk.Scanner();
    std::wstring row;
    // Without a table row for this program nothing is listed.
    if (!scanner.Filter().FindFilterEntry(FilterKeyText(scanner.SoftInfo), row)) return;
    ListMakerPaths(walk, scanner.Filter().GetFilterField(row, L"path"));
}

// Takes the row from the file instead of the program's record: its lower-cased product name goes
// straight to GetFilterField, with no FindFilterEntry lookup.
void ScanMakerPathsByFile(FileWalk& walk, const std::wstring& filePath) {
    const TRegeditScanClasses& scanner = walk.Scanner();
    const std::wstring productName =
        LowerCase(GetVersionField(scanner.GetPlatform().versions, filePath, version_field::kProductName));
    ListMakerPaths(walk, scanner.Filter().GetFilterField(productName, L"path"));
}

void ScanMakerPaths(TRegeditScanClasses& scanner, SeenPaths& seen) {
    FileWalk walk(scanner, seen);
    ScanMakerPaths(walk);
}

void ScanMakerPathsByFile(TRegeditScanClasses& scanner, SeenPaths& seen, const std::wstring& filePath) {
    FileWalk walk(scanner, seen);
    ScanMakerPathsByFile(walk, filePath);
}

}  // namespace zentu
