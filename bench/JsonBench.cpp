// Parsing a big JSON object, read as a ratio measured in the same run.
//   JsonObjectGrowth: ParseJson of an object of 100 000 keys, each a small object as in a
//   catalogue, against the same object of 10 000 keys. Parsing that is linear in the text gives
//   a ratio near 10; one that searches the object per key gives near 100. Each figure is the
//   median of the iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "engine/core/Component.h"
#include "engine/core/JsonText.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ObjectOf(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i)
        text += (i ? ",\n  \"game" : "\n  \"game") + std::to_string(i) + R"(": {"name": "Game )" + std::to_string(i) +
                R"(", "order": )" + std::to_string(i) + "}";
    return text + "\n}";
}

double MillisecondsToParse(const std::string& text, size_t keys, benchmark::State& state) {
    engine::Json parsed;
    std::string error;
    const auto start = Clock::now();
    const bool ok = engine::ParseJson(text, parsed, error);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!ok || parsed.size() != keys) state.SkipWithError("the object did not parse whole");
    return ms;
}

void BM_JsonObjectGrowth(benchmark::State& state) {
    const std::string small = ObjectOf(10000), large = ObjectOf(100000);
    std::vector<double> smallMs, largeMs;
    for (auto _ : state) {
        smallMs.push_back(MillisecondsToParse(small, 10000, state));
        largeMs.push_back(MillisecondsToParse(large, 100000, state));
        state.SetIterationTime(largeMs.back() / 1000);
    }
    state.counters["parse_10k_ms"] = bench::Median(smallMs);
    state.counters["parse_100k_ms"] = bench::Median(largeMs);
    state.counters["ratio_100k_vs_10k"] = bench::Median(largeMs) / bench::Median(smallMs);
}
BENCHMARK(BM_JsonObjectGrowth)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
