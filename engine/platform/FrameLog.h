// The frame log (`--frame-log FILE`): one line per frame with the CPU time of its phases,
// and marked moments (scene loads, windows, the start-up timeline). Format:
//   # cupcake frame log; process_start_steady_ns=N
//   frame 12 t=0.200 scenes=0.00 update=0.41 layout=0.12 render=1.30 end=0.02 total=1.90
//   mark t=6.217 ms_since_start=812.40 scene loaded: Home
// Times are milliseconds on the steady clock of the frame thread; t is game time in seconds;
// ms_since_start counts from the kernel's start time of the process.
// Lines are kept in memory and written in blocks to a file of the process's own, which
// Close() renames to FILE: a crash leaves FILE.<pid>.part with every block written so far.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class FramePhase { Scenes, Update, Layout, Render, End, Count };

// Laps of one frame: each Lap() adds the time since the previous lap (or since
// construction) to `phase`. The total runs from construction to the last lap.
class FrameClock {
public:
    FrameClock();
    void Lap(FramePhase phase);
    double Ms(FramePhase phase) const { return double(ns_[size_t(phase)]) / 1e6; }
    double TotalMs() const { return double(last_ - start_) / 1e6; }
    int64_t presentedNs() const { return presentedNs_; }  // steady clock, at the end of the render lap

private:
    std::array<int64_t, size_t(FramePhase::Count)> ns_{};
    int64_t start_ = 0, last_ = 0, presentedNs_ = 0;
};

namespace FrameLog {
// Starts the log at `path`, marking the process start and this moment ("main").
// False, logged, when the file cannot be written; the game goes on without it.
bool Open(const std::string& path);
// Writes what is buffered and puts the file in place. Harmless when not open.
void Close();
bool IsOpen();

// Called by the frame loop: BeginFrame() first, Frame() once the frame's work is done.
void BeginFrame();
void Frame(const FrameClock& clock);
// A marked moment, e.g. FrameLog::Mark("window opened: RateUs").
void Mark(std::string_view text);
// Milliseconds since the process started (kernel start time); 0 when the log is not open.
double MsSinceStart();
}  // namespace FrameLog

}  // namespace engine
