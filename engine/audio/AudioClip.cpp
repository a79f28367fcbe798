#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <new>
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

// Bounds that a damaged header cannot talk the decoder past. A clip is held decoded in memory,
// so its length is capped (long music belongs in a stream, not a clip).
constexpr int kMaxChannels = 8;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
constexpr size_t kMaxSamples = size_t(32) * 1024 * 1024;
// Header frame counts are only trusted this far for the up-front reservation: no codec in use
// gets near this many frames per byte of file on real sound.
constexpr sf_count_t kReserveFramesPerByte = 32;
constexpr sf_count_t kFramesPerRead = 4096;

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

// Refuses anything that is not a whole stream: a decoder error, or a stream whose end the
// decoder could not find (a compressed file cut short). A PCM file cut inside its data reads
// as a shorter sound; nothing in it tells the two apart.
bool Decode(const std::string& fullPath, DecodedFile& out, std::string& reason) {
    std::error_code ec;
    const uintmax_t fileBytes = std::filesystem::file_size(fullPath, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    SF_INFO info{};
    const SndFile file(sf_open(fullPath.c_str(), SFM_READ, &info));
    if (!file) {
        reason = sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        reason = "no audio stream";
        return false;
    }
    if (info.channels > kMaxChannels) {
        reason = std::to_string(info.channels) + " channels";
        return false;
    }
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
        reason = "sample rate " + std::to_string(info.samplerate);
        return false;
    }
    // The cap holds for the clip as kept, at the output rate.
    const size_t channels = size_t(info.channels);
    const double kept = std::min(1.0, double(info.samplerate) / Mixer::outputRate());
    const sf_count_t maxFrames = sf_count_t(double(kMaxSamples / channels) * kept);
    const sf_count_t bySize = sf_count_t(std::min<uintmax_t>(fileBytes, uintmax_t(maxFrames))) * kReserveFramesPerByte;
    const sf_count_t reserveFrames = std::clamp(info.frames, sf_count_t(0), std::min(bySize, maxFrames));

    std::vector<float> all;
    all.reserve(size_t(reserveFrames) * channels);
    std::vector<float> chunk(size_t(kFramesPerRead) * channels);
    while (true) {
        const sf_count_t got = sf_readf_float(file.get(), chunk.data(), kFramesPerRead);
        if (got <= 0) break;
        if (all.size() / channels + size_t(got) > size_t(maxFrames)) {
            reason = "longer than " + std::to_string(maxFrames) + " frames";
            return false;
        }
        all.insert(all.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(size_t(got) * channels));
    }
    if (const int error = sf_error(file.get()); error != SF_ERR_NO_ERROR) {
        reason = sf_error_number(error);
        return false;
    }
    if (info.frames == SF_COUNT_MAX) {
        reason = "cut short after " + std::to_string(all.size() / channels) + " frames";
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
    // No exception leaves here: one damaged file must not stop the game from starting.
    std::string reason;
    AudioClipPtr clip;
    try {
        DecodedFile decoded;
        if (Decode(full, decoded, reason)) {
            clip = Make(std::filesystem::path(full).stem().string(), resourcePath, decoded.channels, decoded.sampleRate,
                        std::move(decoded.samples));
            if (!clip) reason = "no audio frames";
        }
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (!clip) {
        ReportUndecodable(resourcePath, reason);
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
