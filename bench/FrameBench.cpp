// Frame cost of the engine against bare SDL loops drawing the same quads, in one run.
//   engine:       500 sprite images on a canvas, 50 of them moving with tweens, a whole App::Frame
//   bare_batch:   the same 500 quads sent as one geometry call, then present
//   bare_blits:   the same 500 quads as 500 blits (the software device's fast path), then present
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSprites = 500, kTweens = 50, kFrames = 60;
constexpr float kSide = 32;  // pixels on screen

void KeepMoving(engine::Object* o) {
    engine::TweenOptions opt;
    opt.isLocal = true;
    opt.time = engine::Random::Range(0.5f, 1.5f);
    opt.onComplete = [o] { KeepMoving(o); };
    engine::Tweens::MoveTo(o, {engine::Random::Range(-400.f, 400.f), engine::Random::Range(-900.f, 900.f), 0}, opt);
}

struct BareScene {
    SDL_Surface* target = nullptr;
    SDL_Renderer* device = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FRect> rects;
    BareScene() {
        target = SDL_CreateRGBSurfaceWithFormat(0, 472, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
        device = SDL_CreateSoftwareRenderer(target);
        SDL_RWops* rw = SDL_RWFromFile(CUPCAKE_SOURCE_DIR "/assets/Art/Common/cupcake_icon.svg", "rb");
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 256, 256);
        SDL_RWclose(rw);
        texture = SDL_CreateTextureFromSurface(device, s);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
        for (int i = 0; i < kSprites; ++i) {
            const float x = engine::Random::Range(0.f, 440.f), y = engine::Random::Range(0.f, 990.f);
            rects.push_back({x, y, kSide, kSide});
            const int base = int(vertices.size());
            const SDL_Color c{255, 255, 255, 255};
            vertices.push_back({{x, y + kSide}, c, {0, 1}});
            vertices.push_back({{x, y}, c, {0, 0}});
            vertices.push_back({{x + kSide, y}, c, {1, 0}});
            vertices.push_back({{x + kSide, y + kSide}, c, {1, 1}});
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
    }
    ~BareScene() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(device);
        SDL_FreeSurface(target);
    }
    void Batch() {
        SDL_RenderClear(device);
        SDL_RenderGeometry(device, texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
        SDL_RenderPresent(device);
    }
    void Blits() {
        SDL_RenderClear(device);
        for (const SDL_FRect& r : rects) SDL_RenderCopyF(device, texture, nullptr, &r);
        SDL_RenderPresent(device);
    }
};

template <class F>
double MsPerFrame(F&& frame) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kFrames;
}

void BM_FrameCost(benchmark::State& state) {
    engine::Harness h;
    engine::Object* canvasObject = engine::Object::Create("BenchCanvas");
    canvasObject->transform.isRect = true;
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    engine::SpritePtr sprite = engine::Resources::LoadSprite("Art/Common/cupcake_icon");
    for (int i = 0; i < kSprites; ++i) {
        engine::Object* o = engine::Object::Create("Sprite", canvasObject);
        o->transform.isRect = true;
        o->transform.sizeDelta = {kSide * 2, kSide * 2};  // canvas units: the canvas scale is 0.5 here
        o->transform.SetLocalPosition({engine::Random::Range(-440.f, 440.f), engine::Random::Range(-990.f, 990.f), 0});
        o->AddComponent<engine::Image>()->sprite = sprite;
        if (i < kTweens) KeepMoving(o);
    }
    BareScene bare;
    h.Frames(5);
    double engineMs = 0, batchMs = 0, blitMs = 0;
    for (auto _ : state) {
        engineMs = MsPerFrame([&] { h.Frames(1); });
        batchMs = MsPerFrame([&] { bare.Batch(); });
        blitMs = MsPerFrame([&] { bare.Blits(); });
        state.SetIterationTime(engineMs * kFrames / 1000.0);
    }
    state.counters["engine_ms"] = engineMs;
    state.counters["bare_batch_ms"] = batchMs;
    state.counters["bare_blits_ms"] = blitMs;
    state.counters["ratio_vs_batch"] = engineMs / batchMs;
    state.counters["ratio_vs_blits"] = engineMs / blitMs;
    state.counters["running_tweens"] = engine::Tweens::runningCount();
}
BENCHMARK(BM_FrameCost)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
