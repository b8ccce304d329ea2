// Which folders the file stage may list and walk: path forms that are safe to use, and the shared and system
// folders that are never offered for deletion, nor any folder that holds one or lies inside the Windows folder.
#pragma once

#include <string>
#include <vector>

#include "scan/leftover_scanner.h"

namespace zentu {

// A folder taken from a record or the registry in the form it is walked in: blanks trimmed, '/' read as '\',
// repeated backslashes collapsed, one trailing dot of a component dropped as Windows drops it, a trailing
// backslash; case kept. Empty when the text cannot be used safely: no drive or share at its start, a device
// path ("\\?\", "\\.\"), a "." or ".." component, or a component ending in a blank or in two dots.
std::wstring CanonicalFolder(const std::wstring& path);

// A file or folder path in the form the walks build theirs (CanonicalFolder without the trailing backslash), so
// that a path expanded from the install location as written matches the seen list; unchanged when refused.
std::wstring PathAsWalked(const std::wstring& path);

// A name used as one path component: non-empty, no separator, drive colon or wildcard, not made of dots.
bool IsSingleSafeName(const std::wstring& name);

// folder and inner as lower-cased texts with trailing backslashes: inner is folder or lies below it.
bool IsSameOrBelow(const std::wstring& inner, const std::wstring& folder);

class FolderGuard {
public:
    explicit FolderGuard(const TRegeditScanClasses& scanner);

    // True for a folder that the file stage must neither list nor walk: one CanonicalFolder refuses, a drive
    // root or a folder IsSafeFolder refuses, a guarded system folder, an all-users folder, the profiles
    // folder, a user's profile or known folder, the local Programs folder, any folder that holds one of these,
    // and anything inside the Windows folder.
    bool IsProtected(const std::wstring& folder) const;

private:
    const TRegeditScanClasses& scanner_;
    std::vector<std::wstring> guarded_;  // lower-cased, trailing backslash
    std::wstring windows_;
};

}  // namespace zentu
