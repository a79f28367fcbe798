// The game's engine in one process for benchmarks that time whole frames of a scene against
// Home idling: headless (the software renderer, as the tests draw) or in a real window with
// SDL's opengl renderer and vsync off, at a fixed step, with pointer 0 to drive.
#pragma once
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"

namespace bench {

struct SceneSession {
    static constexpr int kWidth = 472, kHeight = 1024, kFrames = 120;
    static constexpr float kStep = 1.f / 60.f;
    engine::App app;
    std::string data;
    engine::Vec2 pointer;

    explicit SceneSession(const std::string& dataName) : data(TempPath(dataName)) {}
    ~SceneSession() {
        app.Shutdown();
        std::filesystem::remove_all(data);
    }
    bool Start(bool gl) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        engine::AppConfig config;
        config.headless = !gl;
        config.width = kWidth, config.height = kHeight;
        config.dataDir = data;
        config.seeded = true;
        config.seed = 2;
        config.fixedStep = kStep;
        return app.Init(config);
    }
    // Starts the engine, or says why the benchmark is skipped (null when it started).
    const char* StartOrWhyNot(bool gl) {
        if (gl && !HasDisplay()) return "no display (DISPLAY is not set): run under an X server, e.g. xvfb-run";
        if (!Start(gl)) return "the engine did not start";
        if (gl && Driver() != "opengl") return "the engine's renderer is not opengl";
        return nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(kStep);
    }
    bool Load(const std::string& name) {
        auto op = engine::SceneManager::LoadSceneAsync(name);
        for (int i = 0; op && !op->isDone() && i < 600; ++i) Frames(1);
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        return op && op->isDone() && active && active->name == name;
    }
    void Press(engine::Vec2 at) {
        engine::Input::PointerDown(0, pointer = at);
        Frames(1);
    }
    void Move(engine::Vec2 to) {
        engine::Input::PointerMove(0, pointer = to);
        Frames(1);
    }
    void Release() {
        engine::Input::PointerUp(0, pointer);
        Frames(1);
    }
    // Waits until the device has drawn everything asked of it.
    void Finish() {
        SDL_Rect pixel{0, 0, 1, 1};
        uint32_t out = 0;
        SDL_RenderReadPixels(app.renderer()->device(), &pixel, SDL_PIXELFORMAT_ARGB8888, &out, 4);
    }
    std::string Driver() {
        SDL_RendererInfo info{};
        return SDL_GetRendererInfo(app.renderer()->device(), &info) == 0 ? info.name : "";
    }
    // Milliseconds per frame over kFrames calls of `frame(i)`, the device's queue drained.
    template <class F>
    double MsPerFrame(F&& frame) {
        const int64_t t0 = SteadyNs();
        for (int i = 0; i < kFrames; ++i) frame(i);
        Finish();
        return double(SteadyNs() - t0) / 1e6 / kFrames;
    }
    // Home on screen for two seconds, then its frames; -1 when it does not load.
    double HomeFrames() {
        if (!Load("Home")) return -1;
        Frames(120);
        return MsPerFrame([&](int) { Frames(1); });
    }
};

// A benchmark's iterations of a scene against Home idling, in a new session: each iteration
// times Home's frames, then `measure(session)`, whose result has `ms` (per frame) and `error`.
// Sets the counters home_ms, <name>_ms and ratio_vs_home, and returns the last result; skips
// the benchmark, and returns nothing, when the engine, Home or the measure fails.
template <class Measure>
auto AgainstHome(benchmark::State& state, const char* name, Measure measure)
    -> std::optional<decltype(measure(std::declval<SceneSession&>()))> {
    SceneSession s(std::string(name) + "-data");
    if (const char* why = s.StartOrWhyNot(state.range(0) != 0)) return state.SkipWithError(why), std::nullopt;
    std::vector<double> home, scene;
    std::optional<decltype(measure(s))> last;
    for (auto _ : state) {
        home.push_back(s.HomeFrames());
        last = measure(s);
        if (home.back() < 0) return state.SkipWithError("Home did not load"), std::nullopt;
        if (last->error) return state.SkipWithError(last->error), std::nullopt;
        scene.push_back(last->ms);
        state.SetIterationTime(last->ms * SceneSession::kFrames / 1000.0);
    }
    state.counters[std::string(name) + "_ms"] = Median(scene);
    state.counters["home_ms"] = Median(home);
    state.counters["ratio_vs_home"] = Median(scene) / Median(home);
    return last;
}

// How the scene benchmarks run: on the software renderer (gl:0) and in a real window (gl:1),
// three iterations each, timed by AgainstHome. Use as BENCHMARK(BM_X)->Apply(bench::OnBothRenderers).
inline void OnBothRenderers(benchmark::internal::Benchmark* b) {
    b->ArgNames({"gl"})->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
}

}  // namespace bench
