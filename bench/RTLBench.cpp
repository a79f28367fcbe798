// Right-to-left processing of the game's Hebrew and Arabic texts, against the full
// bidirectional algorithm doing the same work, measured in the same run.
//   RTLTexts: every Hebrew and Arabic text of the game (framework's and game's) through
//   RTLUtils (joining, tags, reordering; no element, so no wrapping), against joining and the
//   full algorithm's reordering of the same texts line by line. ratio_ours_vs_full above 1
//   means ours is the slower.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/ui/Bidi.h"
#include "engine/ui/Text.h"
#include "localization/RTLUtils.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> RtlTexts() {
    std::vector<std::string> texts;
    for (const char* file : {"MeboCore/Localization/localizedText_he", "Localization/localizedText_he",
                             "MeboCore/Localization/localizedText_ar", "Localization/localizedText_ar"}) {
        std::ifstream in(std::string(CUPCAKE_SOURCE_DIR) + "/assets/" + file + ".json");
        std::stringstream raw;
        raw << in.rdbuf();
        engine::Json json;
        std::string error;
        if (!engine::ParseJson(raw.str(), json, error) || !json.contains("items")) continue;
        for (const engine::Json& item : json["items"])
            if (item.contains("value") && item["value"].is_string()) texts.push_back(item["value"].get<std::string>());
    }
    return texts;
}

size_t FullAlgorithm(const std::u32string& text, bool rtlBase) {
    size_t produced = 0;
    for (size_t b = 0; b <= text.size();) {
        size_t e = text.find(U'\n', b);
        if (e == std::u32string::npos) e = text.size();
        const std::u32string_view line = std::u32string_view(text).substr(b, e - b);
        produced += engine::bidi::ReorderLine(engine::bidi::ShapeArabic(line, rtlBase), rtlBase).size();
        b = e + 1;
    }
    return produced;
}

void BM_RTLTexts(benchmark::State& state) {
    const std::vector<std::string> texts = RtlTexts();
    if (texts.size() < 20) return state.SkipWithError("the game's Hebrew and Arabic texts were not found");
    // The full algorithm takes code points; decoding is part of our side's work, so it is
    // part of its side too.
    constexpr int kRounds = 200;
    double ours = 0, full = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        size_t n = 0;
        for (int r = 0; r < kRounds; ++r)
            for (const std::string& t : texts) n += MeboCore::RTLUtils::GetRTLText(t).size();
        ours = std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(n);
        start = Clock::now();
        n = 0;
        for (int r = 0; r < kRounds; ++r)
            for (const std::string& t : texts)
                n += FullAlgorithm(engine::Text::DecodeUtf8(t), !MeboCore::RTLUtils::Anchor(t));
        full = std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(n);
        state.SetIterationTime(ours);
    }
    const double calls = double(kRounds) * double(texts.size());
    state.counters["texts"] = double(texts.size());
    state.counters["ours_us_per_text"] = ours / calls * 1e6;
    state.counters["full_us_per_text"] = full / calls * 1e6;
    state.counters["ratio_ours_vs_full"] = ours / full;
}
BENCHMARK(BM_RTLTexts)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
