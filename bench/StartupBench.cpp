// Start-up and memory of the game, each against the bare SDL program (support/bare_window.cpp)
// run in the same benchmark, headless and in a real window (when DISPLAY is set):
//   StartupToFirstHomeFrame: fork to the first presented frame of "Home", started on Home
//     (--scene Home) or launched normally (Start, the splash's ~6 s of game time, Home), against
//     fork to the bare program's first present. first_frame_ms is the game's first frame of any scene.
//   PeakMemoryOnHome: the peak resident size (VmHWM) of a normal launch that spends 2 s on
//     Home, from its frame log, against the bare program's peak.
// later_start:1 keeps the data folder of an earlier run (its picture cache and preferences),
// as every start after the first one after installing does; later_start:0 starts on a new one.
// Each figure is the median of the iterations.
#include <benchmark/benchmark.h>

#include "bench/ChildProcess.h"

namespace {

using namespace bench;

enum Mode { kHeadless = 0, kWindowed = 1 };
enum Launch { kOnHome = 0, kNormal = 1 };
enum Start { kFirstStart = 0, kLaterStart = 1 };

std::vector<std::string> Game(Mode mode, Launch launch, const std::string& frameLog, const char* quitAfter,
                              Start start = kFirstStart) {
    if (start == kFirstStart) std::filesystem::remove_all(TempPath("data"));
    std::vector<std::string> args = {CUPCAKE_BINARY_DIR "/cupcake", "--data-dir", TempPath("data"),
                                     "--frame-log", frameLog, "--quit-after", quitAfter};
    if (mode == kHeadless) args.push_back("--headless");
    if (launch == kOnHome) args.insert(args.end(), {"--scene", "Home"});
    return args;
}

ChildRun Bare(Mode mode) {
    std::vector<std::string> args = {CUPCAKE_BINARY_DIR "/bare_window"};
    if (mode == kHeadless) args.push_back("--headless");
    return RunChild(args);
}

bool Skipped(benchmark::State& state, Mode mode) {
    if (mode == kWindowed && !HasDisplay()) {
        state.SkipWithError("no display (DISPLAY is not set): run under an X server, e.g. xvfb-run");
        return true;
    }
    return false;
}

void BM_StartupToFirstHomeFrame(benchmark::State& state) {
    const Mode mode = Mode(state.range(0));
    const Launch launch = Launch(state.range(1));
    const Start start = Start(state.range(2));
    if (Skipped(state, mode)) return;
    const std::string frameLog = TempPath("frames.txt");
    if (start == kLaterStart) {
        std::vector<std::string> earlier = Game(mode, launch, frameLog, "30");
        earlier.insert(earlier.end(), {"--quit-on-scene", "Home"});
        RunChild(earlier);
    }
    std::vector<double> home, first, bare;
    for (auto _ : state) {
        std::vector<std::string> args = Game(mode, launch, frameLog, "30", start);
        args.insert(args.end(), {"--quit-on-scene", "Home"});
        const ChildRun g = RunChild(args);
        const ChildRun b = Bare(mode);
        home.push_back(MsAfterFork(g, FrameLogMark(frameLog, "first frame drawn: Home"), "mark_ns"));
        first.push_back(MsAfterFork(g, FrameLogMark(frameLog, "first frame drawn"), "mark_ns"));
        bare.push_back(MsAfterFork(b, b.out, "first_frame_steady_ns"));
        if (g.status != 0 || b.status != 0 || home.back() < 0 || bare.back() < 0)
            return state.SkipWithError("a child process failed or drew no Home frame");
        state.SetIterationTime(home.back() / 1000.0);
    }
    std::filesystem::remove(frameLog);
    state.counters["home_ms"] = Median(home);
    state.counters["first_frame_ms"] = Median(first);
    state.counters["bare_ms"] = Median(bare);
    state.counters["ratio_vs_bare"] = Median(home) / Median(bare);
}
BENCHMARK(BM_StartupToFirstHomeFrame)
    ->ArgNames({"windowed", "normal_launch", "later_start"})
    ->ArgsProduct({{kHeadless, kWindowed}, {kOnHome, kNormal}, {kFirstStart, kLaterStart}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOnHome(benchmark::State& state) {
    const Mode mode = Mode(state.range(0));
    if (Skipped(state, mode)) return;
    const std::string frameLog = TempPath("frames.txt");
    std::vector<double> game, bare;
    for (auto _ : state) {
        const ChildRun g = RunChild(Game(mode, kNormal, frameLog, "8"));
        const ChildRun b = Bare(mode);
        game.push_back(NumberAfter(FrameLogMark(frameLog, "peak resident size"), "kb") / 1024.0);
        bare.push_back(NumberAfter(b.out, "peak_rss_kb") / 1024.0);
        if (g.status != 0 || b.status != 0 || FrameLogMark(frameLog, "first frame drawn: Home").empty() ||
            game.back() <= 0 || bare.back() <= 0)
            return state.SkipWithError("a child process failed or the game did not reach Home");
        state.SetIterationTime(1e-3);
    }
    std::filesystem::remove(frameLog);
    state.counters["game_peak_MB"] = Median(game);
    state.counters["bare_peak_MB"] = Median(bare);
    state.counters["ratio_vs_bare"] = Median(game) / Median(bare);
}
BENCHMARK(BM_PeakMemoryOnHome)
    ->ArgNames({"windowed"})
    ->Arg(kHeadless)
    ->Arg(kWindowed)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
