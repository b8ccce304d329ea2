// scan_bench_tool.exe [ROUNDS]: under Wine, the full leftover scan of "Scan Bench Target" (bench_scan.sh imports
// it) against raw walks through the same seam, both in this process, so that process start-up and output stay out
// of the figures. The raw walk reads exactly what one scan read (each key, value, folder and file query once, as
// noted on a recording platform); the old walk of all of SOFTWARE, services and HKCU\Software is kept beside it
// for comparison. Prints the medians of ROUNDS interleaved rounds, the ratios, and the longest gap between two
// message pumps of the scan, per step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../native/scan/recording_platform.h"
#include "platform/win32/win32_platform.h"
#include "scan/leftover_scanner.h"
#include "scan/protected_items.h"
#include "scan/rule_families.h"
#include "scan/scan_all.h"

namespace zentu {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n == 0 ? 0 : n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// The longest time between two calls of the pump, the scan's start and end counted as calls.
struct PumpGaps {
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
    size_t pumps = 0;
    void Pump() {
        const auto now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        ++pumps;
    }
};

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

// SetTarget and ScanAll on a fresh scanner, as a scan of the console does; the number of items found.
size_t ScanOnce(const Platform& platform, const TFileterManage& filter, const TSoftInfo& record, PumpGaps* gaps) {
    TRegeditScanClasses scanner(platform, filter);
    if (gaps) scanner.SetMessagePump([gaps] { gaps->Pump(); });
    std::vector<TShowRegInfo> regItems;
    std::vector<TFileInfo> fileItems;
    CountingImageList images(4);
    scanner.SetTarget(regItems, fileItems, record, images);
    scanner.ScanAll();
    if (gaps) gaps->Pump();
    const size_t found = regItems.size() + fileItems.size();
    scanner.Clear();
    return found;
}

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
    // What one scan reads, noted once; the raw walk repeats exactly that.
    recording::ReadLog log;
    recording::RecordingPlatform recorder(platform, log);
    const size_t recordedItems = ScanOnce(recorder.platform(), filter, record, nullptr);
    const recording::ReadPlan scanReads(log.DistinctReads());

    std::vector<double> oldRaw, raw, scan, gaps;
    size_t oldVisited = 0, visited = 0, found = 0, pumps = 0;
    for (int round = 0; round < rounds; ++round) {  // interleaved: a change in the load slows all alike
        auto t0 = Clock::now();
        oldVisited = RawTree(platform.registry, RootKey::LocalMachine, L"SOFTWARE") +
                     RawTree(platform.registry, RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\services") +
                     RawTree(platform.registry, RootKey::CurrentUser, L"Software") +
                     RawFiles(platform, record.InstallLocation);
        oldRaw.push_back(Ms(Clock::now() - t0));

        t0 = Clock::now();
        visited = scanReads.Run(platform);
        raw.push_back(Ms(Clock::now() - t0));

        PumpGaps pumpGaps;
        t0 = Clock::now();
        found = ScanOnce(platform, filter, record, &pumpGaps);
        scan.push_back(Ms(Clock::now() - t0));
        gaps.push_back(Ms(pumpGaps.longest));
        pumps = pumpGaps.pumps;
    }
    // Each step of the scan's list on its own, in order on one scanner, as ScanAll sets it up, with the longest
    // gap between two pumps inside it (its start and end counted as pumps).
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
    context.keyName = UninstallKeyName(scanner.UninstallKeyPath);
    context.packedCode = PackGuid(context.keyName);
    PumpGaps stepGaps;
    scanner.SetMessagePump([&stepGaps] { stepGaps.Pump(); });
    for (const auto& step : ScanAllSteps()) {
        stepGaps = PumpGaps{};
        const auto t0 = Clock::now();
        step.run(scanner, context);
        const double elapsed = Ms(Clock::now() - t0);
        stepGaps.Pump();
        std::printf("  %-20ls %9.1f ms, longest gap between pumps %7.1f ms\n", step.name, elapsed,
                    Ms(stepGaps.longest));
    }
    scanner.Clear();
    // The file stage asks the shell for each listed file's small icon: its share, per item.
    const auto iconStart = Clock::now();
    constexpr int kIcons = 1000;
    for (int i = 0; i < kIcons; ++i) {
        const IconHandle icon =
            platform.shell.GetFileIcon(record.InstallLocation + L"\\file" + std::to_wstring(i) + L".dat", true);
        if (icon != 0) platform.shell.DestroyIcon(icon);
    }
    std::printf("small shell icon of a file: %.3f ms each\n", Ms(Clock::now() - iconStart) / kIcons);
    std::printf("medians of %d rounds:\n", rounds);
    std::printf("old raw walk (all of SOFTWARE, services, HKCU\\Software, files): %zu items, %.1f ms\n", oldVisited,
                Median(oldRaw));
    std::printf("raw walk (what the scan reads, %zu distinct reads): %zu items, %.1f ms\n", log.DistinctReads().size(),
                visited, Median(raw));
    std::printf("ScanAll: %zu items (%zu when recorded), %zu pumps, %.1f ms\n", found, recordedItems, pumps,
                Median(scan));
    std::printf("ratio ScanAll/old raw walk: %.2fx\n", Median(scan) / Median(oldRaw));
    std::printf("ratio ScanAll/raw walk: %.2fx\n", Median(scan) / Median(raw));
    std::printf("longest gap between two pumps: median %.1f ms, worst %.1f ms\n", Median(gaps),
                *std::max_element(gaps.begin(), gaps.end()));
    return 0;
}

}  // namespace
}  // namespace zentu

// No argument means 3 rounds. Text that is not a number reads as 0 and is raised to 1, as is a
// negative count.
int main(int argc, char** argv) { return zentu::Run(argc > 1 ? std::max(1, std::atoi(argv[1])) : 3); }
