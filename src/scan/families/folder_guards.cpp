#include "scan/families/folder_guards.h"

#include <algorithm>

#include "frame/app_frame.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

bool IsDriveLetter(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z'); }

bool IsPlainComponent(const std::wstring& component) {
    return !component.empty() && component.back() != L'.' && component.back() != L' ';
}

// A path component as Windows reads it: one trailing dot is dropped ("Foo Inc." is the folder "Foo Inc").
// Empty for "." and "..", for more trailing dots and for a trailing blank, which either move the path or
// make the shown text name another folder than the one a deletion would reach.
std::wstring ReadComponent(std::wstring component) {
    // "Foo.." keeps both dots and "." is too short to lose its only one, so both are refused
    // below.
    if (component.size() >= 2 && component.back() == L'.' && component[component.size() - 2] != L'.')
        component.pop_back();
    return IsPlainComponent(component) ? component : std::wstring();
}

}  // namespace

std::wstring CanonicalFolder(const std::wstring& path) {
    std::wstring text = TrimBlanks(path);
    for (auto& ch : text) {
        if (ch == L'/') ch = L'\\';
    }
    // Tested after the slashes are turned, so "//?/C:/x" is caught too.
    if (text.rfind(L"\\\\?\\", 0) == 0 || text.rfind(L"\\\\.\\", 0) == 0) return {};

    std::wstring folder;
    size_t rest = 0;
    // "C:foo" depends on the drive's current folder and is refused: the third character must be a
    // backslash.
    if (text.size() >= 3 && IsDriveLetter(text[0]) && text[1] == L':' && text[2] == L'\\') {
        folder = text.substr(0, 3);
        rest = 3;
    } else if (text.size() > 2 && text[0] == L'\\' && text[1] == L'\\') {
        folder = L"\\\\";
        rest = 2;
    } else {
        return {};
    }

    size_t components = 0;
    while (rest < text.size()) {
        // Without a further backslash find gives npos, and min cuts the last component at the end
        // of the text.
        const size_t end = std::min(text.find(L'\\', rest), text.size());
        // An empty stretch comes from a repeated backslash: "c:/Foo Inc.//Bar" ends as "c:\Foo
        // Inc\Bar\".
        if (end > rest) {
            const std::wstring component = ReadComponent(text.substr(rest, end - rest));
            if (component.empty()) return {};
            folder += component;
            folder += L'\\';
            ++components;
        }
        rest = end + 1;
    }
    // A share needs its server and share names.
    if (folder.rfind(L"\\\\", 0) == 0 && components < 2) return {};
    return folder;
}

std::wstring PathAsWalked(const std::wstring& path) {
    const std::wstring canonical = CanonicalFolder(path);
    return canonical.empty() ? path : canonical.substr(0, canonical.size() - 1);
}

bool IsSingleSafeName(const std::wstring& name) {
    if (name.empty() || name.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos) return false;
    return IsPlainComponent(name) && name.find_first_not_of(L'.') != std::wstring::npos;
}

bool IsSameOrBelow(const std::wstring& inner, const std::wstring& folder) {
    // The trailing backslash keeps "c:\foobar\" from counting as below "c:\foo\". An empty folder
    // would be a prefix of every path, hence the first test.
    return !folder.empty() && inner.compare(0, folder.size(), folder) == 0;
}

FolderGuard::FolderGuard(const TRegeditScanClasses& scanner) : scanner_(scanner), guarded_(scanner.SystemFolders) {
    const TAppFrame frame(scanner.GetPlatform());
    for (int kind = 0; kind < kCommonFolderKindCount; ++kind)
        guarded_.push_back(NormaliseFolder(frame.GetCommonFolder(kind)));
    guarded_.push_back(NormaliseFolder(frame.GetProfilesRoot()));
    // Kept apart from guarded_ because IsProtected tests it in the opposite direction.
    windows_ = NormaliseFolder(scanner.GetPlatform().system.GetWindowsFolder());
}

bool FolderGuard::IsProtected(const std::wstring& folder) const {
    const std::wstring canonical = CanonicalFolder(folder);
    if (canonical.empty()) return true;
    if (!IsSafeFolder(scanner_.GetPlatform(), canonical) || scanner_.IsSystemFolder(canonical)) return true;
    const std::wstring lower = LowerCase(canonical);
    if (IsSameOrBelow(lower, windows_)) return true;
    for (const auto& guarded : guarded_) {
        if (IsSameOrBelow(guarded, lower)) return true;
    }
    // The user's known folders, the profiles and the local Programs folder, and what holds them.
    const ProgramOwnership* ownership = scanner_.Ownership();
    return ownership && ownership->IsBroadFolder(lower);
}

}  // namespace zentu
