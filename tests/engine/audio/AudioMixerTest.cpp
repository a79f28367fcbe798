/*
 * Plays generated clips through the mixer and measures the samples or voice positions that come
 * out. With the silent device nothing runs by itself: Pull asks for an exact number of frames and
 * Update advances by a given time, so results don't depend on the clock. The last test opens a
 * device with its own thread and therefore polls with deadlines. Mixer state is global; the
 * fixture opens and closes it around each test, and loops over cases reopen it to start without
 * voices.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

AudioClipPtr Constant(float seconds, float left, float right, int channels = 1) {
    // Clips are made at the mixer's own rate, so a constant reaches the output without resampling.
    // A mono clip ignores the right level.
    const int frames = int(seconds * Mixer::outputRate());
    std::vector<float> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(left);
        if (channels == 2) s.push_back(right);
    }
    return AudioClip::FromSamples("Constant", channels, Mixer::outputRate(), std::move(s));
}

AudioClipPtr Sine(float seconds, double hz, float amplitude, int rate = Mixer::outputRate()) {
    std::vector<float> s(size_t(seconds * float(rate)));
    // The phase is counted at the clip's rate, so hz is the true pitch even when that rate differs
    // from the output's.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return AudioClip::FromSamples("Sine", 1, rate, std::move(s));
}

std::vector<float> Pull(int frames) {
    // Output is interleaved stereo, two floats per frame, left first.
    std::vector<float> out(size_t(2 * frames));
    Mixer::Mix(out.data(), frames);
    return out;
}

// from counts single samples, not frames: skipping n frames takes 2 * n.
float Peak(const std::vector<float>& s, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

struct AudioMixerTest : ::testing::Test {
    void SetUp() override {
        Log::Clear();
        Mixer::Open(true);
    }
    void TearDown() override { Mixer::Close(); }
};

TEST_F(AudioMixerTest, KnownInputsMixToTheExpectedLevel) {
    struct Case {
        const char* what;
        std::vector<std::pair<AudioClipPtr, float>> voices;  // clip, gain
        float left, right;                                   // expected constant output; NaN: check the sine instead
    };
    const float sine = std::nanf("");
    const Case cases[] = {
        {"mono at half volume sounds on both sides", {{Constant(0.2f, 1, 0), 0.5f}}, 0.5f, 0.5f},
        {"stereo keeps its sides", {{Constant(0.2f, 0.8f, -0.4f, 2), 0.5f}}, 0.4f, -0.2f},
        {"voices add up", {{Constant(0.2f, 0.3f, 0), 1.f}, {Constant(0.2f, 0.4f, 0), 0.5f}}, 0.5f, 0.5f},
        {"a sine at half volume", {{Sine(0.2f, 1000, 1.f), 0.5f}}, sine, sine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reopening drops the previous case's voices, which have half of their 0.2 s left and
        // would add to the level.
        Mixer::Open(true);
        for (const auto& [clip, gain] : c.voices) ASSERT_TRUE(Mixer::Play(clip, gain, 1, false));
        const std::vector<float> out = Pull(Mixer::outputRate() / 10);  // 0.1 s: whole cycles of the sine
        // NaN doesn't compare equal even to itself, so the marker has to be found with isnan. The
        // sine is judged by its peak and by its RMS, 0.5 / sqrt(2), about 0.354, which a clipped
        // wave would miss.
        if (std::isnan(c.left)) {
            double sum = 0;
            for (float v : out) sum += double(v) * v;
            EXPECT_NEAR(Peak(out), 0.5f, 1e-3);
            EXPECT_NEAR(std::sqrt(sum / double(out.size())), 0.5 / std::sqrt(2.0), 1e-3);
            continue;
        }
        for (size_t f = 0; f < out.size() / 2; ++f) {
            // Within the step of a 16-bit sample.
            ASSERT_NEAR(out[2 * f], c.left, 3e-5) << "frame " << f;
            ASSERT_NEAR(out[2 * f + 1], c.right, 3e-5) << "frame " << f;
        }
    }
}

TEST_F(AudioMixerTest, ManyLoudVoicesAreLimitedNeverWrapped) {
    struct Case {
        const char* what;
        AudioClipPtr clip;
    };
    const Case cases[] = {{"32 full-scale sines in phase", Sine(1, 440, 1)},
                          {"32 full-scale constants", Constant(1, 1, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer::Open(true);
        // Unlimited, the voices would add up to 32 times full scale. They loop so that no gap at a
        // clip's end lowers the measured range.
        for (int i = 0; i < 32; ++i) ASSERT_TRUE(Mixer::Play(c.clip, 1, 1, true));
        float lowest = 1, highest = -1;
        for (int block = 0; block < 48; ++block) {
            const std::vector<float> out = Pull(1000);
            for (float v : out) {
                ASSERT_GE(v, -1.f);
                ASSERT_LE(v, 1.f);
            }
            // The bounds above hold from the first frame, but the level is judged only after 5000
            // frames.
            if (block < 5) continue;  // let the limiter settle
            for (float v : out) {
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        }
        EXPECT_NEAR(highest, Mixer::kLimiterCeiling, 0.05f) << "loud, not squashed";
        if (c.clip->name() == "Sine")
            EXPECT_NEAR(lowest, -Mixer::kLimiterCeiling, 0.05f);
        else
            EXPECT_GT(lowest, 0.8f) << "a positive sum stays positive";
    }

    // Once the crowd is gone the limiter lets a single voice through at its own level again.
    Mixer::Open(true);
    std::vector<VoiceId> crowd;
    for (int i = 0; i < 32; ++i) crowd.push_back(Mixer::Play(Constant(1, 1, 0), 1, 1, true));
    Pull(4800);
    for (VoiceId v : crowd) Mixer::Stop(v);
    // The clip lasts two seconds because it has to outlive the 48000 frames given to the limiter
    // to recover and the 1000 measured after them.
    Mixer::Play(Constant(2, 0.5f, 0), 1, 1, false);
    Pull(48000);
    EXPECT_NEAR(Peak(Pull(1000)), 0.5f, 1e-3);
}

TEST_F(AudioMixerTest, PitchAndTheClipsRateAreResampledOnTheFly) {
    const int rate = Mixer::outputRate();
    const std::pair<float, int> cases[] = {{1.f, rate}, {1.5f, rate}, {0.5f, rate}, {2.f, rate},
                                           {1.f, 22050}, {1.f, 48000}, {1.5f, 32000}};
    for (const auto& [pitch, clipRate] : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch << ", clip at " << clipRate << " Hz");
        Mixer::Open(true);
        ASSERT_TRUE(Mixer::Play(Sine(1, 1000, 0.5f, clipRate), 1, pitch, false));
        const std::vector<float> out = Pull(Mixer::outputRate() / 10);
        int rising = 0;
        // Counts upward zero crossings on the left side, one per cycle: pitch 1.5 gives 150 in 0.1
        // s, while a 22050 Hz clip at pitch 1 must still give 100. The sine starts at zero with
        // nothing negative before it, so a crossing at either edge may go uncounted, hence the
        // tolerance of one.
        for (size_t f = 1; f < out.size() / 2; ++f) rising += out[2 * (f - 1)] < 0 && out[2 * f] >= 0;
        EXPECT_NEAR(rising, 100 * pitch, 1.0) << "a 1 kHz tone over 0.1 s";
        EXPECT_NEAR(Peak(out), 0.5f, 0.005f);
    }
}

TEST_F(AudioMixerTest, TheSilentDeviceAdvancesVoicesByTheFrameTime) {
    const VoiceId v = Mixer::Play(Constant(1, 0.1f, 0), 1, 1, false);
    for (int i = 0; i < 59; ++i) Mixer::Update(1.f / 60);
    EXPECT_TRUE(Mixer::IsPlaying(v));
    EXPECT_NEAR(Mixer::Position(v), 59.0 / 60, 1.0 / Mixer::outputRate());
    Mixer::Update(1.f / 60);
    EXPECT_FALSE(Mixer::IsPlaying(v)) << "one second of frames is the whole clip";

    // Steps that aren't whole frames carry their remainder.
    const VoiceId w = Mixer::Play(Constant(1, 0.1f, 0), 1, 1, false);
    // At 44100 Hz, for example, 0.0999 s is 4405.59 frames. Dropping the fraction each time would
    // lose about six frames over ten steps, more than the one frame allowed.
    for (int i = 0; i < 10; ++i) Mixer::Update(0.0999f);
    EXPECT_NEAR(Mixer::Position(w), 0.999, 1.0 / Mixer::outputRate());
    Mixer::Update(0.002f);
    EXPECT_FALSE(Mixer::IsPlaying(w));
}

TEST_F(AudioMixerTest, StopFadesOutWithoutAClick) {
    const VoiceId v = Mixer::Play(Constant(1, 0.8f, 0), 1, 1, true);
    // Lets the voice sound first, so that Stop has a level to fade from.
    Pull(100);
    Mixer::Stop(v);
    EXPECT_FALSE(Mixer::IsPlaying(v)) << "stopped at once as far as the game is concerned";
    const std::vector<float> out = Pull(1024);
    EXPECT_GT(out[0], 0.7f);
    // No frame may be louder than the one before it; the 1e-7 allows for float rounding.
    for (size_t f = 1; f < out.size() / 2; ++f) ASSERT_LE(out[2 * f], out[2 * (f - 1)] + 1e-7f) << "frame " << f;
    // The block pulled must be longer than kRampFrames, or this would look at no samples and pass
    // on an empty range.
    EXPECT_EQ(Peak(out, 2 * Mixer::kRampFrames), 0.f);
    EXPECT_EQ(Mixer::playingVoices(), 0);
}

TEST_F(AudioMixerTest, VoiceSlotsAreReusedOnlyOnceFreeAndOldHandlesNeverReachNewVoices) {
    AudioClipPtr loop = Constant(1, 0.001f, 0);
    std::vector<VoiceId> voices;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) voices.push_back(Mixer::Play(loop, 1, 1, true));
    EXPECT_FALSE(Mixer::Play(loop, 1, 1, true));
    EXPECT_TRUE(Log::Contains("Every voice is busy; a sound was dropped: clip[Constant]"));

    for (VoiceId v : voices) Mixer::Stop(v);
    EXPECT_FALSE(Mixer::Play(loop, 1, 1, true)) << "a stopping voice still holds its slot";
    // The slot comes free when the mixer next advances and finishes the fade, not when Stop is
    // called.
    Mixer::Update(1.f / 60);
    EXPECT_EQ(Mixer::playingVoices(), 0);

    const VoiceId fresh = Mixer::Play(loop, 0.5f, 1, true);
    ASSERT_TRUE(fresh);
    // Finds the old handle that names the same slot as the new voice. Something in the handle
    // besides the slot must tell them apart, or the calls on stale would change fresh.
    const auto old = std::find_if(voices.begin(), voices.end(), [&](VoiceId v) { return v.slot == fresh.slot; });
    ASSERT_NE(old, voices.end());
    const VoiceId stale = *old;
    EXPECT_FALSE(Mixer::IsPlaying(stale));
    Mixer::SetParams(stale, 0, 2);
    Mixer::Stop(stale);
    EXPECT_TRUE(Mixer::IsPlaying(fresh));
    EXPECT_EQ(Mixer::Gain(fresh), 0.5f);
    EXPECT_EQ(Mixer::Pitch(fresh), 1.f);
}

TEST_F(AudioMixerTest, CommandsBeyondTheQueueAreKeptInOrder) {
    // Far more changes in one frame than the queue holds: the last one must win.
    const VoiceId v = Mixer::Play(Constant(1, 1, 0), 0.1f, 1, true);
    for (int i = 0; i < 5000; ++i) Mixer::SetParams(v, i % 2 ? 0.2f : 0.7f, 1);
    Mixer::SetParams(v, 0.5f, 1);
    // The level is read from the left side of the last frame, by when the gain has had 4096 frames
    // to move from its start to 0.5.
    const std::vector<float> out = Pull(4096);
    EXPECT_NEAR(out[out.size() - 2], 0.5f, 1e-5);
    EXPECT_NEAR(Mixer::Gain(v), 0.5f, 1e-6);
}

TEST_F(AudioMixerTest, ADeviceThreadPlaysSoundsToTheirEndWhileTheGameNeverWaits) {
    // SDL's dummy driver runs the real callback on its own thread at real-time pace.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer::Open(false);
    // Sounds started while the device is being opened play on the silent device meanwhile.
    const VoiceId early = Mixer::Play(Constant(10, 0.1f, 0), 1, 1, true);
    const auto opening = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Mixer::deviceOpening() && std::chrono::steady_clock::now() < opening) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Mixer::Update(0.001f);
    }
    // Opening can finish between the loop's last Update and its check, so one more Update follows
    // before the device is examined.
    Mixer::Update(0.001f);
    // Restored before the skip below, which leaves the test at once and would otherwise pass the
    // dummy setting on to later tests.
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    if (Mixer::isSilent()) GTEST_SKIP() << "no audio driver here";

    const VoiceId shortOne = Mixer::Play(Constant(0.2f, 0.1f, 0), 1, 1, false);
    // A flood of changes from this thread while the device drains them from its own.
    const VoiceId loop = Mixer::Play(Constant(0.5f, 0.1f, 0), 1, 1, true);
    for (int i = 0; i < 5000; ++i) Mixer::SetParams(loop, float(i % 10) / 10, 1 + float(i % 3) / 10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The device thread sets the pace here, so the wait ends when the clip does, with ten seconds
    // as the limit if it never ends.
    while (Mixer::IsPlaying(shortOne) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Mixer::Update(0.005f);
    }
    EXPECT_FALSE(Mixer::IsPlaying(shortOne));
    EXPECT_TRUE(Mixer::IsPlaying(early)) << "handed over to the device";
    EXPECT_GT(Mixer::Position(early), 0.1);
    EXPECT_TRUE(Mixer::IsPlaying(loop));
    // This clip loops every half second, so its position says only that it has moved, not how long
    // it has played.
    EXPECT_GT(Mixer::Position(loop), 0.0);
    EXPECT_GE(Mixer::stats().audioSeconds, 0.2);

    // Mix() belongs to the silent device.
    float buffer[64];
    Mixer::Mix(buffer, 32);
    EXPECT_TRUE(Log::Contains("Mixer::Mix is for the silent device"));
    // TearDown closes the mixer again, so a second Close has to be harmless.
    Mixer::Close();
    EXPECT_FALSE(Mixer::IsPlaying(loop));
}

}  // namespace
