// Start-up and memory of the headless game, each against a baseline process in the same run:
//   startup: process start to the first drawn frame of "Home" (the game quits right after it),
//            against a bare SDL program that opens a renderer and presents one frame.
//   memory:  the peak resident size of the headless game on "Home".
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct ChildRun {
    double ms = 0;
    long peakKb = 0;
    int status = -1;
};

ChildRun RunChild(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ChildRun r;
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<std::string> Game(const char* quitAfter) {
    const std::string data = "/tmp/cupcake-bench-" + std::to_string(getpid());
    return {CUPCAKE_BINARY_DIR "/cupcake", "--headless", "--scene", "Home", "--quit-after", quitAfter, "--data-dir", data};
}

void BM_StartupToFirstHomeFrame(benchmark::State& state) {
    double game = 0, bare = 0;
    for (auto _ : state) {
        const ChildRun g = RunChild(Game("0.001"));
        const ChildRun b = RunChild({CUPCAKE_BINARY_DIR "/bare_window", "--headless"});
        if (g.status != 0 || b.status != 0) state.SkipWithError("a child process failed");
        game += g.ms;
        bare += b.ms;
        state.SetIterationTime(g.ms / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["game_ms"] = game / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio_vs_bare"] = game / bare;
}
BENCHMARK(BM_StartupToFirstHomeFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOnHome(benchmark::State& state) {
    long peak = 0, barePeak = 0;
    for (auto _ : state) {
        const ChildRun g = RunChild(Game("3"));
        const ChildRun b = RunChild({CUPCAKE_BINARY_DIR "/bare_window", "--headless"});
        peak = g.peakKb;
        barePeak = b.peakKb;
        state.SetIterationTime(g.ms / 1000.0);
    }
    state.counters["game_peak_MB"] = peak / 1024.0;
    state.counters["bare_peak_MB"] = barePeak / 1024.0;
}
BENCHMARK(BM_PeakMemoryOnHome)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
