/*
 * Checks clip playback by spawning a puppet, stepping the harness a set number of frames at 60 to
 * the second, and reading back its transform, colours and active flags. The clip's events reach
 * the puppet's FaceRecorder, which stores each call with its frame number, so event timing is
 * checked to the frame. The operation parser and the atlas lookup are called directly, without
 * playing a clip.
 */
#include "engine/anim/Animation.h"

#include "AnimTestSupport.h"
#include "engine/io/Resources.h"

using namespace engine;
using animtest::FaceRecorder;

namespace {

using AnimationTest = animtest::AnimFixture;

TEST_F(AnimationTest, TracksFollowTheirKeysWithEachKindOfCurve) {
    // Anim/Clips/Pose: rotation 0 -> 10 linear, holds 10 (step), 20 -> 30 easeInQuad; position,
    // scale and colour linear over 2 s; the eyes fade out over 2 s; the mouth goes off at 1 s.
    const struct {
        int frames;
        float rotation;
        Vec3 position, scale;
        float grey, eyesAlpha;
        bool mouthActive;
    } cases[] = {
        {30, 5, {5, 10, 0}, {1.25f, 1.5f, 1}, 0.75f, 0.75f, true},
        {90, 10, {15, 30, 0}, {1.75f, 2.5f, 1}, 0.25f, 0.25f, false},
        {150, 22.5f, {20, 40, 0}, {2, 3, 1}, 0, 0, false},
    };
    // Each case needs a fresh puppet because its frames are counted from the spawn. At 150 frames
    // the clip is 2.5 s in, halfway through the last rotation segment: 20 + 10 * 0.5 * 0.5 = 22.5.
    for (const auto& c : cases) {
        Object* puppet = Spawn("Anim/Puppet");
        ASSERT_NE(puppet, nullptr);
        h.Frames(c.frames);
        const Transform& t = puppet->transform;
        EXPECT_NEAR(t.localRotation, c.rotation, 1e-3) << c.frames;
        EXPECT_NEAR((t.localPosition() - c.position).Length(), 0, 1e-3) << c.frames;
        EXPECT_NEAR((t.localScale - c.scale).Length(), 0, 1e-3) << c.frames;
        EXPECT_NEAR(puppet->GetComponent<Image>()->color.g, c.grey, 1e-3) << c.frames;
        EXPECT_NEAR(puppet->Find("Eyes")->GetComponent<Image>()->color.a, c.eyesAlpha, 1e-3) << c.frames;
        EXPECT_EQ(puppet->Find("Head/Mouth")->activeSelf(), c.mouthActive) << c.frames;
        Object::Destroy(puppet);
    }
}

TEST_F(AnimationTest, ThePlayerPlaysOnceWithItsEventsAndCanReplayOrStop) {
    Object* puppet = Spawn("Anim/Puppet");
    auto* player = puppet->GetComponent<Animation>();
    auto* face = puppet->GetComponent<FaceRecorder>();
    EXPECT_EQ(player->ClipLength(), 3);
    EXPECT_TRUE(player->IsPlaying()) << "it plays by itself";

    // Read before the first step, as the event frames below are counted from here. Running 3.5 s
    // goes half a second past the 3 s clip, which shows that it does not loop.
    const int64_t start = Time::frameCount();
    h.RunSeconds(3.5);
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_EQ(face->calls.size(), 2u);
    EXPECT_EQ(face->calls[0].argument, animtest::Argument(std::string("start")));
    EXPECT_EQ(face->calls[1].argument, animtest::Argument(std::string("end")));
    EXPECT_EQ(face->calls[0].frame, start + 1) << "the first frame covers the clip's first 1/60 s";
    EXPECT_EQ(face->calls[1].frame, start + 180) << "3 s in";

    puppet->SendMessage("Play");
    EXPECT_TRUE(player->IsPlaying());
    h.Frames(30);
    EXPECT_NEAR(puppet->transform.localRotation, 5, 1e-3) << "from the start again";
    puppet->SendMessage("Stop");
    EXPECT_FALSE(player->IsPlaying());
    // As long as the whole clip, so the end event would arrive here if Stop had not halted it. The
    // recorder is not cleared between runs: two calls from the first and one from the replay.
    h.RunSeconds(3);
    EXPECT_EQ(face->calls.size(), 3u) << "the replay's start, and no end after the stop";
    EXPECT_NEAR(puppet->transform.localRotation, 5, 1e-3) << "a stopped clip leaves its pose";

    // With no clip assigned, Play is accepted but nothing plays and the length is 0.
    Object* empty = Object::Create("Empty");
    auto* none = empty->AddComponent<Animation>();
    none->Play();
    h.Frames(2);
    EXPECT_FALSE(none->IsPlaying());
    EXPECT_EQ(none->ClipLength(), 0);
}

TEST(AnimationOperationTest, ArgumentsAreReadByTypeAndName) {
    int i = -1;
    float f = -1;
    std::string text;
    EXPECT_TRUE(ReadOperation("SetMouthFrame(3)", "SetMouthFrame", i) && i == 3);
    EXPECT_TRUE(ReadOperation("NodeHead(-2)", "NodeHead", i) && i == -2);
    EXPECT_TRUE(ReadOperation("SetVolume(0.5)", "SetVolume", f) && f == 0.5f);
    // The argument runs to the last closing parenthesis, so inner ones stay part of the text.
    EXPECT_TRUE(ReadOperation("Say(hello (there))", "Say", text) && text == "hello (there)");
    EXPECT_TRUE(ReadOperation("Say()", "Say", text) && text.empty());
    i = 7;
    // In turn: a fraction, a word, no argument, no closing parenthesis, a longer name, a bare name
    // and a shorter name.
    for (const char* wrong : {"SetMouthFrame(3.5)", "SetMouthFrame(x)", "SetMouthFrame()", "SetMouthFrame(3",
                              "SetMouthFrameX(3)", "SetMouthFrame", "SetMouth(3)"})
        EXPECT_FALSE(ReadOperation(wrong, "SetMouthFrame", i)) << wrong;
    EXPECT_EQ(i, 7) << "a refused argument is not stored";
}

TEST_F(AnimationTest, AtlasSpritesAreFoundWithOrWithoutTheirPictureEnding) {
    const SpriteAtlasPtr atlas = Resources::LoadAtlas("Anim/Face/FaceAtlas");
    ASSERT_NE(atlas, nullptr);
    for (const char* name : {"00_eyes_03", "00_eyes_03.png"}) {
        const SpritePtr s = FindAtlasSprite(*atlas, name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->name, "00_eyes_03");
    }
    // Another ending is not stripped, and an unknown sprite, a bare ending or an empty name gives
    // null.
    for (const char* name : {"00_eyes_03.svg", "00_eyes_07.png", ".png", ""})
        EXPECT_EQ(FindAtlasSprite(*atlas, name), nullptr) << name;
}

}  // namespace
