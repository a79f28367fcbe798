// Sections: the command ring | state | the mixing side (render, voices, limiter) |
// the device | the main-thread API.
#include "engine/audio/Mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// ---- The command ring -------------------------------------------------------------------

enum class CommandType : uint8_t { Start, Params, Stop };

struct Command {
    CommandType type = CommandType::Stop;
    bool loop = false;
    uint32_t slot = 0, generation = 0;
    const AudioClip* clip = nullptr;  // kept alive by the main thread's view of the voice
    AudioStream* stream = nullptr;    // likewise; set for a streamed clip
    float gain = 0, pitch = 1;
};

// One producer (the main thread) and one consumer (whoever renders: the device thread, or
// the main thread itself with the silent device). Lock-free rather than a mutex because the
// device callback runs at real-time priority and must never sleep on a lock that a
// preempted main thread holds, and the main thread must never wait on the device either.
// Commands that don't fit wait on the main side (Mixer state `overflow`) and go at the next
// Update, so none is lost and their order is kept.
template <class T, size_t N>
class SpscRing {
    static_assert((N & (N - 1)) == 0, "the capacity must be a power of two");

public:
    bool Push(const T& item) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == N) return false;
        items_[tail & (N - 1)] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    bool Pop(T& item) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        item = items_[head & (N - 1)];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, N> items_{};
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

// ---- State ------------------------------------------------------------------------------

// A voice as the mixing side plays it.
struct Voice {
    bool active = false, loop = false, stopping = false;
    uint32_t generation = 0;
    const AudioClip* clip = nullptr;
    AudioStream* stream = nullptr;
    int64_t index = 0;  // whole frames into the clip (into the stream's window when streamed)
    double frac = 0;    // and the part of the next one, in [0, 1)
    double step = 1;    // clip frames per output frame
    float pitch = 1;
    float gain = 0, target = 0, gainStep = 0;
    int rampLeft = 0;
};

// A voice as the main thread sees it. The slot stays taken until the mixing side reports
// that it has let go of the voice, so a slot (and its clip) is never reused under it.
struct VoiceView {
    bool inUse = false, playing = false;
    bool dirty = false;  // gain or pitch changed since they were last sent
    uint32_t generation = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioStream> stream;
    float gain = 0, pitch = 1;
    int64_t frame = 0;
};

// Progress is one 64-bit word per slot so that a position is never read with the
// generation of another voice: the low 40 bits hold the frame, the high 24 the generation.
constexpr int kFrameBits = 40;
constexpr uint64_t kFrameMask = (uint64_t(1) << kFrameBits) - 1;
uint64_t PackProgress(uint32_t generation, int64_t frame) {
    return (uint64_t(generation) << kFrameBits) | (uint64_t(frame) & kFrameMask);
}
bool ProgressIsFor(uint64_t progress, uint32_t generation) {
    return (progress >> kFrameBits) == (uint64_t(generation) & ((uint64_t(1) << (64 - kFrameBits)) - 1));
}

struct State {
    // Main thread only.
    bool open = false, silent = true;
    SDL_AudioDeviceID device = 0;
    // Opens the device off the main thread; until it is done the mixer runs silently. An SDL
    // thread, so that SDL's per-thread state goes with it.
    SDL_Thread* opener = nullptr;
    std::array<VoiceView, Mixer::kMaxVoices> views;
    uint32_t nextGeneration = 1;
    uint32_t nextSlot = 0;
    std::vector<Command> overflow;
    double pendingFrames = 0;
    std::vector<float> scratch = std::vector<float>(size_t(2 * Mixer::kDeviceBufferFrames));
    int64_t updates = 0;

    // Written by the main thread only while no device runs.
    std::atomic<int> rate{Mixer::kPreferredRate};

    // Between the threads.
    std::atomic<bool> openerDone{false};
    SDL_AudioDeviceID openedDevice = 0;  // written by the opener before openerDone
    int openedRate = 0;
    SpscRing<Command, 1024> queue;
    std::array<std::atomic<uint32_t>, Mixer::kMaxVoices> done{};      // generation the mixing side let go of
    std::array<std::atomic<uint64_t>, Mixer::kMaxVoices> progress{};  // PackProgress of the voice playing there
    std::atomic<int64_t> mixNanos{0}, mixedFrames{0}, blocks{0};

    // The mixing side only.
    std::array<Voice, Mixer::kMaxVoices> voices;
    float limiterGain = 1;
};

State& S() {
    // Never destroyed: components torn down during static destruction may still stop their voices.
    static State* state = new State;
    return *state;
}

// ---- The mixing side --------------------------------------------------------------------

void Glide(Voice& v, float target) {
    v.target = target;
    v.rampLeft = Mixer::kRampFrames;
    v.gainStep = (target - v.gain) / float(Mixer::kRampFrames);
}

void Apply(State& s, const Command& c) {
    Voice& v = s.voices[c.slot];
    switch (c.type) {
        case CommandType::Start:
            v = Voice{};
            v.active = true;
            v.loop = c.loop;
            v.generation = c.generation;
            v.clip = c.clip;
            v.stream = c.stream;
            v.pitch = c.pitch;
            v.step = double(c.pitch) * double(c.clip->sampleRate()) / double(s.rate);
            v.gain = v.target = c.gain;  // no fade-in: a sound's attack is part of it
            s.progress[c.slot].store(PackProgress(c.generation, 0), std::memory_order_relaxed);
            break;
        case CommandType::Params:
            if (!v.active || v.generation != c.generation || v.stopping) break;
            v.pitch = c.pitch;
            v.step = double(c.pitch) * double(v.clip->sampleRate()) / double(s.rate);
            if (c.gain != v.target) Glide(v, c.gain);
            break;
        case CommandType::Stop:
            if (!v.active || v.generation != c.generation) break;
            v.stopping = true;
            Glide(v, 0);
            break;
    }
}

// What a voice reads from: a clip's samples, or a stream's window.
struct Source {
    const int16_t* s = nullptr;
    int64_t n = 0;
    int channels = 1;
};

// Sample `i` of channel `c`, with positions outside the source wrapped (looping) or held at
// the nearest end.
inline float SampleAt(const Source& src, int64_t i, int c, bool loop) {
    const int64_t n = src.n;
    if (i < 0 || i >= n) i = loop ? ((i % n) + n) % n : (i < 0 ? 0 : n - 1);
    return float(src.s[i * src.channels + c]);
}

// Four-point cubic (Catmull-Rom) through xm1, x0, x1, x2 at t in [0, 1) between x0 and x1.
inline float Cubic(float xm1, float x0, float x1, float x2, float t) {
    const float c1 = 0.5f * (x1 - xm1);
    const float c2 = xm1 - 2.5f * x0 + 2.f * x1 - 0.5f * x2;
    const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

inline float CubicAt(const int16_t* p, int stride, float t) {
    return Cubic(float(p[0]), float(p[stride]), float(p[2 * stride]), float(p[3 * stride]), t);
}

constexpr float kScale = AudioClip::kSampleScale;

// Adds `frames` frames of the voice into `out`, advancing it; the voice turns inactive when
// it reaches the source's end (unless `loop`) or its stop fade is over.
void MixVoice(Voice& v, const Source& src, bool loop, float* out, int frames) {
    const int16_t* s = src.s;
    const int64_t n = src.n;
    const int channels = src.channels;
    const bool stereo = channels == 2;
    int k = 0;
    while (k < frames && v.active) {
        if (v.rampLeft == 0 && v.step == 1.0 && v.frac == 0.0) {
            // The common case: unpitched playback at the output rate copies frames straight.
            const int count = int(std::min<int64_t>(frames - k, n - v.index));
            const float g = v.gain * kScale;
            float* o = out + 2 * k;
            if (stereo) {
                const int16_t* in = s + 2 * v.index;
                for (int i = 0; i < 2 * count; ++i) o[i] += g * float(in[i]);
            } else {
                const int16_t* in = s + v.index;
                for (int i = 0; i < count; ++i) {
                    const float x = g * float(in[i]);
                    o[2 * i] += x;
                    o[2 * i + 1] += x;
                }
            }
            k += count;
            v.index += count;
            if (v.index >= n) {
                if (loop)
                    v.index = 0;
                else
                    v.active = false;
            }
            continue;
        }
        if (v.rampLeft == 0 && v.step > 0 && v.index >= 1) {
            // Pitched (or other-rate) playback away from the source's ends: every frame
            // interpolates from samples inside it, so the loop needs no checks.
            const double room = double(n - 3 - v.index) - v.frac;
            const int run = room > 0 ? int(std::min<double>(frames - k, std::floor(room / v.step) + 1)) : 0;
            if (run > 0) {
                const float g = v.gain * kScale;
                const int16_t* base = s + (v.index - 1) * channels;
                float* o = out + 2 * k;
                // 32.32 fixed point inside the run; the voice's own position stays exact.
                constexpr double kOne = 4294967296.0;
                uint64_t pos = uint64_t(v.frac * kOne);
                const uint64_t step = uint64_t(v.step * kOne);
                for (int j = 0; j < run; ++j) {
                    const float t = float(pos & 0xffffffffu) * float(1.0 / kOne);
                    const int16_t* p = base + int64_t(pos >> 32) * channels;
                    const float l = CubicAt(p, channels, t);
                    const float r = stereo ? CubicAt(p + 1, channels, t) : l;
                    o[2 * j] += g * l;
                    o[2 * j + 1] += g * r;
                    pos += step;
                }
                const double end = v.frac + double(run) * v.step;
                const int64_t whole = int64_t(end);
                v.index += whole;
                v.frac = end - double(whole);
                k += run;
                if (v.index >= n) {
                    if (loop)
                        v.index %= n;
                    else
                        v.active = false;
                }
                continue;
            }
        }
        for (; k < frames; ++k) {
            if (v.rampLeft > 0) {
                v.gain += v.gainStep;
                if (--v.rampLeft == 0) {
                    v.gain = v.target;
                    if (v.stopping) {
                        v.active = false;
                        break;
                    }
                }
            }
            const float t = float(v.frac);
            const int64_t i = v.index;
            float l, r;
            if (i >= 1 && i + 2 < n) {
                const int16_t* p = s + (i - 1) * channels;
                l = CubicAt(p, channels, t);
                r = stereo ? CubicAt(p + 1, channels, t) : l;
            } else {
                l = Cubic(SampleAt(src, i - 1, 0, loop), SampleAt(src, i, 0, loop), SampleAt(src, i + 1, 0, loop),
                          SampleAt(src, i + 2, 0, loop), t);
                r = stereo ? Cubic(SampleAt(src, i - 1, 1, loop), SampleAt(src, i, 1, loop),
                                   SampleAt(src, i + 1, 1, loop), SampleAt(src, i + 2, 1, loop), t)
                           : l;
            }
            const float g = v.gain * kScale;
            out[2 * k] += g * l;
            out[2 * k + 1] += g * r;
            v.frac += v.step;
            const int64_t whole = int64_t(v.frac);
            v.index += whole;
            v.frac -= double(whole);
            if (v.index >= n) {
                if (!loop) {
                    v.active = false;
                    ++k;
                    break;
                }
                v.index %= n;
            }
            if (v.rampLeft == 0) {
                // Back to the loops above when they apply.
                ++k;
                break;
            }
        }
    }
}

// A streamed voice mixes from its stream's window, topped up from the ring before each run
// with the frames the run reads plus the interpolation's look-ahead. The stream does the
// looping; the window only ends at the end of a piece that doesn't loop.
void MixStream(Voice& v, float* out, int frames) {
    AudioStream& st = *v.stream;
    const int ch = st.channels();
    int16_t* w = st.window.data();
    constexpr int64_t kLookAhead = 3;
    int done = 0;
    while (done < frames && v.active) {
        // Keep one frame behind the position for the interpolation; drop the rest.
        const int64_t drop = std::max<int64_t>(st.windowAt - 1, 0);
        if (drop > 0) {
            std::copy(w + drop * ch, w + st.windowFrames * ch, w);
            st.windowFrames -= drop;
            st.windowAt -= drop;
        }
        const double room = double(AudioStream::kWindowFrames - st.windowAt - kLookAhead - 1) - v.frac;
        const int count = int(std::clamp<double>(std::floor(room / std::max(v.step, 1e-6)), 1, frames - done));
        const int64_t need = std::min<int64_t>(
            AudioStream::kWindowFrames, st.windowAt + int64_t(std::ceil(v.frac + count * v.step)) + kLookAhead);
        const bool ended = st.finished();
        if (st.windowFrames < need)
            st.windowFrames += st.Pull(w + st.windowFrames * ch, need - st.windowFrames);
        if (st.windowFrames < need && !ended) {
            // The worker fell behind: a moment of silence rather than a wait.
            std::fill(w + st.windowFrames * ch, w + need * ch, int16_t(0));
            st.windowFrames = need;
        }
        if (st.windowAt >= st.windowFrames) {
            v.active = false;
            break;
        }
        v.index = st.windowAt;
        MixVoice(v, {w, st.windowFrames, ch}, false, out + 2 * done, count);
        st.played += v.index - st.windowAt;
        st.windowAt = v.index;
        done += count;
    }
}

// Where a voice stands in its clip, for the main thread.
int64_t PositionOf(const Voice& v) {
    if (!v.stream) return v.index;
    const int64_t n = v.clip->frames();
    return n > 0 ? v.stream->played % n : v.stream->played;
}

// Above the knee the curve bends smoothly towards 1 and never reaches past it.
inline float SoftClip(float x) {
    constexpr float knee = Mixer::kLimiterCeiling;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float y = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
    return std::copysign(std::min(y, 1.f), x);
}

// A limiter over short blocks: within one block the gain falls far enough to bring the
// block's peak to the ceiling, and it recovers over about 150 ms; the soft clip catches what
// the glide lets through. Blocks have a fixed length whatever the caller asks for, so the
// limiter behaves the same for any device buffer.
constexpr int kLimiterBlock = 128;

void LimitBlock(State& s, float* out, int frames) {
    const int count = 2 * frames;
    float peak = 0;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::fabs(out[i]));
    const float wanted = peak > Mixer::kLimiterCeiling ? Mixer::kLimiterCeiling / peak : 1.f;
    const float from = s.limiterGain;
    float to = wanted;
    if (wanted > from) {
        const float release = 1.f - std::exp(-float(frames) / (0.15f * float(s.rate)));
        to = from + (wanted - from) * release;
        if (to > 0.9999f) to = 1.f;
    }
    s.limiterGain = to;
    if (from == 1.f && to == 1.f) {
        if (peak > Mixer::kLimiterCeiling)
            for (int i = 0; i < count; ++i) out[i] = SoftClip(out[i]);
        return;
    }
    const float step = (to - from) / float(frames);
    float g = from;
    for (int f = 0; f < frames; ++f) {
        g += step;
        out[2 * f] = SoftClip(out[2 * f] * g);
        out[2 * f + 1] = SoftClip(out[2 * f + 1] * g);
    }
}

void Limit(State& s, float* out, int frames) {
    for (int at = 0; at < frames; at += kLimiterBlock)
        LimitBlock(s, out + 2 * at, std::min(kLimiterBlock, frames - at));
}

// The one mixing routine, shared by the device callback and the silent device.
void Render(State& s, float* out, int frames) {
    const auto start = std::chrono::steady_clock::now();
    Command c;
    while (s.queue.Pop(c)) Apply(s, c);
    std::fill(out, out + 2 * frames, 0.f);
    for (uint32_t slot = 0; slot < uint32_t(Mixer::kMaxVoices); ++slot) {
        Voice& v = s.voices[slot];
        if (!v.active) continue;
        if (v.stream)
            MixStream(v, out, frames);
        else
            MixVoice(v, {v.clip->samples(), v.clip->frames(), v.clip->channels()}, v.loop, out, frames);
        if (v.active)
            s.progress[slot].store(PackProgress(v.generation, PositionOf(v)), std::memory_order_relaxed);
        else
            s.done[slot].store(v.generation, std::memory_order_release);
    }
    Limit(s, out, frames);
    const auto spent = std::chrono::steady_clock::now() - start;
    s.mixNanos.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count(),
                         std::memory_order_relaxed);
    s.mixedFrames.fetch_add(frames, std::memory_order_relaxed);
    s.blocks.fetch_add(1, std::memory_order_relaxed);
}

// ---- The device -------------------------------------------------------------------------

void SDLCALL DeviceCallback(void*, Uint8* stream, int bytes) {
    Render(S(), reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

// On the opener thread. A failed attempt shuts the audio subsystem down again here, which
// can take a tenth of a second (the audio driver's helper threads wind down).
void OpenDevice(State& s) {
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec have{};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device: reason[") + SDL_GetError() + "]; sounds play silently");
    } else {
        SDL_AudioSpec want{};
        want.freq = Mixer::kPreferredRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = Mixer::kDeviceBufferFrames;
        want.callback = DeviceCallback;
        // SDL converts format and channel count for us; a different rate we take and mix at.
        // The device starts paused: the main thread starts it once it has handed the voices over.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device == 0) {
            Log::Warning(std::string("No audio device: reason[") + SDL_GetError() + "]; sounds play silently");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    s.openedDevice = device;
    s.openedRate = have.freq;
    s.openerDone.store(true, std::memory_order_release);
}

void JoinOpener(State& s) {
    SDL_WaitThread(s.opener, nullptr);
    s.opener = nullptr;
    s.openerDone.store(false, std::memory_order_relaxed);
}

// On the main thread, once the opener is done. Until now this thread has rendered every voice,
// so it may still touch the mixing side: the voices take the device's rate, then the device
// starts pulling.
void TakeDevice(State& s) {
    JoinOpener(s);
    if (s.openedDevice == 0) return;
    s.device = s.openedDevice;
    s.openedDevice = 0;
    if (s.openedRate > 0 && s.openedRate != s.rate) {
        Command c;
        while (s.queue.Pop(c)) Apply(s, c);
        s.rate = s.openedRate;
        for (Voice& v : s.voices)
            if (v.active) v.step = double(v.pitch) * double(v.clip->sampleRate()) / double(s.rate);
    }
    s.silent = false;
    s.pendingFrames = 0;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Audio: " + std::to_string(s.rate) + " Hz stereo on " + (driver ? driver : "?"));
    SDL_PauseAudioDevice(s.device, 0);
}

// ---- The main-thread API ----------------------------------------------------------------

void Send(State& s, const Command& c) {
    if (!s.overflow.empty() || !s.queue.Push(c)) s.overflow.push_back(c);
}

// Sends what waits: first the starts and stops that didn't fit, then, once those are all
// through (a change must not overtake the start of its voice), one change per voice with its
// latest gain and pitch. Changes are folded this way so that a voice changed every frame
// while the device is stalled costs one queued command, not one per call.
void Flush(State& s) {
    size_t sent = 0;
    while (sent < s.overflow.size() && s.queue.Push(s.overflow[sent])) ++sent;
    s.overflow.erase(s.overflow.begin(), s.overflow.begin() + ptrdiff_t(sent));
    if (!s.overflow.empty()) return;
    for (uint32_t slot = 0; slot < uint32_t(Mixer::kMaxVoices); ++slot) {
        VoiceView& v = s.views[slot];
        if (!v.dirty) continue;
        Command c;
        c.type = CommandType::Params;
        c.slot = slot;
        c.generation = v.generation;
        c.gain = v.gain;
        c.pitch = v.pitch;
        if (!s.queue.Push(c)) return;
        v.dirty = false;
    }
}

// Takes in what the mixing side has reported.
void Collect(State& s) {
    for (uint32_t slot = 0; slot < uint32_t(Mixer::kMaxVoices); ++slot) {
        VoiceView& v = s.views[slot];
        if (!v.inUse) continue;
        if (s.done[slot].load(std::memory_order_acquire) == v.generation) {
            v.inUse = v.playing = v.dirty = false;
            v.clip.reset();
            v.stream.reset();
            continue;
        }
        const uint64_t p = s.progress[slot].load(std::memory_order_relaxed);
        if (ProgressIsFor(p, v.generation)) v.frame = int64_t(p & kFrameMask);
    }
}

VoiceView* Find(State& s, VoiceId id) {
    if (!id || id.slot >= uint32_t(Mixer::kMaxVoices)) return nullptr;
    VoiceView& v = s.views[id.slot];
    return v.playing && v.generation == id.generation ? &v : nullptr;
}

float CleanGain(float gain) { return std::isfinite(gain) && gain > 0 ? gain : 0.f; }
float CleanPitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 0.f, 8.f) : 1.f; }

}  // namespace

void Mixer::Open(bool silent) {
    State& s = S();
    if (s.open) Close();
    s.silent = true;
    s.rate = kPreferredRate;
    s.open = true;
    s.pendingFrames = 0;
    s.limiterGain = 1;
    if (!silent) {
        s.opener = SDL_CreateThread(
            [](void* state) {
                OpenDevice(*static_cast<State*>(state));
                return 0;
            },
            "audio-open", &s);
        if (!s.opener) Log::Warning(std::string("No audio device: reason[") + SDL_GetError() + "]; sounds play silently");
    }
}

void Mixer::Close() {
    State& s = S();
    if (!s.open) return;
    if (s.opener) {
        // Only a run that ends while the device is still being opened waits here.
        JoinOpener(s);
        s.device = s.openedDevice;
        s.openedDevice = 0;
    }
    if (s.device) {
        SDL_CloseAudioDevice(s.device);  // returns once the callback has finished
        s.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Nothing mixes any more, so this thread may reset both sides.
    Command c;
    while (s.queue.Pop(c)) {
    }
    s.overflow.clear();
    for (uint32_t slot = 0; slot < uint32_t(kMaxVoices); ++slot) {
        s.voices[slot] = Voice{};
        VoiceView& v = s.views[slot];
        if (v.inUse) s.done[slot].store(v.generation, std::memory_order_relaxed);
        v.inUse = v.playing = v.dirty = false;
        v.clip.reset();
        v.stream.reset();
    }
    s.open = false;
    s.silent = true;
}

bool Mixer::isOpen() { return S().open; }
bool Mixer::isSilent() { return S().silent; }
bool Mixer::deviceOpening() { return S().opener != nullptr; }
int Mixer::outputRate() { return S().rate; }
int64_t Mixer::updateCount() { return S().updates; }

void Mixer::Update(float unscaledDeltaSeconds) {
    State& s = S();
    ++s.updates;
    if (!s.open) return;
    if (s.openerDone.load(std::memory_order_acquire)) TakeDevice(s);
    Flush(s);
    if (s.silent && unscaledDeltaSeconds > 0) {
        // The fraction of a frame left over is carried, so any step adds up to the exact time.
        s.pendingFrames += double(unscaledDeltaSeconds) * s.rate;
        int frames = int(s.pendingFrames);
        s.pendingFrames -= frames;
        while (frames > 0) {
            const int block = std::min(frames, kDeviceBufferFrames);
            Render(s, s.scratch.data(), block);
            frames -= block;
            Flush(s);
        }
    }
    Collect(s);
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, float gain, float pitch, bool loop) {
    State& s = S();
    if (!clip) return {};
    if (!s.open) {
        Log::Warning("Audio isn't open; a sound was not played: clip[" + clip->name() + "]");
        return {};
    }
    for (int i = 0; i < kMaxVoices; ++i) {
        const uint32_t slot = (s.nextSlot + uint32_t(i)) % uint32_t(kMaxVoices);
        VoiceView& v = s.views[slot];
        if (v.inUse) continue;
        s.nextSlot = (slot + 1) % uint32_t(kMaxVoices);
        if (++s.nextGeneration == 0) s.nextGeneration = 1;
        v.generation = s.nextGeneration;
        v.inUse = v.playing = true;
        v.dirty = false;
        v.gain = CleanGain(gain);
        v.pitch = CleanPitch(pitch);
        v.frame = 0;
        Command c;
        c.type = CommandType::Start;
        c.slot = slot;
        c.generation = v.generation;
        c.clip = clip.get();
        if (clip->streamed()) {
            v.stream = AudioStream::Start(clip, loop);
            c.stream = v.stream.get();
        }
        c.gain = v.gain;
        c.pitch = v.pitch;
        c.loop = loop;
        v.clip = std::move(clip);
        Send(s, c);
        return {slot, v.generation};
    }
    Log::Warning("Every voice is busy; a sound was dropped: clip[" + clip->name() + "]");
    return {};
}

void Mixer::SetParams(VoiceId voice, float gain, float pitch) {
    State& s = S();
    VoiceView* v = Find(s, voice);
    if (!v) return;
    gain = CleanGain(gain);
    pitch = CleanPitch(pitch);
    if (gain == v->gain && pitch == v->pitch) return;
    v->gain = gain;
    v->pitch = pitch;
    v->dirty = true;
}

void Mixer::Stop(VoiceId voice) {
    State& s = S();
    VoiceView* v = Find(s, voice);
    if (!v) return;
    v->playing = false;
    v->dirty = false;
    Command c;
    c.type = CommandType::Stop;
    c.slot = voice.slot;
    c.generation = voice.generation;
    Send(s, c);
}

bool Mixer::IsPlaying(VoiceId voice) { return Find(S(), voice) != nullptr; }

float Mixer::Gain(VoiceId voice) {
    const VoiceView* v = Find(S(), voice);
    return v ? v->gain : 0.f;
}

float Mixer::Pitch(VoiceId voice) {
    const VoiceView* v = Find(S(), voice);
    return v ? v->pitch : 0.f;
}

double Mixer::Position(VoiceId voice) {
    const VoiceView* v = Find(S(), voice);
    return v ? double(v->frame) / double(v->clip->sampleRate()) : 0.0;
}

int Mixer::playingVoices() {
    int count = 0;
    for (const VoiceView& v : S().views) count += v.playing ? 1 : 0;
    return count;
}

void Mixer::Mix(float* out, int frames) {
    State& s = S();
    if (frames <= 0) return;
    if (!s.open || !s.silent) {
        Log::Error(s.open ? "Mixer::Mix is for the silent device; the audio device pulls its own mix"
                          : "Mixer::Mix needs an open mixer");
        std::fill(out, out + 2 * frames, 0.f);
        return;
    }
    Flush(s);
    Render(s, out, frames);
    Collect(s);
}

Mixer::Stats Mixer::stats() {
    const State& s = S();
    Stats st;
    st.mixSeconds = double(s.mixNanos.load(std::memory_order_relaxed)) * 1e-9;
    st.audioSeconds = double(s.mixedFrames.load(std::memory_order_relaxed)) / double(s.rate);
    st.blocks = s.blocks.load(std::memory_order_relaxed);
    return st;
}

void Mixer::ResetStats() {
    State& s = S();
    s.mixNanos.store(0, std::memory_order_relaxed);
    s.mixedFrames.store(0, std::memory_order_relaxed);
    s.blocks.store(0, std::memory_order_relaxed);
}

}  // namespace engine
