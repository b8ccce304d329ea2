// Settings-file speed: lookups and loading in an analysis cache of thousands of program sections
// against a small file; the ratios stay near 1 while section lookup is hashed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "frame/ext_ini_file.h"
#include "platform/fake/fake_system.h"

namespace zentu {
namespace {

constexpr int kSmall = 50;
constexpr int kLarge = 5000;

// One section per program with the nine keys of the analysis cache.
std::string CacheFile(int sections) {
    std::string text;
    for (int i = 0; i < sections; ++i) {
        const std::string n = std::to_string(i);
        text += "[Program Name " + n + "]\r\nsize=" + n + "\r\nUseSize=1\r\nLocation=C:\\Program Files\\P" + n +
                "\r\nDisplayIcon=C:\\Program Files\\P" + n + "\\app.exe\r\nIconIndex=0\r\nInstallDate=45000." + n +
                "\r\nInstallDateT=1\r\nLastAccessDate=45100.5\r\nMD5=0123456789abcdef0123456789abcdef\r\n\r\n";
    }
    return text;
}

using Clock = std::chrono::steady_clock;

// Time of one ReadString per section over the whole file, per lookup.
double LookupSeconds(const TExtIniFile& ini, int sections, int rounds) {
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r)
        for (int i = 0; i < sections; ++i)
            benchmark::DoNotOptimize(ini.ReadString(L"PROGRAM NAME " + std::to_wstring(i), L"md5", L""));
    return std::chrono::duration<double>(Clock::now() - start).count() / (static_cast<double>(rounds) * sections);
}

void BM_LookupLargeVsSmall(benchmark::State& state) {
    FakeSystem system;
    TExtIniFile small;
    TExtIniFile large;
    small.LoadFromBytes(system, CacheFile(kSmall));
    large.LoadFromBytes(system, CacheFile(kLarge));
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        smallSeconds += LookupSeconds(small, kSmall, kLarge / kSmall);
        largeSeconds += LookupSeconds(large, kLarge, 1);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["small_us"] = smallSeconds * 1e6 / iterations;
    state.counters["large_us"] = largeSeconds * 1e6 / iterations;
    state.counters["ratio"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_LookupLargeVsSmall)->Unit(benchmark::kMillisecond);

// Loading time per section: the large file should cost no more per section than the small one.
void BM_LoadLargeVsSmall(benchmark::State& state) {
    FakeSystem system;
    const std::string smallFile = CacheFile(kSmall);
    const std::string largeFile = CacheFile(kLarge);
    Clock::duration small{};
    Clock::duration large{};
    for (auto _ : state) {
        auto start = Clock::now();
        for (int r = 0; r < kLarge / kSmall; ++r) {
            TExtIniFile ini;
            ini.LoadFromBytes(system, smallFile);
            benchmark::DoNotOptimize(ini);
        }
        small += Clock::now() - start;
        start = Clock::now();
        TExtIniFile ini;
        ini.LoadFromBytes(system, largeFile);
        benchmark::DoNotOptimize(ini);
        large += Clock::now() - start;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["large_ms"] = std::chrono::duration<double, std::milli>(large).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(large) / std::chrono::duration<double>(small);
}
BENCHMARK(BM_LoadLargeVsSmall)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zentu
