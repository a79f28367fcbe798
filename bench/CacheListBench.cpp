// Cost of reading the picture cache's stored name list as it grows, read as a ratio measured in
// the same run.
//   CacheListLoad: FileManager::LoadFilesList of a stored list of 40 000 names against one of
//   10 000 (the names are 32 hex digits, as the cache's own are). A load linear in the list's
//   length gives a ratio near 4; one that searches the list for every name gives near 16.
// Counters: load_10k_ms, load_40k_ms and ratio_40k_vs_10k, the medians of the iterations.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/SceneSession.h"
#include "engine/io/Prefs.h"
#include "frame/Utils.h"
#include "promo/FileManager.h"

namespace {

std::string StoredList(int names) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < names; ++i) list.push_back(MeboCore::Utils::CalculateMD5Hash("picture " + std::to_string(i)));
    return nlohmann::json{{"list", list}}.dump();
}

// One load of the stored list into an empty cache list, in seconds; the list must come back whole.
double SecondsPerLoad(MeboCore::FileManager& cache, const std::string& stored, size_t names) {
    // Letting go of the previous list is not part of the load being timed.
    engine::Prefs::SetString(MeboCore::FileManager::SETTINGS_KEY, "");
    cache.LoadFilesList();
    engine::Prefs::SetString(MeboCore::FileManager::SETTINGS_KEY, stored);
    const int64_t t0 = bench::SteadyNs();
    cache.LoadFilesList();
    const double seconds = double(bench::SteadyNs() - t0) / 1e9;
    return cache.GetFilesList().size() == names ? seconds : -1;
}

void BM_CacheListLoad(benchmark::State& state) {
    bench::SceneSession s("cache-list-bench");
    if (const char* why = s.StartOrWhyNot(false)) return state.SkipWithError(why);
    if (!s.Load("Home") || !MeboCore::FileManager::instance) return state.SkipWithError("no picture cache on Home");
    MeboCore::FileManager& cache = *MeboCore::FileManager::instance;
    const std::string small = StoredList(10000), large = StoredList(40000);
    std::vector<double> smalls, larges, ratios;
    for (auto _ : state) {
        const double a = SecondsPerLoad(cache, small, 10000), b = SecondsPerLoad(cache, large, 40000);
        if (a <= 0 || b <= 0) return state.SkipWithError("a stored list did not load whole");
        smalls.push_back(a);
        larges.push_back(b);
        ratios.push_back(b / a);
        state.SetIterationTime(b);
    }
    state.counters["load_10k_ms"] = bench::Median(smalls) * 1000;
    state.counters["load_40k_ms"] = bench::Median(larges) * 1000;
    state.counters["ratio_40k_vs_10k"] = bench::Median(ratios);
}
BENCHMARK(BM_CacheListLoad)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
