// Uninstall registrations in the fake registry, for the inventory's tests.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace zentu::testing_inventory {

inline constexpr wchar_t kUninstallPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The key path as records carry it (from the root, with a leading backslash).
inline std::wstring RecordKeyPath(const std::wstring& keyName) {
    return std::wstring(L"\\") + kUninstallPath + L"\\" + keyName;
}

inline RegValue Text(const std::wstring& name, const std::wstring& text) { return RegValue::FromString(name, text); }
inline RegValue DWord(const std::wstring& name, uint32_t value) { return RegValue::FromDWord(name, value); }

// Adds the key below the uninstall key with the given values.
inline void AddUninstallEntry(FakeRegistry& registry, RootKey root, const std::wstring& keyName,
                              std::initializer_list<RegValue> values, RegView view = RegView::Native) {
    const std::wstring path = std::wstring(kUninstallPath) + L"\\" + keyName;
    registry.AddKey(root, path, view);
    for (const RegValue& value : values) registry.SetValue(root, path, value, view);
}

// A usual program: name, command, publisher and version.
inline void AddProgram(FakeRegistry& registry, RootKey root, const std::wstring& keyName, const std::wstring& name,
                       RegView view = RegView::Native) {
    AddUninstallEntry(registry, root, keyName,
                      {Text(L"DisplayName", name), Text(L"UninstallString", L"C:\\Apps\\" + keyName + L"\\uninst.exe"),
                       Text(L"Publisher", L"Acme"), Text(L"DisplayVersion", L"1.0")},
                      view);
}

}  // namespace zentu::testing_inventory
