/*
 * Times how the inventory is built and shown against the least work it could do, a plain read of
 * the uninstall keys. Each round times the raw walk, CollectSoftware and the creation of a whole
 * inventory, and the fastest time of each is kept. One inventory is then filled into a sink, and
 * the sink's rows feed the JSON and table timings, so the order of the fills decides what those
 * two format. The raw walk can also run alone, as a command that prints just its key count.
 */
#include "cli/bench_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_inventory.h"
#include "cli/list_command.h"
#include "frame/registry_routines.h"
#include "inventory/software_info.h"

namespace zentu {

namespace {

constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The same keys as the inventory reads: no link followed below the uninstall key, and no deeper than its bound.
size_t WalkTree(Registry& registry, RootKey root, RegView view) {
    size_t keys = 0;
    // The queue makes the walk breadth first and carries each key's depth with its path, so the
    // depth bound needs no recursion.
    std::deque<std::pair<std::wstring, int>> pending{{kUninstallKey, 0}};
    std::vector<std::wstring> subKeys;
    std::vector<RegValue> values;
    while (!pending.empty()) {
        // The pair is moved into a new object before pop_front destroys the queue's element; a
        // reference here would dangle.
        const auto [path, depth] = std::move(pending.front());
        pending.pop_front();
        auto key = registry.OpenKey(root, path, view, RegAccess::Read, nullptr,
                                    depth == 0 ? RegOpen::FollowLink : RegOpen::NoFollow);
        // A key that does not open, such as an uninstall key absent from this root or view, adds
        // nothing to the count and does not end the walk.
        if (!key || key->IsLink()) continue;
        ++keys;
        values.clear();
        key->EnumValues(values);
        // A key at the bound itself is still counted and its values read; only its subkeys are
        // left out.
        if (depth >= kMaxRegistryWalkDepth) continue;
        subKeys.clear();
        key->EnumSubKeys(subKeys);
        for (const auto& name : subKeys) pending.push_back({path + L"\\" + name, depth + 1});
    }
    return keys;
}

template <typename Fn>
double Milliseconds(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

template <typename Fn>
double FastestMilliseconds(int rounds, Fn&& fn) {
    // The starting 0 is never compared, since round 0 is stored whatever it took. Times of 12.0,
    // 9.5 and 11.0 ms give 9.5; a round count of 0 would give 0, which RunBenchCommand rules out
    // beforehand.
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        const double elapsed = Milliseconds(fn);
        if (round == 0 || elapsed < best) best = elapsed;
    }
    return best;
}

// The same rule as FastestMilliseconds for a caller that runs its own loop: round must start at 0,
// or the initial 0 in best would win over any real time.
void KeepFastest(double& best, double elapsed, int round) {
    if (round == 0 || elapsed < best) best = elapsed;
}

std::wstring MillisecondsText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// A raw walk too short for the clock to measure gives "0.00x" instead of a division by zero; 30 ms
// over 12 ms gives "2.50x".
std::wstring Ratio(double value, double base) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", base > 0 ? value / base : 0.0);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

}  // namespace

size_t RawUninstallWalk(const Platform& platform) {
    size_t keys = 0;
    // Both roots are walked per view, so a WOW64 process makes four walks and any other two.
    std::vector<RegView> views{RegView::Native};
    if (IsWow64(platform.system)) views.push_back(RegView::Wow64_64);
    for (RegView view : views)
        for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser})
            keys += WalkTree(platform.registry, root, view);
    return keys;
}

int RunBenchCommand(const Platform& platform, const BenchOptions& options, const ConsoleStreams& console) {
    if (options.rounds < 1) {
        console.err(L"--rounds must be at least 1\n");
        return 2;
    }
    // Both counts are overwritten in each round, so the report shows the last round's numbers and
    // not a sum.
    size_t keys = 0;
    size_t records = 0;
    double raw = 0, collect = 0, create = 0;
    // Interleaved rounds, so that a machine whose load changes meanwhile slows all three alike.
    for (int round = 0; round < options.rounds; ++round) {
        KeepFastest(raw, Milliseconds([&] { keys = RawUninstallWalk(platform); }), round);
        KeepFastest(collect, Milliseconds([&] { records = CollectSoftware(platform).size(); }), round);
        // The inventory is destroyed inside the lambda, so its teardown is part of the measured
        // time.
        KeepFastest(create, Milliseconds([&] { TSoftwareInfo inventory(platform, PlainInventoryOptions(platform)); }),
                    round);
    }
    TSoftwareInfo inventory(platform, PlainInventoryOptions(platform));
    CollectingListSink sink;
    const double fill = FastestMilliseconds(options.rounds, [&] { inventory.FillView(&sink, view::kEverything, L""); });
    const double search =
        FastestMilliseconds(options.rounds, [&] { inventory.FillView(&sink, view::kEverything, L"product 4"); });
    // Taken before the next fill replaces the search's rows. That unfiltered fill is needed so
    // that the JSON and table timings below cover every record and not just the matches.
    const size_t found = sink.items().size();
    inventory.FillView(&sink, view::kEverything, L"");
    const LocaleFormats formats = platform.system.GetLocaleFormats();
    const double json =
        FastestMilliseconds(options.rounds, [&] { FormatListingJson(inventory, sink.items(), formats); });
    const double table = FastestMilliseconds(options.rounds, [&] { FormatListingTable(sink.items()); });

    console.out(L"keys walked: " + std::to_wstring(keys) + L", records collected: " + std::to_wstring(records) +
                L", rounds: " + std::to_wstring(options.rounds) + L"\n");
    console.out(L"raw walk:            " + MillisecondsText(raw) + L"\n");
    console.out(L"CollectSoftware:     " + MillisecondsText(collect) + L"  (" + Ratio(collect, raw) +
                L" the raw walk)\n");
    console.out(L"inventory creation:  " + MillisecondsText(create) + L"  (" + Ratio(create, raw) +
                L" the raw walk)\n");
    console.out(L"FillView, every record (" + std::to_wstring(sink.items().size()) + L" rows): " +
                MillisecondsText(fill) + L"\n");
    console.out(L"FillView, search \"product 4\" (" + std::to_wstring(found) + L" rows): " + MillisecondsText(search) +
                L"\n");
    console.out(L"JSON of every row: " + MillisecondsText(json) + L", table of every row: " + MillisecondsText(table) +
                L"\n");
    return 0;
}

int RunRawWalkCommand(const Platform& platform, const ConsoleStreams& console) {
    console.out(L"keys walked: " + std::to_wstring(RawUninstallWalk(platform)) + L"\n");
    return 0;
}

}  // namespace zentu
