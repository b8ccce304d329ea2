/*
 * Finds and deletes what a toolbar left in the registry and in browser folders. RemoveV9Leftovers
 * drives it in two phases: the Collect functions only read and append to one V9Leftovers, then
 * DeleteRegistryPath and DeletePath work through its keys and files. The registry collection first
 * lists the servers and type libraries that other classes use, so that shared ones are left out.
 * Type library ids are not deleted as such; they serve to find the interface links that point to
 * them. Both delete functions ask the guard before they touch an item.
 */
#include "toolbars/v9_toolbar_cleanup.h"

#include <algorithm>

#include "frame/app_frame.h"
#include "frame/ext_ini_file.h"
#include "frame/registry_routines.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

constexpr wchar_t kClassesRootPrefix[] = L"HKEY_CLASSES_ROOT\\";
constexpr wchar_t kMachinePrefix[] = L"HKEY_LOCAL_MACHINE\\";
// Pumped while the classes of the whole machine are read, without the pauses of the item lists.
constexpr size_t kClassesPerPump = 50;

void AddOnce(std::vector<std::wstring>& list, const std::wstring& item) {
    for (const auto& present : list) {
        if (EqualsIgnoreCase(present, item)) return;
    }
    list.push_back(item);
}

bool Contains(const std::vector<std::wstring>& list, const std::wstring& item) {
    return std::any_of(list.begin(), list.end(), [&item](const std::wstring& x) { return EqualsIgnoreCase(x, item); });
}

std::wstring ReadClassesString(const Platform& platform, const std::wstring& keyPath, RegView view = RegView::Native) {
    return TrimBlanks(RegReadString(platform.registry, RootKey::ClassesRoot, keyPath, L"", view == RegView::Wow64_64));
}

bool ClassesKeyExists(const Platform& platform, const std::wstring& keyPath) {
    return platform.registry.OpenKey(RootKey::ClassesRoot, keyPath, RegView::Native, RegAccess::Read) != nullptr;
}

// The path a server value names, as the loader reads it: without quotes, blanks or arguments, variables
// expanded.
std::wstring ServerPath(const Platform& platform, const std::wstring& value) {
    std::wstring text = TrimBlanks(value);
    if (!text.empty() && text.front() == L'"') {
        const size_t close = text.find(L'"', 1);
        // A quoted path ends at its closing quote, so "C:\x y\a.dll" /s gives C:\x y\a.dll.
        // Without a closing quote the rest of the text is taken.
        text = text.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    } else {
        // A local server's command line: "C:\x\server.exe /automation".
        for (const wchar_t* switchStart : {L" /", L" -"}) {
            // The second pass searches what the first one left, so the text ends before whichever
            // switch comes first.
            const size_t at = text.find(switchStart);
            if (at != std::wstring::npos) text.erase(at);
        }
    }
    std::wstring expanded;
    // When the expansion fails, the text keeps its variables as written.
    if (text.find(L'%') != std::wstring::npos && platform.system.ExpandEnvironment(text, expanded)) {
        text = expanded;
    }
    return TrimBlanks(text);
}

// One name directly under HKEY_CLASSES_ROOT that this class owns: its "CLSID" value names the class.
// A class's name value may be a system class's name ("htmlfile", "Shell.Explorer"): that key stays.
bool IsClassOwnName(const Platform& platform, const std::wstring& name, const std::wstring& classId) {
    // The name must be a single component, since it is opened and later deleted as a key directly
    // below the root; a separator would lead to a deeper key.
    if (name.empty() || name.find(L'\\') != std::wstring::npos || name.find(L'/') != std::wstring::npos) return false;
    if (!ClassesKeyExists(platform, name)) return false;
    return EqualsIgnoreCase(ReadClassesString(platform, name + L"\\CLSID"), classId);
}

std::vector<std::wstring> ReadProfilesIni(const Platform& platform, const std::wstring& path) {
    std::string bytes;
    if (!platform.files.ReadWholeFile(path, bytes).ok()) return {};
    // Firefox writes the file in UTF-8, with or without a byte-order mark; folder names may be any language.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    const std::wstring text = WideFromUtf8(bytes);
    std::vector<std::wstring> lines;
    size_t start = 0;
    // Each \r and \n ends a line by itself, so "a\r\nb" gives "a", "" and "b": a CRLF file yields
    // an empty line after each real one. A terminator at the very end adds no further line.
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

OtherClassesUse ReadOtherClassesUse(const ToolbarCleanupContext& context,
                                    const std::vector<std::wstring>& ownClassIds) {
    const Platform& platform = context.platform;
    OtherClassesUse use;
    std::vector<RegView> views = {RegView::Native};
    // A 32-bit program on 64-bit Windows sees only its own registrations in the native view, so
    // the 64-bit classes are read as well; a server or type library they use counts as shared too.
    if (IsWow64(platform.system)) views.push_back(RegView::Wow64_64);
    size_t read = 0;
    for (RegView view : views) {
        const auto classes = platform.registry.OpenKey(RootKey::ClassesRoot, L"CLSID", view, RegAccess::Read);
        std::vector<std::wstring> ids;
        if (!classes || !classes->EnumSubKeys(ids).ok()) continue;
        for (const auto& id : ids) {
            // The count runs on across both views and includes the toolbar's own ids, so messages
            // are pumped at the 50th, 100th, 150th class read and so on.
            if (++read % kClassesPerPump == 0) context.pump.PumpMessages();
            // The toolbar's own classes must be left out here: otherwise their server and type
            // library would look used by others and would never be collected.
            if (Contains(ownClassIds, id)) continue;
            const std::wstring key = L"CLSID\\" + id;
            for (const wchar_t* server : {L"\\InprocServer32", L"\\LocalServer32"}) {
                const std::wstring path = ServerPath(platform, ReadClassesString(platform, key + server, view));
                if (!path.empty()) use.servers.push_back(ComparablePath(platform, path));
            }
            const std::wstring typeLibrary = ReadClassesString(platform, key + L"\\TypeLib", view);
            if (!typeLibrary.empty()) use.typeLibraries.push_back(UpperCase(typeLibrary));
        }
    }
    return use;
}

// Decides per item what belongs to the class alone. It relies on others having been read with this
// class among the own ids, and appends to found, so several classes can be collected into one
// result.
void CollectClsidKeys(const ToolbarCleanupContext& context, const std::wstring& classId, const OtherClassesUse& others,
                      V9Leftovers& found) {
    const Platform& platform = context.platform;
    const std::wstring classKey = L"CLSID\\" + classId;
    if (!ClassesKeyExists(platform, classKey)) return;
    AddOnce(found.keys, kClassesRootPrefix + classKey);

    const std::wstring server = ServerPath(platform, ReadClassesString(platform, classKey + L"\\InprocServer32"));
    if (!server.empty() && platform.files.FileExists(server) && !context.guard.IsInWindowsFolder(server)) {
        // Only the comparison uses the comparable form, in which ReadOtherClassesUse stored its
        // paths, so that two spellings of one file match. The list gets the path as ServerPath
        // returned it.
        const std::wstring comparable = ComparablePath(platform, server);
        if (std::find(others.servers.begin(), others.servers.end(), comparable) == others.servers.end()) {
            AddOnce(found.files, server);
        }
    }

    const std::wstring typeLibrary = ReadClassesString(platform, classKey + L"\\TypeLib");
    // The id becomes one component of the key Typelib\<id>, so a text with a backslash, which
    // would name a deeper key, is not accepted.
    if (!typeLibrary.empty() && typeLibrary.find(L'\\') == std::wstring::npos &&
        std::find(others.typeLibraries.begin(), others.typeLibraries.end(), UpperCase(typeLibrary)) ==
            others.typeLibraries.end()) {
        // The id is kept even when its Typelib key is gone, because interface links to it may
        // remain and are matched against this list.
        AddOnce(found.typeLibraries, typeLibrary);
        if (ClassesKeyExists(platform, L"Typelib\\" + typeLibrary)) {
            AddOnce(found.keys, kClassesRootPrefix + std::wstring(L"Typelib\\") + typeLibrary);
        }
    }

    // The class's own name and both ProgIDs are only candidates: each is taken only if its CLSID
    // value leads back to this class. Equal names end up in the list once through AddOnce.
    const std::wstring names[] = {ReadClassesString(platform, classKey),
                                  ReadClassesString(platform, classKey + L"\\ProgID"),
                                  ReadClassesString(platform, classKey + L"\\VersionIndependentProgID")};
    for (const auto& name : names) {
        if (IsClassOwnName(platform, name, classId)) AddOnce(found.keys, kClassesRootPrefix + name);
    }
}

void CollectV9RegistryItems(const ToolbarCleanupContext& context, V9Leftovers& found) {
    const Platform& platform = context.platform;
    const std::vector<std::wstring> own = {v9_toolbar::kToolbarClassId, v9_toolbar::kHelperClassId};
    // Both class ids count as own, so a server or type library that only these two classes share
    // is still collected. The scan of all classes is done once and serves both.
    const OtherClassesUse others = ReadOtherClassesUse(context, own);
    for (const auto& classId : own) CollectClsidKeys(context, classId, others, found);

    for (const wchar_t* key : {v9_toolbar::kBrowserHelperKey, v9_toolbar::kUninstallKey}) {
        if (platform.registry.OpenKey(RootKey::LocalMachine, key, RegView::Native, RegAccess::Read)) {
            AddOnce(found.keys, kMachinePrefix + std::wstring(key));
        }
    }

    // With no type library collected no interface link can match, so the walk over the Interface
    // key is skipped.
    if (found.typeLibraries.empty()) return;
    const auto interfaces =
        platform.registry.OpenKey(RootKey::ClassesRoot, L"Interface", RegView::Native, RegAccess::Read);
    std::vector<std::wstring> ids;
    if (!interfaces || !interfaces->EnumSubKeys(ids).ok()) return;
    for (size_t index = 0; index < ids.size(); ++index) {
        const std::wstring link = L"Interface\\" + ids[index] + L"\\Typelib";
        // Only the link below the interface is listed, not the interface's own key.
        if (Contains(found.typeLibraries, ReadClassesString(platform, link)))
            AddOnce(found.keys, kClassesRootPrefix + link);
        context.PauseAfter(index);
    }
}

void CollectV9FirefoxItems(const ToolbarCleanupContext& context, std::vector<std::wstring>& files) {
    const Platform& platform = context.platform;
    const std::wstring appData = GetSpecialFolder(platform.shell, csidl::kAppData);
    if (appData.empty()) return;
    const std::wstring firefox = WithTrailingBackslash(appData) + L"Mozilla\\Firefox\\";
    if (!platform.files.FolderExists(firefox)) return;

    TExtIniFile profiles;
    profiles.SetStrings(ReadProfilesIni(platform, firefox + L"profiles.ini"));
    std::vector<std::wstring> sections;
    profiles.ReadSections(sections);
    for (size_t index = 0; index < sections.size(); ++index) {
        const std::wstring& section = sections[index];
        if (!EqualsIgnoreCase(section, L"General")) {
            std::wstring path = profiles.ReadString(section, L"Path", L"");
            // Firefox writes relative paths with forward slashes.
            std::replace(path.begin(), path.end(), L'/', L'\\');
            // The path is relative only when IsRelative says so; a missing entry means the path is
            // used as it stands. For example, Path=Profiles/ab.default with IsRelative=1 becomes
            // Mozilla\Firefox\Profiles\ab.default under the application data folder.
            const bool relative = profiles.ReadBool(section, L"IsRelative", false);
            const std::wstring profile = relative ? firefox + path : path;
            // An empty relative path would make the Firefox folder itself pass for a profile, so
            // sections without a usable Path are passed over before the folder is looked up.
            if (!TrimBlanks(path).empty() && platform.files.FolderExists(profile)) {
                const std::wstring extension =
                    WithTrailingBackslash(profile) + L"extensions\\" + v9_toolbar::kFirefoxExtensionId;
                if (platform.files.FolderExists(extension)) {
                    AddOnce(files, extension);
                } else if (platform.files.FileExists(extension + L".xpi")) {
                    AddOnce(files, extension + L".xpi");
                }
            }
        }
        context.PauseAfter(index);
    }
}

void CollectV9ChromeItems(const ToolbarCleanupContext& context, std::vector<std::wstring>& files) {
    const Platform& platform = context.platform;
    const std::wstring localAppData = GetSpecialFolder(platform.shell, csidl::kLocalAppData);
    if (localAppData.empty()) return;
    const std::wstring extensions =
        WithTrailingBackslash(localAppData) + L"Google\\Chrome\\User Data\\Default\\Extensions\\";
    if (platform.files.FileExists(extensions + v9_toolbar::kChromeCrx))
        AddOnce(files, extensions + v9_toolbar::kChromeCrx);
    if (platform.files.FolderExists(extensions + v9_toolbar::kChromeExtensionId)) {
        AddOnce(files, extensions + v9_toolbar::kChromeExtensionId);
    }
}

bool DeleteRegistryPath(const ToolbarCleanupContext& context, const std::wstring& text) {
    // The first backslash splits root from path: HKEY_CLASSES_ROOT\CLSID\{id} gives the root name
    // and CLSID\{id}. Any other root name leaves the root Invalid, and nothing is deleted.
    const size_t backslash = text.find(L'\\');
    if (backslash == std::wstring::npos) return false;
    const std::wstring rootName = text.substr(0, backslash);
    RootKey root = RootKey::Invalid;
    if (rootName == L"HKEY_CLASSES_ROOT") root = RootKey::ClassesRoot;
    if (rootName == L"HKEY_LOCAL_MACHINE") root = RootKey::LocalMachine;
    const std::wstring path = text.substr(backslash + 1);
    if (root == RootKey::Invalid || !context.guard.MayDeleteKey(root, path)) return false;
    return context.platform.registry.DeleteTree(root, path, RegView::Native).ok();
}

bool DeletePath(const ToolbarCleanupContext& context, const std::wstring& path) {
    const Platform& platform = context.platform;
    // The guard is asked before the disk, so a refused path is not even looked up. The result is
    // false alike for a refused path, a missing one and a failed deletion.
    if (!context.guard.MayDeletePath(path)) return false;
    // A file in use stays: nothing is scheduled for the next restart.
    if (platform.files.FileExists(path)) return platform.files.RemoveFile(path).ok();
    if (platform.files.FolderExists(path)) return platform.files.DeleteTree(path).ok();
    return false;
}

void RemoveV9Leftovers(const ToolbarCleanupContext& context) {
    V9Leftovers found;
    // Collecting must be finished before the first deletion: the server path, the type library id
    // and the proof that a name belongs to the class are all read from keys that the first loop
    // below removes.
    CollectV9RegistryItems(context, found);
    CollectV9FirefoxItems(context, found.files);
    CollectV9ChromeItems(context, found.files);
    for (size_t index = 0; index < found.keys.size(); ++index) {
        // The result is ignored on purpose of the loop: a key that is refused or cannot be deleted
        // does not keep the remaining items from being tried.
        DeleteRegistryPath(context, found.keys[index]);
        context.PauseAfter(index);
    }
    for (size_t index = 0; index < found.files.size(); ++index) {
        DeletePath(context, found.files[index]);
        context.PauseAfter(index);
    }
}

}  // namespace zentu
