// A decoded sound: float PCM, mono or interleaved stereo, already converted to the
// mixer's output rate so that ordinary playback needs no resampling. Clips are
// immutable and shared; Load() keeps one per resource path for the whole run.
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
    // Every clip of a folder, by file name order; files that fail are logged and left out.
    static std::vector<AudioClipPtr> LoadFolder(const std::string& folder);
    // A clip made from samples in memory (generated tones, tests, benchmarks), converted to
    // the output rate like a decoded file. `samples` holds frames x channels values; more
    // than two channels keep the first two.
    static AudioClipPtr FromSamples(std::string name, int channels, int sampleRate, std::vector<float> samples);
    // Forgets the cached clips (those still held elsewhere stay alive).
    static void ClearCache();

    const std::string& name() const { return name_; }  // the file's base name
    const std::string& path() const { return path_; }  // the resource path it was loaded from
    int channels() const { return channels_; }         // 1 or 2
    int64_t frames() const { return frames_; }
    int sampleRate() const { return sampleRate_; }
    float length() const { return sampleRate_ > 0 ? float(double(frames_) / sampleRate_) : 0.f; }
    // frames() x channels() values, interleaved.
    const float* samples() const { return samples_.data(); }

private:
    AudioClip(std::string name, std::string path, int channels, int sampleRate, std::vector<float> samples);
    static AudioClipPtr Make(std::string name, std::string path, int channels, int sampleRate,
                             std::vector<float> samples);

    std::string name_, path_;
    int channels_ = 1;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
    std::vector<float> samples_;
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
