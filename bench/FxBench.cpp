// Cost of particles colliding with trigger colliders, as ratios measured in the same run.
//   ParticleFrame: 40 objects circling with box or capsule triggers and a system keeping about
//   2000 particles alive among them, colliding with the triggers, drawn under a camera; the
//   whole App::Frame against the same frames with the system and the colliders disabled.
//   Counters: frame_ms and baseline_ms per frame, ratio (with / baseline), step_us (one
//   particle step of all systems on its own), particles and hits (collision events per frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/Movers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"

namespace {

constexpr int kFrames = 120;


template <class F>
double MsPerFrame(F&& frame, int frames = kFrames) {
    return bench::MsPer(frame, frames);
}

void BM_ParticleFrame(benchmark::State& state) {
    engine::Harness h;
    engine::Object* cam = engine::Object::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->orthographicSize = 512;  // about a pixel per unit
    std::vector<engine::Collider2D*> colliders;
    for (int i = 0; i < 40; ++i) {
        engine::Object* o = engine::Object::Create("Mover");
        auto* orbit = o->AddComponent<bench::Circler>();
        orbit->center = {engine::Random::Range(-200.f, 200.f), engine::Random::Range(-300.f, 300.f)};
        orbit->radius = engine::Random::Range(20.f, 150.f);
        orbit->speed = engine::Random::Range(0.5f, 3.f);
        orbit->phase = engine::Random::Range(0.f, 6.28f);
        engine::Collider2D* c = nullptr;
        if (i % 2)
            c = o->AddComponent<engine::BoxCollider2D>();
        else
            c = o->AddComponent<engine::CapsuleCollider2D>();
        c->size = {engine::Random::Range(20.f, 60.f), engine::Random::Range(20.f, 60.f)};
        colliders.push_back(c);
    }
    auto* ps = engine::Object::Create("Particles")->AddComponent<engine::ParticleSystem>();
    ps->maxParticles = 2000;
    ps->rateOverTime = 1500;
    ps->startLifetime = {1.5f, 2.5f};
    ps->startSpeed = {40, 160};
    ps->startSize = {6, 14};
    ps->shape = engine::EmitShape::Circle;
    ps->radius = 300;
    ps->gravity = 20;
    ps->alphaOverLife = {{{0, 1}, {1, 0}}, "linear"};
    ps->collision = {true, "", false, 0};
    int hits = 0;
    engine::Connection counting = ps->onParticleCollision.Subscribe([&](const auto&) { ++hits; });
    auto enable = [&](bool on) {
        for (engine::Collider2D* c : colliders) c->SetEnabled(on);
        ps->SetEnabled(on);
    };
    h.RunSeconds(3);  // to a steady count
    double withMs = 0, withoutMs = 0, stepMs = 0;
    int particles = 0;
    double hitsPerFrame = 0;
    for (auto _ : state) {
        enable(false);
        withoutMs = MsPerFrame([&] { h.Frames(1); });
        enable(true);
        hits = 0;
        withMs = MsPerFrame([&] { h.Frames(1); });
        hitsPerFrame = double(hits) / kFrames;
        particles = ps->particleCount();
        stepMs = MsPerFrame([] { engine::Particles::Update(); }, kFrames);
        state.SetIterationTime(withMs * kFrames / 1000.0);
    }
    state.counters["frame_ms"] = withMs;
    state.counters["baseline_ms"] = withoutMs;
    state.counters["ratio"] = withMs / withoutMs;
    state.counters["step_us"] = stepMs * 1000;
    state.counters["particles"] = particles;
    state.counters["hits"] = hitsPerFrame;
}
BENCHMARK(BM_ParticleFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
