// A fake machine and one program's scanner for the startup, application-registration and vendor-key rules.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/registry_routines.h"
#include "platform/fake/fake_platform.h"
#include "scan/leftover_scanner.h"
#include "scan/protected_items.h"
#include "scan/rule_families.h"

namespace zentu::testing_startup_vendor {

inline constexpr wchar_t kRunPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunArgument[] = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\";
inline constexpr wchar_t kAppPathsPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";
inline constexpr wchar_t kCplsPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cpls";
inline constexpr wchar_t kClientsPath[] = L"SOFTWARE\\Clients";
inline constexpr wchar_t kMuiCachePath[] = L"Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache";

inline RegValue Text(const std::wstring& name, const std::wstring& text) { return RegValue::FromString(name, text); }

// UTF-16 little-endian bytes of text, every character kept (an embedded NUL too), no terminator.
inline std::vector<uint8_t> Utf16Bytes(const std::wstring& text) {
    std::vector<uint8_t> bytes;
    for (wchar_t ch : text) {
        bytes.push_back(static_cast<uint8_t>(ch & 0xFF));
        bytes.push_back(static_cast<uint8_t>((ch >> 8) & 0xFF));
    }
    return bytes;
}

inline std::vector<uint8_t> AnsiBytes(const std::string& text) { return {text.begin(), text.end()}; }

inline TSoftInfo ProgramRecord(const std::wstring& displayName, const std::wstring& publisher,
                               const std::wstring& installLocation, bool isX64 = false) {
    TSoftInfo record;
    record.DisplayName = displayName;
    record.Publisher = publisher;
    record.InstallLocation = installLocation;
    record.RootKeyName = L"HKEY_LOCAL_MACHINE";
    record.KeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + displayName;
    record.IsX64 = isX64;
    return record;
}

// Program "Foo" of "Foo Corp" in C:\Program Files\Foo, unless a test says otherwise.
class StartupVendorTest : public ::testing::Test {
protected:
    FakePlatform fake;
    TFileterManage filter{TFileterManage::EmptyTable{}};
    std::vector<TShowRegInfo> regItems;
    std::vector<TFileInfo> fileItems;
    CountingImageList images;
    std::unique_ptr<TRegeditScanClasses> scanner;

    // A scanner for the record, in the scanning state the driver sets before the families run.
    TRegeditScanClasses& ScannerFor(const TSoftInfo& record) {
        scanner = std::make_unique<TRegeditScanClasses>(fake.platform(), filter);
        scanner->SetTarget(regItems, fileItems, record, images);
        scanner->State = scan_state::kScanning;
        return *scanner;
    }
    TRegeditScanClasses& ScannerForFoo(bool isX64 = false) {
        return ScannerFor(ProgramRecord(L"Foo", L"Foo Corp", L"C:\\Program Files\\Foo", isX64));
    }

    void Set(RootKey root, const std::wstring& path, const RegValue& value, RegView view = RegView::Native) {
        fake.registry.SetValue(root, path, value, view);
    }
    void SetText(RootKey root, const std::wstring& path, const std::wstring& name, const std::wstring& text,
                 RegView view = RegView::Native) {
        Set(root, path, Text(name, text), view);
    }
    void AddKey(RootKey root, const std::wstring& path, RegView view = RegView::Native) {
        fake.registry.AddKey(root, path, view);
    }

    // Each listed item as the review tree shows it.
    std::vector<std::wstring> Listed() const {
        std::vector<std::wstring> texts;
        for (const auto& item : regItems) {
            texts.push_back(FormatRegistryPath(item.RootKey, item.KeyPath, item.ValueName, item.ValueData));
        }
        return texts;
    }

    // Stops the scan at the n-th pump (1 = before the first entry).
    void StopAtPump(int n) {
        auto calls = std::make_shared<int>(0);
        TRegeditScanClasses* target = scanner.get();
        scanner->SetMessagePump([calls, n, target] {
            if (++*calls == n) target->Stop();
        });
    }
};

}  // namespace zentu::testing_startup_vendor
