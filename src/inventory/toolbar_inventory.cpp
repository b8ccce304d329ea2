/*
 * Finds browser toolbars, appends them as records to a list that already holds the programs, and
 * folds them into the programs they came with. One scan call takes Internet Explorer's registered
 * toolbars, then Firefox extension folders, then the branded toolbar, and finally hides repeats
 * among the records it appended. The merge runs after the scans and relies on the order of the
 * list: programs first, toolbars behind them. Nothing is erased here; a superseded record only
 * gets its Hidden flag, so positions in the list stay valid.
 */
#include "inventory/toolbar_inventory.h"

#include <algorithm>
#include <optional>

#include "frame/app_frame.h"
#include "frame/ext_ini_file.h"
#include "frame/registry_routines.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "inventory/branded_toolbars.h"
#include "inventory/install_rdf.h"
#include "inventory/path_parts.h"
#include "inventory/uninstall_keys.h"

namespace zentu {

namespace {

constexpr wchar_t kToolbarKey[] = L"\\SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";
constexpr wchar_t kUninstallKey[] = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kFirefoxSuffix[] = L" (Firefox)";
// That extension has a removal of its own and is never listed here.
constexpr wchar_t kV9ToolbarName[] = L"V9Toolbar";

TSoftInfo NewToolbarRecord() {
    TSoftInfo record;
    record.HelpLink = L"-";
    record.Publisher = L"-";
    record.DisplayVersion = L"-";
    record.IsToolbar = true;
    return record;
}

// Reads CurrentUser before LocalMachine. The order matters because the last of two equal records
// survives the duplicate pass, so a machine-wide entry wins over the same toolbar registered per
// user.
void ScanInternetExplorerToolbars(const Platform& platform, std::vector<TSoftInfo>& list, bool view64) {
    const RegView view = ViewFor(view64);
    for (RootKey root : {RootKey::CurrentUser, RootKey::LocalMachine}) {
        auto toolbarKey = platform.registry.OpenKey(root, kToolbarKey, view, RegAccess::Read);
        if (!toolbarKey) continue;
        std::vector<std::wstring> names;
        toolbarKey->EnumSubKeys(names);
        // The empty name makes the loop below open the Toolbar key as well as its subkeys, and
        // puts it last.
        names.emplace_back();  // the key itself
        toolbarKey.reset();

        for (const std::wstring& name : names) {
            std::wstring path = name.empty() ? std::wstring(kToolbarKey) : kToolbarKey + (L"\\" + name);
            auto key = platform.registry.OpenKey(root, path, view, RegAccess::Read);
            if (!key) continue;
            std::vector<std::wstring> classIds;
            key->EnumValueNames(classIds);
            // The value names are the class IDs; their data is not read. A name with no key under
            // CLSID in this registry view is skipped.
            for (const std::wstring& classId : classIds) {
                const std::wstring classKey = L"\\CLSID\\" + classId;
                auto classRegistration =
                    platform.registry.OpenKey(RootKey::ClassesRoot, classKey, view, RegAccess::Read);
                if (!classRegistration) continue;
                TSoftInfo record = NewToolbarRecord();
                RegValue defaultValue;
                if (classRegistration->ReadValue(L"", defaultValue).ok()) record.DisplayName = defaultValue.AsString();
                record.ToolbarClassId = classId;
                // The default value of InprocServer32 is the path of the toolbar's DLL. Its folder
                // serves as the install location, which the check below and the later merge both
                // depend on.
                record.ToolbarFile =
                    RegReadString(platform.registry, RootKey::ClassesRoot, classKey + L"\\InprocServer32", L"", view64);
                record.InstallLocation = FolderPartOf(record.ToolbarFile);
                record.IsX64 = view64;
                // A server in a refused folder (a drive root, the Windows folder...) is never offered for removal.
                if (IsSafeFolder(platform, record.InstallLocation)) list.push_back(std::move(record));
            }
        }
    }
}

void ScanFirefoxExtensions(const Platform& platform, std::vector<TSoftInfo>& list) {
    const std::wstring extensions = GetFirstFirefoxProfileExtensions(platform);
    if (extensions.empty() || !platform.files.FolderExists(extensions)) return;
    std::vector<FileEntry> entries;
    if (!platform.files.ListFolder(extensions, entries).ok()) return;
    for (const FileEntry& entry : entries) {
        if (!entry.IsFolder() || entry.name == L"." || entry.name == L"..") continue;
        const std::wstring folder = WithTrailingBackslash(extensions) + entry.name + L"\\";
        const std::wstring manifest = folder + L"install.rdf";
        if (!platform.files.FileExists(manifest)) continue;
        std::wstring name = TrimBlanks(ReadInstallRdfName(platform.files, manifest));
        // The name decides, since a manifest alone does not tell a toolbar from other extensions.
        // "Acme Toolbar" passes and is listed as "Acme Toolbar (Firefox)"; a name without
        // "toolbar" in any letter case, or an empty one, is skipped.
        if (EqualsIgnoreCase(name, kV9ToolbarName) || !ContainsText(UpperCase(name), L"TOOLBAR")) continue;
        TSoftInfo record = NewToolbarRecord();
        record.DisplayName = name + kFirefoxSuffix;
        record.ToolbarFile = manifest;
        record.InstallLocation = folder;
        list.push_back(std::move(record));
    }
}

void AddBrandedToolbar(const Platform& platform, std::vector<TSoftInfo>& list) {
    BrandedToolbar branded = DetectBrandedToolbar(platform);
    if (branded.displayName.empty()) return;
    // Its own uninstall registration (and an earlier scan's record) gives way to the special entry.
    for (TSoftInfo& record : list) {
        if (EqualsIgnoreCase(record.DisplayName, branded.displayName)) record.Hidden = true;
    }
    // Must be appended after the loop above, which would otherwise hide the new record by its own
    // name.
    TSoftInfo record = NewToolbarRecord();
    record.DisplayName = branded.displayName;
    record.ToolbarFile = branded.file;
    record.InstallLocation = FolderPartOf(branded.file);
    record.UninstallString = kBrandedToolbarCommand;
    record.RootKeyName = RootKeyName(RootKey::ClassesRoot);
    // Found only in a browser folder there is no class key; a bare "\" would name the whole root.
    if (!branded.classKey.empty()) record.KeyPath = L"\\" + branded.classKey;
    record.Size = kBrandedToolbarSize;
    list.push_back(std::move(record));
}

// Keeps the last of several toolbars that share both class ID and file: of A, B, A the first A is
// hidden. Records before firstToolbar are neither compared nor changed.
void HideEarlierDuplicates(std::vector<TSoftInfo>& list, size_t firstToolbar) {
    for (size_t i = firstToolbar; i < list.size(); ++i) {
        TSoftInfo& earlier = list[i];
        if (earlier.Hidden || !earlier.IsToolbar) continue;
        for (size_t j = i + 1; j < list.size(); ++j) {
            const TSoftInfo& later = list[j];
            if (!later.Hidden && later.IsToolbar && EqualsIgnoreCase(later.ToolbarClassId, earlier.ToolbarClassId) &&
                EqualsIgnoreCase(later.ToolbarFile, earlier.ToolbarFile)) {
                earlier.Hidden = true;
                break;
            }
        }
    }
}

// Short paths let a folder written in long form and in 8.3 form compare equal. An empty result
// means there is no path to compare.
std::wstring UpperShortPath(const FileSystem& files, const std::wstring& path) {
    std::wstring shortPath;
    if (path.empty() || !files.GetShortPath(path, shortPath).ok()) return {};
    return UpperCase(shortPath);
}

}  // namespace

// Matches on part of the subkey name because it also carries version and language, as in "Mozilla
// Firefox 52.0 (x86 en-US)".
bool IsFirefoxInstalled(const Platform& platform) {
    auto key = platform.registry.OpenKey(RootKey::LocalMachine, kUninstallKey, RegView::Native, RegAccess::Read);
    if (!key) return false;
    std::vector<std::wstring> names;
    key->EnumSubKeys(names);
    for (const std::wstring& name : names) {
        if (ContainsText(UpperCase(name), L"MOZILLA FIREFOX")) return true;
    }
    return false;
}

// Uses only the Profile0 section of profiles.ini. With IsRelative=1, a Path of
// "Profiles/abc.default" gives "Mozilla\Firefox\Profiles\abc.default\extensions" below the
// application data folder; otherwise Path is taken as absolute.
std::wstring GetFirstFirefoxProfileExtensions(const Platform& platform) {
    const std::wstring appData = TAppFrame(platform).AppDataDir;
    if (appData.empty()) return {};
    const std::wstring firefox = WithTrailingBackslash(appData) + L"Mozilla\\Firefox\\";
    TExtIniFile profiles(platform.system);
    profiles.LoadFromFile(platform.files, platform.system, firefox + L"profiles.ini");
    int isRelative = profiles.ReadInteger(L"Profile0", L"IsRelative", 0);
    std::wstring path = profiles.ReadString(L"Profile0", L"Path", L"");
    if (path.empty()) return {};
    // Firefox writes relative paths with forward slashes; Windows takes both.
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return (isRelative == 1 ? firefox + path : path) + L"\\extensions";
}

// Returns the size of the whole list, not the number of toolbars added.
int ScanToolbars(const Platform& platform, std::vector<TSoftInfo>& list, bool view64) {
    const size_t firstToolbar = list.size();
    ScanInternetExplorerToolbars(platform, list, view64);
    // The profile folder does not depend on the registry view, so scanning it in the 64-bit pass
    // too would list each extension twice.
    if (!view64 && IsFirefoxInstalled(platform)) ScanFirefoxExtensions(platform, list);
    AddBrandedToolbar(platform, list);
    HideEarlierDuplicates(list, firstToolbar);
    return static_cast<int>(list.size());
}

void MergeToolbarsIntoPrograms(const Platform& platform, std::vector<TSoftInfo>& list, size_t programCount) {
    // Guards the indexing below against a count larger than the list; in that case there are no
    // toolbars to merge.
    programCount = std::min(programCount, list.size());
    // Upper-cased names and short install paths of the programs, computed once.
    std::vector<std::wstring> programNames(programCount);
    // An unset entry means not looked up yet, an empty string means looked up without result, so a
    // failed lookup is not repeated.
    std::vector<std::optional<std::wstring>> programShortPaths(programCount);
    for (size_t r = 0; r < programCount; ++r) programNames[r] = UpperCase(list[r].DisplayName);

    for (size_t q = programCount; q < list.size(); ++q) {
        TSoftInfo& toolbar = list[q];
        if (toolbar.Hidden) continue;
        if (EqualsIgnoreCase(toolbar.DisplayName, kSurfingProtectionName)) {
            toolbar.Hidden = true;
            continue;
        }
        const std::wstring toolbarName = UpperCase(toolbar.DisplayName);
        const std::wstring toolbarShortPath = UpperShortPath(platform.files, toolbar.InstallLocation);
        const bool toolbarFolderNamed = ContainsText(UpperCase(toolbar.InstallLocation), L"TOOLBAR");

        for (size_t r = 0; r < programCount; ++r) {
            TSoftInfo& program = list[r];
            if (program.Hidden) continue;
            // The program's name must contain the toolbar's, not the reverse: "Acme Toolbar 2.1"
            // matches the toolbar "Acme Toolbar".
            const bool namesMatch = ContainsText(programNames[r], toolbarName);
            bool candidate = namesMatch || EqualsIgnoreCase(toolbar.InstallLocation, program.InstallLocation);
            // The file system is asked for a program's short path only when name and folder have
            // both failed to match.
            if (!candidate && !toolbarShortPath.empty()) {
                if (!programShortPaths[r])
                    programShortPaths[r] = UpperShortPath(platform.files, program.InstallLocation);
                candidate = ContainsText(*programShortPaths[r], toolbarShortPath);
            }
            if (!candidate) continue;
            // A shared folder alone is not enough. Without the word "toolbar" in the program's
            // name or the toolbar's folder, an ordinary program that merely ships a toolbar would
            // be marked as one.
            if (!namesMatch && !ContainsText(programNames[r], L"TOOLBAR") && !toolbarFolderNamed) continue;
            // The program keeps its own name and uninstall data and gains the class ID and file.
            // The first match in list order ends the search; a toolbar that matches no program
            // stays visible as its own record.
            program.IsToolbar = true;
            program.ToolbarClassId = toolbar.ToolbarClassId;
            program.ToolbarFile = toolbar.ToolbarFile;
            toolbar.Hidden = true;
            break;
        }
    }
}

}  // namespace zentu
