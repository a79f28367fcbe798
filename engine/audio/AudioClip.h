// A sound: 16-bit PCM, mono or interleaved stereo, at the rate of its file; the mixer
// converts to its output rate as it plays. A streamed clip (music) holds no samples, only
// what its file's header says: each playback reads the file in small blocks on a worker.
// Clips are immutable and shared; Load() keeps one per resource path for the whole run.
//
// Threads: every call here may come from any thread. A clip asked for while another
// thread decodes it waits for that decode instead of starting a second one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Decodes the Ogg Vorbis or WAV file at a resource path ("Sound/Beater"), once; later
    // calls give the same clip. Null, logged, when the file is missing, can't be decoded, is cut
    // short or has an implausible header (channels, rate, length); it never throws. A PCM file
    // cut inside its data carries no sign of it and loads as the shorter sound it holds.
    static AudioClipPtr Load(const std::string& resourcePath);
    // A clip that plays from its file as it sounds, for long pieces: only the header is read
    // here, and refused (null, logged) the same way as Load() refuses a file. Kept once per path.
    static AudioClipPtr LoadStreamed(const std::string& resourcePath);
    // The resource paths of the clips of a folder, by file name order, without decoding any.
    static std::vector<std::string> ListFolder(const std::string& folder);
    // Every clip of a folder, by file name order; files that fail are logged and left out.
    static std::vector<AudioClipPtr> LoadFolder(const std::string& folder);
    // Decodes these clips in order on a worker thread, so that a later Load() finds them ready.
    // Returns at once; failures are logged when the worker meets them.
    static void LoadInBackground(const std::vector<std::string>& resourcePaths);
    // Whether Load() would find this clip decoded, without waiting or decoding.
    static bool IsDecoded(const std::string& resourcePath);
    // A clip made from samples in memory (generated tones, tests, benchmarks), kept at its rate.
    // `samples` holds frames x channels values in [-1, 1]; more than two channels keep the first two.
    static AudioClipPtr FromSamples(std::string name, int channels, int sampleRate, const std::vector<float>& samples);
    // Forgets the cached clips (those still held elsewhere stay alive) and the clips waiting
    // for the worker.
    static void ClearCache();

    const std::string& name() const { return name_; }  // the file's base name
    const std::string& path() const { return path_; }  // the resource path it was loaded from
    int channels() const { return channels_; }         // 1 or 2
    int64_t frames() const { return frames_; }
    int sampleRate() const { return sampleRate_; }
    float length() const { return sampleRate_ > 0 ? float(double(frames_) / sampleRate_) : 0.f; }
    bool streamed() const { return !file_.empty(); }
    // The file a streamed clip plays from; empty for a decoded one.
    const std::string& file() const { return file_; }
    // frames() x channels() values, interleaved; none for a streamed clip.
    const int16_t* samples() const { return samples_.data(); }
    size_t sampleBytes() const { return samples_.size() * sizeof(int16_t); }

    static constexpr float kSampleScale = 1.f / 32767.f;  // int16 sample -> [-1, 1]

private:
    friend class ClipPreloader;
    AudioClip() = default;
    static AudioClipPtr LoadFile(const std::string& resourcePath, const std::string& fullPath);
    static AudioClipPtr Make(std::string name, std::string path, int channels, int sampleRate,
                             std::vector<int16_t> samples);

    std::string name_, path_, file_;
    int channels_ = 1;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
    std::vector<int16_t> samples_;
};

// A field that names a clip by resource path: "clip": "Sound/Beater".
template <>
struct FieldIO<AudioClipPtr> {
    static void Read(const Json& j, AudioClipPtr& value, LoadContext& context);
    static void Remap(AudioClipPtr&, CloneContext&) {}
    static void Write(Json& out, const AudioClipPtr& value) {
        out = value ? Json(value->path().empty() ? value->name() : value->path()) : Json(nullptr);
    }
};

}  // namespace engine
