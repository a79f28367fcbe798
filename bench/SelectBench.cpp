// The theme selection while its row glides, against the home screen idling, as ratios measured
// in the same run:
//   ThemeRowGlide: a whole App::Frame of "Select" while the row of theme cards glides from card
//     to card without a pause (each glide is the row's own MoveTo, 0.4 s, to the neighbouring
//     card, back and forth along the row; the next begins the frame the last one ends), timed
//     once the entry glide has ended and the click blocker is gone; against a frame of "Home"
//     idling in the same engine (select_ms, home_ms, ratio_vs_home; glides: the glides begun
//     in the timed frames; still_frames: timed frames in which the row did not move, one for
//     each glide that ended in them: the frame its tween ends in, on the card it reached). A
//     row that rests longer between glides is an error.
//     gl=1: SDL's opengl renderer in a real window (needs DISPLAY), vsync off; gl=0: the
//     software renderer into a surface, as the headless game and the tests draw. Both scenes'
//     timed frames end with a one-pixel read-back, so queued GPU work is counted.
// Each figure is the median of the iterations.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "bench/SceneSession.h"
#include "characters/DynamicScrollPoint.h"
#include "characters/ScrollFocusController.h"
#include "characters/SelectThemeManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Script.h"

namespace {

constexpr int kFrames = bench::SceneSession::kFrames;
const std::string kContent = "Canvas/Screen/Row/Viewport/Content/";
const char* const kCards[] = {"Girl", "Cow", "Witch", "Boy", "Panda"};
constexpr int kCardCount = 5;

using Session = bench::SceneSession;

struct Gliding {
    double ms = -1;
    int glides = 0, still = 0;
    const char* error = nullptr;
};

// "Select" opened and its entry glide waited out; then, every frame the row is at rest, a glide
// to the next card of a walk back and forth along the row, so the row never stops.
Gliding SelectFrames(Session& s) {
    Gliding g;
    if (!s.Load("Select")) return g.error = "Select did not load", g;
    SelectTheme::SelectThemeManager* manager = SelectTheme::SelectThemeManager::Instance();
    SelectTheme::ScrollFocusController* row = manager ? manager->_scrollFocusController.get() : nullptr;
    if (!row || !row->scrollMover || !row->scrollRect) return g.error = "Select has no row to glide", g;
    const engine::Object* blocker = engine::FindObjectByPath("Canvas/Screen/ClickBlocker");
    if (!blocker) return g.error = "Select has no click blocker", g;
    for (int i = 0; blocker->activeSelf() && i < 600; ++i) s.Frames(1);
    if (blocker->activeSelf()) return g.error = "the entry glide did not end", g;

    std::vector<SelectTheme::ScrollPoint*> cards;
    for (const char* name : kCards) {
        const engine::Object* card = engine::FindObjectByPath(kContent + name);
        SelectTheme::ScrollPoint* point = card ? card->GetComponent<SelectTheme::DynamicScrollPoint>() : nullptr;
        if (!point) return g.error = "a theme card has no scroll point", g;
        cards.push_back(point);
    }
    int at = 0, way = 1;
    for (int k = 0; k < kCardCount; ++k)
        if (cards[size_t(k)] == row->CurrentFocusPoint.Value().get()) at = k;
    int still = 0;
    auto glide = [&](int) {
        if (!row->scrollMover->Moving) {
            if (at + way < 0 || at + way >= kCardCount) way = -way;
            row->MoveTo(cards[size_t(at += way)]);
            ++g.glides;
        }
        const engine::Vec2 before = row->scrollRect->normalizedPosition();
        s.Frames(1);
        still += row->scrollRect->normalizedPosition() == before;
    };
    for (int i = 0; i < 30; ++i) glide(i);
    g.glides = 0, still = 0;
    g.ms = s.MsPerFrame(glide);
    g.still = still;
    if (g.glides < kFrames / 30 || still > g.glides + 1) return g.error = "the row rested between glides", g;
    return g;
}

void BM_ThemeRowGlide(benchmark::State& state) {
    if (auto last = bench::AgainstHome(state, "select", SelectFrames)) {
        state.counters["glides"] = last->glides;
        state.counters["still_frames"] = last->still;
    }
}
BENCHMARK(BM_ThemeRowGlide)->Apply(bench::OnBothRenderers);

}  // namespace
