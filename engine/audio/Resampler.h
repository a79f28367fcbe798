// Sample-rate conversion of whole clips at load time, with a Kaiser-windowed sinc
// (36 taps when raising the rate, wider when lowering it). Playback-speed changes
// are done by the mixer on the fly; this is only the one-off conversion to the
// mixer's output rate, so it favours quality over speed.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Converts `frames` interleaved frames of `channels` channels from `fromRate` to `toRate`.
// The output has round(frames * toRate / fromRate) frames. A constant signal comes out
// unchanged away from the ends; content above the lower of the two Nyquist frequencies
// is filtered out.
std::vector<float> ResampleFrames(const float* samples, int64_t frames, int channels, int fromRate, int toRate);

}  // namespace engine
