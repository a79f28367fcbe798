// Cost of saving the preference store as it grows, read as a ratio measured in the same run.
//   SaveGrowth: one save of a store of 50 000 keys against one of 5 000 keys. A save that is
//   linear in the file's size gives a ratio near 10; one that searches per key gives near 100.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/Prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsPerSave(const std::string& file, int keys) {
    engine::Prefs::Open(file);
    engine::Prefs::DeleteAll();
    for (int i = 0; i < keys; ++i) engine::Prefs::SetInt("key-" + std::to_string(i * 7919 % keys), i);
    const auto start = Clock::now();
    engine::Prefs::Flush();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    engine::Prefs::Close();
    return seconds;
}

void BM_PrefsSaveGrowth(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
    const std::string file = pattern + "/prefs.json";
    double small = 0, large = 0;
    for (auto _ : state) {
        small = SecondsPerSave(file, 5000);
        large = SecondsPerSave(file, 50000);
        state.SetIterationTime(large);
    }
    std::filesystem::remove_all(pattern);
    state.counters["save_5k_ms"] = small * 1000;
    state.counters["save_50k_ms"] = large * 1000;
    state.counters["ratio_50k_vs_5k"] = large / small;
}
BENCHMARK(BM_PrefsSaveGrowth)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
