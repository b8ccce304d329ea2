// A small machine for the console's tests: programs in both registry views and both roots.
#pragma once

#include "native/inventory/uninstall_fixture.h"
#include "platform/fake/fake_platform.h"

namespace zentu::testing_cli {

inline constexpr wchar_t kMsiCode[] = L"{11111111-2222-3333-4444-555555555555}";

// Visible: "Alpha Editor" (32-bit, full values), "Gamma Runtime" (MSI), the Windows update
// "Security Update for Windows (KB123456)", "Delta Sync" (both views: the 64-bit one folds into the
// 32-bit one), "Epsilon Player" (per user), "Beta Tool" (64-bit only).
inline void AddPrograms(FakePlatform& fake) {
    using namespace testing_inventory;
    fake.files.AddFolder(L"C:\\Program Files (x86)\\Alpha");
    AddUninstallEntry(
        fake.registry, RootKey::LocalMachine, L"Alpha",
        {Text(L"DisplayName", L"Alpha Editor"), Text(L"DisplayVersion", L"2.1"), Text(L"Publisher", L"Alpha Soft"),
         Text(L"UninstallString", L"\"C:\\Program Files (x86)\\Alpha\\uninst.exe\""),
         Text(L"InstallLocation", L"C:\\Program Files (x86)\\Alpha"),
         Text(L"DisplayIcon", L"C:\\Program Files (x86)\\Alpha\\alpha.exe,0"), Text(L"InstallDate", L"20240301"),
         DWord(L"EstimatedSize", 2048)});
    AddUninstallEntry(
        fake.registry, RootKey::LocalMachine, kMsiCode,
        {Text(L"DisplayName", L"Gamma Runtime"), Text(L"DisplayVersion", L"5.0.1"), Text(L"Publisher", L"Gamma Inc"),
         RegValue::FromString(L"UninstallString", std::wstring(L"MsiExec.exe /I") + kMsiCode, RegType::ExpandString)});
    AddUninstallEntry(
        fake.registry, RootKey::LocalMachine, L"KB123456",
        {Text(L"DisplayName", L"Security Update for Windows (KB123456)"), Text(L"Publisher", L"Microsoft Corporation"),
         Text(L"UninstallString", L"C:\\Windows\\$NtUninstallKB123456$\\spuninst.exe")});
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"DeltaSync",
                      {Text(L"DisplayName", L"Delta Sync"), Text(L"DisplayVersion", L"3.3"),
                       Text(L"UninstallString", L"C:\\Delta\\uninst.exe")});
    AddUninstallEntry(
        fake.registry, RootKey::LocalMachine, L"DeltaSync",
        {Text(L"DisplayName", L"Delta Sync"), Text(L"DisplayVersion", L"3.3"),
         Text(L"UninstallString", L"C:\\Delta64\\uninst.exe"), Text(L"URLInfoAbout", L"https://delta.example/about")},
        RegView::Wow64_64);
    AddUninstallEntry(fake.registry, RootKey::CurrentUser, L"Epsilon",
                      {Text(L"DisplayName", L"Epsilon Player"), Text(L"UninstallString", L"C:\\Eps\\un.exe")});
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"Beta",
                      {Text(L"DisplayName", L"Beta Tool"), Text(L"DisplayVersion", L"0.9"),
                       Text(L"Publisher", L"Beta Corp"), Text(L"UninstallString", L"C:\\Beta\\uninst.exe")},
                      RegView::Wow64_64);
}

}  // namespace zentu::testing_cli
