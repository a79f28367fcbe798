// The more-games window's frames, in one run:
//   MoreGamesWindow: a whole App::Frame of "Home" with the more-games window open over it while
//     its list moves every frame (the scroll position swings from end to end), so each frame
//     cuts the banners to their rounded masks again; against a frame of "Home" idling in the
//     same engine (window_ms, home_ms, ratio_vs_home), and against the same moving window with
//     the shape masks switched off, the banners then cut only by the list's rectangle
//     (rect_ms, ratio_vs_rect_masks: what the rounded cut costs).
//     gl=1: SDL's opengl renderer in a real window (needs DISPLAY), vsync off; gl=0: the
//     software renderer into a surface, as the headless game and the tests draw.
// Each figure is the median of the iterations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/SceneSession.h"
#include "engine/ui/Mask.h"
#include "frame/WindowManager.h"
#include "promo/MoreGames.h"
#include "promo/MoreGamesManager.h"

namespace {

using Session = bench::SceneSession;

struct Moving {
    double ms = -1, rectMs = -1;
    int banners = 0;
    const char* error = nullptr;
};

// The window opened over Home once the shipped catalogue is ready, its opening animation
// waited out; then its list swung through every frame, with and without the shape masks.
Moving WindowFrames(Session& s) {
    Moving m;
    using MeboCore::MoreGamesManager;
    for (int i = 0; i < 600 && !(MoreGamesManager::instance && MoreGamesManager::instance->IsReady()); ++i) s.Frames(1);
    if (!MoreGamesManager::instance || !MoreGamesManager::instance->IsReady()) return m.error = "the catalogue was not ready", m;
    auto* window = dynamic_cast<MeboCore::MoreGames*>(MeboCore::WindowManager::instance->OpenWindow("MoreGames"));
    if (!window || !window->scrollRect) return m.error = "the more-games window did not open", m;
    s.Frames(60);
    m.banners = window->bannerCount();
    engine::ScrollRect* list = window->scrollRect.get();
    auto swing = [&](int i) {
        list->SetVerticalNormalizedPosition(0.5f + 0.5f * std::sin(float(i) * 0.2f));
        s.Frames(1);
    };
    for (int i = 0; i < 30; ++i) swing(i);
    m.ms = s.MsPerFrame(swing);
    std::vector<engine::Mask*> masks = window->object()->GetComponentsInChildren<engine::Mask>();
    for (engine::Mask* mask : masks) mask->SetEnabled(false);
    m.rectMs = s.MsPerFrame(swing);
    for (engine::Mask* mask : masks) mask->SetEnabled(true);
    window->CloseWindow();
    s.Frames(2);
    return m;
}

void BM_MoreGamesWindow(benchmark::State& state) {
    std::vector<double> rect, window;
    auto measure = [&](Session& s) {
        Moving m = WindowFrames(s);
        if (!m.error) rect.push_back(m.rectMs), window.push_back(m.ms);
        return m;
    };
    if (auto last = bench::AgainstHome(state, "window", measure)) {
        state.counters["banners"] = last->banners;
        state.counters["rect_ms"] = bench::Median(rect);
        state.counters["ratio_vs_rect_masks"] = bench::Median(window) / bench::Median(rect);
    }
}
BENCHMARK(BM_MoreGamesWindow)->Apply(bench::OnBothRenderers);

}  // namespace
