// Inventory speed on the fake registry: collecting 5,000 uninstall entries against a raw walk of the
// same keys, and filling a view with a search text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "inventory/software_info.h"
#include "inventory/uninstall_keys.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

// Builds one fake machine with a large uninstall list and times four kinds of work on it: a bare
// registry walk, software collection, the two alternating, and filling a view with and without a
// search text. FillRegistry derives every entry from its index by remainders, so each run sees the
// same data. The machine is built on first use and then shared, so a benchmark must leave its
// registry as it found it. Set-up stays ahead of the timed loops, and counters are written after
// them.
constexpr int kEntryCount = 5000;
constexpr wchar_t kUninstallPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

const wchar_t* const kPublishers[] = {L"Acme Software",       L"Contoso Ltd.",          L"Fabrikam, Inc.",
                                      L"Northwind Traders",   L"Microsoft Corporation", L"Tailspin Toys",
                                      L"Wide World Importers"};
const wchar_t* const kWords[] = {L"Photo", L"Video",  L"Office", L"Studio",  L"Player",    L"Editor", L"Runtime",
                                 L"Tools", L"Driver", L"Suite",  L"Manager", L"Converter", L"Viewer", L"Sync"};

// Distinct indexes give distinct codes: 3 becomes {10000003-1234-5678-9ABC-000000ABC003}. The text
// is 38 characters, so with its terminator it fits the buffer of 40.
std::wstring ProductCode(int i) {
    wchar_t code[40];
    swprintf(code, 40, L"{%08X-1234-5678-9ABC-%012X}", 0x10000000 + i, 0xABC000 + i);
    return code;
}

// 5,000 registrations as installers write them: about a third installer packages named by their
// product code, the rest with their own key names; a sixth in the user root; some 250 publishers with
// about 20 products each; an install folder named by 60% of them, of which most exist; a few updates
// and system components.
void FillRegistry(FakePlatform& fake) {
    for (int i = 0; i < kEntryCount; ++i) {
        const bool msi = i % 3 == 0;
        // Remainder 5 of 6 is also remainder 2 of 3, so a user-root entry is never an installer
        // package.
        const RootKey root = i % 6 == 5 ? RootKey::CurrentUser : RootKey::LocalMachine;
        // The index at the end keeps names, and so key names and folders, unique although the word
        // pairs repeat after 196 entries. Index 20 gives "Runtime Video 20".
        const std::wstring name =
            std::wstring(kWords[i % 14]) + L" " + kWords[(i / 14) % 14] + L" " + std::to_wstring(i);
        // 7 and 36 share no factor, so the pairs run through all 252 combinations before one
        // repeats: entries 0 and 252 are both from "Acme Software 0".
        const std::wstring publisher = std::wstring(kPublishers[i % 7]) + L" " + std::to_wstring(i % 36);
        const std::wstring folder = L"C:\\Program Files (x86)\\" + publisher + L"\\" + name;
        const std::wstring keyName = msi ? ProductCode(i) : name;
        const std::wstring path = std::wstring(kUninstallPath) + L"\\" + keyName;
        const bool namesFolder = i % 5 < 3;
        // A multiple of 20 is also a multiple of 5, so each of the 250 folders left out belongs to
        // an entry that names its folder: 250 of the 3,000 named ones are missing.
        if (i % 20 != 0) fake.files.AddFolder(folder);

        // Thirteen values common to every entry. The date pads months 1 to 9 with a zero and takes
        // a day from 10 to 18, so it always has eight digits: index 20 gives 20230912. An update
        // changes only the display name; its key and folder keep the generated name.
        std::vector<RegValue> values{
            RegValue::FromString(L"DisplayName",
                                 i % 97 == 0 ? L"Security Update (KB" + std::to_wstring(i) + L")" : name),
            RegValue::FromString(L"DisplayVersion", std::to_wstring(i % 9) + L"." + std::to_wstring(i % 13) + L".2024"),
            RegValue::FromString(L"Publisher", publisher),
            RegValue::FromString(L"InstallDate", L"2023" + std::wstring(i % 12 < 9 ? L"0" : L"") +
                                                     std::to_wstring(i % 12 + 1) + L"1" + std::to_wstring(i % 9)),
            RegValue::FromDWord(L"EstimatedSize", static_cast<uint32_t>(1000 + (i * 7919) % 200000)),
            RegValue::FromString(L"DisplayIcon", folder + L"\\app.exe,0"),
            RegValue::FromString(L"HelpLink", L"https://support.example.com/" + std::to_wstring(i)),
            RegValue::FromString(L"URLInfoAbout", L"https://www.example.com/"),
            RegValue::FromDWord(L"NoModify", 1),
            RegValue::FromDWord(L"NoRepair", 1),
            RegValue::FromDWord(L"Language", 1033),
            RegValue::FromDWord(L"VersionMajor", static_cast<uint32_t>(i % 9)),
            RegValue::FromDWord(L"VersionMinor", static_cast<uint32_t>(i % 13)),
        };
        // The trailing backslash differs from the form passed to AddFolder, so a reader of this
        // value meets both spellings of one folder.
        if (namesFolder) values.push_back(RegValue::FromString(L"InstallLocation", folder + L"\\"));
        if (msi) {
            values.push_back(
                RegValue::FromString(L"UninstallString", L"MsiExec.exe /I" + keyName, RegType::ExpandString));
            values.push_back(RegValue::FromString(L"ModifyPath", L"MsiExec.exe /I" + keyName, RegType::ExpandString));
            values.push_back(RegValue::FromDWord(L"WindowsInstaller", 1));
            values.push_back(RegValue::FromString(L"Comments", L"Installed by the package"));
            // Multiples of 30 are multiples of 3 too, so testing inside this branch loses none:
            // 167 entries are marked. In total the loop writes 88,167 values.
            if (i % 30 == 0) values.push_back(RegValue::FromDWord(L"SystemComponent", 1));
        } else {
            values.push_back(RegValue::FromString(L"UninstallString", L"\"" + folder + L"\\unins000.exe\""));
            values.push_back(
                RegValue::FromString(L"QuietUninstallString", L"\"" + folder + L"\\unins000.exe\" /SILENT"));
            values.push_back(RegValue::FromString(L"Inno Setup: App Path", folder));
            values.push_back(RegValue::FromString(L"Inno Setup: Language", L"english"));
        }
        fake.registry.AddKey(root, path);
        for (const RegValue& value : values) fake.registry.SetValue(root, path, value);
    }
}

// The floor: each key of both roots opened once, its values and subkeys read, nothing decoded.
size_t RawWalk(Registry& registry) {
    // The sum is returned so that the caller has a result to hand to DoNotOptimize; otherwise the
    // walk's reads could count as unused work.
    size_t valueCount = 0;
    std::vector<std::wstring> subKeys;
    std::vector<RegValue> values;
    for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
        // The list is both queue and record of the walk: sub-keys are appended while the index
        // moves forward, so it ends when no key adds more. It starts afresh for each root because
        // paths are relative to the root.
        std::vector<std::wstring> keys{kUninstallPath};
        for (size_t next = 0; next < keys.size(); ++next) {
            // A copy, not a reference: the push_back below may move the vector's strings while
            // path is still in use.
            const std::wstring path = keys[next];
            auto key = registry.OpenKey(root, path, RegView::Native, RegAccess::Read);
            // A key that cannot be opened adds nothing and its subtree is skipped, so a root
            // without the uninstall key counts as zero.
            if (!key) continue;
            values.clear();
            key->EnumValues(values);
            valueCount += values.size();
            subKeys.clear();
            key->EnumSubKeys(subKeys);
            for (const auto& name : subKeys) keys.push_back(path + L'\\' + name);
        }
    }
    return valueCount;
}

struct Machine {
    Machine() {
        fake.system.SetIsWow64(false);  // one view: the raw walk reads the same keys
        FillRegistry(fake);
    }
    FakePlatform fake;
};

Machine& SharedMachine() {
    // A function-local static is built once, at the first call. The library may call a benchmark
    // function several times while it settles the iteration count, and those calls don't pay for
    // filling again.
    static Machine machine;
    return machine;
}

void BM_RawWalk(benchmark::State& state) {
    Machine& machine = SharedMachine();
    for (auto _ : state) benchmark::DoNotOptimize(RawWalk(machine.fake.registry));
}
BENCHMARK(BM_RawWalk)->Unit(benchmark::kMillisecond);

void BM_CollectSoftware(benchmark::State& state) {
    Machine& machine = SharedMachine();
    // The returned collection is destroyed at the end of the statement, so the time includes
    // releasing the records.
    for (auto _ : state) benchmark::DoNotOptimize(CollectSoftware(machine.fake.platform()));
}
BENCHMARK(BM_CollectSoftware)->Unit(benchmark::kMillisecond);

// Both in one loop, alternating, so the ratio compares the same conditions.
void BM_CollectVsRawWalk(benchmark::State& state) {
    Machine& machine = SharedMachine();
    using Clock = std::chrono::steady_clock;
    Clock::duration raw{}, collect{};
    size_t records = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RawWalk(machine.fake.registry));
        const auto t1 = Clock::now();
        // Only the count outlives the statement; the records are freed before t2 is read, as in
        // BM_CollectSoftware.
        records = CollectSoftware(machine.fake.platform()).size();
        const auto t2 = Clock::now();
        raw += t1 - t0;
        collect += t2 - t1;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(raw).count() / iterations;
    state.counters["collect_ms"] = std::chrono::duration<double, std::milli>(collect).count() / iterations;
    // Summed times are divided, not per-iteration ratios averaged, so one very short walk cannot
    // dominate: 50 ms of collecting against 20 ms of walking gives 2.5.
    state.counters["ratio"] = std::chrono::duration<double>(collect) / std::chrono::duration<double>(raw);
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_CollectVsRawWalk)->Unit(benchmark::kMillisecond);

// A list view's share of the work: the rows are kept, as a list control keeps them.
class KeepingSink final : public SoftwareListSink {
public:
    void BeginUpdate(size_t capacity) override { rows_.reserve(capacity); }
    // Clearing a vector keeps its capacity, so a sink reused across iterations allocates its row
    // array mainly in the first fill.
    void Clear() override { rows_.clear(); }
    void AddItem(const SoftwareListItem& item) override { rows_.push_back(item); }
    size_t size() const { return rows_.size(); }

private:
    std::vector<SoftwareListItem> rows_;
};

void BM_FillViewWithSearch(benchmark::State& state) {
    Machine& machine = SharedMachine();
    // The inventory and the sink are made once, ahead of the loop, so their construction is not
    // part of the measured time.
    TSoftwareInfo inventory(machine.fake.platform(), {});
    KeepingSink sink;
    for (auto _ : state) {
        inventory.FillView(&sink, view::kAllPrograms, L"edit");
        benchmark::DoNotOptimize(sink.size());
    }
    // The total beside the rows shown tells how selective the search was, which is needed to
    // compare times after the generated names change.
    state.counters["records"] = inventory.Count();
    state.counters["shown"] = static_cast<double>(sink.size());
}
BENCHMARK(BM_FillViewWithSearch)->Unit(benchmark::kMillisecond);

void BM_FillViewEverything(benchmark::State& state) {
    Machine& machine = SharedMachine();
    TSoftwareInfo inventory(machine.fake.platform(), {});
    KeepingSink sink;
    for (auto _ : state) {
        // Same set-up as the search benchmark with another view and search text, so the two times
        // can be set side by side.
        inventory.FillView(&sink, view::kEverything, L"");
        benchmark::DoNotOptimize(sink.size());
    }
    state.counters["shown"] = static_cast<double>(sink.size());
}
BENCHMARK(BM_FillViewEverything)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zentu
