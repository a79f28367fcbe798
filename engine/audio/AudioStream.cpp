/*
 * Feeds streamed clips to the mixer through a ring with one writer and one reader. Start() hands a
 * new stream to a single shared worker thread, which calls Fill() on each live stream about every
 * 5 ms, while the mixing side calls Pull(). The two sides share only the ring, its two frame
 * counters and the finished flag, so neither takes a lock against the other. A stream ends when
 * its file does, unless it loops, or when a read fails.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"

namespace engine {

// The block is laid out in the file's channel count, which can be larger than the clip's.
struct AudioStream::Reader {
    SoundFile file;
    std::vector<int16_t> block;
    bool opened = false;
};

namespace {
// Fill() reads only when a whole block fits; the ring holds eight.
constexpr int64_t kBlockFrames = 2048;
// How often the worker tops the rings up: well inside what a ring holds.
constexpr auto kFillInterval = std::chrono::milliseconds(5);
}  // namespace

// The worker that keeps every live stream's ring filled.
class Streamer {
public:
    static Streamer& instance() {
        static Streamer s;
        return s;
    }
    ~Streamer() {
        {
            // Set under the mutex so that the worker can't miss it between testing its condition
            // and going to sleep. The join comes after the unlock, because Run() needs the mutex
            // to leave its loop.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Add(std::shared_ptr<AudioStream> stream) {
        {
            std::lock_guard lock(mutex_);
            streams_.push_back(std::move(stream));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            // Held by the worker alone: its voice is over, so its file closes here.
            std::erase_if(streams_, [](const std::shared_ptr<AudioStream>& s) { return s.use_count() == 1; });
            // Files are read from this copy with the mutex free, so Add() doesn't wait for a disk.
            std::vector<std::shared_ptr<AudioStream>> live = streams_;
            lock.unlock();
            for (const std::shared_ptr<AudioStream>& s : live) s->Fill();
            live.clear();
            lock.lock();
            // With no streams the worker sleeps until one is added. Otherwise only stopping cuts
            // the interval short, so a stream added beside others may wait up to 5 ms for its
            // first frames.
            if (streams_.empty())
                wake_.wait(lock, [this] { return stop_ || !streams_.empty(); });
            else
                wake_.wait_for(lock, kFillInterval, [this] { return stop_; });
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<AudioStream>> streams_;
    bool stop_ = false;
    std::thread thread_;
};

// The clip must not be null: its channel count sizes the ring and the window. Start() checks this
// first.
AudioStream::AudioStream(AudioClipPtr clip, bool loop)
    : clip_(std::move(clip)),
      loop_(loop),
      channels_(clip_->channels()),
      ring_(size_t(kRingFrames) * size_t(channels_)),
      reader_(std::make_shared<Reader>()) {
    window.resize(size_t(kWindowFrames) * size_t(channels_));
}

std::shared_ptr<AudioStream> AudioStream::Start(AudioClipPtr clip, bool loop) {
    if (!clip || !clip->streamed()) return nullptr;
    auto stream = std::make_shared<AudioStream>(std::move(clip), loop);
    Streamer::instance().Add(stream);
    return stream;
}

int64_t AudioStream::Pull(int16_t* out, int64_t frames) {
    const int64_t head = head_.load(std::memory_order_relaxed);
    const int64_t count = std::min(frames, tail_.load(std::memory_order_acquire) - head);
    const size_t ch = size_t(channels_);
    for (int64_t i = 0; i < count; ++i) {
        // The counters only grow and the mask wraps them: frame 16390 is read from place 6.
        const int16_t* from = &ring_[size_t((head + i) & (kRingFrames - 1)) * ch];
        std::copy(from, from + ch, out + size_t(i) * ch);
    }
    // Stored after the copy, since it lets the worker overwrite these places.
    head_.store(head + count, std::memory_order_release);
    return std::max<int64_t>(count, 0);
}

bool AudioStream::Fill() {
    if (finished()) return false;
    Reader& r = *reader_;
    auto fail = [&](const std::string& reason) {
        Log::Error("Audio clip couldn't be decoded: path[" + clip_->path() + "] reason[" + reason + "]");
        r.file = SoundFile();
        finished_.store(true, std::memory_order_release);
        return false;
    };
    if (!r.opened) {
        r.opened = true;
        std::string reason;
        r.file = SoundFile::Open(clip_->file(), reason);
        if (!r.file) return fail(reason);
        r.block.resize(size_t(kBlockFrames) * size_t(r.file.channels()));
    }
    const size_t fileChannels = size_t(r.file.channels()), ch = size_t(channels_);
    bool rewound = false;
    while (true) {
        const int64_t tail = tail_.load(std::memory_order_relaxed);
        // With 20000 frames put and 6000 taken, 2384 are free and a block is read; with 5000
        // taken, 1384 are free and the fill is over.
        const int64_t space = kRingFrames - (tail - head_.load(std::memory_order_acquire));
        if (space < kBlockFrames) return true;
        std::string reason;
        const int64_t got = r.file.Read(r.block.data(), kBlockFrames, reason);
        if (got < 0) return fail(reason);
        for (int64_t i = 0; i < got; ++i)
            for (size_t c = 0; c < ch; ++c)
                ring_[size_t((tail + i) & (kRingFrames - 1)) * ch + c] = r.block[size_t(i) * fileChannels + c];
        // Published only once the samples are in place; Pull() reads this counter with acquire and
        // so sees them.
        tail_.store(tail + got, std::memory_order_release);
        if (got > 0) rewound = false;
        // A short read counts as the end of the file. When looping, the next block goes right
        // behind it, so the seam has no gap.
        if (got == kBlockFrames) continue;
        // The end of the file: once more from the start, unless it doesn't loop (or holds nothing).
        if (!loop_ || rewound) break;
        if (!r.file.Rewind()) return fail("can't go back to the start");
        rewound = true;
    }
    r.file = SoundFile();
    // Set after the last frames are published, so a mixing side that sees it true can still pull
    // all of them.
    finished_.store(true, std::memory_order_release);
    return false;
}

}  // namespace engine
