/*
 * Turns sound files into shared clips, either decoded whole to 16-bit samples or, for streaming,
 * described by format and file path only. Load and the background worker both end in LoadFile,
 * which publishes a future in a mutex-guarded map before decoding, so a second request for the
 * same path waits for the first. Decode reads the file, LoadFile cuts it to two channels and Make
 * builds the clip. Streamed clips have a map of their own, so one path can be present in both
 * forms. ClearCache empties the worker's queue first and then both maps.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>

#include "engine/audio/SoundFile.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void ReportUndecodable(const std::string& path, const std::string& reason) {
    Log::Error("Audio clip couldn't be decoded: path[" + path + "] reason[" + reason + "]");
}

// Header frame counts are only trusted this far for the up-front reservation: no codec in use
// gets near this many frames per byte of file on real sound.
constexpr int64_t kReserveFramesPerByte = 32;
constexpr int64_t kFramesPerRead = 4096;

// Samples are interleaved, one value per channel for each frame.
struct Decoded {
    std::vector<int16_t> samples;
    int channels = 0, sampleRate = 0;
};

// Refuses anything that is not a whole stream: a decoder error, or a stream whose end the
// decoder could not find (a compressed file cut short). A PCM file cut inside its data reads
// as a shorter sound; nothing in it tells the two apart.
bool Decode(const std::string& fullPath, Decoded& out, std::string& reason) {
    // `out` is written only at the very end, so a failed decode leaves it untouched and explains
    // itself in `reason`.
    SoundFile file = SoundFile::Open(fullPath, reason);
    if (!file) return false;
    const size_t channels = size_t(file.channels());
    const int64_t maxFrames = int64_t(SoundFile::kMaxSamples / channels);
    // A header can claim any length, so the file size limits what is reserved: a 1,000-byte file
    // gets at most 32,000 frames up front. This is only a reservation; the buffer still grows if
    // the sound turns out longer.
    const int64_t bySize = int64_t(std::min<uintmax_t>(file.fileBytes(), uintmax_t(maxFrames))) * kReserveFramesPerByte;
    const int64_t reserveFrames = std::clamp<int64_t>(file.frames(), 0, std::min(bySize, maxFrames));

    std::vector<int16_t> all;
    all.reserve(size_t(reserveFrames) * channels);
    int64_t frames = 0;
    while (true) {
        // Makes room for one full block beyond what has been read. The unused tail is cut off
        // after the loop.
        all.resize(size_t(frames + kFramesPerRead) * channels);
        const int64_t got = file.Read(all.data() + size_t(frames) * channels, kFramesPerRead, reason);
        if (got < 0) return false;
        frames += got;
        if (frames > maxFrames) {
            reason = "longer than " + std::to_string(maxFrames) + " frames";
            return false;
        }
        // A short read marks the end. 10,000 frames arrive as 4096, 4096 and 1808; exactly 8192
        // frames need a third read that returns 0.
        if (got < kFramesPerRead) break;
    }
    if (frames == 0) {
        reason = "no audio frames";
        return false;
    }
    all.resize(size_t(frames) * channels);
    all.shrink_to_fit();
    out.samples = std::move(all);
    out.channels = file.channels();
    out.sampleRate = file.sampleRate();
    return true;
}

// Clips by resource path. A decode in progress is in the map as a future, so a second caller
// waits for it; a failed one is taken out again, so a later Load tries (and logs) anew.
struct Cache {
    // Guards the maps and the ticket counter. It isn't held while a file is decoded, so lookups of
    // other paths don't wait for that.
    std::mutex mutex;
    struct Entry {
        std::shared_future<AudioClipPtr> clip;
        // Tells which LoadFile call made the entry, since after ClearCache the same path may hold
        // a newer one.
        uint64_t ticket = 0;
    };
    std::unordered_map<std::string, Entry> clips;
    std::unordered_map<std::string, AudioClipPtr> streamed;
    uint64_t nextTicket = 0;
};
Cache& cache() {
    static Cache c;
    return c;
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples, int channels, int64_t frames) {
    const int kept = std::min(channels, 2);  // the mixer's output is stereo; further channels are dropped
    std::vector<int16_t> out(size_t(frames) * size_t(kept));
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < kept; ++c) {
            const float x = samples[size_t(f * channels + c)];
            // NaN is the one value that differs from itself, and it becomes silence. The rest is
            // clamped before scaling, so 1.5 gives 32767 and -1 gives -32767, and the cast can't
            // overflow.
            out[size_t(f * kept + c)] = x == x ? int16_t(std::lrint(std::clamp(x, -1.f, 1.f) * 32767.f)) : int16_t(0);
        }
    return out;
}

}  // namespace

// The one background decoder: a queue of (resource path, file) and a thread that drains it.
// Files are found on the caller's thread, so the worker never reads the asset roots.
class ClipPreloader {
public:
    static ClipPreloader& instance() {
        cache();  // built first, so it outlives the worker that fills it
        static ClipPreloader p;
        return p;
    }
    // Waiting files are dropped, but a decode under way is finished before join returns. Without
    // the join, destroying a running std::thread would end the program.
    ~ClipPreloader() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Add(std::vector<std::pair<std::string, std::string>> work) {
        {
            std::lock_guard lock(mutex_);
            for (auto& item : work) queue_.push_back(std::move(item));
            // The thread starts with the first batch of work. Checking under the mutex keeps two
            // callers from both starting it.
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }
    // Removes only what is still waiting; a file the worker has already taken is decoded to the
    // end.
    void Clear() {
        std::lock_guard lock(mutex_);
        queue_.clear();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            // The condition is tested before sleeping too, so work queued before the worker got
            // here isn't missed.
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            const std::pair<std::string, std::string> item = std::move(queue_.front());
            queue_.pop_front();
            // Unlocked during the decode, so Add and Clear don't have to wait for a whole file.
            lock.unlock();
            // The returned clip is ignored because the cache entry is the result. A path that is
            // already cached returns without decoding.
            AudioClip::LoadFile(item.first, item.second);
            lock.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::string, std::string>> queue_;
    bool stop_ = false;
    std::thread thread_;
};

AudioClipPtr AudioClip::Make(std::string name, std::string path, int channels, int sampleRate,
                             std::vector<int16_t> samples) {
    if (channels <= 0 || channels > 2 || sampleRate <= 0 || samples.size() < size_t(channels)) return nullptr;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip);
    clip->name_ = std::move(name);
    clip->path_ = std::move(path);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    // Only whole frames count: 7 stereo samples make 3 frames, and the resize below drops the
    // seventh.
    clip->frames_ = int64_t(samples.size()) / channels;
    samples.resize(size_t(clip->frames_) * size_t(channels));
    clip->samples_ = std::move(samples);
    return clip;
}

// The clip gets an empty path and isn't put in the cache, so it lives only as long as its holders
// keep it.
AudioClipPtr AudioClip::FromSamples(std::string name, int channels, int sampleRate, const std::vector<float>& samples) {
    if (channels <= 0 || sampleRate <= 0 || samples.size() < size_t(channels)) return nullptr;
    const int64_t frames = int64_t(samples.size()) / channels;
    return Make(std::move(name), {}, std::min(channels, 2), sampleRate, ToPcm16(samples, channels, frames));
}

AudioClipPtr AudioClip::LoadFile(const std::string& resourcePath, const std::string& fullPath) {
    Cache& c = cache();
    std::promise<AudioClipPtr> promise;
    uint64_t ticket = 0;
    {
        std::unique_lock lock(c.mutex);
        if (auto it = c.clips.find(resourcePath); it != c.clips.end()) {
            const std::shared_future<AudioClipPtr> known = it->second.clip;
            // The lock must go before the wait: the decoding thread needs this mutex to finish, so
            // waiting with it held would block both for good. The future is copied first because
            // the entry may be erased once the lock is released.
            lock.unlock();
            return known.get();
        }
        ticket = ++c.nextTicket;
        // Published before the decode starts, which is what makes later callers wait instead of
        // decoding the same file.
        c.clips.emplace(resourcePath, Cache::Entry{promise.get_future().share(), ticket});
    }
    // No exception leaves here: one damaged file must not stop the game from starting.
    std::string reason = "no such file";
    AudioClipPtr clip;
    if (!fullPath.empty()) {
        reason.clear();
        try {
            Decoded decoded;
            if (Decode(fullPath, decoded, reason)) {
                // Files with more channels keep the first two.
                if (decoded.channels > 2) {
                    const int64_t frames = int64_t(decoded.samples.size()) / decoded.channels;
                    std::vector<int16_t> stereo(size_t(frames) * 2);
                    for (int64_t i = 0; i < frames; ++i) {
                        stereo[size_t(2 * i)] = decoded.samples[size_t(i * decoded.channels)];
                        stereo[size_t(2 * i + 1)] = decoded.samples[size_t(i * decoded.channels + 1)];
                    }
                    decoded.samples = std::move(stereo);
                    decoded.channels = 2;
                }
                clip = Make(std::filesystem::path(fullPath).stem().string(), resourcePath, decoded.channels,
                            decoded.sampleRate, std::move(decoded.samples));
                if (!clip) reason = "no audio frames";
            }
        } catch (const std::bad_alloc&) {
            reason = "out of memory";
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    if (!clip) ReportUndecodable(resourcePath, reason);
    {
        std::lock_guard lock(c.mutex);
        auto it = c.clips.find(resourcePath);
        // A failed entry is removed only if it is still this call's own. If ClearCache ran
        // meanwhile and another load put in a new entry, the tickets differ and that entry stays.
        if (!clip && it != c.clips.end() && it->second.ticket == ticket) c.clips.erase(it);
    }
    // Wakes the waiting callers, with null after a failure. The failed entry is already gone by
    // now, so a caller arriving later starts a fresh attempt.
    promise.set_value(clip);
    return clip;
}

AudioClipPtr AudioClip::Load(const std::string& resourcePath) {
    {
        // Looking here first saves the file search for a known path. If two threads both miss,
        // LoadFile checks again under the lock and only one of them decodes.
        Cache& c = cache();
        std::unique_lock lock(c.mutex);
        if (auto it = c.clips.find(resourcePath); it != c.clips.end()) {
            const std::shared_future<AudioClipPtr> known = it->second.clip;
            lock.unlock();
            return known.get();
        }
    }
    return LoadFile(resourcePath, Assets::Find(resourcePath, {".ogg", ".wav"}));
}

bool AudioClip::IsDecoded(const std::string& resourcePath) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    auto it = c.clips.find(resourcePath);
    // The zero wait asks whether the decode is over without blocking. It has to come before get,
    // which would otherwise wait with the mutex held.
    return it != c.clips.end() && it->second.clip.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
           it->second.clip.get() != nullptr;
}

AudioClipPtr AudioClip::LoadStreamed(const std::string& resourcePath) {
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.streamed.find(resourcePath); it != c.streamed.end()) return it->second;
    }
    const std::string full = Assets::Find(resourcePath, {".ogg", ".wav"});
    std::string reason = "no such file";
    SoundFile file;
    if (!full.empty()) {
        reason.clear();
        file = SoundFile::Open(full, reason);
        // Nothing is decoded here, so the clip's length rests on the frame count the file reports;
        // without one the file is refused.
        if (file && file.frames() <= 0) {
            file = SoundFile();
            reason = "no audio frames";
        }
    }
    if (!file) {
        ReportUndecodable(resourcePath, reason);
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip);
    clip->name_ = std::filesystem::path(full).stem().string();
    clip->path_ = resourcePath;
    clip->file_ = full;
    clip->channels_ = std::min(file.channels(), 2);
    clip->sampleRate_ = file.sampleRate();
    clip->frames_ = file.frames();
    std::lock_guard lock(c.mutex);
    // The file was opened without the lock, so another thread may have stored this path meanwhile.
    // emplace then keeps the earlier clip, and both callers share it.
    return c.streamed.emplace(resourcePath, std::move(clip)).first->second;
}

std::vector<std::string> AudioClip::ListFolder(const std::string& folder) {
    // Each resource path once: "A.ogg" beside "A.wav" is one resource.
    return Assets::ListFolder(folder, {".ogg", ".wav"});
}

// Decodes on the calling thread, one file after another, and leaves out those that fail.
std::vector<AudioClipPtr> AudioClip::LoadFolder(const std::string& folder) {
    std::vector<AudioClipPtr> clips;
    for (const std::string& path : ListFolder(folder))
        if (AudioClipPtr clip = Load(path)) clips.push_back(std::move(clip));
    return clips;
}

void AudioClip::LoadInBackground(const std::vector<std::string>& resourcePaths) {
    std::vector<std::pair<std::string, std::string>> work;
    work.reserve(resourcePaths.size());
    // A path that isn't found is queued with an empty file name, which LoadFile then reports as
    // missing.
    for (const std::string& path : resourcePaths) work.emplace_back(path, Assets::Find(path, {".ogg", ".wav"}));
    ClipPreloader::instance().Add(std::move(work));
}

void AudioClip::ClearCache() {
    // Emptied first, so waiting requests don't refill the maps. A decode in progress still
    // delivers its clip to those waiting for it but doesn't enter the map again. Clips held
    // elsewhere stay alive through their shared pointers.
    ClipPreloader::instance().Clear();
    std::lock_guard lock(cache().mutex);
    cache().clips.clear();
    cache().streamed.clear();
}

void FieldIO<AudioClipPtr>::Read(const Json& j, AudioClipPtr& value, LoadContext& context) {
    // Cleared up front, so a null or malformed field doesn't leave the previous clip in place.
    value = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "a sound path", j);
    // Blocks until the clip is decoded, unless it was loaded before.
    value = AudioClip::Load(j.get<std::string>());
}

}  // namespace engine
