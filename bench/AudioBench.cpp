// Cost of the software mixer, read as ratios measured in the same run.
//   Mix16Voices/pitch:  one second of audio from 16 looping game sounds through the real mix
//                       routine, against a plain loop that only adds the same 16 voices' samples
//                       into a buffer. pitch 100 takes the straight-copy path, others the cubic
//                       resampling one. Counter ratio_vs_plain_sum = mixer time / plain-sum time.
//   HeadlessGameAudio:  the silent device driven by Update() at 60 frames a second for 30
//                       simulated seconds with music and 15 re-triggered, partly pitched effects;
//                       counter callback_cpu_percent = time spent mixing / audio time x 100.
//   ClipsAtStartUp:     the game's sound folders as the sound manager takes them at start-up: the
//                       main thread lists them and hands them to the decoding worker, against
//                       decoding them all on the main thread. Counter main_thread_vs_decoding_all =
//                       main-thread time / time to decode them all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::AudioClip;
using engine::AudioClipPtr;
using engine::Mixer;
using engine::VoiceId;
constexpr int kVoices = 16;

std::vector<AudioClipPtr> GameSounds(int count) {
    std::vector<AudioClipPtr> all = AudioClip::LoadFolder("Sound");
    std::vector<AudioClipPtr> mono;
    for (const AudioClipPtr& c : all)
        if (c->channels() == 1 && c->frames() > Mixer::kDeviceBufferFrames) mono.push_back(c);
    std::vector<AudioClipPtr> picked;
    for (int i = 0; i < count && !mono.empty(); ++i) picked.push_back(mono[size_t(i) % mono.size()]);
    return picked;
}

// The baseline: read each voice's samples, scale and add them into the stereo buffer, wrapping
// at the clip's end. No resampling, no gain glides, no limiter, no commands.
void PlainSum(const std::vector<AudioClipPtr>& clips, std::vector<int64_t>& cursor, float gain, float* out,
              int frames) {
    std::fill(out, out + 2 * frames, 0.f);
    for (size_t v = 0; v < clips.size(); ++v) {
        const int16_t* s = clips[v]->samples();
        const int64_t n = clips[v]->frames();
        const float g = gain * AudioClip::kSampleScale;
        int64_t p = cursor[v];
        for (int f = 0; f < frames; ++f) {
            const float x = g * float(s[p]);
            out[2 * f] += x;
            out[2 * f + 1] += x;
            if (++p == n) p = 0;
        }
        cursor[v] = p;
    }
}

template <class F>
double SecondsOf(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Mix16Voices(benchmark::State& state) {
    const float pitch = float(state.range(0)) / 100.f;
    Mixer::Open(true);
    const std::vector<AudioClipPtr> clips = GameSounds(kVoices);
    if (int(clips.size()) < kVoices) {
        state.SkipWithError("not enough game sounds");
        return;
    }
    constexpr float gain = 0.1f;
    for (const AudioClipPtr& c : clips) Mixer::Play(c, gain, pitch, true);
    std::vector<int64_t> cursor(clips.size(), 0);
    const int rate = Mixer::outputRate();
    std::vector<float> buffer(size_t(2 * Mixer::kDeviceBufferFrames));

    // One second of audio in device-sized blocks.
    auto mixSecond = [&] {
        for (int done = 0; done < rate; done += Mixer::kDeviceBufferFrames) {
            Mixer::Mix(buffer.data(), std::min(Mixer::kDeviceBufferFrames, rate - done));
            benchmark::DoNotOptimize(buffer.data());
        }
    };
    auto plainSecond = [&] {
        for (int done = 0; done < rate; done += Mixer::kDeviceBufferFrames) {
            PlainSum(clips, cursor, gain, buffer.data(), std::min(Mixer::kDeviceBufferFrames, rate - done));
            benchmark::DoNotOptimize(buffer.data());
        }
    };
    mixSecond();
    plainSecond();

    double mixerTotal = 0, plainTotal = 0;
    for (auto _ : state) {
        const double mixer = SecondsOf(mixSecond);
        plainTotal += SecondsOf(plainSecond);
        mixerTotal += mixer;
        state.SetIterationTime(mixer);
        benchmark::ClobberMemory();
    }
    const double iterations = double(state.iterations());
    state.counters["mixer_ms_per_audio_s"] = mixerTotal / iterations * 1e3;
    state.counters["plain_sum_ms_per_audio_s"] = plainTotal / iterations * 1e3;
    state.counters["ratio_vs_plain_sum"] = mixerTotal / plainTotal;
    Mixer::Close();
}
BENCHMARK(BM_Mix16Voices)->Arg(100)->Arg(125)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeadlessGameAudio(benchmark::State& state) {
    Mixer::Open(true);
    const AudioClipPtr music = AudioClip::Load("Music/EndSessionMusic");
    const std::vector<AudioClipPtr> effects = GameSounds(kVoices - 1);
    if (!music || int(effects.size()) < kVoices - 1) {
        state.SkipWithError("missing game sounds");
        return;
    }
    constexpr double kSimulatedSeconds = 30;
    constexpr float kStep = 1.f / 60;
    double mixSeconds = 0, audioSeconds = 0;
    for (auto _ : state) {
        Mixer::ResetStats();
        Mixer::Play(music, 0.6f, 1, true);
        std::vector<VoiceId> voices(effects.size());
        for (int frame = 0; frame < int(kSimulatedSeconds / kStep); ++frame) {
            for (size_t i = 0; i < effects.size(); ++i)
                if (!Mixer::IsPlaying(voices[i]))
                    voices[i] = Mixer::Play(effects[i], 0.3f, i % 2 ? 1.f : 1.f + 0.05f * float(i % 5), false);
            Mixer::Update(kStep);
        }
        const Mixer::Stats st = Mixer::stats();
        mixSeconds += st.mixSeconds;
        audioSeconds += st.audioSeconds;
        Mixer::Open(true);  // a clean slate for the next round
    }
    state.counters["callback_cpu_percent"] = mixSeconds / audioSeconds * 100;
    state.counters["simulated_audio_s"] = audioSeconds / double(state.iterations());
    Mixer::Close();
}
BENCHMARK(BM_HeadlessGameAudio)->Unit(benchmark::kMillisecond);

void BM_ClipsAtStartUp(benchmark::State& state) {
    const char* const folders[] = {"MeboCore/Sound", "Sound"};
    double mainTotal = 0, syncTotal = 0;
    for (auto _ : state) {
        AudioClip::ClearCache();
        syncTotal += SecondsOf([&] {
            for (const char* folder : folders) benchmark::DoNotOptimize(AudioClip::LoadFolder(folder));
        });
        AudioClip::ClearCache();
        std::vector<std::string> paths;
        mainTotal += SecondsOf([&] {
            for (const char* folder : folders)
                for (std::string& path : AudioClip::ListFolder(folder)) paths.push_back(std::move(path));
            AudioClip::LoadInBackground(paths);
        });
        // Whatever the worker hasn't reached is decoded here, so the next round starts clean.
        for (const std::string& path : paths) benchmark::DoNotOptimize(AudioClip::Load(path));
    }
    state.counters["main_thread_vs_decoding_all"] = mainTotal / syncTotal;
    AudioClip::ClearCache();
}
BENCHMARK(BM_ClipsAtStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
