// What the V9 toolbar's own uninstaller leaves behind in Internet Explorer, Firefox and Chrome, and its removal.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolbars/toolbar_cleanup_context.h"

namespace zentu {

namespace v9_toolbar {
inline constexpr wchar_t kToolbarClassId[] = L"{742E70CF-7770-412d-86CB-230B322E807C}";
inline constexpr wchar_t kHelperClassId[] = L"{4DE0953E-490E-4D6F-BDDA-0516C372F3AF}";
inline constexpr wchar_t kBrowserHelperKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\"
    L"{4DE0953E-490E-4D6F-BDDA-0516C372F3AF}";
inline constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\V9Software";
inline constexpr wchar_t kFirefoxExtensionId[] = L"{B9B0457A-1DA5-4578-B9D3-984A5E9808B0}";
inline constexpr wchar_t kChromeCrx[] = L"v9-toolbar.crx";
inline constexpr wchar_t kChromeExtensionId[] = L"dkdkpmmkgdbglmfmmmmehbkmnkopingb";
}  // namespace v9_toolbar

// What the collection found: keys as "HKEY_CLASSES_ROOT\..." or "HKEY_LOCAL_MACHINE\...", full paths,
// type library ids. Each item once (compared ignoring case), in the order found.
struct V9Leftovers {
    std::vector<std::wstring> keys;
    std::vector<std::wstring> files;
    std::vector<std::wstring> typeLibraries;
};

// The classes registered outside the toolbar's own: the servers they load and the type libraries they
// name, so that nothing they share is taken with the toolbar.
struct OtherClassesUse {
    std::vector<std::wstring> servers;        // comparable paths (ComparablePath)
    std::vector<std::wstring> typeLibraries;  // upper-cased ids
};
// Every class of HKEY_CLASSES_ROOT\CLSID (the program's view, and the 64-bit one under WOW64) except
// ownClassIds.
OtherClassesUse ReadOtherClassesUse(const ToolbarCleanupContext& context, const std::vector<std::wstring>& ownClassIds);

// The class key, its server file, its type library and the keys its names open under HKEY_CLASSES_ROOT;
// nothing when the class is not registered. A name's key is taken only when it is one name (no backslash)
// whose own "CLSID" value names this class; the server only when it is a file outside the Windows folder
// that no other class loads; the type library only when no other class names it.
void CollectClsidKeys(const ToolbarCleanupContext& context, const std::wstring& classId, const OtherClassesUse& others,
                      V9Leftovers& found);
// Both classes, the Explorer add-on key, the uninstall key, and each interface's link to a collected
// type library.
void CollectV9RegistryItems(const ToolbarCleanupContext& context, V9Leftovers& found);
// The extension (a folder, else its .xpi) in every profile that "profiles.ini" names, relative or absolute.
void CollectV9FirefoxItems(const ToolbarCleanupContext& context, std::vector<std::wstring>& files);
// The .crx and the extension folder in the default profile's "Extensions".
void CollectV9ChromeItems(const ToolbarCleanupContext& context, std::vector<std::wstring>& files);

// "HKEY_CLASSES_ROOT\..." or "HKEY_LOCAL_MACHINE\..." (root spelled exactly so) deleted with its tree, when
// the guard lets it. True when deleted.
bool DeleteRegistryPath(const ToolbarCleanupContext& context, const std::wstring& text);
// A file, else a folder with its contents, when the guard lets it. True when deleted.
bool DeletePath(const ToolbarCleanupContext& context, const std::wstring& path);

// Collects, deletes the keys, then the files and folders, each list pausing every tenth item. The
// shortcut repair is the caller's next step.
void RemoveV9Leftovers(const ToolbarCleanupContext& context);

}  // namespace zentu
