// Frame cost of the engine against a bare SDL loop drawing the same picture, in one run:
//   engine: N rotated 100 x 120 px sprite images on a canvas at 472 x 1024, 50 of them moving
//           with tweens; a whole App::Frame (input, update, layout, drawing, present)
//   bare:   the same N quads at the same angles with SDL_RenderCopyExF, 50 of them moving, the
//           same picture at the same texture size and linear filtering, then present
// Both sides end their frames with a one-pixel read-back, so queued GPU work is counted.
//   gl=1: SDL's opengl renderer in a real window (needs DISPLAY), vsync off on both sides.
//   gl=0: the software renderer into a surface, as the tests and headless runs draw; it tells
//         the CPU cost of the same picture where there is no GPU.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/ChildProcess.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/platform/App.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {

constexpr int kWidth = 472, kHeight = 1024, kTweens = 50;
constexpr float kSpriteW = 100, kSpriteH = 120;  // pixels on screen
constexpr const char* kPicture = "Art/Common/cupcake_icon";

void KeepMoving(engine::Object* o) {
    engine::TweenOptions opt;
    opt.isLocal = true;
    opt.time = engine::Random::Range(0.5f, 1.5f);
    opt.onComplete = [o] { KeepMoving(o); };
    engine::Tweens::MoveTo(o, {engine::Random::Range(-400.f, 400.f), engine::Random::Range(-900.f, 900.f), 0}, opt);
}

// Waits until the device has drawn everything asked of it.
void Finish(SDL_Renderer* device) {
    SDL_Rect pixel{0, 0, 1, 1};
    uint32_t out = 0;
    SDL_RenderReadPixels(device, &pixel, SDL_PIXELFORMAT_ARGB8888, &out, 4);
}

template <class F>
double MsPerFrame(int frames, SDL_Renderer* device, F&& frame) {
    const int64_t t0 = bench::SteadyNs();
    for (int i = 0; i < frames; ++i) frame();
    Finish(device);
    return double(bench::SteadyNs() - t0) / 1e6 / frames;
}

struct BareLoop {
    struct Quad {
        SDL_FRect rect;
        double angle;
        float vx, vy;
    };
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* device = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<Quad> quads;

    BareLoop(bool gl, int sprites, int textureW, int textureH) {
        if (gl) {
            window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, 0);
            device = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        } else {
            target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            device = SDL_CreateSoftwareRenderer(target);
        }
        if (!device) return;
        SDL_SetRenderDrawBlendMode(device, SDL_BLENDMODE_BLEND);
        SDL_RWops* rw = SDL_RWFromFile(CUPCAKE_SOURCE_DIR "/assets/Art/Common/cupcake_icon.svg", "rb");
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, textureW, textureH) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s) return;
        texture = SDL_CreateTextureFromSurface(device, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        for (int i = 0; i < sprites; ++i) {
            const float x = engine::Random::Range(16.f, 456.f) - kSpriteW / 2;
            const float y = engine::Random::Range(17.f, 1007.f) - kSpriteH / 2;
            const bool moving = i < kTweens;
            quads.push_back({{x, y, kSpriteW, kSpriteH}, engine::Random::Range(0.f, 360.f),
                             moving ? engine::Random::Range(-3.f, 3.f) : 0, moving ? engine::Random::Range(-3.f, 3.f) : 0});
        }
    }
    ~BareLoop() {
        if (texture) SDL_DestroyTexture(texture);
        if (device) SDL_DestroyRenderer(device);
        if (window) SDL_DestroyWindow(window);
        if (target) SDL_FreeSurface(target);
    }
    bool ok() const { return texture != nullptr; }
    void Frame() {
        SDL_SetRenderDrawColor(device, 31, 26, 41, 255);
        SDL_RenderClear(device);
        for (Quad& q : quads) {
            q.rect.x += q.vx, q.rect.y += q.vy;
            if (q.rect.x < -50 || q.rect.x > kWidth - 50) q.vx = -q.vx;
            if (q.rect.y < -60 || q.rect.y > kHeight - 60) q.vy = -q.vy;
            SDL_RenderCopyExF(device, texture, nullptr, &q.rect, q.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(device);
    }
};

std::string DriverName(SDL_Renderer* device) {
    SDL_RendererInfo info{};
    return device && SDL_GetRendererInfo(device, &info) == 0 ? info.name : "";
}

// The engine's and the bare loop's frames; the sprite and the bare window go before the engine does.
void Measure(benchmark::State& state, engine::App& app, int sprites, bool gl) {
    const float step = app.config().fixedStep;
    engine::Object* canvasObject = engine::Object::Create("BenchCanvas");
    canvasObject->transform.isRect = true;
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1;
    const float toCanvas = 2048.f / kHeight;
    engine::SpritePtr sprite = engine::Resources::LoadSprite(kPicture);
    if (!sprite) return state.SkipWithError("no sprite");
    for (int i = 0; i < sprites; ++i) {
        engine::Object* o = engine::Object::Create("Sprite", canvasObject);
        o->transform.isRect = true;
        o->transform.sizeDelta = {kSpriteW * toCanvas, kSpriteH * toCanvas};
        o->transform.localRotation = engine::Random::Range(0.f, 360.f);
        o->transform.SetLocalPosition({engine::Random::Range(-440.f, 440.f), engine::Random::Range(-990.f, 990.f), 0});
        o->AddComponent<engine::Image>()->sprite = sprite;
        if (i < kTweens) KeepMoving(o);
    }
    BareLoop bare(gl, sprites, sprite->texture->width(), sprite->texture->height());
    if (!bare.ok() || (gl && DriverName(bare.device) != "opengl"))
        return state.SkipWithError("the bare loop has no opengl renderer or picture");
    const int frames = sprites >= 5000 || !gl ? 20 : 120;
    for (int i = 0; i < 5; ++i) app.Frame(step), bare.Frame();
    std::vector<double> engineMs, bareMs;
    for (auto _ : state) {
        engineMs.push_back(MsPerFrame(frames, app.renderer()->device(), [&] { app.Frame(step); }));
        bareMs.push_back(MsPerFrame(frames, bare.device, [&] { bare.Frame(); }));
        state.SetIterationTime(engineMs.back() * frames / 1000.0);
    }
    state.counters["engine_ms"] = bench::Median(engineMs);
    state.counters["bare_ms"] = bench::Median(bareMs);
    state.counters["ratio_vs_bare"] = bench::Median(engineMs) / bench::Median(bareMs);
    state.counters["running_tweens"] = engine::Tweens::runningCount();
    state.counters["texture_px"] = sprite->texture->width() * sprite->texture->height();
    engine::Object::Destroy(canvasObject);
    app.Frame(step);
}

void BM_FrameCost(benchmark::State& state) {
    const int sprites = int(state.range(0));
    const bool gl = state.range(1) != 0;
    if (gl && !bench::HasDisplay())
        return state.SkipWithError("no display (DISPLAY is not set): run under an X server, e.g. xvfb-run");
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const std::string data = bench::TempPath("frame-data");
    engine::AppConfig config;
    config.headless = !gl;
    config.width = kWidth, config.height = kHeight;
    config.dataDir = data;
    config.seeded = true;
    config.fixedStep = 1.f / 60.f;
    engine::App app;
    if (!app.Init(config)) return state.SkipWithError("the engine did not start");
    if (gl && DriverName(app.renderer()->device()) != "opengl")
        return state.SkipWithError(("the engine's renderer is " + DriverName(app.renderer()->device()) + ", not opengl").c_str());

    Measure(state, app, sprites, gl);
    app.Shutdown();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_FrameCost)
    ->ArgNames({"sprites", "gl"})
    ->Args({500, 1})
    ->Args({5000, 1})
    ->Args({500, 0})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
