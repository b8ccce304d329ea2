/*
 * Collects the folders that other programs' uninstall entries give as their install location, so
 * that a scan can tell them from its own. One pass goes over three pairs of registry root and
 * view, drops the entries that belong to the scanned program, and reduces each remaining location
 * to one comparable form. The result is a set, so an entry seen through both machine views adds
 * its folder once.
 */
#include "scan/families/other_programs.h"

#include <utility>
#include <vector>

#include "frame/text_encoding.h"
#include "scan/families/folder_guards.h"

namespace zentu {

namespace {

constexpr wchar_t kUninstallPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// A failed read and a value that is not a string both give empty text, so callers handle them like
// a missing value.
std::wstring ReadText(const RegistryKey& key, const std::wstring& name) {
    RegValue value;
    if (!key.ReadValue(name, value).ok() || !value.IsString()) return {};
    return value.AsString();
}

// Turns "\SOFTWARE\X" into "SOFTWARE\X", the form in which the paths below are built; text of
// backslashes alone becomes empty.
std::wstring WithoutLeadingBackslashes(const std::wstring& path) {
    const size_t first = path.find_first_not_of(L'\\');
    return first == std::wstring::npos ? std::wstring() : path.substr(first);
}

}  // namespace

std::unordered_set<std::wstring> OtherInstallFolders(const TRegeditScanClasses& scanner) {
    std::unordered_set<std::wstring> folders;
    Registry& registry = scanner.GetPlatform().registry;
    const std::wstring ownKeyPath = UpperCase(WithoutLeadingBackslashes(scanner.SoftInfo.KeyPath));
    const std::pair<RootKey, RegView> places[] = {{RootKey::LocalMachine, RegView::Native},
                                                  {RootKey::LocalMachine, RegView::Wow64_64},
                                                  {RootKey::CurrentUser, RegView::Native}};
    for (const auto& [root, view] : places) {
        const auto uninstall = registry.OpenKey(root, kUninstallPath, view, RegAccess::Read);
        std::vector<std::wstring> names;
        if (!uninstall || !uninstall->EnumSubKeys(names).ok()) continue;
        for (const auto& name : names) {
            const std::wstring keyPath = std::wstring(kUninstallPath) + L"\\" + name;
            // Only the path is compared, not the root or view, so the program's own key is skipped
            // in each of the three places.
            if (UpperCase(keyPath) == ownKeyPath) continue;
            const auto entry = registry.OpenKey(root, keyPath, view, RegAccess::Read);
            if (!entry || EqualsIgnoreCase(ReadText(*entry, L"DisplayName"), scanner.SoftInfo.DisplayName)) continue;
            std::wstring location = ReadText(*entry, L"InstallLocation");
            // A location naming a file stands for that file's folder, as the scan takes its own.
            if (scanner.GetPlatform().files.FileExists(location)) {
                const size_t backslash = location.find_last_of(L'\\');
                location = backslash == std::wstring::npos ? std::wstring() : location.substr(0, backslash + 1);
            }
            const std::wstring folder = LowerCase(CanonicalFolder(location));
            if (!folder.empty()) folders.insert(folder);
        }
    }
    return folders;
}

}  // namespace zentu
