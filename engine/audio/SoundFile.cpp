/*
 * Opens sound files through libsndfile and turns their samples into 16-bit PCM. Open moves the
 * handle and header values into its result only once the checks have passed, so a refused file
 * gives an object that tests false. Read and Rewind need a successful Open and share the handle's
 * position: each Read goes on where the last one stopped.
 */
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
constexpr int64_t kFramesPerRead = 4096;

}  // namespace

void SoundFile::Closer::operator()(sf_private_tag* file) const { sf_close(file); }

SoundFile SoundFile::Open(const std::string& fullPath, std::string& reason) {
    SoundFile out;
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(fullPath, ec);
    if (ec) {
        reason = ec.message();
        return out;
    }
    SF_INFO info{};
    std::unique_ptr<sf_private_tag, Closer> file(sf_open(fullPath.c_str(), SFM_READ, &info));
    if (!file) {
        // There is no handle to ask after a failed open, so null fetches the library's own last
        // error.
        reason = sf_strerror(nullptr);
        return out;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        reason = "no audio stream";
        return out;
    }
    if (info.channels > kMaxChannels) {
        reason = std::to_string(info.channels) + " channels";
        return out;
    }
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
        reason = "sample rate " + std::to_string(info.samplerate);
        return out;
    }
    // The reader could not find the stream's end: a compressed file cut short. Decoding it
    // tells how far it gets.
    if (info.frames == SF_COUNT_MAX) {
        int64_t got = 0;
        std::vector<float> scratch(size_t(kFramesPerRead) * size_t(info.channels));
        for (sf_count_t n; (n = sf_readf_float(file.get(), scratch.data(), kFramesPerRead)) > 0;) got += n;
        reason = "cut short after " + std::to_string(got) + " frames";
        return out;
    }
    out.file_ = std::move(file);
    out.channels_ = info.channels;
    out.sampleRate_ = info.samplerate;
    out.frames_ = info.frames;
    out.fileBytes_ = bytes;
    return out;
}

int64_t SoundFile::Read(int16_t* out, int64_t frames, std::string& reason) {
    const size_t channels = size_t(channels_);
    chunk_.resize(size_t(kFramesPerRead) * channels);
    int64_t done = 0;
    while (done < frames) {
        // The last chunk is trimmed to the request: 10000 frames go as 4096, 4096 and 1808.
        const sf_count_t want = std::min(kFramesPerRead, frames - done);
        const sf_count_t got = sf_readf_float(file_.get(), chunk_.data(), want);
        // Tested before the count, so an error in a later chunk returns -1 even though earlier
        // chunks are already in `out`.
        if (const int error = sf_error(file_.get()); error != SF_ERR_NO_ERROR) {
            reason = sf_error_number(error);
            return -1;
        }
        if (got <= 0) break;
        int16_t* o = out + size_t(done) * channels;
        for (size_t i = 0; i < size_t(got) * channels; ++i) {
            // Decoders may overshoot full scale a little; clamp rather than wrap.
            const float x = chunk_[i];
            // Only NaN fails x == x, and clamp would let it through to lrint. 1.2 becomes 32767
            // and -1.2 becomes -32767, so -32768 never comes out.
            o[i] = x == x ? int16_t(std::lrint(std::clamp(x, -1.f, 1.f) * 32767.f)) : int16_t(0);
        }
        done += got;
        if (got < want) break;
    }
    return done;
}

// sf_seek returns the new frame offset, or -1 on failure.
bool SoundFile::Rewind() { return sf_seek(file_.get(), 0, SEEK_SET) == 0; }

}  // namespace engine
