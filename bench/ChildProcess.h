// Child processes of the start-up and memory benchmarks: the game with a frame log, and the
// bare SDL program, which prints the steady-clock time of its first presented frame.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

inline int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct ChildRun {
    int status = -1;
    int64_t forkNs = 0;  // steady clock, just before the child was started
    std::string out;     // standard output
};

// Starts the child without copying this process (posix_spawn), so neither the start-up time
// nor the child's peak memory depends on how large the benchmark process has grown.
inline ChildRun RunChild(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun r;
    r.forkNs = SteadyNs();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed) {
        close(pipeFds[0]);
        return r;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) r.out.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The number after `key=` in `text`; -1 when absent.
inline double NumberAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key + "=");
    return at == std::string::npos ? -1 : std::stod(text.substr(at + key.size() + 1));
}

// Milliseconds from the fork to the steady-clock time after `key=` in `text`; -1 when absent.
inline double MsAfterFork(const ChildRun& r, const std::string& text, const std::string& key) {
    const size_t at = text.find(key + "=");
    if (at == std::string::npos) return -1;
    return double(std::stoll(text.substr(at + key.size() + 1)) - r.forkNs) / 1e6;
}

// The steady-clock time of a frame-log mark as "mark_ns=N" (a mark "NAME: N kB" as
// "kb=N"), or "" when the mark is absent.
inline std::string FrameLogMark(const std::string& frameLog, const std::string& mark) {
    std::ifstream in(frameLog);
    std::string line, startKey = "process_start_steady_ns=";
    int64_t start = 0;
    while (std::getline(in, line)) {
        if (const size_t k = line.find(startKey); line[0] == '#' && k != std::string::npos)
            start = std::stoll(line.substr(k + startKey.size()));
        if (line.rfind("mark ", 0) == 0 && line.find(" " + mark + ": ") != std::string::npos && line.ends_with(" kB"))
            return "kb=" + line.substr(line.rfind(": ") + 2);
        if (line.rfind("mark ", 0) == 0 && line.ends_with(" " + mark)) {
            const size_t ms = line.find("ms_since_start=");
            return "mark_ns=" + std::to_string(start + int64_t(std::stod(line.substr(ms + 15)) * 1e6));
        }
    }
    return "";
}

inline bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

inline std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("cupcake-bench-" + std::to_string(getpid()) + "-" + name))
        .string();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace bench
