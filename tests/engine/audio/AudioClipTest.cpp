/*
 * Writes sound files, whole, damaged or with false headers, into a temporary search root and
 * checks what AudioClip makes of them: a clip with the right rate, channels and levels, or null
 * with a logged reason. The byte builders make headers that an ordinary writer would not produce.
 * Clips are cached by path and the log is shared, so tests clear one or the other where an earlier
 * result could hide a later one. The game's own sounds are read as well, from the asset root.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "WavFile.h"

using namespace engine;

namespace {

using audiotest::WriteWav;

std::string ReadBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that can't be opened reads as an empty
    // string, which is why callers check the size before cutting pieces out of the result.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next load.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Little-endian fields, for hand-made headers.
std::string Le(uint64_t value, int bytes) {
    std::string out;
    // Lowest byte first: Le(0x1234, 2) gives 0x34, 0x12. Bits above the requested width are
    // dropped.
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// A 64-bit WAV whose size fields claim 2^40 frames of 16-bit mono, followed by 100 real ones.
std::string WavClaimingHugeLength(int rate) {
    const uint64_t claimed = uint64_t(1) << 40;
    const std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(uint32_t(rate), 4) +
                            Le(uint32_t(rate * 2), 4) + Le(2, 2) + Le(16, 2);
    // The 32-bit size fields hold 0xFFFFFFFF, which in RF64 means the real sizes are in this
    // chunk. Its 28 bytes are three 64-bit values (file size, data size, frame count) and an empty
    // 32-bit table length. The data size is claimed * 2 because a mono 16-bit frame takes two
    // bytes.
    const std::string ds64 =
        "ds64" + Le(28, 4) + Le(claimed * 2 + 64, 8) + Le(claimed * 2, 8) + Le(claimed, 8) + Le(0, 4);
    std::string data;
    // The samples climb from 0 to 99 * 300 = 29700, which stays inside the signed 16-bit range.
    for (int i = 0; i < 100; ++i) data += Le(uint16_t(i * 300), 2);
    return "RF64" + Le(0xFFFFFFFF, 4) + "WAVE" + ds64 + fmt + "data" + Le(0xFFFFFFFF, 4) + data;
}

// A stream header (lossless, big-endian fields) claiming 2^36 - 1 frames, and no audio after it.
std::string StreamClaimingHugeLength() {
    // One 64-bit field holds the rate in the top 20 bits, then channels minus one (0, so mono),
    // bits per sample minus one (15, so 16-bit), and a 36-bit frame count with all its bits set.
    const uint64_t packed = (uint64_t(44100) << 44) | (uint64_t(15) << 36) | ((uint64_t(1) << 36) - 1);
    // The explicit length matters: built from the literal alone, the string would end at the first
    // zero byte.
    std::string info = std::string("\x10\x00\x10\x00\x00\x00\x10\x00\x00\x10", 10);
    // Highest byte first, so Le can't be used here.
    for (int i = 7; i >= 0; --i) info += char((packed >> (8 * i)) & 0xFF);
    info += std::string(16, '\0');
    return "fLaC" + std::string("\x80\x00\x00\x22", 4) + info + std::string("\xff\xf8", 2) + std::string(300, '\0');
}

// A 16-bit PCM WAV header with any channel count and rate, and `frames` silent frames.
std::string WavWithHeader(int channels, uint32_t rate, int frames) {
    const uint32_t block = uint32_t(channels) * 2;
    const std::string data(size_t(frames) * block, '\0');
    // The outer size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, and the samples, hence 36 + data.size(). The byte rate is multiplied in
    // 64 bits so that an extreme rate or channel count can't wrap before Le takes its low four
    // bytes.
    return "RIFF" + Le(36 + data.size(), 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(uint32_t(channels), 2) +
           Le(rate, 4) + Le(uint64_t(rate) * block, 4) + Le(block, 2) + Le(16, 2) + "data" + Le(data.size(), 4) + data;
}

// The bytes of an Ogg file up to its first audio page: the identification, comment and set-up
// headers only.
std::string OggHeadersOnly(const std::string& file) {
    size_t at = 0;
    // The first search starts at 0 and later ones a byte past the last match, so at ends on the
    // start of the third page and the first two pages are kept. With fewer than three pages at is
    // npos, and the whole file comes back.
    for (int page = 0; page < 3 && at != std::string::npos; ++page) at = file.find("OggS", at + (page > 0));
    return file.substr(0, at);
}

float Peak(const AudioClip& clip) {
    float peak = 0;
    // Samples are interleaved, so frames times channels covers both sides of a stereo clip. A clip
    // without frames gives 0.
    for (int64_t i = 0; i < clip.frames() * clip.channels(); ++i)
        peak = std::max(peak, std::fabs(float(clip.samples()[i]) * AudioClip::kSampleScale));
    return peak;
}

// Fixture files under a temporary search root: "Audio/<name>".
struct AudioClipTest : ::testing::Test {
    std::string root;
    void SetUp() override {
        Log::Clear();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/cupcake-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/Audio");
        Assets::ClearSearchRoots();
        Assets::AddSearchRoot(root);
    }
    void TearDown() override {
        Assets::ClearSearchRoots();
        // The error_code overload reports a failed removal here instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string File(const std::string& name) const { return root + "/Audio/" + name; }
};

TEST_F(AudioClipTest, DecodesTheGameSoundsAtTheirOwnRate) {
    // Lengths as `sox --i -D` reports them for the committed files.
    struct Case {
        const char* path;
        const char* name;
        double seconds;
        int channels;
    };
    const Case cases[] = {
        {"Sound/Beater", "Beater", 0.763220, 1},
        {"MeboCore/Sound/01_Cubes", "01_Cubes", 0.718798, 1},
        {"MeboCore/Sound/ButtonClick", "ButtonClick", 0.074490, 1},
        {"Music/EndSessionMusic", "EndSessionMusic", 22.857143, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AudioClipPtr clip = AudioClip::Load(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->path(), c.path);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_NEAR(clip->length(), c.seconds, 0.003);
        // Two bytes per sample: decoded clips are held as 16-bit integers whatever the source
        // format.
        EXPECT_EQ(clip->sampleBytes(), size_t(clip->frames() * clip->channels()) * 2);
        const float peak = Peak(*clip);
        EXPECT_GT(peak, 0.05f) << "decoded to silence";
        EXPECT_LT(peak, 1.f) << "decoded with the wrong scale";
        EXPECT_EQ(AudioClip::Load(c.path), clip) << "a second load gives the cached clip";

        // Streamed, the same file is only its header.
        AudioClipPtr streamed = AudioClip::LoadStreamed(c.path);
        ASSERT_NE(streamed, nullptr);
        EXPECT_TRUE(streamed->streamed());
        EXPECT_EQ(streamed->sampleBytes(), 0u);
        EXPECT_EQ(streamed->frames(), clip->frames());
        EXPECT_EQ(streamed->channels(), clip->channels());
        EXPECT_EQ(AudioClip::LoadStreamed(c.path), streamed);
    }
    EXPECT_FALSE(Log::Contains("couldn't be decoded"));
}

TEST_F(AudioClipTest, MissingOrUndecodableFilesAreLoggedAndGiveNull) {
    std::ofstream(File("Garbage.ogg"), std::ios::binary) << "OggS but not really an ogg stream at all";
    // Opening the stream and writing nothing leaves a file of zero bytes; the next file differs in
    // having a header but no samples.
    std::ofstream(File("Empty.wav"), std::ios::binary);
    WriteWav(File("NoFrames.wav"), 44100, 1, std::vector<float>{});
    struct Case {
        const char* path;
        const char* reason;  // empty: whatever the decoder says
    };
    const Case cases[] = {
        {"Sound/NoSuchSound", "no such file"},
        {"Audio/Garbage", ""},
        {"Audio/Empty", ""},
        {"Audio/NoFrames", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Log::Clear();
        EXPECT_EQ(AudioClip::Load(c.path), nullptr);
        // The closing bracket is left off so that this matches as a prefix: an empty reason
        // accepts any text from the decoder, while a given one must start the message.
        const std::string line = std::string("Audio clip couldn't be decoded: path[") + c.path + "] reason[" + c.reason;
        EXPECT_TRUE(Log::Contains(line)) << line;
    }

    // A component field naming a missing clip is left empty the same way.
    Log::Clear();
    // The field starts with a real clip, so the null below shows that reading a missing name
    // clears the old value and doesn't just leave the field alone.
    AudioClipPtr field = AudioClip::Load("Sound/Beater");
    LoadContext context;
    FieldIO<AudioClipPtr>::Read(Json("Sound/NoSuchSound"), field, context);
    EXPECT_EQ(field, nullptr);
    EXPECT_TRUE(Log::Contains("path[Sound/NoSuchSound]"));
}

TEST_F(AudioClipTest, WavFilesKeepTheirRateLevelsAndChannels) {
    // Left and right hold different levels.
    std::vector<float> pair;
    for (int i = 0; i < 4410; ++i) pair.insert(pair.end(), {0.25f, -0.5f});
    WriteWav(File("Pair.wav"), 44100, 2, pair);
    std::vector<float> ramp(9600);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i % 200) / 200.f - 0.5f;
    WriteWav(File("Ramp.wav"), 96000, 1, ramp);

    AudioClipPtr p = AudioClip::Load("Audio/Pair");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->channels(), 2);
    EXPECT_EQ(p->frames(), 4410);
    for (int64_t j = 0; j < p->frames(); ++j) {
        ASSERT_NEAR(p->samples()[2 * j] * AudioClip::kSampleScale, 0.25f, 1e-4) << "frame " << j;
        ASSERT_NEAR(p->samples()[2 * j + 1] * AudioClip::kSampleScale, -0.5f, 1e-4) << "frame " << j;
    }
    AudioClipPtr r = AudioClip::Load("Audio/Ramp");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sampleRate(), 96000);
    ASSERT_EQ(r->frames(), int64_t(ramp.size()));
    // A tolerance of 1/16000 is about two steps of a 16-bit sample.
    for (size_t i = 0; i < ramp.size(); ++i)
        ASSERT_NEAR(r->samples()[i] * AudioClip::kSampleScale, ramp[i], 1.f / 16000) << "sample " << i;

    // Generated samples are kept the same way, clamped to full scale, two channels at most.
    AudioClipPtr g = AudioClip::FromSamples("Three", 3, 22050, {0.5f, -0.25f, 0.9f, 2.f, -3.f, 0.f});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->channels(), 2);
    EXPECT_EQ(g->frames(), 2);
    EXPECT_EQ(g->sampleRate(), 22050);
    const std::vector<int16_t> kept(g->samples(), g->samples() + 4);
    EXPECT_EQ(kept, (std::vector<int16_t>{16384, -8192, 32767, -32767}));
    EXPECT_EQ(AudioClip::FromSamples("Empty", 1, 44100, {}), nullptr);
}

TEST_F(AudioClipTest, ClipsAskedForFromManyThreadsAndTheWorkerAreDecodedOnce) {
    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = float(i % 100) / 100.f - 0.5f;
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) {
        WriteWav(File("T" + std::to_string(i) + ".wav"), 44100, 1, tone);
        paths.push_back("Audio/T" + std::to_string(i));
    }
    WriteBytes(File("Broken.ogg"), "OggS and nothing after it");
    paths.push_back("Audio/Broken");

    AudioClip::LoadInBackground(paths);
    // Sized before the threads start and not resized afterwards, so the reference each thread
    // holds to its own vector stays valid. No two threads write to the same vector.
    std::vector<std::vector<AudioClipPtr>> seen(4);
    std::vector<std::thread> threads;
    for (auto& mine : seen)
        threads.emplace_back([&paths, &mine] {
            // Walking the list backwards makes the threads start at the opposite end from its
            // first entry, and puts the broken clip, added last, at the front of each result.
            for (auto it = paths.rbegin(); it != paths.rend(); ++it) mine.push_back(AudioClip::Load(*it));
        });
    // The results are read only after every thread has finished, so seen needs no lock.
    for (std::thread& t : threads) t.join();
    for (const auto& mine : seen) {
        ASSERT_EQ(mine.size(), paths.size());
        EXPECT_EQ(mine.front(), nullptr) << "the broken one";
        for (size_t i = 1; i < mine.size(); ++i) {
            ASSERT_NE(mine[i], nullptr);
            EXPECT_EQ(mine[i], seen[0][i]) << "one clip per path, whoever decoded it";
            EXPECT_EQ(mine[i]->frames(), 44100);
        }
    }
    EXPECT_TRUE(Log::Contains("Audio clip couldn't be decoded: path[Audio/Broken] reason["));
}

TEST_F(AudioClipTest, LoadFolderGivesEveryClipOfTheFolder) {
    size_t files = 0;
    // The expected count comes from the directory itself, so adding a sound doesn't break the
    // test. Subfolders aren't entered, and a file that fails to decode would make the counts
    // differ.
    for (const auto& e : std::filesystem::directory_iterator(Assets::Root() + "/MeboCore/Sound"))
        files += e.path().extension() == ".ogg" || e.path().extension() == ".wav";
    const auto clips = AudioClip::LoadFolder("MeboCore/Sound");
    ASSERT_GE(clips.size(), 13u);
    ASSERT_EQ(clips.size(), files);
    std::vector<std::string> names;
    for (const auto& c : clips) names.push_back(c->name());
    EXPECT_EQ(names.front(), "01_Cubes");
    EXPECT_NE(std::find(names.begin(), names.end(), "ButtonClick"), names.end());
    // Same pointer, not just equal content: folder loads and single loads share one cache.
    EXPECT_EQ(clips.front(), AudioClip::Load("MeboCore/Sound/01_Cubes"));
    EXPECT_TRUE(AudioClip::LoadFolder("NoSuchFolder").empty());
}

TEST_F(AudioClipTest, DamagedFilesNeverThrowAndOnlyWholeStreamsLoad) {
    const int out = Mixer::outputRate();
    const std::string cubes = ReadBytes(Assets::Root() + "/MeboCore/Sound/01_Cubes.ogg");
    const std::string music = ReadBytes(Assets::Root() + "/Music/EndSessionMusic.ogg");
    ASSERT_GT(cubes.size(), 1000u);
    ASSERT_GT(music.size(), 1000u);
    std::vector<float> tone(4800);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = float(i % 100) / 100.f - 0.5f;
    WriteWav(File("Tone.wav"), out, 1, tone);
    const std::string wav = ReadBytes(File("Tone.wav"));
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(5000, '\0');
    for (char& c : noise) c = char(random());

    struct Case {
        const char* name;
        std::string bytes;
        int64_t maxFrames;   // 0: refused
        const char* reason;  // when refused; empty: whatever the decoder says
    };
    // A cut Ogg file is refused even when part of it decodes, while a cut WAV is accepted with
    // fewer frames. Half of Tone.wav is 9644 / 2 = 4822 bytes; less the 44-byte header that leaves
    // 2389 whole frames, under the limit of 2400.
    const Case cases[] = {
        {"Cubes.ogg", cubes, 31699, ""},
        {"CubesHalf.ogg", cubes.substr(0, cubes.size() / 2), 0, "cut short"},
        {"CubesAllButOneByte.ogg", cubes.substr(0, cubes.size() - 1), 0, "cut short"},
        {"CubesHeaders.ogg", OggHeadersOnly(cubes), 0, "no audio frames"},
        {"CubesFewBytes.ogg", cubes.substr(0, 10), 0, ""},
        {"MusicHalf.ogg", music.substr(0, music.size() / 2), 0, "cut short after "},
        {"Noise.ogg", noise, 0, ""},
        // A PCM file cut inside its data reads as the shorter sound it still holds.
        {"ToneHalf.wav", wav.substr(0, wav.size() / 2), int64_t(tone.size()) / 2, ""},
        {"ToneHeader.wav", wav.substr(0, 44), 0, "no audio frames"},
        {"ToneFewBytes.wav", wav.substr(0, 10), 0, ""},
        {"ClaimsHugeLength.wav", WavClaimingHugeLength(out), 100, ""},
        {"StreamClaimsHugeLength.wav", StreamClaimingHugeLength(), 0, ""},
        {"ThousandChannels.wav", WavWithHeader(1000, uint32_t(out), 4), 0, "1000 channels"},
        {"AbsurdRate.wav", WavWithHeader(1, 2000000000u, 100), 0, "sample rate 2000000000"},
    };
    for (const Case& c : cases) WriteBytes(File(c.name), c.bytes);

    // Tone.wav is in the folder too but has no entry in the table, so it is added by hand.
    std::vector<std::string> loadable = {"Tone"};
    for (const Case& c : cases) {
        const std::string path = "Audio/" + std::filesystem::path(c.name).stem().string();
        SCOPED_TRACE(path);
        // A refused case leaves its line in the log, which would fail the check that a loadable
        // one logged nothing.
        Log::Clear();
        AudioClipPtr clip;
        EXPECT_NO_THROW(clip = AudioClip::Load(path));
        const std::string line = "Audio clip couldn't be decoded: path[" + path + "] reason[" + c.reason;
        if (c.maxFrames > 0) {
            ASSERT_NE(clip, nullptr) << Log::Contains(line);
            EXPECT_GT(clip->frames(), 0);
            EXPECT_LE(clip->frames(), c.maxFrames);
            EXPECT_FALSE(Log::Contains("couldn't be decoded"));
            loadable.push_back(std::filesystem::path(c.name).stem().string());
        } else {
            EXPECT_EQ(clip, nullptr);
            EXPECT_TRUE(Log::Contains(line)) << line;
        }
    }

    // The folder gives the clips that load and leaves the rest out.
    AudioClip::ClearCache();
    const std::string gameRoot = Assets::Root();
    // The folder is looked up under the asset root, so that root is pointed at the temporary
    // directory and put back straight after. The cache is then emptied again so that clips loaded
    // under the borrowed root don't stay in it.
    Assets::SetRoot(root);
    std::vector<AudioClipPtr> clips;
    EXPECT_NO_THROW(clips = AudioClip::LoadFolder("Audio"));
    Assets::SetRoot(gameRoot);
    AudioClip::ClearCache();
    std::vector<std::string> names;
    for (const AudioClipPtr& clip : clips) names.push_back(clip->name());
    // The comparison is by position, so it also requires the folder's clips to come in name order:
    // ClaimsHugeLength, Cubes, Tone, ToneHalf.
    std::sort(loadable.begin(), loadable.end());
    EXPECT_EQ(names, loadable);
}

}  // namespace
