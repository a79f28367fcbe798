// A sound file open for reading, for the clip decoder and the music streamer: the header is
// checked against bounds a damaged file cannot talk the reader past, and samples come out as
// clamped 16-bit PCM. One thread at a time per file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

namespace engine {

class SoundFile {
public:
    // Opens `fullPath`; on failure the result is closed and `reason` says why. A compressed
    // stream whose end can't be found (a file cut short) is refused here.
    static SoundFile Open(const std::string& fullPath, std::string& reason);

    explicit operator bool() const { return file_ != nullptr; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }  // as the header says
    uintmax_t fileBytes() const { return fileBytes_; }

    // Reads up to `frames` frames into `out` (frames x channels values); 0 at the end. On a
    // decoder error returns -1 and sets `reason`.
    int64_t Read(int16_t* out, int64_t frames, std::string& reason);
    // Back to the first frame; false when the file can't seek.
    bool Rewind();

    // The largest clip held decoded in memory, in samples (long music belongs in a stream).
    static constexpr size_t kMaxSamples = size_t(32) * 1024 * 1024;

private:
    struct Closer {
        void operator()(sf_private_tag* file) const;
    };
    std::unique_ptr<sf_private_tag, Closer> file_;
    int channels_ = 0, sampleRate_ = 0;
    int64_t frames_ = 0;
    uintmax_t fileBytes_ = 0;
    std::vector<float> chunk_;
};

}  // namespace engine
