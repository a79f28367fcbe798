// The game clock. Advanced once per frame by the frame loop (real frame time in the app,
// a fixed step in tests); nothing else in the game reads the wall clock. The calendar date
// (for naming saved pictures) is read here too, and never drives game time.
#pragma once
#include <cstdint>

namespace engine {

class Time {
public:
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static int64_t frameCount() { return frameCount_; }
    // Seconds since the engine started, by the clock the frame loop feeds.
    static double realtimeSinceStartup() { return unscaledTime_; }

    // The local date and time now, in ticks of 100 ns since 1 January of the year 1.
    static uint64_t LocalDateTimeTicks();
    // The same for a moment in 100 ns units since 1970-01-01 UTC, `utcOffsetSeconds` ahead of UTC.
    static uint64_t DateTimeTicks(int64_t unix100ns, int64_t utcOffsetSeconds);

    // The frame loop's only entry: start a new frame that lasted `unscaledSeconds`.
    static void Advance(float unscaledSeconds);
    static void Reset();

private:
    static inline double time_ = 0, unscaledTime_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    static inline int64_t frameCount_ = 0;
};

}  // namespace engine
