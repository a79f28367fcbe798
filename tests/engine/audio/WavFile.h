// Writes 16-bit PCM WAV files for the audio tests.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

// `samples` holds frames x channels values, interleaved.
inline void WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    f.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(dataBytes));
}

// Float samples in -1..1, clamped and rounded to 16 bits.
inline void WriteWav(const std::string& path, int rate, int channels, const std::vector<float>& samples) {
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (float s : samples) pcm.push_back(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)));
    WriteWav(path, rate, channels, pcm);
}

}  // namespace audiotest
