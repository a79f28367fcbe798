// The gameplay scene, against the game's other scenes, as ratios measured in the same run:
//   GamePlayBusiestFrame: a whole App::Frame of "GamePlay" at its busiest, a flavour pulled out
//     of the full drawer and carried round over the bowl while the flavour splash bursts again
//     every few frames, against a frame of "Home" idling, in the same engine (gameplay_ms,
//     home_ms, ratio_vs_home; particles and splashes alive at the end of the timed frames).
//     gl=1: SDL's opengl renderer in a real window (needs DISPLAY), vsync off; gl=0: the
//     software renderer into a surface, as the headless game and the tests draw. Both scenes'
//     timed frames end with a one-pixel read-back, so queued GPU work is counted.
//   ScriptedCupcakePeakMemory: the peak resident size (VmHWM, from the frame log) of the
//     headless game playing tests/scripts/gameplay_cupcake.txt, one whole cupcake from the first
//     ingredient to the end scene, against the bare program's peak (ratio_vs_bare); home_peak_MB
//     is a launch straight on Home kept there for as long, so the two tell what the gameplay adds.
// Each figure is the median of the iterations.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "bench/SceneSession.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/testing/Script.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/ItemUser.h"

namespace {

using namespace bench;

constexpr int kFrames = bench::SceneSession::kFrames;
constexpr int kSplashEvery = 8;  // frames; a splash lives 1 s, so about eight overlap
const std::string kTable = "Canvas/Screen/ZoomObject/Stage/Table";
const std::string kThumbnail = kTable + "/DrawerSlot/Drawer/Scroller/Viewport/Content/Thumbnail";
const std::string kBowl = kTable + "/Bowl";

using Session = bench::SceneSession;

template <class T>
std::vector<T*> Live() {
    std::vector<T*> out;
    if (const engine::Scene* scene = engine::SceneManager::GetActiveScene())
        for (const engine::Object* root : scene->GetRootObjects())
            for (T* c : root->template GetComponentsInChildren<T>(true))
                if (!c->object()->IsPendingDestroy()) out.push_back(c);
    return out;
}

struct Busiest {
    double ms = -1;
    int particles = 0, splashes = 0;
    const char* error = nullptr;
};

// GamePlay skipped to the flavour drawer, a flavour pulled up out of it as a child's swipe
// does and carried round over the bowl, a splash burst every kSplashEvery frames; the timed
// frames start once the first splashes overlap.
Busiest GamePlayFrames(Session& s) {
    Busiest b;
    if (!s.Load("GamePlay")) return b.error = "GamePlay did not load", b;
    s.Frames(60);
    GamePlayManager* gm = GamePlayManager::instance();
    if (!gm || gm->currentState != GamePlayManager::State::IngredientsMixture)
        return b.error = "GamePlay has no manager in its first state", b;
    gm->PlayNext();
    s.Frames(180);  // the drawer glides in and its row settles
    const engine::Object* thumbnail = engine::FindObjectByPath(kThumbnail);
    const engine::Object* bowl = engine::FindObjectByPath(kBowl);
    if (!thumbnail || !bowl) return b.error = "no flavour thumbnail or bowl", b;
    bool pulled = false;
    engine::Connection pulling = ItemUser::OnSuccsessItemPulling.Subscribe([&](ItemUser&) { pulled = true; });
    const engine::Vec2 from = engine::ScreenPointOf(*thumbnail), over = engine::ScreenPointOf(*bowl);
    s.Press(from);
    s.Move(from + engine::Vec2{0, -40});
    s.Move(from + engine::Vec2{0, -90});
    for (int i = 1; i <= 18; ++i) s.Move(from + (over - from) * (float(i) / 18));
    if (!pulled || Live<ItemUser>().empty()) {
        s.Release();
        return b.error = "the flavour was not pulled out of its thumbnail", b;
    }
    int frame = 0, flavour = 0;
    auto busy = [&](int) {
        const float a = float(frame) * 0.15f;  // a circle of 60 px round the bowl, about 1.4 turns a second
        engine::Input::PointerMove(0, s.pointer = over + engine::Vec2{60 * std::cos(a), 40 * std::sin(a)});
        if (frame++ % kSplashEvery == 0) gm->OnNeedToChangeMixture(flavour++ % 3);
        s.Frames(1);
    };
    for (int i = 0; i < 60; ++i) busy(i);
    b.ms = s.MsPerFrame(busy);
    for (engine::ParticleSystem* p : Live<engine::ParticleSystem>()) {
        b.particles += p->particleCount();
        b.splashes += p->object()->name.starts_with("Splash");
    }
    if (Live<ItemUser>().empty()) return b.error = "the flavour was dropped while the frames were timed", b;
    s.Release();
    return b;
}

void BM_GamePlayBusiestFrame(benchmark::State& state) {
    if (auto last = bench::AgainstHome(state, "gameplay", GamePlayFrames)) {
        state.counters["particles"] = last->particles;
        state.counters["splashes"] = last->splashes;
    }
}
BENCHMARK(BM_GamePlayBusiestFrame)->Apply(bench::OnBothRenderers);

// The cupcake script as tests/scripts/run.sh plays it, its screenshots sent to `shots`.
bool WriteScript(const std::string& to, const std::string& shots) {
    std::ifstream in(CUPCAKE_SOURCE_DIR "/tests/scripts/gameplay_cupcake.txt");
    std::ofstream out(to);
    if (!in || !out) return false;
    for (std::string line; std::getline(in, line);)
        out << (line.starts_with("screenshot ") ? "screenshot " + shots + "/" + line.substr(11) : line) << "\n";
    return bool(out);
}

ChildRun Game(const std::vector<std::string>& extra, const std::string& frameLog, const std::string& quitAfter) {
    const std::string data = TempPath("peak-data");
    std::filesystem::remove_all(data);
    std::vector<std::string> args = {CUPCAKE_BINARY_DIR "/cupcake", "--headless", "--data-dir", data,
                                     "--frame-log", frameLog, "--quit-after", quitAfter};
    args.insert(args.end(), extra.begin(), extra.end());
    ChildRun r = RunChild(args);
    std::filesystem::remove_all(data);
    return r;
}

double PeakMB(const std::string& frameLog) {
    return NumberAfter(FrameLogMark(frameLog, "peak resident size"), "kb") / 1024.0;
}

void BM_ScriptedCupcakePeakMemory(benchmark::State& state) {
    const std::string frameLog = TempPath("cupcake-frames.txt"), script = TempPath("cupcake-script.txt"),
                      shots = TempPath("cupcake-shots");
    std::filesystem::create_directories(shots);
    if (!WriteScript(script, shots)) return state.SkipWithError("the cupcake script cannot be read or copied");
    constexpr const char* kQuitAfter = "75";  // the script's own
    std::vector<double> game, home, bare;
    for (auto _ : state) {
        const ChildRun g = Game({"--scene", "GamePlay", "--seed", "2", "--script", script}, frameLog, kQuitAfter);
        game.push_back(PeakMB(frameLog));
        const bool ended = !FrameLogMark(frameLog, "scene loaded: EndSession").empty();
        const ChildRun h = Game({"--scene", "Home", "--seed", "2"}, frameLog, kQuitAfter);
        home.push_back(PeakMB(frameLog));
        const bool onHome = !FrameLogMark(frameLog, "first frame drawn: Home").empty();
        const ChildRun b = RunChild({CUPCAKE_BINARY_DIR "/bare_window", "--headless"});
        bare.push_back(NumberAfter(b.out, "peak_rss_kb") / 1024.0);
        if (g.status != 0 || !ended)
            return state.SkipWithError("the cupcake script failed or did not reach the end scene");
        if (h.status != 0 || !onHome || b.status != 0 || game.back() <= 0 || home.back() <= 0 || bare.back() <= 0)
            return state.SkipWithError("a child process failed or logged no peak");
        state.SetIterationTime(1e-3);
    }
    std::filesystem::remove(frameLog);
    std::filesystem::remove(script);
    std::filesystem::remove_all(shots);
    state.counters["game_peak_MB"] = Median(game);
    state.counters["home_peak_MB"] = Median(home);
    state.counters["bare_peak_MB"] = Median(bare);
    state.counters["ratio_vs_bare"] = Median(game) / Median(bare);
    state.counters["ratio_vs_home"] = Median(game) / Median(home);
}
BENCHMARK(BM_ScriptedCupcakePeakMemory)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
