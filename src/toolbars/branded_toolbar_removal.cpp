#include "toolbars/branded_toolbar_removal.h"

#include "frame/text_encoding.h"
#include "inventory/branded_toolbars.h"

namespace zentu {

namespace {

constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

void DeleteFolderGuarded(const ToolbarCleanupContext& context, const std::wstring& folder) {
    if (!context.platform.files.FolderExists(folder) || !context.guard.MayDeletePath(folder)) return;
    context.platform.files.DeleteTree(folder);
}

void DeleteKeyGuarded(const ToolbarCleanupContext& context, RootKey root, const std::wstring& path) {
    if (!context.guard.MayDeleteKey(root, path)) return;
    context.platform.registry.DeleteTree(root, path, RegView::Native);
}

}  // namespace

void RemoveChromeExtension(const ToolbarCleanupContext& context, const BrandedToolbarRow& row) {
    const Platform& platform = context.platform;
    platform.system.DebugOutput(L"UninstallGhromeToolbar");
    platform.system.DebugOutput(L"********* GetGhromeInstallPath: " + GetChromeFolder(platform));
    const std::wstring extensions = GetChromeExtensionsFolder(platform);
    if (extensions.empty() || row.chromeExtensionId.empty()) return;
    DeleteFolderGuarded(context, extensions + std::wstring(row.chromeExtensionId));
}

void RemoveFirefoxExtension(const ToolbarCleanupContext& context, const BrandedToolbarRow& row) {
    if (row.firefoxExtensionId.empty()) return;
    const Platform& platform = context.platform;
    for (const auto& profile : ListSubfolders(platform.files, GetFirefoxProfilesFolder(platform))) {
        DeleteFolderGuarded(context, profile + L"extensions\\" + std::wstring(row.firefoxExtensionId));
    }
}

void RemoveToolbarRegistration(const ToolbarCleanupContext& context, const BrandedToolbarRow& row) {
    // An empty column would name the container above the key; the guard refuses those too.
    if (!row.classId.empty()) DeleteKeyGuarded(context, RootKey::ClassesRoot, L"CLSID\\" + std::wstring(row.classId));
    if (!row.vendorKey.empty()) DeleteKeyGuarded(context, RootKey::LocalMachine, std::wstring(row.vendorKey));
    for (std::wstring_view name : {row.uninstallKey1, row.uninstallKey2}) {
        if (!name.empty()) DeleteKeyGuarded(context, RootKey::LocalMachine, kUninstallKey + std::wstring(name));
    }
}

void RemoveBrandedToolbar(const ToolbarCleanupContext& context, const std::wstring& displayName) {
    const BrandedToolbarRow* row = FindBrandedToolbarRow(displayName);
    if (!row) return;
    RemoveChromeExtension(context, *row);
    RemoveFirefoxExtension(context, *row);
    RemoveToolbarRegistration(context, *row);
}

}  // namespace zentu
