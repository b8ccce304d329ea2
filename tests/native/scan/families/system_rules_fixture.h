// A scanner over the fake platform for the installer, service, firewall and event-log rule tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "frame/registry_routines.h"
#include "platform/fake/fake_platform.h"
#include "scan/leftover_scanner.h"
#include "scan/protected_items.h"
#include "scan/rule_families.h"

namespace zentu::testing_system_rules {

// Gives the rule tests a fake platform, short helpers to plant registry keys, and a scanner aimed
// at a program called Foo. A test plants keys, calls Target, may then call StopAtPump, runs rules
// or steps, and reads the finds from regItems or as text from Listed. The text helpers and Listed
// both go through FormatRegistryPath, so expected and actual lines share one format.
inline constexpr wchar_t kInstallFolder[] = L"C:\\Program Files\\Foo";
inline constexpr wchar_t kUninstallPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

inline RegValue Text(const std::wstring& name, const std::wstring& text) { return RegValue::FromString(name, text); }
inline RegValue Expand(const std::wstring& name, const std::wstring& text) {
    return RegValue::FromString(name, text, RegType::ExpandString);
}
inline RegValue DWord(const std::wstring& name, uint32_t value) { return RegValue::FromDWord(name, value); }

// The display text of a listed key ("HKEY_LOCAL_MACHINE\path") or value (" | name - data").
inline std::wstring KeyText(RootKey root, const std::wstring& path) { return FormatRegistryPath(root, path, L"", L""); }
inline std::wstring ValueText(RootKey root, const std::wstring& path, const std::wstring& name,
                              const std::wstring& data) {
    return FormatRegistryPath(root, path, name, data);
}
inline std::wstring Hklm(const std::wstring& path) { return KeyText(RootKey::LocalMachine, path); }
inline std::wstring HklmValue(const std::wstring& path, const std::wstring& name, const std::wstring& data) {
    return ValueText(RootKey::LocalMachine, path, name, data);
}

class SystemRulesTest : public ::testing::Test {
protected:
    FakePlatform fake;
    TFileterManage filter{TFileterManage::EmptyTable{}};
    std::vector<TShowRegInfo> regItems;
    std::vector<TFileInfo> fileItems;
    CountingImageList images;
    // Kept as a member so that it lives as long as the scanner that was given it.
    TSoftInfo record;
    // Declared last and therefore destroyed first, before the filter, lists and record handed to
    // it.
    std::unique_ptr<TRegeditScanClasses> scanner;

    // Aims a new scanner at a program installed in installLocation, its uninstall key named keyName.
    TRegeditScanClasses& Target(const std::wstring& installLocation, const std::wstring& keyName = L"Foo",
                                const std::wstring& rootName = L"HKEY_LOCAL_MACHINE", bool isX64 = false) {
        // Lets a test call Target more than once without finds from an earlier run. The registry
        // and the filter are left as they are.
        regItems.clear();
        fileItems.clear();
        record = TSoftInfo{};
        record.DisplayName = L"Foo";
        record.Publisher = L"Foo Software";
        record.InstallLocation = installLocation;
        record.RootKeyName = rootName;
        // The path starts with a backslash, unlike the paths given to Key. For the default name it
        // reads \SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Foo.
        record.KeyPath = std::wstring(L"\\") + kUninstallPath + L"\\" + keyName;
        record.IsX64 = isX64;
        scanner = std::make_unique<TRegeditScanClasses>(fake.platform(), filter);
        scanner->SetTarget(regItems, fileItems, record, images);
        // Puts the scanner in the scanning state, so a test can call a rule directly.
        scanner->State = scan_state::kScanning;
        return *scanner;
    }

    void Key(RootKey root, const std::wstring& path, std::initializer_list<RegValue> values = {},
             RegView view = RegView::Native) {
        fake.registry.AddKey(root, path, view);
        for (const RegValue& value : values) fake.registry.SetValue(root, path, value, view);
    }
    void MachineKey(const std::wstring& path, std::initializer_list<RegValue> values = {}) {
        Key(RootKey::LocalMachine, path, values);
    }
    // A key below HKLM's Installer key: 64-bit Windows (the fake's default) keeps those in the 64-bit view alone.
    void InstallerKey(const std::wstring& path, std::initializer_list<RegValue> values = {}) {
        Key(RootKey::LocalMachine, path, values, RegView::Wow64_64);
    }

    // Asks for a stop at the pump call number stopAt (1 is the first), as a Cancel handler would.
    void StopAtPump(int stopAt) {
        // The counter lives inside the lambda and starts at 0 with each call. Target makes a new
        // scanner without this pump, so call StopAtPump after it.
        scanner->SetMessagePump([this, stopAt, calls = 0]() mutable {
            if (++calls == stopAt) scanner->Stop();
        });
    }

    std::vector<std::wstring> Listed() const {
        std::vector<std::wstring> texts;
        for (const auto& item : regItems)
            texts.push_back(FormatRegistryPath(item.RootKey, item.KeyPath, item.ValueName, item.ValueData));
        return texts;
    }
};

}  // namespace zentu::testing_system_rules
