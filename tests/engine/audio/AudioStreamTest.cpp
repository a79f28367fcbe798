// Streamed clips through the real mixer on the silent device, read by the real worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "WavFile.h"

using namespace engine;

namespace {

void WriteWav(const std::string& path, int rate, const std::vector<int16_t>& samples) {
    audiotest::WriteWav(path, rate, 1, samples);
}

struct AudioStreamTest : ::testing::Test {
    std::string root;
    // A ramp whose every sample tells where in the file it comes from.
    std::vector<int16_t> ramp = std::vector<int16_t>(5000);
    void SetUp() override {
        Log::Clear();
        char pattern[] = "/tmp/cupcake-stream-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/Music");
        Assets::ClearSearchRoots();
        Assets::AddSearchRoot(root);
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(int(i) * 5 - 12500);
        WriteWav(root + "/Music/Ramp.wav", Mixer::outputRate(), ramp);
        AudioClip::ClearCache();
        Mixer::Open(true);
    }
    void TearDown() override {
        Mixer::Close();
        AudioClip::ClearCache();
        Assets::ClearSearchRoots();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Pulls `frames` frames in device-sized blocks, giving the worker time between them.
    std::vector<float> PullSlowly(int frames) {
        std::vector<float> out(size_t(2 * frames));
        for (int at = 0; at < frames; at += 1024) {
            std::this_thread::sleep_for(std::chrono::milliseconds(12));
            Mixer::Mix(out.data() + 2 * at, std::min(1024, frames - at));
        }
        return out;
    }
};

TEST_F(AudioStreamTest, APieceStreamsInOrderAndLoopsWithoutAGap) {
    const AudioClipPtr clip = AudioClip::LoadStreamed("Music/Ramp");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), int64_t(ramp.size()));
    const VoiceId v = Mixer::Play(clip, 1, 1, true);
    const std::vector<float> out = PullSlowly(4 * int(ramp.size()));
    // The first frames may be silent while the worker opens the file; from the first sound on,
    // every frame is the next one of the file, round and round.
    size_t start = 0;
    while (start < out.size() / 2 && out[2 * start] == 0.f) ++start;
    ASSERT_LT(start, size_t(Mixer::kDeviceBufferFrames) * 2) << "the stream never started";
    for (size_t f = start; f < out.size() / 2; ++f) {
        const float want = float(ramp[(f - start) % ramp.size()]) * AudioClip::kSampleScale;
        ASSERT_NEAR(out[2 * f], want, 1e-4) << "frame " << f - start;
        ASSERT_EQ(out[2 * f], out[2 * f + 1]);
    }
    EXPECT_TRUE(Mixer::IsPlaying(v));
    EXPECT_LT(Mixer::Position(v), clip->length());
}

TEST_F(AudioStreamTest, APieceThatDoesntLoopEndsAndOneThatCantBeReadIsLoggedAndQuiet) {
    const VoiceId once = Mixer::Play(AudioClip::LoadStreamed("Music/Ramp"), 1, 1, false);
    PullSlowly(3 * int(ramp.size()));
    EXPECT_FALSE(Mixer::IsPlaying(once));

    // Gone between the header read and the playback.
    WriteWav(root + "/Music/Gone.wav", Mixer::outputRate(), ramp);
    const AudioClipPtr gone = AudioClip::LoadStreamed("Music/Gone");
    ASSERT_NE(gone, nullptr);
    std::filesystem::remove(root + "/Music/Gone.wav");
    const VoiceId v = Mixer::Play(gone, 1, 1, true);
    const std::vector<float> out = PullSlowly(4096);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.f);
    EXPECT_FALSE(Mixer::IsPlaying(v));
    EXPECT_TRUE(Log::Contains("Audio clip couldn't be decoded: path[Music/Gone] reason["));

    // A file cut short is refused from its header.
    std::filesystem::copy_file(Assets::Root() + "/Music/EndSessionMusic.ogg", root + "/Music/Cut.ogg");
    std::filesystem::resize_file(root + "/Music/Cut.ogg", std::filesystem::file_size(root + "/Music/Cut.ogg") / 2);
    EXPECT_EQ(AudioClip::LoadStreamed("Music/Cut"), nullptr);
    EXPECT_TRUE(Log::Contains("Audio clip couldn't be decoded: path[Music/Cut] reason[cut short after "));
}

}  // namespace
