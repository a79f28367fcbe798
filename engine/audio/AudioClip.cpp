#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "engine/audio/Mixer.h"
#include "engine/audio/Resampler.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Scene files may be read off the main thread, so the cache takes a lock. The mixer never
// touches it.
struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, AudioClipPtr> clips;
};
Cache& cache() {
    static Cache c;
    return c;
}

void ReportUndecodable(const std::string& path, const std::string& reason) {
    Log::Error("Audio clip couldn't be decoded: path[" + path + "] reason[" + reason + "]");
}

struct DecodedFile {
    std::vector<float> samples;
    int channels = 0, sampleRate = 0;
};

bool Decode(const std::string& fullPath, DecodedFile& out, std::string& reason) {
    SF_INFO info{};
    SNDFILE* file = sf_open(fullPath.c_str(), SFM_READ, &info);
    if (!file) {
        reason = sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        reason = "no audio stream";
        return false;
    }
    // The frame count in the header can be an estimate for compressed streams: read until the end.
    std::vector<float> all;
    if (info.frames > 0) all.reserve(size_t(info.frames) * size_t(info.channels));
    std::vector<float> chunk(size_t(4096) * size_t(info.channels));
    while (true) {
        const sf_count_t got = sf_readf_float(file, chunk.data(), 4096);
        if (got <= 0) break;
        all.insert(all.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    const int error = sf_error(file);
    sf_close(file);
    if (error != SF_ERR_NO_ERROR && all.empty()) {
        reason = sf_error_number(error);
        return false;
    }
    if (all.empty()) {
        reason = "no audio frames";
        return false;
    }
    out.samples = std::move(all);
    out.channels = info.channels;
    out.sampleRate = info.samplerate;
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string path, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      path_(std::move(path)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(int64_t(samples.size()) / channels),
      samples_(std::move(samples)) {}

AudioClipPtr AudioClip::Make(std::string name, std::string path, int channels, int sampleRate,
                             std::vector<float> samples) {
    if (channels <= 0 || sampleRate <= 0 || samples.size() < size_t(channels)) return nullptr;
    const int64_t frames = int64_t(samples.size()) / channels;
    if (channels > 2) {
        // The mixer's output is stereo; further channels are dropped rather than folded in.
        std::vector<float> stereo(size_t(frames) * 2);
        for (int64_t i = 0; i < frames; ++i) {
            stereo[size_t(2 * i)] = samples[size_t(i * channels)];
            stereo[size_t(2 * i + 1)] = samples[size_t(i * channels + 1)];
        }
        samples = std::move(stereo);
        channels = 2;
    }
    samples.resize(size_t(frames) * size_t(channels));
    const int rate = Mixer::outputRate();
    if (sampleRate != rate) {
        samples = ResampleFrames(samples.data(), frames, channels, sampleRate, rate);
        sampleRate = rate;
    }
    if (samples.empty()) return nullptr;
    return AudioClipPtr(new AudioClip(std::move(name), std::move(path), channels, sampleRate, std::move(samples)));
}

AudioClipPtr AudioClip::FromSamples(std::string name, int channels, int sampleRate, std::vector<float> samples) {
    return Make(std::move(name), {}, channels, sampleRate, std::move(samples));
}

AudioClipPtr AudioClip::Load(const std::string& resourcePath) {
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        auto it = c.clips.find(resourcePath);
        if (it != c.clips.end()) return it->second;
    }
    const std::string full = Assets::Find(resourcePath, {".ogg", ".wav"});
    if (full.empty()) {
        ReportUndecodable(resourcePath, "no such file");
        return nullptr;
    }
    DecodedFile decoded;
    std::string reason;
    if (!Decode(full, decoded, reason)) {
        ReportUndecodable(resourcePath, reason);
        return nullptr;
    }
    AudioClipPtr clip = Make(std::filesystem::path(full).stem().string(), resourcePath, decoded.channels,
                             decoded.sampleRate, std::move(decoded.samples));
    if (!clip) {
        ReportUndecodable(resourcePath, "no audio frames");
        return nullptr;
    }
    std::lock_guard lock(c.mutex);
    // Two threads may have decoded the same file at once; the first one stored wins.
    return c.clips.emplace(resourcePath, std::move(clip)).first->second;
}

std::vector<AudioClipPtr> AudioClip::LoadFolder(const std::string& folder) {
    std::vector<std::string> paths = Assets::ListFolder(folder, {".ogg", ".wav"});
    // "A.ogg" beside "A.wav" is one resource.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    std::vector<AudioClipPtr> clips;
    clips.reserve(paths.size());
    for (const std::string& path : paths)
        if (AudioClipPtr clip = Load(path)) clips.push_back(std::move(clip));
    return clips;
}

void AudioClip::ClearCache() {
    std::lock_guard lock(cache().mutex);
    cache().clips.clear();
}

void FieldIO<AudioClipPtr>::Read(const Json& j, AudioClipPtr& value, LoadContext& context) {
    value = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "a sound path", j);
    value = AudioClip::Load(j.get<std::string>());
}

}  // namespace engine
