/*
 * Plays sounds on AudioSource components in a running scene and checks what comes out of the
 * mixer: playing times, voice counts, gains and mixed sample values. The clips built here hold one
 * constant value, so a mixed sample shows the gain directly. Tests start sounds, advance game
 * frames through the fixture, then ask the source or the mixer. The mixer is static state that
 * outlives a fixture, so it is opened only when closed, and closed only by the fixture that opened
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../../TestScenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// The clip is made at the mixer's output rate, so at pitch 1 its length in seconds is also its
// playing time.
AudioClipPtr Constant(float seconds, float value) {
    return AudioClip::FromSamples("Constant", 1, Mixer::outputRate(),
                                  std::vector<float>(size_t(seconds * float(Mixer::outputRate())), value));
}

struct AudioSourceTest : ::testing::Test {
    Harness h;
    bool openedHere = false;

    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        if (!Mixer::isOpen()) {
            Mixer::Open(true);
            openedHere = true;
        }
        // A mixer that was already open must be a silent one as well; if it isn't, the test body
        // doesn't run.
        ASSERT_TRUE(Mixer::isSilent());
    }
    void TearDown() override {
        if (openedHere) Mixer::Close();
    }

    // Frames of the game with the mixer advanced by each (by the frame loop when it drives
    // the mixer, here otherwise).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // An unchanged count after the frame means the frame loop did not drive the mixer, so
            // it is stepped here. Stepping it regardless could advance the sound twice per frame.
            const int64_t before = Mixer::updateCount();
            h.Frames(1);
            if (Mixer::updateCount() == before) Mixer::Update(Harness::kStep);
        }
    }
    // Adding 0.5 before the cut to int rounds to the nearest whole frame, so a quotient just under
    // a whole number doesn't lose one.
    void RunSeconds(double seconds) { Frames(int(seconds / Harness::kStep + 0.5)); }
    // Game time until the source falls quiet.
    double SecondsUntilQuiet(const AudioSource* source, double limit = 5) {
        // The result is a whole number of frames, so it may be up to one step late. The limit
        // keeps a source that never ends from hanging the test.
        int frames = 0;
        while (source->isPlaying() && frames * Harness::kStep < limit) {
            Frames(1);
            ++frames;
        }
        return frames * Harness::kStep;
    }
    static AudioSource* MakeSource(const std::string& name) {
        return Object::Create(name)->AddComponent<AudioSource>();
    }
    static float Level() {
        // Mix writes two interleaved channels, so 512 frames need 1024 floats and the last frame
        // starts at 2 * 511 = 1022. Reading the last frame leaves a gain change the longest time
        // to settle.
        float out[2 * 512];
        Mixer::Mix(out, 512);
        return out[2 * 511];
    }
};

TEST_F(AudioSourceTest, TwoOneShotsStartedInTheSameFrameBothPlayToTheirEnd) {
    AudioSource* source = MakeSource("Channel0");
    source->PlayOneShot(Constant(0.5f, 0.1f));
    source->PlayOneShot(Constant(1.0f, 0.1f));
    Frames(6);
    EXPECT_EQ(source->oneShotCount(), 2) << "the second one-shot interrupts nothing";
    RunSeconds(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 1);
    // The 0.6 s are the six frames, counted as 0.1 s, plus the 0.5 s run since; the longer
    // one-shot still has the rest of its second to play.
    EXPECT_NEAR(0.6 + SecondsUntilQuiet(source), 1.0, 2 * Harness::kStep);
}

TEST_F(AudioSourceTest, ALoopPlaysOnWhileAOneShotChangesTheVolumeAndPitchOfBoth) {
    // What a channel does for a looping sound followed by a one-shot on the same channel.
    AudioSource* source = MakeSource("Channel1");
    source->clip = Constant(1.0f, 1.0f);
    source->loop = true;
    source->Play();
    RunSeconds(0.5);

    source->volume = 0.3f;
    source->pitch = 1.5f;
    // Clearing the field now must not end the loop that Play started; the checks after three more
    // seconds depend on that.
    source->loop = false;
    source->PlayOneShot(Constant(0.25f, 0.f), 0.3f);
    // A one-shot's gain is the source's volume times the scale passed to PlayOneShot: 0.3 * 0.3 =
    // 0.09, and 0.5 * 0.3 = 0.15 once the volume is raised. The own clip gets the volume alone.
    EXPECT_FLOAT_EQ(source->EffectiveGainOfOneShot(0), 0.09f);
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.3f);
    EXPECT_FLOAT_EQ(source->EffectivePitch(), 1.5f);
    source->volume = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(source->EffectiveGainOfOneShot(0), 0.15f) << "a started one-shot follows the volume";
    source->volume = 0.3f;
    Frames(1);

    const double before = source->time();
    RunSeconds(0.2);
    // time() wraps at the clip's length of 1 s, so the difference can be negative; adding 1 before
    // fmod brings it back into range. 0.2 s at pitch 1.5 advance the clip by 0.3 s.
    EXPECT_NEAR(std::fmod(source->time() - before + 1.0, 1.0), 0.3, 1e-3) << "the loop runs at 1.5 x speed";

    RunSeconds(3.0);
    EXPECT_TRUE(source->isPlaying()) << "the loop outlives several lengths of its clip";
    EXPECT_EQ(source->oneShotCount(), 0);
    // The looping clip's samples are all 1, so the level equals the gain.
    EXPECT_NEAR(Level(), 0.3f, 1e-5) << "the loop sounds at the new volume";

    // Later changes reach the loop too, without another call.
    source->volume = 0.6f;
    Frames(1);
    EXPECT_NEAR(Level(), 0.6f, 1e-5);
    source->mute = true;
    Frames(1);
    EXPECT_NEAR(Level(), 0.f, 1e-6);
}

TEST_F(AudioSourceTest, PitchScalesTheTimeToFinish) {
    for (float pitch : {1.f, 2.f, 0.5f}) {
        SCOPED_TRACE(pitch);
        AudioSource* own = MakeSource("Own");
        AudioSource* shots = MakeSource("Shots");
        own->clip = Constant(1.0f, 0.1f);
        own->pitch = shots->pitch = pitch;
        own->Play();
        shots->PlayOneShot(Constant(1.0f, 0.1f));
        double ownSeconds = 0;
        int frames = 0;
        while ((own->isPlaying() || shots->isPlaying()) && frames < 400) {
            Frames(1);
            ++frames;
            // This keeps the last frame at which the own clip still played, one step before it was
            // seen quiet, hence the kStep added in the check below.
            if (own->isPlaying()) ownSeconds = frames * Harness::kStep;
        }
        const double shotSeconds = frames * Harness::kStep;
        EXPECT_NEAR(ownSeconds + Harness::kStep, 1.0 / pitch, 2 * Harness::kStep);
        EXPECT_NEAR(shotSeconds, 1.0 / pitch, 2 * Harness::kStep);
    }
}

TEST_F(AudioSourceTest, APitchChangeReachesOneShotsAlreadyPlaying) {
    AudioSource* source = MakeSource("Player");
    source->PlayOneShot(Constant(1.0f, 0.1f));
    RunSeconds(0.5);
    source->pitch = 2;
    // Half of the clip is left, and at pitch 2 that 0.5 s of sound takes 0.25 s.
    EXPECT_NEAR(SecondsUntilQuiet(source), 0.25, 2 * Harness::kStep);
}

TEST_F(AudioSourceTest, PlayRestartsTheOwnClipAndLeavesOneShotsAlone) {
    AudioSource* source = MakeSource("Player");
    source->clip = Constant(1.0f, 0.1f);
    source->Play();
    RunSeconds(0.5);
    EXPECT_NEAR(source->time(), 0.5, 1e-3);
    source->PlayOneShot(Constant(0.3f, 0.1f));
    source->Play();
    EXPECT_EQ(source->time(), 0.f);
    Frames(1);
    EXPECT_EQ(Mixer::playingVoices(), 2) << "the old own clip gave way, the one-shot did not";
    RunSeconds(0.6);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(source->isPlaying()) << "the own clip started again half a second ago";
    EXPECT_NEAR(source->time(), 0.6 + Harness::kStep, 1e-3);
}

TEST_F(AudioSourceTest, StopStopsTheOwnClipAndEveryOneShot) {
    AudioSource* source = MakeSource("Player");
    source->clip = Constant(1.0f, 0.2f);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Constant(2.0f, 0.2f));
    source->PlayOneShot(Constant(2.0f, 0.2f));
    Frames(3);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // isPlaying turns false at once, but the mixer's voices are counted only after it has had a
    // frame to drop them.
    Frames(1);
    EXPECT_EQ(Mixer::playingVoices(), 0);
    EXPECT_EQ(Level(), 0.f);
}

TEST_F(AudioSourceTest, ASourceFallsSilentWhenDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* what;
        std::function<void(AudioSource*)> act;
    };
    const Case cases[] = {
        {"component disabled", [](AudioSource* s) { s->SetEnabled(false); }},
        {"object deactivated", [](AudioSource* s) { s->object()->SetActive(false); }},
        {"object destroyed", [](AudioSource* s) { Object::Destroy(s->object()); }},
        {"component destroyed", [](AudioSource* s) { Object::Destroy(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* source = MakeSource("Player");
        source->clip = Constant(1.0f, 0.2f);
        source->loop = true;
        source->Play();
        source->PlayOneShot(Constant(2.0f, 0.2f));
        Frames(2);
        ASSERT_EQ(Mixer::playingVoices(), 2);
        // Destroying takes effect at the end of a frame and may leave `source` dangling, so from
        // here on only the mixer is asked. Neither sound would end by itself within the two
        // frames: one loops, the other lasts 2 s.
        c.act(source);
        Frames(2);
        EXPECT_EQ(Mixer::playingVoices(), 0);
        EXPECT_EQ(Level(), 0.f);
    }
}

TEST_F(AudioSourceTest, FieldsComeFromATemplateAndPlayOnAwakeStartsWithTheObject) {
    Object* object = Object::Create("Music");
    // The object is inactive while the component is added and configured, so playOnAwake acts only
    // on activation, when the fields are in place.
    object->SetActive(false);
    AudioSource* source = object->AddComponent<AudioSource>();
    LoadContext context;
    context.source = "test template";
    source->Configure(Json::parse(R"({"clip": "Sound/Beater", "volume": 0.5, "pitch": 1.25,
                                      "loop": true, "playOnAwake": true})"),
                      context);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name(), "Beater");
    EXPECT_FALSE(source->isPlaying());

    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.5f);
    EXPECT_FLOAT_EQ(source->EffectivePitch(), 1.25f);
    RunSeconds(1.0);
    EXPECT_TRUE(source->isPlaying()) << "a 0.76 s clip, looping";

    Json dump;
    source->DumpFields(dump);
    // The dump holds the resource path a template would use, not the clip's short name.
    EXPECT_EQ(dump["clip"], "Sound/Beater");
    EXPECT_EQ(dump["loop"], true);

    // A disabled player refuses to play.
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Log::Contains("Can't play a disabled audio source: object[Music]"));
}

}  // namespace
