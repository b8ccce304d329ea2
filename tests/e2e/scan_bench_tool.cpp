// scan_bench_tool.exe [ROUNDS]: under Wine, the full leftover scan of "Scan Bench Target" (bench_scan.sh imports
// it) against a raw walk of the same registry areas and folders through the same seam, both in this process, so
// that process start-up and output stay out of the figures. Prints the fastest round of each and the ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "scan/leftover_scanner.h"
#include "scan/protected_items.h"
#include "scan/rule_families.h"
#include "scan/scan_all.h"

namespace zentu {
namespace {

using Clock = std::chrono::steady_clock;

// Has no leading backslash because ReadText opens it relative to the root key; Run puts one in
// front for record.KeyPath.
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ScanBenchTarget";

// Walks depth first with its own stack of paths, so deep nesting costs no call stack. An opened
// key counts 1 plus its values: a key with 3 values and two empty subkeys gives 4 + 1 + 1 = 6. A
// key that cannot be opened is skipped along with everything below it.
size_t RawTree(Registry& registry, RootKey root, const std::wstring& top) {
    size_t visited = 0;
    std::vector<std::wstring> names;
    std::vector<RegValue> values;
    std::vector<std::wstring> keys{top};
    while (!keys.empty()) {
        const std::wstring path = std::move(keys.back());
        keys.pop_back();
        auto key = registry.OpenKey(root, path, RegView::Native, RegAccess::Read);
        if (!key) continue;
        key->EnumValues(values);
        key->EnumSubKeys(names);
        visited += 1 + values.size();
        for (const auto& name : names) keys.push_back(path + L"\\" + name);
    }
    return visited;
}

// Walks breadth first over a list that grows while it is read. Each path in it ends in a
// backslash, so an entry name can be appended directly. Nothing removes duplicates: an install
// folder inside one of the special folders is walked and counted twice.
size_t RawFiles(const Platform& platform, const std::wstring& installFolder) {
    size_t visited = 0;
    std::vector<std::wstring> folders{installFolder + L"\\"};
    for (int csidl : {0x23, 0x1A, 0x10, 0x19}) {  // common and user application data, both desktops
        const std::wstring folder = platform.shell.GetSpecialFolder(csidl);
        // An empty answer must be dropped, or the path would become a lone backslash, the root of
        // the current drive.
        if (!folder.empty()) folders.push_back(folder + L"\\");
    }
    std::vector<FileEntry> entries;
    for (size_t next = 0; next < folders.size(); ++next) {
        // A copy, not a reference: the push_back below can reallocate the list while this path is
        // still in use.
        const std::wstring folder = folders[next];
        if (!platform.files.ListFolder(folder, entries).ok()) continue;
        visited += entries.size();
        for (const auto& entry : entries) {
            // Following "." or ".." or a link back to a parent folder would keep the list growing
            // without end.
            if (entry.IsFolder() && !entry.IsReparsePoint() && entry.name != L"." && entry.name != L"..")
                folders.push_back(folder + entry.name + L"\\");
        }
    }
    return visited;
}

// A missing key and an unreadable value both give an empty text, which Run relies on to detect a
// missing registration.
std::wstring ReadText(Registry& registry, const std::wstring& name) {
    auto key = registry.OpenKey(RootKey::LocalMachine, kUninstallKey, RegView::Native, RegAccess::Read);
    RegValue value;
    return key && key->ReadValue(name, value).ok() ? value.AsString() : std::wstring();
}

// Needs at least one round, which main ensures; with none, both best times would keep their 1e300
// start value and the ratio would mean nothing.
int Run(int rounds) {
    Win32Platform win32;
    const Platform platform = win32.platform();
    TSoftInfo record;
    record.DisplayName = ReadText(platform.registry, L"DisplayName");
    record.Publisher = ReadText(platform.registry, L"Publisher");
    record.InstallLocation = ReadText(platform.registry, L"InstallLocation");
    record.UninstallString = ReadText(platform.registry, L"UninstallString");
    record.RootKeyName = L"HKEY_LOCAL_MACHINE";
    record.KeyPath = std::wstring(L"\\") + kUninstallKey;
    if (record.InstallLocation.empty()) {
        std::fprintf(stderr, "no Scan Bench Target registration\n");
        return 1;
    }
    TFileterManage filter;
    double bestRaw = 1e300, bestScan = 1e300;
    size_t visited = 0, found = 0;
    for (int round = 0; round < rounds; ++round) {  // interleaved: a change in the load slows both alike
        auto t0 = Clock::now();
        // The count is overwritten in every round, so the printed one comes from the last round,
        // while the printed time is that of the fastest.
        visited = RawTree(platform.registry, RootKey::LocalMachine, L"SOFTWARE") +
                  RawTree(platform.registry, RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\services") +
                  RawTree(platform.registry, RootKey::CurrentUser, L"Software") +
                  RawFiles(platform, record.InstallLocation);
        bestRaw = std::min(bestRaw, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());

        // This clock also covers building the scanner, SetTarget and Clear, so the ScanAll figure
        // includes that set-up and tear-down.
        t0 = Clock::now();
        TRegeditScanClasses scanner(platform, filter);
        std::vector<TShowRegInfo> regItems;
        std::vector<TFileInfo> fileItems;
        CountingImageList images(4);
        scanner.SetTarget(regItems, fileItems, record, images);
        scanner.ScanAll();
        found = regItems.size() + fileItems.size();
        scanner.Clear();
        bestScan = std::min(bestScan, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    // Each step of the scan's list on its own, in order on one scanner, as ScanAll sets it up.
    TRegeditScanClasses scanner(platform, filter);
    std::vector<TShowRegInfo> regItems;
    std::vector<TFileInfo> fileItems;
    CountingImageList images(4);
    scanner.SetTarget(regItems, fileItems, record, images);
    AddLabelGroup(scanner.Category(ScanCategory::ToolbarLabel), L"Toolbar");
    AddLabelGroup(scanner.Category(ScanCategory::ExtensionsLabel), L"Extensions");
    AddLabelGroup(scanner.Category(ScanCategory::WebBrowserLabel), L"WebBrowser");
    scanner.State = scan_state::kScanning;
    ScanAllContext context;
    // The name comes first, since the packed code is made from it.
    context.keyName = UninstallKeyName(scanner.UninstallKeyPath);
    context.packedCode = PackGuid(context.keyName);
    // The steps share one scanner and one context, so their order matters. Each is timed once, not
    // as the best of several rounds, so the sum need not match the ScanAll figure.
    for (const auto& step : ScanAllSteps()) {
        const auto t0 = Clock::now();
        step.run(scanner, context);
        std::printf("  %-20ls %9.1f ms\n", step.name,
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    scanner.Clear();
    // The file stage asks the shell for each listed file's small icon: its share, per item.
    const auto iconStart = Clock::now();
    constexpr int kIcons = 1000;
    // Asks for file0.dat to file999.dat. Destroying each icon inside the loop keeps handles from
    // piling up, and its cost is part of the figure: 50 ms in total prints as 0.050 ms each.
    for (int i = 0; i < kIcons; ++i) {
        const IconHandle icon =
            platform.shell.GetFileIcon(record.InstallLocation + L"\\file" + std::to_wstring(i) + L".dat", true);
        if (icon != 0) platform.shell.DestroyIcon(icon);
    }
    std::printf("small shell icon of a file: %.3f ms each\n",
                std::chrono::duration<double, std::milli>(Clock::now() - iconStart).count() / kIcons);
    std::printf("raw walk: %zu keys, values and entries, %.1f ms\n", visited, bestRaw);
    std::printf("ScanAll: %zu items, %.1f ms\n", found, bestScan);
    // With 300 ms for the scan and 200 ms for the walk this prints 1.50x.
    std::printf("ratio ScanAll/raw walk: %.2fx\n", bestScan / bestRaw);
    return 0;
}

}  // namespace
}  // namespace zentu

// No argument means 3 rounds. Text that is not a number reads as 0 and is raised to 1, as is a
// negative count.
int main(int argc, char** argv) { return zentu::Run(argc > 1 ? std::max(1, std::atoi(argv[1])) : 3); }
