// Cost of trigger contacts in the frame, as ratios measured in the same run.
//   TriggerFrame/N: N objects circling over one area, each with a box or capsule trigger,
//   many of them touching at any moment; the whole App::Frame with the colliders enabled
//   against the same frames with them disabled (the same objects, moves and drawing).
//   Counters: frame_ms and baseline_ms per frame, ratio (colliders / baseline), step_us (one
//   contact step on its own), step_share (step_us against the baseline frame) and contacts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/Movers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/testing/Harness.h"

namespace {

constexpr int kFrames = 120;


class Listener : public engine::Component {
    ENGINE_COMPONENT(Listener)
public:
    int heard = 0;

protected:
    void OnTriggerEnter2D(engine::Collider2D&) override { ++heard; }
    void OnTriggerStay2D(engine::Collider2D&) override { ++heard; }
    void OnTriggerExit2D(engine::Collider2D&) override { ++heard; }
};

template <class F>
double MsPerFrame(F&& frame, int frames = kFrames) {
    return bench::MsPer(frame, frames);
}

void BM_TriggerFrame(benchmark::State& state) {
    engine::Harness h;
    std::vector<engine::Collider2D*> colliders;
    for (int i = 0; i < state.range(0); ++i) {
        engine::Object* o = engine::Object::Create("Mover");
        auto* c = o->AddComponent<bench::Circler>();
        c->center = {engine::Random::Range(-300.f, 300.f), engine::Random::Range(-300.f, 300.f)};
        c->radius = engine::Random::Range(20.f, 150.f);
        c->speed = engine::Random::Range(0.5f, 3.f);
        c->phase = engine::Random::Range(0.f, 6.28f);
        engine::Collider2D* collider = nullptr;
        if (i % 2)
            collider = o->AddComponent<engine::BoxCollider2D>();
        else
            collider = o->AddComponent<engine::CapsuleCollider2D>();
        collider->size = {engine::Random::Range(20.f, 60.f), engine::Random::Range(20.f, 60.f)};
        o->AddComponent<Listener>();
        colliders.push_back(collider);
    }
    auto enable = [&](bool on) {
        for (engine::Collider2D* c : colliders) c->SetEnabled(on);
    };
    h.Frames(5);
    double withMs = 0, withoutMs = 0, stepMs = 0;
    int contacts = 0;
    for (auto _ : state) {
        enable(false);
        withoutMs = MsPerFrame([&] { h.Frames(1); });
        enable(true);
        withMs = MsPerFrame([&] { h.Frames(1); });
        contacts = engine::Physics2D::contactCount();
        stepMs = MsPerFrame([] { engine::Physics2D::Step(); }, kFrames * 10);
        state.SetIterationTime(withMs * kFrames / 1000.0);
    }
    state.counters["frame_ms"] = withMs;
    state.counters["baseline_ms"] = withoutMs;
    state.counters["ratio"] = withMs / withoutMs;
    state.counters["step_us"] = stepMs * 1000;
    state.counters["step_share"] = stepMs / withoutMs;
    state.counters["contacts"] = contacts;
}
BENCHMARK(BM_TriggerFrame)->Arg(40)->Arg(200)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
