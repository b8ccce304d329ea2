// File stage speed on the fake file system: ScanFiles over a 20,000-file install folder and large all-users and
// user data trees, against a raw walk that lists the same folders once; and how soon a stop is seen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "scan/families/other_programs.h"
#include "scan/leftover_scanner.h"
#include "scan/protected_items.h"
#include "scan/rule_families.h"

namespace zentu {
namespace {

constexpr wchar_t kInstallFolder[] = L"C:\\Program Files (x86)\\Foo Inc\\Foo";

// The install folder: 400 folders of 50 files. The data trees: 300 other vendors with 10 folders of 10 files in
// the all-users data folder and 100 in the user's, the program's own folders listed last, so the searches for
// its publisher and name go through nearly everything.
void FillFiles(FakeFileSystem& files) {
    files.SetSortListings(true);
    const std::wstring install = kInstallFolder;
    for (int folder = 0; folder < 400; ++folder) {
        const std::wstring sub =
            install + L"\\Part" + std::to_wstring(folder / 20) + L"\\Sub" + std::to_wstring(folder);
        for (int file = 0; file < 50; ++file) files.AddFile(sub + L"\\file" + std::to_wstring(file) + L".dat", "x");
    }
    auto fillVendors = [&files](const std::wstring& base, int vendors) {
        for (int vendor = 0; vendor < vendors; ++vendor) {
            const std::wstring folder = base + L"\\Vendor " + std::to_wstring(vendor);
            for (int product = 0; product < 10; ++product) {
                const std::wstring sub = folder + L"\\Product " + std::to_wstring(product);
                for (int file = 0; file < 10; ++file) files.AddFile(sub + L"\\data" + std::to_wstring(file) + L".bin");
            }
        }
    };
    fillVendors(L"C:\\ProgramData", 300);
    fillVendors(L"C:\\Users\\Tester\\AppData\\Roaming", 100);
    for (int file = 0; file < 200; ++file) {
        files.AddFile(L"C:\\ProgramData\\ZZ Foo Inc\\Foo\\cache" + std::to_wstring(file) + L".bin");
        files.AddFile(L"C:\\Users\\Tester\\AppData\\Roaming\\ZZ Foo Inc\\Foo\\user" + std::to_wstring(file) + L".bin");
    }
}

// The floor: every folder of the trees the stage visits listed once, nothing recorded.
size_t RawWalk(const FileSystem& files) {
    size_t entryCount = 0;
    std::vector<std::wstring> folders{std::wstring(kInstallFolder) + L"\\", L"C:\\ProgramData\\",
                                      L"C:\\Users\\Tester\\AppData\\Roaming\\", L"C:\\Users\\Tester\\Desktop\\",
                                      L"C:\\Users\\Public\\Desktop\\"};
    std::vector<FileEntry> entries;
    for (size_t next = 0; next < folders.size(); ++next) {
        const std::wstring folder = folders[next];
        if (!files.ListFolder(folder, entries).ok()) continue;
        entryCount += entries.size();
        for (const auto& entry : entries) {
            if (entry.IsFolder() && !entry.IsReparsePoint()) folders.push_back(folder + entry.name + L"\\");
        }
    }
    return entryCount;
}

struct Machine {
    Machine() {
        FillFiles(fake.files);
        record.DisplayName = L"Foo";
        record.Publisher = L"ZZ Foo Inc";
        record.InstallLocation = kInstallFolder;
        record.KeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Foo";
    }
    // One file stage, as the scan runs it; the number of items found.
    size_t Scan(std::function<void(TRegeditScanClasses&)> pump = {},
                std::chrono::steady_clock::time_point* returned = nullptr) {
        TRegeditScanClasses scanner(fake.platform(), filter);
        std::vector<TShowRegInfo> regItems;
        std::vector<TFileInfo> fileItems;
        CountingImageList images(4);
        scanner.SetTarget(regItems, fileItems, record, images);
        if (pump) scanner.SetMessagePump([&scanner, pump] { pump(scanner); });
        scanner.State = scan_state::kScanning;
        ScanFiles(scanner, L"Foo", L"");
        if (returned) *returned = std::chrono::steady_clock::now();
        return fileItems.size();
    }
    FakePlatform fake;
    TFileterManage filter;
    TSoftInfo record;
};

Machine& SharedMachine() {
    static Machine machine;
    return machine;
}

void BM_FileStageVsRawWalk(benchmark::State& state) {
    Machine& machine = SharedMachine();
    using Clock = std::chrono::steady_clock;
    Clock::duration raw{}, scan{};
    size_t items = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RawWalk(machine.fake.files));
        const auto t1 = Clock::now();
        items = machine.Scan();
        const auto t2 = Clock::now();
        raw += t1 - t0;
        scan += t2 - t1;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(raw).count() / iterations;
    state.counters["scan_ms"] = std::chrono::duration<double, std::milli>(scan).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(scan) / std::chrono::duration<double>(raw);
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_FileStageVsRawWalk)->Unit(benchmark::kMillisecond);

// From the stop request, made by the message pump half-way through the install folder, to the stage's return.
void BM_FileStageStopLatency(benchmark::State& state) {
    Machine& machine = SharedMachine();
    using Clock = std::chrono::steady_clock;
    Clock::duration latency{};
    for (auto _ : state) {
        int pumps = 0;
        Clock::time_point stopped;
        Clock::time_point returned;
        machine.Scan(
            [&](TRegeditScanClasses& scanner) {
                if (++pumps == 10000) {
                    stopped = Clock::now();
                    scanner.Stop();
                }
            },
            &returned);
        latency += returned - stopped;
    }
    state.counters["stop_us"] =
        std::chrono::duration<double, std::micro>(latency).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FileStageStopLatency)->Unit(benchmark::kMillisecond);

// Reading the install folders of 5,000 other registered programs, which the stage does once per scan.
void BM_OtherInstallFolders(benchmark::State& state) {
    FakePlatform fake;
    const std::wstring uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    for (int i = 0; i < 5000; ++i) {
        const std::wstring path = uninstall + L"Program " + std::to_wstring(i);
        const RootKey root = i % 6 == 5 ? RootKey::CurrentUser : RootKey::LocalMachine;
        fake.registry.SetValue(root, path, RegValue::FromString(L"DisplayName", L"Program " + std::to_wstring(i)));
        fake.registry.SetValue(
            root, path,
            RegValue::FromString(L"InstallLocation", L"C:\\Program Files (x86)\\Vendor\\P" + std::to_wstring(i)));
    }
    TFileterManage filter;
    TRegeditScanClasses scanner(fake.platform(), filter);
    size_t count = 0;
    for (auto _ : state) count = OtherInstallFolders(scanner).size();
    state.counters["folders"] = static_cast<double>(count);
}
BENCHMARK(BM_OtherInstallFolders)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zentu
