// One playback of a streamed clip: a worker thread reads the clip's file in small blocks into
// a ring that the mixing side drains, wrapping to the start when it loops. The ring holds
// about a third of a second, so a playback costs a few tens of kilobytes however long the
// piece is. When the worker falls behind, the mixing side plays silence rather than wait.
//
// Threads: Start() on the main thread; Pull(), finished() and the window on the mixing side
// only. The worker lets go of a stream (and closes its file) once nobody else holds it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioStream {
public:
    static constexpr int64_t kRingFrames = 16384;
    static constexpr int64_t kWindowFrames = 2048;

    // A new playback of `clip` (a streamed clip) from its first frame; the worker opens the file.
    static std::shared_ptr<AudioStream> Start(AudioClipPtr clip, bool loop);

    // Takes up to `frames` frames (clip channels each) out of the ring; fewer when it is short.
    int64_t Pull(int16_t* out, int64_t frames);
    // No frame will come any more: the end of a piece that doesn't loop, or a read failure.
    // Frames pushed before it turned true are still in the ring.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    int channels() const { return channels_; }
    const AudioClip& clip() const { return *clip_; }

    // The mixing side's look-ahead: `windowFrames` frames read out of the ring, of which the
    // voice stands at `windowAt`; `played` counts the frames the voice has gone past.
    std::vector<int16_t> window;
    int64_t windowFrames = 0, windowAt = 0, played = 0;

    AudioStream(AudioClipPtr clip, bool loop);

private:
    friend class Streamer;
    // Worker side: reads what fits into the ring. False once the stream has nothing more to do.
    bool Fill();

    AudioClipPtr clip_;
    const bool loop_;
    const int channels_;
    std::vector<int16_t> ring_;
    alignas(64) std::atomic<int64_t> head_{0};  // frames taken, by the mixing side
    alignas(64) std::atomic<int64_t> tail_{0};  // frames put, by the worker
    std::atomic<bool> finished_{false};
    // Worker only.
    struct Reader;
    std::shared_ptr<Reader> reader_;
};

}  // namespace engine
