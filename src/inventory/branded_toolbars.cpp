/*
 * Finds an installed branded toolbar and the browser folders it may live in. DetectBrandedToolbar
 * looks for traces in a fixed order, first the uninstall keys, then Chrome's extension folder,
 * then each Firefox profile, and returns at the first match. The folder functions derive their
 * paths from TAppFrame's AppDataDir and give an empty string when it is unusable, which callers
 * must test before appending to it. All rows come from kBrandedToolbars.
 */
#include "inventory/branded_toolbars.h"

#include "frame/app_frame.h"
#include "frame/registry_routines.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

// Ends in a backslash because the row's detection key is appended directly.
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr uint32_t kPlatformNt = 2;  // VER_PLATFORM_WIN32_NT
// Compared with GetOSVersionCode, so 60 means version 6.0.
constexpr int kFirstNewChromeLayout = 60;

std::wstring WithoutTrailingBackslashes(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// Trailing separators go first, or the search would find them instead of the parent:
// "C:\Users\me\AppData\Roaming\" gives "C:\Users\me\AppData". A bare drive such as "C:\" has no
// parent and gives "".
std::wstring ParentFolder(const std::wstring& folder) {
    std::wstring trimmed = WithoutTrailingBackslashes(folder);
    size_t last = trimmed.find_last_of(L"\\/");
    return last == std::wstring::npos ? std::wstring() : trimmed.substr(0, last);
}

}  // namespace

// Codes are major * 10 + minor, so 5.1 gives 51 and 6.1 gives 61, while versions 3 and 4 share 34.
// 0 means no code, as for 10.0, and must not be read as an old system.
int GetOSVersionCode(const System& system) {
    OsVersion version = system.GetOsVersion();
    if (version.platformId != kPlatformNt) return 0;
    if (version.major == 3 || version.major == 4) return 34;
    if ((version.major == 5 || version.major == 6) && version.minor <= 2) {
        return static_cast<int>(version.major * 10 + version.minor);
    }
    return 0;
}

std::wstring GetChromeFolder(const Platform& platform) {
    // The local data folder is reached from the parent: beside AppDataDir in the newer layout,
    // under "Local Settings" in the older one.
    std::wstring parent = ParentFolder(TAppFrame(platform).AppDataDir);
    if (parent.empty()) return {};
    // Systems after Windows 8 have no code of their own but keep the newer layout.
    bool newerLayout =
        GetOSVersionCode(platform.system) >= kFirstNewChromeLayout || platform.system.GetOsVersion().major > 6;
    return parent + (newerLayout ? L"\\Local\\Google\\Chrome" : L"\\Local Settings\\Application Data\\Google\\Chrome");
}

std::wstring GetChromeExtensionsFolder(const Platform& platform) {
    std::wstring chrome = GetChromeFolder(platform);
    // Covers the "Default" profile alone, whereas the Firefox search walks through all profile
    // folders.
    return chrome.empty() ? std::wstring() : chrome + L"\\User Data\\Default\\Extensions\\";
}

std::wstring GetFirefoxProfilesFolder(const Platform& platform) {
    std::wstring appData = WithoutTrailingBackslashes(TAppFrame(platform).AppDataDir);
    return appData.empty() ? std::wstring() : appData + L"\\Mozilla\\Firefox\\Profiles\\";
}

std::vector<std::wstring> ListSubfolders(const FileSystem& files, const std::wstring& folder) {
    std::vector<std::wstring> subfolders;
    std::vector<FileEntry> entries;
    // A folder that cannot be listed gives the same empty result as one without subfolders.
    if (folder.empty() || !files.ListFolder(folder, entries).ok()) return subfolders;
    const std::wstring prefix = WithTrailingBackslash(folder);
    for (const FileEntry& entry : entries) {
        // "." and ".." are left out, as they would lead back to the folder itself and its parent.
        if (entry.IsFolder() && entry.name != L"." && entry.name != L"..") {
            subfolders.push_back(prefix + entry.name + L"\\");
        }
    }
    return subfolders;
}

// The pointer refers to the constant table, so it stays valid and must not be freed; null means
// the name is not a branded toolbar.
const BrandedToolbarRow* FindBrandedToolbarRow(const std::wstring& displayName) {
    for (const BrandedToolbarRow& row : kBrandedToolbars) {
        if (EqualsIgnoreCase(row.displayName, displayName)) return &row;
    }
    return nullptr;
}

BrandedToolbar DetectBrandedToolbar(const Platform& platform) {
    BrandedToolbar found;
    for (const BrandedToolbarRow& row : kBrandedToolbars) {
        // Only the key's presence counts. It is the row's detectionKey, which for some rows is the
        // spelling with "_".
        if (!platform.registry.OpenKey(RootKey::LocalMachine, kUninstallKey + std::wstring(row.detectionKey),
                                       RegView::Native, RegAccess::Read)) {
            continue;
        }
        found.displayName = row.displayName;
        // Set for registry matches only; the folder matches below fill just displayName and file.
        found.classKey = L"CLSID\\" + std::wstring(row.classId);
        // Here file comes from the class's InprocServer32 key, while the browser matches store the
        // extension folder in it.
        found.file =
            RegReadString(platform.registry, RootKey::ClassesRoot, found.classKey + L"\\InprocServer32", L"", false);
        return found;
    }

    const std::wstring chromeExtensions = GetChromeExtensionsFolder(platform);
    if (!chromeExtensions.empty()) {
        for (const BrandedToolbarRow& row : kBrandedToolbars) {
            std::wstring folder = chromeExtensions + std::wstring(row.chromeExtensionId);
            if (!platform.files.FolderExists(folder)) continue;
            found.displayName = row.displayName;
            found.file = folder;
            return found;
        }
    }

    // Profiles form the outer loop, so the first profile holding any toolbar decides, whatever the
    // row order. Each path already ends in a backslash.
    for (const std::wstring& profile : ListSubfolders(platform.files, GetFirefoxProfilesFolder(platform))) {
        for (const BrandedToolbarRow& row : kBrandedToolbars) {
            std::wstring folder = profile + L"extensions\\" + std::wstring(row.firefoxExtensionId);
            if (!platform.files.FolderExists(folder)) continue;
            found.displayName = row.displayName;
            found.file = folder;
            return found;
        }
    }
    // Nothing matched: the result goes back as it was constructed.
    return found;
}

}  // namespace zentu
