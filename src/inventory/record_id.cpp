/*
 * Builds a text id for a record by trying its sources in a fixed order: the branded command
 * marker, an HKLM or HKCU key path, a toolbar class id, then the folder holding a Firefox
 * manifest. The first that applies wins, so a toolbar record with such a key path is identified by
 * the key. The comparison treats ids as case-insensitive text.
 */
#include "inventory/record_id.h"

#include "frame/registry_routines.h"
#include "frame/text_encoding.h"
#include "inventory/toolbar_inventory.h"

namespace zentu {

namespace {

constexpr std::wstring_view kUninstallKey = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr std::wstring_view kInstallRdf = L"\\install.rdf";

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view start) {
    return text.size() >= start.size() && EqualsIgnoreCase(text.substr(0, start.size()), start);
}

std::wstring ViewDigits(const TSoftInfo& record) { return record.IsX64 ? L"64" : L"32"; }

// The extension's folder name from "...\extensions\NAME\install.rdf".
std::wstring ExtensionFolderName(const std::wstring& manifest) {
    std::wstring_view path = manifest;
    // A path that is nothing but the suffix is refused too, as no folder name would be left.
    if (path.size() <= kInstallRdf.size() ||
        !EqualsIgnoreCase(path.substr(path.size() - kInstallRdf.size()), kInstallRdf))
        return {};
    path.remove_suffix(kInstallRdf.size());
    const size_t backslash = path.find_last_of(L'\\');
    return std::wstring(backslash == std::wstring_view::npos ? path : path.substr(backslash + 1));
}

}  // namespace

std::wstring ShortRootName(const TSoftInfo& record) {
    switch (RootKeyFromName(record.RootKeyName)) {
        case RootKey::LocalMachine:
            return L"HKLM";
        case RootKey::CurrentUser:
            return L"HKCU";
        case RootKey::ClassesRoot:
            return L"HKCR";
        default:
            break;
    }
    return {};
}

std::wstring RecordId(const TSoftInfo& record) {
    // The branded toolbar's class key depends on the browser it was found in; its marker does not.
    if (record.UninstallString == kBrandedToolbarCommand) return kBrandedToolbarCommand;
    const std::wstring root = ShortRootName(record);
    if ((root == L"HKLM" || root == L"HKCU") && !record.KeyPath.empty()) {
        std::wstring_view path = record.KeyPath;
        // The character after the prefix must be a backslash, so a sibling such as
        // "...\UninstallOld" keeps its full path. With "...\Uninstall\Foo_is1" the rest is
        // "\Foo_is1", giving "HKLM32\Foo_is1" for a 32-bit HKLM record.
        if (StartsWithIgnoringCase(path, kUninstallKey) &&
            (path.size() == kUninstallKey.size() || path[kUninstallKey.size()] == L'\\')) {
            path.remove_prefix(kUninstallKey.size());
            if (path.empty()) return root + ViewDigits(record) + L"\\";
        }
        return root + ViewDigits(record) + std::wstring(path);
    }
    if (record.IsToolbar && !record.ToolbarClassId.empty())
        return L"TOOLBAR" + ViewDigits(record) + L"\\" + record.ToolbarClassId;
    if (record.IsToolbar) {
        const std::wstring extension = ExtensionFolderName(record.ToolbarFile);
        if (!extension.empty()) return L"FIREFOX\\" + extension;
    }
    return {};
}

// An empty id means the record has none, so two empty ids do not match.
bool SameRecordId(std::wstring_view a, std::wstring_view b) { return !a.empty() && EqualsIgnoreCase(a, b); }

}  // namespace zentu
