// Services and drivers installed from the program's folder, and the device keys their Enum entries name.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "scan/rule_families.h"

namespace zentu {

namespace {

constexpr wchar_t kServicesPath[] = L"SYSTEM\\CurrentControlSet\\services";
constexpr wchar_t kEnumPath[] = L"SYSTEM\\CurrentControlSet\\Enum";

// Values are compared as stored: an unexpanded %ProgramFiles% path does not name the folder.
bool ServiceNamesInstallDir(const TRegeditScanClasses& scanner, const ScanKey& service) {
    std::vector<RegValue> values;
    if (!service->EnumValues(values).ok()) return false;
    return std::any_of(values.begin(), values.end(), [&scanner](const RegValue& value) {
        return value.IsString() && scanner.NamesInstallDir(value.AsString());
    });
}

// The index an Enum entry's name stands for ("0", "1", ...: plain decimal, no sign or leading zero);
// -1 for any other name or one not below count.
int32_t DeviceEntryIndex(const std::wstring& name, int32_t count) {
    if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == L'0')) return -1;
    int64_t index = 0;
    for (wchar_t ch : name) {
        if (ch < L'0' || ch > L'9') return -1;
        index = index * 10 + (ch - L'0');
    }
    return index < count ? static_cast<int32_t>(index) : -1;
}

// The device instance paths of a service's Enum key, in entry order: "0" .. Count-1.
void AppendDevicePaths(const TRegeditScanClasses& scanner, const ScanKey& service,
                       std::vector<std::wstring>& devicePaths) {
    const ScanKey enumKey = scanner.OpenKey(RootKey::LocalMachine, service.path + L"\\Enum");
    if (!enumKey) return;
    RegValue count;
    if (!enumKey->ReadValue(L"Count", count).ok() || count.type != RegType::DWord || count.data.size() != 4) return;
    const auto entryCount = static_cast<int32_t>(count.AsInteger());
    if (entryCount <= 0) return;

    // Only the entries that exist are read, so a huge Count cannot stall the scan.
    std::vector<RegValue> values;
    if (!enumKey->EnumValues(values).ok()) return;
    std::vector<std::pair<int32_t, std::wstring>> entries;
    for (const RegValue& value : values) {
        const int32_t index = DeviceEntryIndex(value.name, entryCount);
        if (index < 0 || !value.IsString()) continue;
        std::wstring text = value.AsString();
        if (!text.empty()) entries.emplace_back(index, std::move(text));
    }
    std::sort(entries.begin(), entries.end());
    for (auto& entry : entries) {
        if (scanner.StopRequested()) return;
        devicePaths.push_back(std::move(entry.second));
    }
}

}  // namespace

void ScanServices(TRegeditScanClasses& scanner) {
    const ScanKey services = scanner.OpenKey(RootKey::LocalMachine, kServicesPath);
    if (!services) return;
    std::vector<std::wstring> devicePaths;
    for (const auto& name : scanner.SubKeyNames(services)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        const ScanKey service = scanner.OpenKey(RootKey::LocalMachine, services.path + L"\\" + name);
        if (!service || !ServiceNamesInstallDir(scanner, service)) continue;
        scanner.AddKeyItem(ScanCategory::Services, RootKey::LocalMachine, name, service.path);
        AppendDevicePaths(scanner, service, devicePaths);
    }
    if (!scanner.StopRequested()) ScanEnumKeys(scanner, devicePaths);
}

void ScanEnumKeys(TRegeditScanClasses& scanner, const std::vector<std::wstring>& devicePaths) {
    for (const auto& devicePath : devicePaths) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        // Enumerator\device\instance: the device key is the path without its instance.
        std::vector<std::wstring> parts;
        size_t start = 0;
        for (size_t backslash; (backslash = devicePath.find(L'\\', start)) != std::wstring::npos;
             start = backslash + 1) {
            parts.push_back(devicePath.substr(start, backslash - start));
        }
        parts.push_back(devicePath.substr(start));
        if (parts.size() > 1) parts.pop_back();
        // One part alone would be a whole enumerator (Root, PCI), holding every device of the machine.
        const bool hasEmptyPart =
            std::any_of(parts.begin(), parts.end(), [](const std::wstring& part) { return part.empty(); });
        if (parts.size() < 2 || hasEmptyPart) continue;

        std::wstring deviceKey = kEnumPath;
        for (const auto& part : parts) deviceKey += L"\\" + part;
        scanner.AddKeyItem(ScanCategory::DeviceEnumKeys, RootKey::LocalMachine, parts.back(), deviceKey);
    }
}

}  // namespace zentu
