// The language picker over the home screen, against the home screen idling, as ratios measured
// in the same run:
//   LanguagePicker: a whole App::Frame of "Home" with the picker open over it (its thirty flag
//     cubes drawn in their scrolling grid, the coming-soon one in the Inactive material), timed
//     once its pop-in is over; against a frame of "Home" idling in the same engine (picker_ms,
//     home_ms, ratio_vs_home). open_ms: from the tap to the frame whose grid holds every cube
//     (the scene's load, the cubes' building and the first greyscale copies), in milliseconds
//     of this machine, for comparison between runs only.
//     gl=1: SDL's opengl renderer in a real window (needs DISPLAY), vsync off; gl=0: the
//     software renderer into a surface, as the headless game and the tests draw.
// Each figure is the median of the iterations.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/SceneSession.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Script.h"
#include "localization/LanguagesButton.h"
#include "localization/LanguagesController.h"
#include "localization/LocalizationManager.h"

namespace {

using Session = bench::SceneSession;

struct Picker {
    double ms = -1, openMs = -1;
    const char* error = nullptr;
};

size_t CountryCubes() {
    size_t n = 0;
    if (const auto* m = MeboCore::LocalizationManager::instance)
        for (const auto& [country, languages] : m->GetSupportedCountries()) n += !languages.supportedLanguages.empty();
    return n;
}

Picker PickerFrames(Session& s) {
    Picker p;
    if (!s.Load("Home")) return p.error = "Home did not load", p;
    engine::Object* button = nullptr;
    for (int i = 0; !button && i < 300; ++i) {
        s.Frames(1);
        button = engine::FindObjectByPath("HomeOverlay/Languages/LanguagesButton");
    }
    auto* open = button ? button->GetComponent<MeboCore::LanguagesButton>() : nullptr;
    if (!open) return p.error = "home has no languages button", p;
    const size_t expected = CountryCubes();
    const int64_t t0 = bench::SteadyNs();
    open->OnClick();
    engine::Object* flags = nullptr;
    for (int i = 0; i < 600; ++i) {
        s.Frames(1);
        flags = engine::FindObjectByPath("Languages/Screen/Panel/Scroll/Viewport/Flags");
        if (flags && flags->children().size() == expected) break;
    }
    s.Finish();
    p.openMs = double(bench::SteadyNs() - t0) / 1e6;
    if (!flags || flags->children().size() != expected) return p.error = "the picker did not show every country", p;
    s.Frames(60);  // the pop-in and fades are over
    p.ms = s.MsPerFrame([&](int) { s.Frames(1); });
    engine::SceneManager::UnloadSceneAsync(MeboCore::LanguagesController::kSceneName);
    for (int i = 0; engine::SceneManager::GetSceneByName(MeboCore::LanguagesController::kSceneName) && i < 120; ++i)
        s.Frames(1);
    return p;
}

void BM_LanguagePicker(benchmark::State& state) {
    std::vector<double> opens;
    if (auto last = bench::AgainstHome(state, "picker", [&](Session& s) {
            Picker p = PickerFrames(s);
            if (!p.error) opens.push_back(p.openMs);
            return p;
        }))
        state.counters["open_ms"] = bench::Median(opens);
}
BENCHMARK(BM_LanguagePicker)->Apply(bench::OnBothRenderers);

}  // namespace
