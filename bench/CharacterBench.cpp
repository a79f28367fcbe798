// Cost of the five characters idling, as ratios measured in the same run.
//   FiveCharactersIdling: the five character boxes on a canvas, blinking, their animators
//   running; the whole App::Frame against the same scene's frames before the characters came
//   (empty_ms, ratio_vs_empty), against the same frames with the characters' animators
//   disabled, the same pictures drawn (still_ms, ratio_vs_still), and one Animators::Update()
//   on its own (update_us, and update_share of the still frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/Movers.h"
#include "characters/Character.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"

namespace {

constexpr int kFrames = 240;
using bench::MsPer;

void BM_FiveCharactersIdling(benchmark::State& state) {
    engine::Harness h;
    engine::Object* canvas = engine::Object::Create("Characters");
    canvas->transform.isRect = true;
    canvas->AddComponent<engine::Canvas>();
    h.Frames(5);
    const double empty = MsPer([&] { h.Frames(1); }, kFrames);
    std::vector<engine::Animator*> animators;
    for (int kind = 0; kind < 5; ++kind) {
        const engine::Template t = engine::Template::Load("Prefabs/Characters/characterBox_" + std::to_string(kind));
        if (!t) return state.SkipWithError("a character template is missing");
        engine::Object* box = engine::Object::Instantiate(*t.root(), canvas);
        box->transform.anchoredPosition = {float(kind - 2) * 90.f, 0};
        for (Character* c : box->GetComponentsInChildren<Character>()) c->Idol();
        for (engine::Animator* a : box->GetComponentsInChildren<engine::Animator>()) animators.push_back(a);
    }
    h.Frames(5);
    auto enable = [&](bool on) {
        for (engine::Animator* a : animators) a->SetEnabled(on);
    };
    double animating = 0, still = 0, update = 0;
    for (auto _ : state) {
        enable(true);
        animating = MsPer([&] { h.Frames(1); }, kFrames);
        update = MsPer([] { engine::Animators::Update(); }, kFrames);
        enable(false);
        still = MsPer([&] { h.Frames(1); }, kFrames);
        state.SetIterationTime(animating * kFrames / 1000.0);
    }
    state.counters["frame_ms"] = animating;
    state.counters["empty_ms"] = empty;
    state.counters["still_ms"] = still;
    state.counters["ratio_vs_empty"] = animating / empty;
    state.counters["ratio_vs_still"] = animating / still;
    state.counters["update_us"] = update * 1000;
    state.counters["update_share"] = update / still;
}
BENCHMARK(BM_FiveCharactersIdling)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
