// Full leftover scan speed on a fake registry of a real machine's size: ScanAll against a raw walk that reads what
// the scan reads, once each (and against the older, broader walk of all of SOFTWARE, services and HKCU\Software);
// and how soon a stop requested from the message pump ends the scan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "native/scan/recording_platform.h"
#include "platform/fake/fake_platform.h"
#include "scan/leftover_scan_driver.h"
#include "scan/leftover_scanner.h"
#include "scan/protected_items.h"
#include "scan/rule_families.h"
#include "scan/scan_all.h"

namespace zentu {
namespace {

using Clock = std::chrono::steady_clock;

constexpr RegView kView = RegView::Wow64_64;  // a 64-bit program: keys where they are, nothing redirected
// Shared by Files, Program, the software record and RawFiles, so the registry traces, the files
// and the scan target name the same folder. It has no trailing backslash; users append their own.
constexpr wchar_t kInstallFolder[] = L"C:\\Program Files\\Foo Inc\\Foo";
// This prefix and the two below end in a backslash and are relative to a root key, so a sub-path
// is appended directly and kVersion serves both LocalMachine and CurrentUser.
constexpr wchar_t kClasses[] = L"SOFTWARE\\Classes\\";
constexpr wchar_t kVersion[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
constexpr wchar_t kServices[] = L"SYSTEM\\CurrentControlSet\\services\\";

// The multiplier is odd, so i * 2654435761 modulo 2^32 gives a different first group for each i.
// The second group holds the kind, which keeps classes (1), interfaces (2), type libraries (3),
// firewall rules (4) and the scanned program (9) apart. Guid(1, 1) is
// {9E3779B1-0001-4000-8000-000000ABC001}.
std::wstring Guid(uint32_t kind, uint32_t i) {
    // The text takes 38 characters plus the terminator, so 40 is enough as long as kind fits in
    // four hex digits.
    wchar_t text[40];
    // Spread like real class ids, so that names differ from their first characters on.
    swprintf(text, 40, L"{%08X-%04X-4000-8000-%012X}", i * 2654435761u, kind, 0xABC000u + i);
    return text;
}

// Fills the caller's FakePlatform from loop counters alone, with no random input, so each run
// measures the same machine. It keeps only a reference: the platform must outlive the builder, not
// the other way round.
class MachineBuilder {
public:
    explicit MachineBuilder(FakePlatform& fake) : fake_(fake) {}

    void Build() {
        fake_.registry.SetSortSubKeys(true);
        fake_.files.SetSortListings(true);
        Classes();
        Services();
        Vendors();
        Startup();
        Files();
        Program();
    }

private:
    // No step creates a key separately; keys come from the values set in or below them. Writing
    // goes through kView, the view RawTree also reads, so the walks find what was built.
    void Str(RootKey root, const std::wstring& path, const std::wstring& name, const std::wstring& text) {
        fake_.registry.SetValue(root, path, RegValue::FromString(name, text), kView);
    }
    void Dword(RootKey root, const std::wstring& path, const std::wstring& name, uint32_t value) {
        fake_.registry.SetValue(root, path, RegValue::FromDWord(name, value), kView);
    }
    // Sets the default value (the one with the empty name) of a key below the machine's Classes;
    // path is relative to kClasses.
    void Class(const std::wstring& path, const std::wstring& text) {
        Str(RootKey::LocalMachine, kClasses + path, L"", text);
    }
    static std::wstring Vendor(uint32_t i) { return L"Vendor " + std::to_wstring(i); }
    // 500 and 7 share no factor, so 3,500 different folders come up before they repeat:
    // Folder(507) is Vendor 7\Product 3, and Folder(3500) equals Folder(0). None lies inside
    // kInstallFolder, so these entries belong to other programs and the scan has to tell them
    // apart.
    static std::wstring Folder(uint32_t i) {
        return L"C:\\Program Files\\" + Vendor(i % 500) + L"\\Product " + std::to_wstring(i % 7);
    }

    // 12,000 classes with servers (a third with verbs and their commands, a sixth with a local server),
    // 15,000 interfaces, 5,000 type libraries, 3,000 ProgIDs and 3,000 extensions.
    void Classes() {
        for (uint32_t i = 0; i < 12000; ++i) {
            const std::wstring key = L"CLSID\\" + Guid(1, i);
            Class(key, L"Class " + std::to_wstring(i));
            // The module number runs on a different cycle from the folder, so classes sharing a
            // folder can still name different files: class 0 has module0.dll and class 3500, in
            // the same folder, has module3.dll.
            Class(key + L"\\InprocServer32", Folder(i) + L"\\module" + std::to_wstring(i % 13) + L".dll");
            Str(RootKey::LocalMachine, kClasses + key + L"\\InprocServer32", L"ThreadingModel", L"Both");
            // Multiples of 6 are multiples of 3 too, so each of these 2,000 classes with a local
            // server also gets the verbs below.
            if (i % 6 == 0) Class(key + L"\\LocalServer32", Folder(i) + L"\\server.exe");
            if (i % 3 == 0) {
                Class(key + L"\\shell\\open\\command", L"\"" + Folder(i) + L"\\app.exe\" \"%1\"");
                Class(key + L"\\shell\\edit\\command", L"\"" + Folder(i) + L"\\app.exe\" /edit \"%1\"");
            }
            // Must match the ProgID loop further down, which builds names from i * 4. Class 8
            // names Vendor8.Object.1, and that loop's i = 2 writes the same name with a CLSID
            // pointing back to class 8, so the links hold in both directions.
            if (i % 4 == 0) Class(key + L"\\ProgID", L"Vendor" + std::to_wstring(i) + L".Object.1");
            // The remainder keeps the id within the 5,000 libraries built below, so the link leads
            // to an existing key: class 7500 refers to library 2500.
            if (i % 5 == 0) Class(key + L"\\TypeLib", Guid(3, i % 5000));
        }
        for (uint32_t i = 0; i < 15000; ++i) {
            const std::wstring key = L"Interface\\" + Guid(2, i);
            Class(key, L"IInterface" + std::to_wstring(i));
            Class(key + L"\\ProxyStubClsid32", L"{00020424-0000-0000-C000-000000000046}");
            // With 15,000 interfaces over 5,000 libraries, three interfaces share each one: 0,
            // 5000 and 10000 all refer to library 0. The Version value matches the 1.0 key that
            // the library loop creates.
            Class(key + L"\\TypeLib", Guid(3, i % 5000));
            Str(RootKey::LocalMachine, kClasses + key + L"\\TypeLib", L"Version", L"1.0");
        }
        for (uint32_t i = 0; i < 5000; ++i) {
            const std::wstring key = L"TypeLib\\" + Guid(3, i) + L"\\1.0";
            Class(key, L"Library " + std::to_wstring(i));
            Class(key + L"\\0\\win32", Folder(i) + L"\\library.tlb");
            Class(key + L"\\FLAGS", L"0");
            Class(key + L"\\HELPDIR", Folder(i));
        }
        for (uint32_t i = 0; i < 3000; ++i) {
            // The last value, 2999 * 4 = 11996, is still below the 12,000 classes, so each CLSID
            // written here exists.
            const std::wstring progId = L"Vendor" + std::to_wstring(i * 4) + L".Object.1";
            Class(progId, L"Object " + std::to_wstring(i));
            Class(progId + L"\\CLSID", Guid(1, i * 4));
            if (i % 2 == 0) Class(progId + L"\\shell\\open\\command", L"\"" + Folder(i) + L"\\app.exe\" \"%1\"");
            // A third of the ProgIDs also get a name without the version whose CurVer leads to the
            // full one: for i = 3, Vendor12.Object\CurVer holds Vendor12.Object.1.
            if (i % 3 == 0) Class(L"Vendor" + std::to_wstring(i * 4) + L".Object\\CurVer", progId);
            const std::wstring extension = L".e" + std::to_wstring(i);
            // The extension's default value is a ProgID, so going from a file type to its server
            // takes three steps: extension, ProgID, class.
            Class(extension, progId);
            Str(RootKey::LocalMachine, kClasses + extension, L"Content Type", L"application/x-e" + std::to_wstring(i));
        }
        // Six types with 20 handlers and 20 verbs each. A handler is a bare class id (at most
        // number 133, so it exists), which has to be looked up under CLSID to reach a file, while
        // a verb holds its path directly.
        for (const wchar_t* type : {L"*", L"Directory", L"Folder", L"Drive", L"lnkfile", L"exefile"}) {
            for (uint32_t i = 0; i < 20; ++i) {
                Class(std::wstring(type) + L"\\shellex\\ContextMenuHandlers\\Handler" + std::to_wstring(i),
                      Guid(1, i * 7));
                Class(std::wstring(type) + L"\\shell\\verb" + std::to_wstring(i) + L"\\command",
                      Folder(i) + L"\\x.exe");
            }
        }
    }

    // 1,000 services with their values, a quarter with a legacy device key; event sources and firewall rules.
    void Services() {
        for (uint32_t i = 0; i < 1000; ++i) {
            // The parentheses make the inner sum a std::wstring first; without them two plain
            // character pointers would be added, which does not compile.
            const std::wstring key = kServices + (L"Service" + std::to_wstring(i));
            Str(RootKey::LocalMachine, key, L"ImagePath", Folder(i) + L"\\svc" + std::to_wstring(i) + L".exe");
            Str(RootKey::LocalMachine, key, L"DisplayName", L"Service " + std::to_wstring(i));
            Str(RootKey::LocalMachine, key, L"ObjectName", L"LocalSystem");
            Str(RootKey::LocalMachine, key, L"Description", L"Keeps product " + std::to_wstring(i) + L" running");
            // Start cycles through 2, 3 and 4, so the services are not all alike: Service4 gets 3.
            Dword(RootKey::LocalMachine, key, L"Start", 2 + i % 3);
            Dword(RootKey::LocalMachine, key, L"Type", 16);
            Dword(RootKey::LocalMachine, key, L"ErrorControl", 1);
            Str(RootKey::LocalMachine, key + L"\\Parameters", L"ServiceDll", Folder(i) + L"\\svc.dll");
            if (i % 4 == 0) {
                Dword(RootKey::LocalMachine, key + L"\\Enum", L"Count", 1);
                Str(RootKey::LocalMachine, key + L"\\Enum", L"0",
                    L"Root\\LEGACY_SERVICE" + std::to_wstring(i) + L"\\0000");
            }
        }
        // Two shapes of data from one loop: each event source is a key of its own, while the
        // firewall rules are 800 values in a single key, with the path buried inside a longer
        // text. Both lie below the services key, so a walk of that tree covers them.
        for (uint32_t i = 0; i < 800; ++i) {
            Str(RootKey::LocalMachine, std::wstring(kServices) + L"eventlog\\Application\\Source" + std::to_wstring(i),
                L"EventMessageFile", Folder(i) + L"\\messages.dll");
            Str(RootKey::LocalMachine,
                std::wstring(kServices) + L"SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules", Guid(4, i),
                L"v2.10|Action=Allow|Active=TRUE|Dir=In|App=" + Folder(i) + L"\\app.exe|");
        }
    }

    // 500 vendor keys holding 50,000 values: five products each with a settings key of ten values and nine
    // values of their own.
    void Vendors() {
        // The DWORD counts as well: 9 texts, Installed and 10 settings make 20 values a product,
        // 100 a vendor and 50,000 over the 500 vendors. The CurrentUser value at the end of the
        // loop comes on top.
        for (uint32_t v = 0; v < 500; ++v) {
            for (uint32_t p = 0; p < 5; ++p) {
                const std::wstring product = L"SOFTWARE\\" + Vendor(v) + L"\\Product " + std::to_wstring(p);
                // Since p is below 7, (v * 7 + p) % 7 is p, so the folder's product number agrees
                // with the key's while its vendor mostly differs: vendor 100, product 3 gives
                // Folder(703), which is Vendor 203\Product 3.
                for (uint32_t n = 0; n < 9; ++n)
                    Str(RootKey::LocalMachine, product, L"Value" + std::to_wstring(n),
                        Folder(v * 7 + p) + L"\\v" + std::to_wstring(n));
                Dword(RootKey::LocalMachine, product, L"Installed", 1);
                for (uint32_t n = 0; n < 10; ++n)
                    Str(RootKey::LocalMachine, product + L"\\Settings", L"Setting" + std::to_wstring(n),
                        L"text " + std::to_wstring(n));
            }
            Str(RootKey::CurrentUser, L"Software\\" + Vendor(v) + L"\\Product 0", L"LastFolder", Folder(v));
        }
    }

    void Startup() {
        for (uint32_t i = 0; i < 40; ++i) {
            Str(RootKey::LocalMachine, std::wstring(kVersion) + L"Run", L"Tray" + std::to_wstring(i),
                Folder(i) + L"\\tray.exe");
            Str(RootKey::CurrentUser, std::wstring(kVersion) + L"Run", L"Agent" + std::to_wstring(i),
                Folder(i) + L"\\agent.exe");
        }
        for (uint32_t i = 0; i < 300; ++i) {
            // Each program has its own key here, with the path in the default value.
            Str(RootKey::LocalMachine, std::wstring(kVersion) + L"App Paths\\app" + std::to_wstring(i) + L".exe", L"",
                Folder(i) + L"\\app.exe");
            // Here the path is the name of the value and its data is just a title, so a search
            // through data alone would not find it. All 300 sit in one key.
            Str(RootKey::CurrentUser, L"Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache",
                Folder(i) + L"\\app" + std::to_wstring(i) + L".exe", L"App " + std::to_wstring(i));
        }
    }

    // A 20,000-file install folder, and data trees of 300 vendors in ProgramData and 100 in AppData.
    void Files() {
        const std::wstring install = kInstallFolder;
        // 400 folders of 50 files make the 20,000. Sub numbers run on across the Part folders, 20
        // to each: folder 45 is Part2\Sub45.
        for (int folder = 0; folder < 400; ++folder) {
            const std::wstring sub =
                install + L"\\Part" + std::to_wstring(folder / 20) + L"\\Sub" + std::to_wstring(folder);
            for (int file = 0; file < 50; ++file)
                fake_.files.AddFile(sub + L"\\file" + std::to_wstring(file) + L".dat", "x");
        }
        // Each vendor gets 10 products of 10 files, so the calls below add 30,000 files under
        // ProgramData and 10,000 under AppData, none of them belonging to the scanned program.
        auto fillVendors = [this](const std::wstring& base, int vendors) {
            for (int vendor = 0; vendor < vendors; ++vendor) {
                for (int product = 0; product < 10; ++product) {
                    const std::wstring sub = base + L"\\" + Vendor(vendor) + L"\\Product " + std::to_wstring(product);
                    for (int file = 0; file < 10; ++file)
                        fake_.files.AddFile(sub + L"\\data" + std::to_wstring(file) + L".bin");
                }
            }
        };
        fillVendors(fake_paths::kProgramData, 300);
        fillVendors(fake_paths::kAppData, 100);
        // The program's own data, under the publisher and display name that Machine puts in the
        // record and outside the install folder.
        for (int file = 0; file < 200; ++file) {
            fake_.files.AddFile(std::wstring(fake_paths::kProgramData) + L"\\Foo Inc\\Foo\\cache" +
                                std::to_wstring(file) + L".bin");
            fake_.files.AddFile(std::wstring(fake_paths::kAppData) + L"\\Foo Inc\\Foo\\user" + std::to_wstring(file) +
                                L".bin");
        }
    }

    // What the scanned program itself left, so that every rule family has something to list.
    void Program() {
        const std::wstring folder = kInstallFolder;
        // Kind 9 is used nowhere else, so these ids cannot coincide with a filler class, interface
        // or library.
        const std::wstring clsid = Guid(9, 1), typeLib = Guid(9, 2);
        Class(L"CLSID\\" + clsid + L"\\InprocServer32", folder + L"\\foo.dll");
        Class(L"CLSID\\" + clsid + L"\\ProgID", L"Foo.Document.1");
        Class(L"CLSID\\" + clsid + L"\\TypeLib", typeLib);
        Class(L"Foo.Document.1\\CLSID", clsid);
        Class(L"TypeLib\\" + typeLib + L"\\1.0\\0\\win32", folder + L"\\foo.tlb");
        // The interface holds no path. Its one tie to the program is the type library id, whose
        // win32 key names foo.tlb in the install folder.
        Class(L"Interface\\" + Guid(9, 3) + L"\\TypeLib", typeLib);
        Str(RootKey::LocalMachine, std::wstring(kServices) + L"FooSvc", L"ImagePath", folder + L"\\foosvc.exe");
        Str(RootKey::LocalMachine, std::wstring(kVersion) + L"Run", L"FooTray", folder + L"\\tray.exe");
        Str(RootKey::LocalMachine, std::wstring(kVersion) + L"App Paths\\foo.exe", L"", folder + L"\\foo.exe");
        Str(RootKey::LocalMachine, L"SOFTWARE\\Foo Inc\\Foo", L"InstallDir", folder);
    }

    FakePlatform& fake_;
};

// Every key of one tree opened once, its values and sub-keys read in one call each; the number of keys and values.
size_t RawTree(Registry& registry, RootKey root, const std::wstring& top) {
    size_t visited = 0;
    std::vector<std::wstring> names;
    std::vector<RegValue> values;
    // A list of pending paths replaces recursion, so the depth of the tree does not matter. The
    // last one added is taken first, which keeps the walk depth-first.
    std::vector<std::wstring> keys{top};
    while (!keys.empty()) {
        // Moved out before pop_back destroys the element; path is still needed below to build the
        // sub-keys' paths while keys grows.
        const std::wstring path = std::move(keys.back());
        keys.pop_back();
        auto key = registry.OpenKey(root, path, kView, RegAccess::Read);
        // A key that cannot be opened is neither counted nor followed, so a missing top gives 0.
        if (!key) continue;
        key->EnumValues(values);
        key->EnumSubKeys(names);
        // One for the key itself plus its values: a key with three values adds 4.
        visited += 1 + values.size();
        for (const auto& name : names) keys.push_back(path + L"\\" + name);
    }
    return visited;
}

// Every folder below the file stage's trees listed once; the number of entries.
size_t RawFiles(const FileSystem& files) {
    size_t visited = 0;
    // Each path in this list ends in a backslash, here and where sub-folders are appended, so a
    // child is simply folder + name + backslash.
    std::vector<std::wstring> folders{
        std::wstring(kInstallFolder) + L"\\", std::wstring(fake_paths::kProgramData) + L"\\",
        std::wstring(fake_paths::kAppData) + L"\\", std::wstring(fake_paths::kDesktop) + L"\\",
        std::wstring(fake_paths::kCommonDesktop) + L"\\"};
    std::vector<FileEntry> entries;
    // The list grows while it is walked, so it is indexed and its size read anew each time;
    // iterators would become invalid when push_back reallocates.
    for (size_t next = 0; next < folders.size(); ++next) {
        // A copy for the same reason: a reference into folders could dangle after the first
        // push_back below.
        const std::wstring folder = folders[next];
        if (!files.ListFolder(folder, entries).ok()) continue;
        visited += entries.size();
        for (const auto& entry : entries) {
            // Reparse points are counted but not entered, so a link back to a parent folder cannot
            // make the walk endless.
            if (entry.IsFolder() && !entry.IsReparsePoint()) folders.push_back(folder + entry.name + L"\\");
        }
    }
    return visited;
}

// Every key below the areas the scan reads and every folder of the file stage, visited once: more than the scan
// reads, kept for comparison with earlier figures.
size_t BroadRawWalk(Registry& registry, const FileSystem& files) {
    // The sum mixes registry keys, values and file entries, so it shows the amount of work and is
    // not comparable with an item count. SOFTWARE already contains Classes.
    return RawTree(registry, RootKey::LocalMachine, L"SOFTWARE") +
           RawTree(registry, RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\services") +
           RawTree(registry, RootKey::CurrentUser, L"Software") + RawFiles(files);
}

// The fake machine together with the program to look for. The benchmarks share one instance, so
// they must not change it: a benchmark needing another record copies this one.
struct Machine {
    Machine() {
        MachineBuilder(fake).Build();
        // Build writes no uninstall key, so the record is filled in by hand. Its names and folder
        // must agree with what Program and Files created, or the scan would have nothing of its
        // own to find.
        record.DisplayName = L"Foo";
        record.Publisher = L"Foo Inc";
        record.InstallLocation = kInstallFolder;
        record.RootKeyName = L"HKEY_LOCAL_MACHINE";
        record.KeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Foo";
        record.IsX64 = true;
        records.Append(record);
    }
    // One full scan; the number of items found.
    size_t ScanAll() { return ScanAll(fake.platform()); }
    // Taking the platform as a parameter lets ScanReads send the very same scan through a
    // recorder. Scanner and lists are new on each call, so nothing found earlier is counted again.
    size_t ScanAll(const Platform& platform) {
        TRegeditScanClasses scanner(platform, filter);
        std::vector<TShowRegInfo> regItems;
        std::vector<TFileInfo> fileItems;
        CountingImageList images(4);
        scanner.SetTarget(regItems, fileItems, record, images);
        scanner.ScanAll();
        // Counted before Clear, so the result does not depend on what Clear does to the lists.
        const size_t found = regItems.size() + fileItems.size();
        // The lists and images are declared after the scanner and so destroyed before it; Clear
        // runs while they still exist.
        scanner.Clear();
        return found;
    }
    FakePlatform fake;
    TFileterManage filter;
    TSoftInfo record;
    SoftwareRecords records;
};

// Built on first use and kept for the whole process. The benchmarks call this ahead of their
// timing loops, so the cost of building stays out of the figures.
Machine& SharedMachine() {
    static Machine machine;
    return machine;
}

// The floor: what one scan reads (noted on a recording platform), each read once.
const recording::ReadPlan& ScanReads(Machine& machine) {
    // The lambda runs once, on the first call; later calls return the same plan whatever machine
    // they pass. The recorded scan must finish before DistinctReads is asked for, since the plan
    // consists of what that scan read.
    static const recording::ReadPlan reads = [&machine] {
        recording::ReadLog log;
        recording::RecordingPlatform recorder(machine.fake.platform(), log);
        machine.ScanAll(recorder.platform());
        return recording::ReadPlan(log.DistinctReads());
    }();
    return reads;
}

void BM_ScanAllVsRawWalk(benchmark::State& state) {
    Machine& machine = SharedMachine();
    // Obtained before the loop, so the recording scan is not part of a measured iteration.
    const recording::ReadPlan& reads = ScanReads(machine);
    Clock::duration broadRaw{}, raw{}, scan{};
    size_t items = 0, broadVisited = 0, visited = 0;
    for (auto _ : state) {
        // Four clock readings bound three adjacent stretches: broad walk, planned reads, scan.
        // Doing all three in each iteration exposes them to the same conditions on the host.
        const auto t0 = Clock::now();
        broadVisited = BroadRawWalk(machine.fake.registry, machine.fake.files);
        const auto t1 = Clock::now();
        visited = reads.Run(machine.fake.platform());
        const auto t2 = Clock::now();
        items = machine.ScanAll();
        const auto t3 = Clock::now();
        broadRaw += t1 - t0;
        raw += t2 - t1;
        scan += t3 - t2;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["broad_raw_ms"] = std::chrono::duration<double, std::milli>(broadRaw).count() / iterations;
    state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(raw).count() / iterations;
    state.counters["scan_ms"] = std::chrono::duration<double, std::milli>(scan).count() / iterations;
    // Both sums cover the same iterations, so the ratios need no division by the count.
    state.counters["ratio_broad"] = std::chrono::duration<double>(scan) / std::chrono::duration<double>(broadRaw);
    // Scan time over the time of its own distinct reads: 1 would mean that matching and repeated
    // reads cost nothing, and 3 that the scan takes three times its floor.
    state.counters["ratio"] = std::chrono::duration<double>(scan) / std::chrono::duration<double>(raw);
    state.counters["items"] = static_cast<double>(items);
    state.counters["broad_visited"] = static_cast<double>(broadVisited);
    state.counters["visited"] = static_cast<double>(visited);
}
// An iteration contains both walks as well as the scan, so the benchmark's own time column is
// their total; scan_ms is the figure for the scan. The fixed count overrides the library's own
// choice of iterations.
BENCHMARK(BM_ScanAllVsRawWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

// A program registered at the drive root: the whole road through the driver (with the ownership check), against
// the same program registered at its own folder. The broad location must cost no more than a normal scan.
void BM_DriveRootLocationVsOwnFolder(benchmark::State& state) {
    Machine& machine = SharedMachine();
    auto scan = [&machine](const std::wstring& location) {
        // A copy, so the location set here does not leak into the shared machine.
        TSoftInfo record = machine.record;
        record.InstallLocation = location;
        // Set for both locations, so InstallLocation is the one field that differs between the two
        // runs. It still points to the real folder when the location is C:\.
        record.UninstallString = L"\"" + std::wstring(kInstallFolder) + L"\\uninst.exe\"";
        // This set-up falls inside the timed stretch, but equally for both locations.
        SoftwareRecords records;
        records.Append(record);
        TLeftoverScanDriver driver(machine.fake.platform(), records, machine.filter);
        ReviewTree tree;
        CountingImageList images(4);
        return driver.ScanLeftovers(0, tree, L"", images);
    };
    Clock::duration root{}, own{};
    int rootItems = 0, ownItems = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ownItems = scan(kInstallFolder);
        const auto t1 = Clock::now();
        rootItems = scan(L"C:\\");
        const auto t2 = Clock::now();
        own += t1 - t0;
        root += t2 - t1;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["own_folder_ms"] = std::chrono::duration<double, std::milli>(own).count() / iterations;
    state.counters["drive_root_ms"] = std::chrono::duration<double, std::milli>(root).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(root) / std::chrono::duration<double>(own);
    // The two item counts stand beside the times because a ratio near 1 means little if one of the
    // runs found far less.
    state.counters["own_folder_items"] = ownItems;
    state.counters["drive_root_items"] = rootItems;
}
BENCHMARK(BM_DriveRootLocationVsOwnFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

// Where the time goes: each step of the full scan's list timed on its own, run in order on one scanner with the
// state ScanAll sets up, so that every step sees what the earlier ones found.
void BM_ScanAllSteps(benchmark::State& state) {
    Machine& machine = SharedMachine();
    const auto& steps = ScanAllSteps();
    // One slot per step, summed over the iterations and divided at the end.
    std::vector<double> stepMs(steps.size(), 0.0);
    for (auto _ : state) {
        // A new scanner and new lists per iteration: later steps build on earlier results, so
        // leftovers from the previous round would change what they do.
        TRegeditScanClasses scanner(machine.fake.platform(), machine.filter);
        std::vector<TShowRegInfo> regItems;
        std::vector<TFileInfo> fileItems;
        CountingImageList images(4);
        scanner.SetTarget(regItems, fileItems, machine.record, images);
        AddLabelGroup(scanner.Category(ScanCategory::ToolbarLabel), L"Toolbar");
        AddLabelGroup(scanner.Category(ScanCategory::ExtensionsLabel), L"Extensions");
        AddLabelGroup(scanner.Category(ScanCategory::WebBrowserLabel), L"WebBrowser");
        scanner.State = scan_state::kScanning;
        ScanAllContext context;
        // After SetTarget, which hands the scanner its record, and before packedCode, which is
        // computed from keyName.
        context.keyName = UninstallKeyName(scanner.UninstallKeyPath);
        context.packedCode = PackGuid(context.keyName);
        for (size_t i = 0; i < steps.size(); ++i) {
            // The clock restarts for each step, so the preparation above and the bookkeeping
            // between steps are left out.
            const auto t0 = Clock::now();
            steps[i].run(scanner, context);
            stepMs[i] += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        }
        scanner.Clear();
    }
    // The raw walks of the largest families' areas, for a ratio per family.
    auto timeMs = [](const std::function<void()>& walk) {
        const auto t0 = Clock::now();
        walk();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    Registry& registry = machine.fake.registry;
    state.counters["raw_CLSID_ms"] =
        timeMs([&] { RawTree(registry, RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID"); });
    state.counters["raw_Interface_TypeLib_ms"] = timeMs([&] {
        RawTree(registry, RootKey::LocalMachine, L"SOFTWARE\\Classes\\Interface");
        RawTree(registry, RootKey::LocalMachine, L"SOFTWARE\\Classes\\TypeLib");
    });
    // This tree contains CLSID, Interface and TypeLib, so its time overlaps the two counters above
    // and must not be added to them.
    state.counters["raw_Classes_ms"] = timeMs([&] { RawTree(registry, RootKey::LocalMachine, L"SOFTWARE\\Classes"); });
    // What the class-key step pays beyond the walk: it reads the sub-key names of every class key to test for
    // CurVer, CLSID and shell, and the CLSID, Interface and TypeLib keys are class keys too.
    state.counters["enum_CLSID_Interface_TypeLib_ms"] = timeMs([&] {
        std::vector<std::wstring> names;
        for (const wchar_t* big : {L"CLSID", L"Interface", L"TypeLib"}) {
            auto key = registry.OpenKey(RootKey::LocalMachine, std::wstring(kClasses) + big, kView, RegAccess::Read);
            // One call per key returns the names without opening the sub-keys: 12,001 under CLSID,
            // 15,001 under Interface and 5,001 under TypeLib, each including the scanned program's
            // own.
            if (key) key->EnumSubKeys(names);
        }
    });
    state.counters["raw_files_ms"] = timeMs([&] { RawFiles(machine.fake.files); });
    const double iterations = static_cast<double>(state.iterations());
    for (size_t i = 0; i < steps.size(); ++i) {
        // Counters are ordered by name, so the leading zero keeps them in step order: 02_ comes
        // before 10_, whereas 2_ would come after it. This holds for up to 100 steps.
        std::string name = (i < 10 ? "0" : "") + std::to_string(i) + "_";
        // Narrowed character by character, which keeps the text intact only for plain ASCII step
        // names.
        for (const wchar_t* c = steps[i].name; *c; ++c) name += static_cast<char>(*c);
        state.counters[name + "_ms"] = stepMs[i] / iterations;
    }
}
BENCHMARK(BM_ScanAllSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// A stop requested by the message pump the given share of a full scan's time after the start: the time from
// the request to ScanLeftovers' return, and the longest stretch without a pump call (how late a Cancel is seen).
void BM_ScanStopLatency(benchmark::State& state) {
    Machine& machine = SharedMachine();
    // One uninterrupted scan, timed beforehand, gives the scale for the stop. It runs the scanner
    // directly, without the driver.
    const auto full = [&machine] {
        const auto t0 = Clock::now();
        machine.ScanAll();
        return Clock::now() - t0;
    }();
    // The argument is a percentage. Multiplying first keeps the integer division from losing
    // precision: 400 ms with 25 gives 100 ms.
    const auto stopAfter = full * state.range(0) / 100;
    TFileterManage filter;
    double worstStopMs = 0, worstGapMs = 0;
    int added = 0;
    for (auto _ : state) {
        // A new driver for each iteration, so a stop requested in one round cannot affect the
        // next.
        TLeftoverScanDriver driver(machine.fake.platform(), machine.records, filter);
        const auto start = Clock::now();
        // A default time_point means that no stop has been requested yet. lastPump begins at
        // start, so the wait for the first pump call counts as a gap too.
        Clock::time_point requested{}, lastPump = start;
        Clock::duration gap{};
        driver.SetMessagePump([&] {
            const auto now = Clock::now();
            gap = std::max(gap, now - lastPump);
            lastPump = now;
            // The first test lets the request happen once. Otherwise later pump calls would move
            // requested forward and make the stop look faster than it was.
            if (requested == Clock::time_point{} && now - start >= stopAfter) {
                // Noted before the call, so the time spent in StopLeftoverScan itself is included.
                requested = now;
                driver.StopLeftoverScan();
            }
        });
        ReviewTree tree;
        CountingImageList images(4);
        added += driver.ScanLeftovers(0, tree, L"", images);
        const auto returned = Clock::now();
        // If the scan ended before a pump call reached the chosen moment, there is no latency to
        // measure, and subtracting the default time_point would give a meaningless figure.
        if (requested != Clock::time_point{})
            worstStopMs =
                std::max(worstStopMs, std::chrono::duration<double, std::milli>(returned - requested).count());
        // Worst case over the iterations and not an average, because one long stretch is what a
        // waiting user notices.
        worstGapMs = std::max(worstGapMs, std::chrono::duration<double, std::milli>(gap).count());
    }
    state.counters["stop_ms"] = worstStopMs;
    state.counters["max_pump_gap_ms"] = worstGapMs;
    state.counters["items_added"] = added;  // 0: a stopped scan adds nothing
}
// Each Arg is a separate run, with its percentage read through state.range(0), so stops early,
// midway and late in the scan are reported apart.
BENCHMARK(BM_ScanStopLatency)->Arg(5)->Arg(25)->Arg(50)->Arg(75)->Arg(90)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zentu
