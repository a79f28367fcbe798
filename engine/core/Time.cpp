/*
 * Keeps the game clocks that the frame loop feeds through Advance, and separately turns a
 * wall-clock moment into calendar ticks. The two halves share no state.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <ctime>

namespace engine {

uint64_t Time::DateTimeTicks(int64_t unix100ns, int64_t utcOffsetSeconds) {
    constexpr int64_t kTicksAt1970 = 621355968000000000;  // 1969 years of 100 ns ticks
    // At the 1970 epoch with an offset of 3600 s this adds 36000000000 ticks, one hour.
    const int64_t ticks = kTicksAt1970 + unix100ns + utcOffsetSeconds * 10000000;
    return ticks < 0 ? 0 : uint64_t(ticks);
}

uint64_t Time::LocalDateTimeTicks() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // If the conversion to local time fails, the offset is 0 and the result is in UTC.
    const int64_t offset = localtime_r(&seconds, &local) ? int64_t(local.tm_gmtoff) : 0;
    return DateTimeTicks(std::chrono::duration_cast<Ticks>(now.time_since_epoch()).count(), offset);
}

void Time::Advance(float unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    unscaledDeltaTime_ = unscaledSeconds;
    // With a time scale of 0 the game clock stands still while unscaled time and the frame count
    // go on.
    deltaTime_ = unscaledSeconds * timeScale_;
    unscaledTime_ += unscaledSeconds;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    time_ = unscaledTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
}

}  // namespace engine
