// What the toolbar cleanups may delete: never the system's items, never the maker's protected items.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "scan/protected_items.h"

namespace zentu {

// A path as the system resolves it, for comparing: quotes and blanks around it dropped, environment
// variables expanded, '/' read as '\', the "\\?\" prefix, doubled separators, "." and ".." components and
// the trailing dots and blanks of components (which Windows ignores) removed, short (8.3) components of
// its existing part made long, upper-cased. Empty for an empty text.
std::wstring ComparablePath(const Platform& platform, const std::wstring& path);
// True when comparable path lies in comparable folder or is that folder.
bool IsSameOrInside(const std::wstring& comparablePath, const std::wstring& comparableFolder);

// Checked before every deletion a toolbar cleanup makes.
class ToolbarDeletionGuard {
public:
    // The table's product keys, folders and protected files are kept, whichever product they belong to:
    // none of them is a toolbar's leftover.
    ToolbarDeletionGuard(const Platform& platform, const TFileterManage& protectedItems);
    ToolbarDeletionGuard(const ToolbarDeletionGuard&) = delete;
    ToolbarDeletionGuard& operator=(const ToolbarDeletionGuard&) = delete;

    // A full local path ("X:\..."), not a folder IsSafeFolder refuses, not in the Windows folder, and
    // neither one of the table's folders or files, nor in one, nor a folder that holds one.
    bool MayDeletePath(const std::wstring& path) const;
    // A key below HKEY_CLASSES_ROOT or HKEY_LOCAL_MACHINE that is not a whole container of the system
    // (CLSID, Interface, SOFTWARE\Microsoft, ...) and neither one of the table's keys nor a key above one.
    bool MayDeleteKey(RootKey root, const std::wstring& keyPath) const;
    // However the path is written.
    bool IsInWindowsFolder(const std::wstring& path) const;

private:
    bool HoldsProtectedItem(const std::wstring& comparable) const;

    const Platform platform_;
    std::wstring windowsFolder_;                 // comparable
    std::vector<std::wstring> protectedPaths_;   // comparable; entries of a fixed folder
    std::vector<std::wstring> installRelative_;  // "\license.dat": protected in whatever folder holds them
    std::vector<std::wstring> protectedKeys_;    // upper-cased "ROOT\PATH"
};

}  // namespace zentu
