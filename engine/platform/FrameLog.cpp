/*
 * Writes a text log of frame timings and timed marks, gathered in memory and written in blocks to
 * a ".part" file that Close renames into place. One State behind one mutex serves every FrameLog
 * function, and while no file is open the recording calls do nothing. FrameClock splits a frame
 * into phases by laps and needs no open log. In a frame, BeginFrame comes first, then the laps,
 * then Frame with the finished clock.
 */
#include "engine/platform/FrameLog.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Lines wait in memory until this many bytes are gathered, so a process that dies abruptly loses
// the unwritten tail.
constexpr size_t kBlock = 64 * 1024;

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The kernel's start time of this process on the steady clock, or -1 when unknown.
int64_t ProcessStartSteadyNs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name, field 2, stands in parentheses and may itself hold spaces or ")", so the
    // last ")" is the reliable end. Skipping two characters from it lands on field 3.
    const size_t comm = stat.rfind(')');
    if (comm == std::string::npos) return -1;
    std::istringstream fields(stat.substr(comm + 2));
    std::string field;
    // Fields 3 to 21 come before the start time, field 22.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    long long ticks = 0;
    const long hz = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (!(fields >> ticks) || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1;
    const int64_t bootNs = int64_t(boot.tv_sec) * 1000000000 + boot.tv_nsec;
    // The start time counts clock ticks since boot. At 100 ticks a second each is 10,000,000 ns,
    // so 250 ticks mean 2.5 s after boot.
    const int64_t startBootNs = ticks * (1000000000 / hz);
    // The process's age is measured on the boot clock, then taken from the steady clock: boot time
    // 10 s and a start at 2.5 s give the steady time 7.5 s ago.
    return SteadyNs() - (bootNs - startBootNs);
}

// A non-null `file` is what "open" means. The helpers below expect the caller to hold `lock`.
struct State {
    std::mutex lock;
    FILE* file = nullptr;
    std::string path, partPath, buffer;
    int64_t startNs = 0;
    bool loading = false, anyDrawn = false;
    std::vector<std::string> awaitingFirstFrame;
    Connection sceneLoaded;
};

State& S() {
    static State s;
    return s;
}

void WriteBlock(State& s) {
    if (s.buffer.empty()) return;
    std::fwrite(s.buffer.data(), 1, s.buffer.size(), s.file);
    std::fflush(s.file);
    s.buffer.clear();
}

void Append(State& s, const char* line) {
    s.buffer += line;
    if (s.buffer.size() >= kBlock) WriteBlock(s);
}

// `ns` may lie in the past and sets only ms_since_start; t is the game time when the mark is
// written. The text is added outside the fixed array, so its length is not limited by it.
void MarkAt(State& s, int64_t ns, std::string_view text) {
    char line[160];
    std::snprintf(line, sizeof line, "mark t=%.3f ms_since_start=%.2f ", Time::time(), double(ns - s.startNs) / 1e6);
    s.buffer += line;
    s.buffer += text;
    Append(s, "\n");
}

// Marks only the change from idle to loading, so a load lasting many frames gives one line.
void NoteLoading(State& s) {
    const bool loading = SceneManager::IsLoading();
    if (loading && !s.loading) MarkAt(s, SteadyNs(), "scene load started");
    s.loading = loading;
}

}  // namespace

// Members initialise in declaration order, so start_ must be declared before last_.
FrameClock::FrameClock() : start_(SteadyNs()), last_(start_) {}

void FrameClock::Lap(FramePhase phase) {
    const int64_t now = SteadyNs();
    // The time since the previous lap goes to the phase named now, so Lap is called when a phase
    // ends. A phase lapped twice adds up.
    ns_[size_t(phase)] += now - last_;
    last_ = now;
    if (phase == FramePhase::Render) presentedNs_ = now;
}

namespace FrameLog {

bool Open(const std::string& path) {
    const int64_t now = SteadyNs();
    State& s = S();
    std::lock_guard guard(s.lock);
    if (s.file) return false;
    s.path = path;
    // The process id keeps two processes logging to the same path from sharing a partial file.
    s.partPath = path + "." + std::to_string(getpid()) + ".part";
    s.file = std::fopen(s.partPath.c_str(), "wb");
    if (!s.file) {
        Log::Error("The frame log " + path + " cannot be written");
        return false;
    }
    const int64_t start = ProcessStartSteadyNs();
    // When the kernel's start time is unknown, both marks below read 0.00 ms.
    s.startNs = start > 0 ? start : now;
    s.buffer = "# cupcake frame log; process_start_steady_ns=" + std::to_string(s.startNs) + "\n";
    MarkAt(s, s.startNs, "process start");
    MarkAt(s, now, "main");
    // The handler takes the same non-recursive lock, so it must not run on a thread that already
    // holds it.
    s.sceneLoaded = SceneManager::sceneLoaded.Subscribe([](Scene* scene, LoadSceneMode) {
        State& st = S();
        std::lock_guard g(st.lock);
        MarkAt(st, SteadyNs(), "scene loaded: " + scene->name);
        st.awaitingFirstFrame.push_back(scene->name);
        st.loading = false;  // a load asked for meanwhile is marked at the end of the frame
    });
    return true;
}

void Close() {
    State& s = S();
    std::lock_guard guard(s.lock);
    if (!s.file) return;
    s.sceneLoaded.Disconnect();
    // "VmHWM:   5120 kB" gives 5120: substr drops the six-character label, and stol skips blanks
    // and stops at the unit.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            MarkAt(s, SteadyNs(), "peak resident size: " + std::to_string(std::stol(line.substr(6))) + " kB");
    MarkAt(s, SteadyNs(), "frame log closed");
    WriteBlock(s);
    // WriteBlock has flushed stdio's buffer, which fsync alone would not see. Both come before the
    // rename so the data goes to disk ahead of the final name.
    fsync(fileno(s.file));
    std::fclose(s.file);
    s.file = nullptr;
    std::error_code ec;
    std::filesystem::rename(s.partPath, s.path, ec);
    if (ec) Log::Error("The frame log " + s.path + " couldn't be put in place: " + ec.message());
    // Reset so that a later Open marks its own first frame.
    s.loading = s.anyDrawn = false;
    s.awaitingFirstFrame.clear();
}

bool IsOpen() {
    State& s = S();
    std::lock_guard guard(s.lock);
    return s.file != nullptr;
}

void BeginFrame() {
    State& s = S();
    std::lock_guard guard(s.lock);
    if (s.file) NoteLoading(s);
}

void Frame(const FrameClock& c) {
    State& s = S();
    std::lock_guard guard(s.lock);
    if (!s.file) return;
    // presentedNs is set by the Render lap, so that lap must precede this call. Scenes loaded
    // since the last frame share this one's time.
    if (!s.anyDrawn) MarkAt(s, c.presentedNs(), "first frame drawn");
    s.anyDrawn = true;
    for (const std::string& name : s.awaitingFirstFrame) MarkAt(s, c.presentedNs(), "first frame drawn: " + name);
    s.awaitingFirstFrame.clear();
    char line[200];
    std::snprintf(line, sizeof line,
                  "frame %lld t=%.3f scenes=%.2f update=%.2f layout=%.2f render=%.2f end=%.2f total=%.2f\n",
                  static_cast<long long>(Time::frameCount()), Time::time(), c.Ms(FramePhase::Scenes),
                  c.Ms(FramePhase::Update), c.Ms(FramePhase::Layout), c.Ms(FramePhase::Render),
                  c.Ms(FramePhase::End), c.TotalMs());
    Append(s, line);
    // Catches a load requested during this frame, after its timing line.
    NoteLoading(s);
}

void Mark(std::string_view text) {
    // Read before locking, so waiting for the lock does not shift the mark.
    const int64_t now = SteadyNs();
    State& s = S();
    std::lock_guard guard(s.lock);
    if (s.file) MarkAt(s, now, text);
}

double MsSinceStart() {
    State& s = S();
    std::lock_guard guard(s.lock);
    return s.file ? double(SteadyNs() - s.startNs) / 1e6 : 0;
}

}  // namespace FrameLog

}  // namespace engine
