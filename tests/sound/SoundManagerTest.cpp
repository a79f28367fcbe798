/*
 * Plays sounds and music in small test scenes and checks what the channels report about clips,
 * gain, pitch and playing time. The fixture loads TestA and works through the live SoundManager
 * instance; the music test goes through BackgroundMusic and changes scenes itself. Playback is
 * advanced by harness frames, while background decoding is awaited in real time. Gains serve as
 * fingerprints: a one-shot sounds at its volume squared, so the gain tells which configuration was
 * played.
 */
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../TestScenes.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "sound/BackgroundMusic.h"

using namespace MeboCore;
using engine::Harness;
namespace Log = engine::Log;

namespace {

struct SoundTest : ::testing::Test {
    Harness h;
    // Borrowed from the singleton and not owned; it is read after the scene has loaded and is used
    // while the harness lives.
    SoundManager* sound = nullptr;
    void SetUp() override {
        // The test scenes have to be in place before TestA can be loaded by name.
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        h.Frames(1);
        sound = SoundManager::instance;
        ASSERT_NE(sound, nullptr);
    }
    // Plays until the channel is quiet; returns the seconds it took.
    double SecondsUntilQuiet(int channel, double limit = 10) {
        double t = 0;
        // The limit ends the wait for a channel that does not fall silent, such as one with a
        // loop. The result is then about the limit, not an error, so callers must compare it with
        // an expected length.
        while (sound->IsPlaying(channel) && t < limit) {
            h.Frames(1);
            t += Harness::kStep;
        }
        return t;
    }
};

TEST_F(SoundTest, EveryNamedSoundOfTheGameIsFound) {
    std::vector<std::string> names = {
        "01_Cubes", "02_Meow", "02_LogoMusic", "03_Blink", "04_Leap", "05_KittenPeeks", "06_LogoBells",
        "MEBO_Voice_8", "Beater", "MixingLoopable", "MixtureAddFlavour", "OvenOpen", "OvenClose", "OvenReady",
        "CakeOutOfOven", "SuccessV", "BackToScroll", "ItemDraggedOutofScreen", "Swipe Right", "Swipe Left",
        "WindowOpen", "WindowClose", "GatePopUp", "GateHide", "ButtonClick", "Open_Butter", "Open_Eggs", "Open_Flour",
        "Open_Milk", "Open_Sugar", "Open_Cocoa", "IngredientToBowl", "PourBatter", "ThumbnailClick", "ThumbnailAppear",
        "ItemSelect", "ItemUse", "ItemUse2", "ItemUse3", "PanelNext", "BalloonPop", "EndSessionCheer",
        "EndSessionSparkle", "SnapshotTick", "SelectTheme"};
    // Adds 25 names, five numbered variants for each prefix, from VSuccess_0 to Select_4.
    for (const char* voice : {"VSuccess_", "MixtureReady_", "Icing_", "OutOfOven_", "Select_"})
        for (int kind = 0; kind < 5; ++kind) names.push_back(voice + std::to_string(kind));
    for (const std::string& n : names) {
        // The lookup is asserted first, so an unknown name ends the test with that name shown
        // before its length is requested.
        ASSERT_TRUE(sound->clipPaths.count(n)) << n;
        EXPECT_GT(sound->GetSoundLength(n), 0.02f) << n;
    }
    // Music is loaded by path as a stream and does not go through the manager's clip table.
    for (const char* music : {"Music/HomeMusic", "Music/GameplayMusic", "Music/EndSessionMusic"})
        EXPECT_NE(engine::AudioClip::LoadStreamed(music), nullptr) << music;
}

// Waits (a few seconds at most) for the sound worker to have decoded every one of `paths`.
bool DecodedSoon(const std::vector<std::string>& paths) {
    // At most 1000 rounds with a 10 ms sleep, so about ten seconds before giving up. It sleeps in
    // real time because running harness frames would not measure the worker's progress. An empty
    // list counts as decoded at once, so callers check that theirs has entries.
    for (int i = 0; i < 1000; ++i) {
        if (std::all_of(paths.begin(), paths.end(), engine::AudioClip::IsDecoded)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(SoundTest, TheGamesSoundsStayInTheirFilesUntilPlayedOrDecodedAhead) {
    const std::vector<std::string> framework = engine::AudioClip::ListFolder("MeboCore/Sound");
    const std::vector<std::string> game = engine::AudioClip::ListFolder("Sound");
    ASSERT_FALSE(framework.empty());
    ASSERT_GT(game.size(), 3u);
    EXPECT_TRUE(DecodedSoon(framework)) << "the splash's and the windows' sounds are decoded at start-up";
    // This has to come before the first Play, which would decode a clip by itself.
    for (const std::string& path : game) EXPECT_FALSE(engine::AudioClip::IsDecoded(path)) << path;

    // A first Play decodes just that clip, and plays it.
    sound->Play("Beater");
    // There is no wait before this check, so Play has to finish decoding the clip before it
    // returns.
    EXPECT_TRUE(engine::AudioClip::IsDecoded("Sound/Beater"));
    EXPECT_EQ(sound->Channel(0)->oneShotCount(), 1);
    EXPECT_FALSE(engine::AudioClip::IsDecoded("Sound/OvenReady"));

    sound->DecodeAhead("Sound");
    EXPECT_TRUE(DecodedSoon(game)) << "the worker decodes the whole folder";
    const engine::AudioClipPtr ahead = engine::AudioClip::Load("Sound/OvenReady");
    // Comparing the pointers shows that both lookups share one clip object instead of decoding it
    // twice.
    EXPECT_EQ(sound->Clip("OvenReady"), ahead) << "a Play after that finds the worker's clip";
}

TEST_F(SoundTest, OneShotsOverlapAndALoopFollowsTheChannelsLatestVolumeAndPitch) {
    const float shortLen = sound->GetSoundLength("ButtonClick"), longLen = sound->GetSoundLength("SuccessV");
    sound->Play("SuccessV");
    sound->Play("ButtonClick");
    EXPECT_EQ(sound->Channel(0)->oneShotCount(), 2);
    h.RunSeconds(shortLen + 0.1);
    EXPECT_TRUE(sound->IsPlaying(0)) << "the first one-shot was not cut off by the second";
    // The time already run is added back to the time still needed. With lengths of 0.2 and 1.5
    // seconds, 0.3 have passed and about 1.2 remain, which makes 1.5 again.
    EXPECT_NEAR(SecondsUntilQuiet(0) + shortLen + 0.1, longLen, 0.1);

    sound->Play("MixingLoopable", 0.8f, 1.0f, 1, true);
    h.RunSeconds(0.3);
    // Played on the loop's own channel with other values, so the checks below can tell the loop's
    // old settings, 0.8 and 1.0, from the channel's new ones.
    sound->Play("ButtonClick", 0.5f, 1.5f, 1, false);
    engine::AudioSource* ch1 = sound->Channel(1);
    ASSERT_NE(ch1, nullptr);
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch1->volume, 0.5f);
    EXPECT_FLOAT_EQ(ch1->pitch, 1.5f);
    EXPECT_NEAR(ch1->EffectiveGain(), 0.5f, 1e-4) << "the loop takes the channel's new volume";
    EXPECT_NEAR(ch1->EffectivePitch(), 1.5f, 1e-4);
    // The one-shot gets 0.5 x 0.5 = 0.25, while the loop above gets the plain 0.5.
    EXPECT_NEAR(ch1->EffectiveGainOfOneShot(0), 0.25f, 1e-4) << "a one-shot sounds at volume x volume";
    h.RunSeconds(3);
    EXPECT_TRUE(sound->IsPlaying(1)) << "the loop keeps going";
    sound->Stop(1);
    h.Frames(1);
    EXPECT_FALSE(sound->IsPlaying(1));
}

TEST_F(SoundTest, MissingClipsEventsAndChannelsAreLogged) {
    sound->Play("NoSuchClip");
    EXPECT_TRUE(Log::Contains("The clipName [NoSuchClip] was not found!"));
    sound->Stop(5);
    EXPECT_TRUE(Log::Contains("The channel [5] does not exist!"));
    // Asking about a channel that does not exist gives false, the same answer as for a silent one.
    EXPECT_FALSE(sound->IsPlaying(5));
    sound->PlayEvent("NoSuchEvent");
    EXPECT_TRUE(Log::Contains("The eventName [NoSuchEvent] was not found!"));
    Name_AudioEvent empty;
    // The event exists and has one voice, but that voice has no steps, so this reaches a different
    // message from the one for an unknown event.
    empty["Hollow"].simultaneousConfigs.resize(1);
    sound->AddAudioEvents(empty);
    sound->PlayEvent("Hollow");
    EXPECT_TRUE(Log::Contains("configs list is empty for eventName [Hollow]"));
}

TEST_F(SoundTest, EventVoicesStepRoundRobinFromARandomStart) {
    Name_AudioEvent events;
    AudioStepConfigCollection voice;
    // Three different volumes make the alternatives distinguishable: their gains are 0.04, 0.16
    // and 0.36.
    for (float v : {0.2f, 0.4f, 0.6f}) voice.stepConfigs.push_back({"ButtonClick", v, 1});
    events["Pop"].simultaneousConfigs = {voice};
    events["Duet"].simultaneousConfigs = {voice, voice};
    sound->AddAudioEvents(events);

    std::vector<float> gains;
    for (int i = 0; i < 4; ++i) {
        sound->PlayEvent("Pop", 2);
        h.Frames(1);
        const engine::AudioSource* ch = sound->Channel(2);
        // The newest one-shot is the last in the channel's list; earlier ones may still be
        // sounding before it.
        gains.push_back(ch->EffectiveGainOfOneShot(ch->oneShotCount() - 1));
    }
    // gain = volume x volume; consecutive plays walk the alternatives in order.
    auto index = [](float g) { return int(std::lround(std::sqrt(g) / 0.2f)) - 1; };
    // The start is random, so only the order relative to the first play is checked. A first gain
    // of 0.16 has root 0.4 and index 1, so the next plays must give 2, 0 and 1.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(index(gains[i]), (index(gains[0]) + i) % 3) << i;

    const int before = sound->Channel(0)->oneShotCount();
    sound->PlayEvent("Duet");
    EXPECT_EQ(sound->Channel(0)->oneShotCount(), before + 2) << "both voices sound at once";
    // Each voice keeps its own step position, stored under the event's name, an underscore and the
    // voice's number.
    EXPECT_TRUE(sound->soundEventIndexes.count("Duet_0") && sound->soundEventIndexes.count("Duet_1"));
}

TEST_F(SoundTest, AClickSoundPlaysAtItsVolumeSquaredWhenPressed) {
    engine::Object* canvas = engine::Object::Create("Clicks");
    canvas->transform.isRect = true;
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 50;
    engine::Object* button = engine::Object::Create("Button", canvas);
    button->transform.isRect = true;
    button->transform.sizeDelta = {300, 300};
    button->AddComponent<engine::Image>();
    auto* click = button->AddComponent<ClickSound>();
    click->clipName = "ButtonClick";
    click->volume = 0.5f;
    h.Frames(1);
    // The old count doubles as the index of the one-shot that the press adds.
    const int before = sound->Channel(0)->oneShotCount();
    // The point is the centre of a 472 x 1024 screen, where the button is expected. The checks
    // come before Release, so the sound has to start on the press itself.
    h.Press({236, 512});
    ASSERT_EQ(sound->Channel(0)->oneShotCount(), before + 1);
    EXPECT_NEAR(sound->Channel(0)->EffectiveGainOfOneShot(before), 0.25f, 1e-4);
    h.Release();
}

TEST_F(SoundTest, MusicFollowsTheScenesWithoutRestartingTheSamePiece) {
    BackgroundMusic* music = BackgroundMusic::instance;
    ASSERT_NE(music, nullptr);
    Name_Audio table;
    // TestB and TestC share a piece but differ in volume, so a volume still at 0.7 in TestC shows
    // that its entry was not applied anew.
    table["TestB"] = {"Music/HomeMusic", 0.7f, 1};
    table["TestC"] = {"Music/HomeMusic", 0.3f, 1};
    table["CanvasNoChild"] = {"Music/GameplayMusic", 1, 1};
    music->AddAudio(table);
    engine::AudioSource* player = music->audioSource.get();

    ASSERT_TRUE(h.LoadScene("TestB"));
    h.RunSeconds(1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->clip->name(), "HomeMusic");
    const float before = player->time();
    ASSERT_TRUE(h.LoadScene("TestC"));
    EXPECT_GE(player->time(), before) << "the same piece goes on";
    EXPECT_FLOAT_EQ(player->volume, 0.7f) << "and keeps its volume";
    ASSERT_TRUE(h.LoadScene("NoCanvas"));
    EXPECT_EQ(player->clip->name(), "HomeMusic") << "a scene without an entry keeps the music";
    ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
    EXPECT_EQ(player->clip->name(), "GameplayMusic");
    // A different piece starts from its beginning, whereas the shared piece kept its position
    // across scenes.
    EXPECT_LT(player->time(), 0.1f);
}

}  // namespace
