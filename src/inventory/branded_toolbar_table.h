// Build configuration: the maker's own branded browser toolbars that the inventory lists and removes.
#pragma once

#include <array>
#include <string_view>

namespace zentu {

// One branded toolbar. The detection key is the uninstall key whose presence reveals it.
struct BrandedToolbarRow {
    std::wstring_view displayName;         // as listed; matched ignoring case
    std::wstring_view classId;             // braced GUID; the class key is "CLSID\" + classId under HKCR
    std::wstring_view firefoxExtensionId;  // classId in lower case: the folder in a profile's "extensions"
    std::wstring_view chromeExtensionId;   // 32 lower-case letters: the folder in Chrome's "Extensions"
    std::wstring_view vendorKey;           // below HKLM
    std::wstring_view uninstallKey1;       // below HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall
    std::wstring_view uninstallKey2;       // uninstallKey1 with one word boundary written as "_"
    std::wstring_view detectionKey;        // uninstallKey1 or uninstallKey2
};

inline constexpr std::array<BrandedToolbarRow, 3> kBrandedToolbars{{
    {L"Zentu Toolbar", L"{D6D83C3C-8536-4108-97CC-A30441171FF9}", L"{d6d83c3c-8536-4108-97cc-a30441171ff9}",
     L"ofjobadipookccapkkcnkhockikifnpl", L"SOFTWARE\\Zentu\\toolbar", L"Zentu Toolbar", L"Zentu_Toolbar",
     L"Zentu Toolbar"},
    {L"Zentu Search Toolbar", L"{6F52D1BF-9ADD-4D50-9B30-B959D0E09B76}", L"{6f52d1bf-9add-4d50-9b30-b959d0e09b76}",
     L"iboaglhffkpedjmkfjafcmmjfdgbffic", L"SOFTWARE\\ZentuSearch\\toolbar", L"Zentu Search Toolbar",
     L"Zentu Search_Toolbar", L"Zentu Search_Toolbar"},
    {L"Zentu SafeWeb Toolbar", L"{8084B19C-CEE0-4FDF-B209-6AC888B0FF50}", L"{8084b19c-cee0-4fdf-b209-6ac888b0ff50}",
     L"ldnmbfgdgfnllkeodfbafdpemnhmnadb", L"SOFTWARE\\ZentuSafeWeb\\toolbar", L"Zentu SafeWeb Toolbar",
     L"Zentu SafeWeb_Toolbar", L"Zentu SafeWeb_Toolbar"},
}};

}  // namespace zentu
