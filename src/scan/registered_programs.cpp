/*
 * Collects the uninstall entries of the machine and the user, leaving out those that stand for the
 * scanned program itself. ReadOtherRegisteredPrograms walks three root and view pairs, recognises
 * the record's own entry by key or by name and folder, and reduces the rest to names and folders.
 * The folder helpers bring locations, uninstall commands and icon references to one lower-cased
 * form, so that folders can be compared as plain strings.
 */
#include "scan/registered_programs.h"

#include <utility>

#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"
#include "scan/families/folder_guards.h"
#include "scan/scan_all.h"

namespace zentu {

namespace {

constexpr wchar_t kUninstallPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// A missing, unreadable or non-string value reads as empty, so an entry that lacks one is still
// listed, with that field blank.
std::wstring ReadText(const RegistryKey& key, const std::wstring& name) {
    RegValue value;
    if (!key.ReadValue(name, value).ok() || !value.IsString()) return {};
    return value.AsString();
}

}  // namespace

RootKey UninstallKeyRoot(const std::wstring& rootName) {
    const std::wstring root = TrimBlanks(rootName);
    if (EqualsIgnoreCase(root, L"HKEY_CLASSES_ROOT")) return RootKey::ClassesRoot;
    if (EqualsIgnoreCase(root, L"HKEY_CURRENT_USER")) return RootKey::CurrentUser;
    return RootKey::LocalMachine;
}

// Checks only the shape: 36 characters between two braces make 38. The characters inside are not
// examined.
bool IsBracedProductCode(const std::wstring& keyName) {
    return keyName.size() == 38 && keyName.front() == L'{' && keyName.back() == L'}';
}

std::wstring FolderOfCommandFile(const Platform& platform, const std::wstring& command) {
    if (TrimBlanks(command).empty()) return {};
    const std::wstring file = CommandToFilePath(platform, command);
    const size_t backslash = file.find_last_of(L'\\');
    if (backslash == std::wstring::npos) return {};
    // The cut keeps the backslash, so a file directly on a drive gives "C:\" and not "C:", which
    // would mean the current folder of that drive.
    return LowerCase(CanonicalFolder(file.substr(0, backslash + 1)));
}

std::wstring FolderOfLocation(const Platform& platform, const std::wstring& location) {
    // Some entries name a file as their location: an existing "C:\App\app.exe" becomes "C:\App\".
    if (!platform.files.FileExists(location)) return location;
    const size_t backslash = location.find_last_of(L'\\');
    return backslash == std::wstring::npos ? std::wstring() : location.substr(0, backslash + 1);
}

std::wstring InstallLocationFolder(const Platform& platform, const std::wstring& location) {
    return LowerCase(CanonicalFolder(FolderOfLocation(platform, location)));
}

std::vector<RegisteredProgram> ReadOtherRegisteredPrograms(const Platform& platform, const TSoftInfo& record) {
    std::vector<RegisteredProgram> programs;
    const RootKey ownRoot = UninstallKeyRoot(record.RootKeyName);
    const RegView ownView = ViewFor(record.IsX64);
    const std::wstring ownKeyName = UninstallKeyName(TrimBlanks(record.KeyPath));
    const std::wstring ownFolder = InstallLocationFolder(platform, record.InstallLocation);
    const std::pair<RootKey, RegView> places[] = {{RootKey::LocalMachine, RegView::Native},
                                                  {RootKey::LocalMachine, RegView::Wow64_64},
                                                  {RootKey::CurrentUser, RegView::Native}};
    for (const auto& [root, view] : places) {
        const auto uninstall = platform.registry.OpenKey(root, kUninstallPath, view, RegAccess::Read);
        std::vector<std::wstring> names;
        // A place that can't be opened or listed is skipped, and the others still count.
        if (!uninstall || !uninstall->EnumSubKeys(names).ok()) continue;
        for (const auto& name : names) {
            const auto entry =
                platform.registry.OpenKey(root, std::wstring(kUninstallPath) + L"\\" + name, view, RegAccess::Read);
            if (!entry) continue;
            RegisteredProgram program;
            program.keyName = name;
            program.displayName = ReadText(*entry, L"DisplayName");
            program.publisher = ReadText(*entry, L"Publisher");
            program.perUser = root == RootKey::CurrentUser;
            const std::wstring location = ReadText(*entry, L"InstallLocation");
            // Root and key name alone don't settle it: the other view can hold a different program
            // under the same key name. Such an entry is dropped only if display name and location
            // agree with the record too.
            if (root == ownRoot && EqualsIgnoreCase(name, ownKeyName)) {
                // The record's own key, or the same key once more through the other view (a 32-bit system
                // has one view, and HKEY_CURRENT_USER is shared): not another program.
                if (view == ownView || (EqualsIgnoreCase(program.displayName, record.DisplayName) &&
                                        EqualsIgnoreCase(TrimBlanks(location), TrimBlanks(record.InstallLocation))))
                    continue;
            }
            // Computed before the next check, which needs it. An empty folder proves nothing
            // there, or two entries with the same name and no location would pass for one
            // installation.
            program.installFolder = InstallLocationFolder(platform, location);
            // The same installation registered once more under its name (for the user and for the machine).
            if (!program.installFolder.empty() && EqualsIgnoreCase(program.displayName, record.DisplayName) &&
                program.installFolder == ownFolder)
                continue;
            program.uninstallerFolder = FolderOfCommandFile(platform, ReadText(*entry, L"UninstallString"));
            program.iconFolder = FolderOfCommandFile(platform, ReadText(*entry, L"DisplayIcon"));
            programs.push_back(std::move(program));
        }
    }
    return programs;
}

}  // namespace zentu
