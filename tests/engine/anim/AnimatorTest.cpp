/*
 * Drives an animator through its states with triggers, float parameters and direct Play calls,
 * stepping frames and comparing the state name, the sprites shown and the calls kept by the
 * FaceRecorder on the same object. A trigger or parameter takes effect at the next update, so the
 * tests run a frame between setting one and looking at the state. The frame that enters a state
 * adds no time to its clip, which is why several frame counts are one more than the clip time they
 * reach. The last tests load missing or faulty controllers and look for the logged messages.
 */
#include "engine/anim/Animator.h"

#include "AnimTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using animtest::FaceRecorder;

namespace {

// Spawns a new character for each test. The animator and face pointers belong to that character's
// components, so they must not be used once it is destroyed.
struct AnimatorTest : animtest::AnimFixture {
    Object* character = nullptr;
    Animator* animator = nullptr;
    FaceRecorder* face = nullptr;
    void SetUp() override {
        AnimFixture::SetUp();
        character = Spawn("Anim/Character");
        ASSERT_NE(character, nullptr);
        animator = character->GetComponent<Animator>();
        face = character->GetComponent<FaceRecorder>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller, nullptr);
    }
    // Frames until the animator leaves `state` (at most `limit`).
    int FramesIn(const std::string& state, int limit = 1000) {
        // The frame that leaves the state is counted too. Called just after the entering frame,
        // this gives the clip's full length: 60 for a 1 s clip at speed 1. The limit ends the loop
        // if the state is never left.
        int frames = 0;
        while (animator->CurrentStateName() == state && frames < limit) {
            h.Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(AnimatorTest, ATriggerSwitchesStateOnTheNextUpdateAndTheClipCallsItsEvents) {
    h.Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Quiet");
    EXPECT_EQ(animator->PlayingClipCount(), 0);

    // Setting the trigger only records it; the state and the clip count change inside the next
    // update.
    animator->SetTrigger("Talking");
    EXPECT_EQ(animator->CurrentStateName(), "Quiet");
    EXPECT_EQ(animator->PlayingClipCount(), 0) << "the count is the old state's until the animator updates";

    h.Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Talking");
    EXPECT_EQ(animator->PlayingClipCount(), 1);
    EXPECT_EQ(SpriteName(character->Find("Head/Mouth")), "00_mouth_01") << "atlas names keep their .png ending";

    h.Frames(62);  // the clip's second, and two frames of blinking before its first event
    using A = animtest::Argument;
    // The order matters as well as the content, since the recorder appends calls as they arrive.
    // The blink that follows has not yet sent anything.
    const std::vector<std::pair<std::string, A>> expected = {
        {"SetMouthFrame", A(1)}, {"NodeHead", A(2)}, {"SetVolume", A(0.5f)}, {"Say", A(std::string("hello there"))},
        {"SetMouthFrame", A(0)}};
    EXPECT_EQ(face->Sent(), expected);
    EXPECT_EQ(SpriteName(character->Find("Head/Mouth")), "00_mouth_00");
    EXPECT_EQ(animator->CurrentStateName(), "Blinking") << "the clip's end leads on";
}

// The clip lasts 1 s, so the expected frames are 60 / speed: 30 at double speed and 120 at half
// speed.
TEST_F(AnimatorTest, AClipsEndTakesItsTransitionAfterItsLengthOverTheAnimatorsSpeed) {
    const struct {
        float speed;
        int frames;
    } cases[] = {{1, 60}, {2, 30}, {0.5f, 120}};
    for (const auto& c : cases) {
        // The previous case ended in Blinking, so each one goes back to Quiet to take the same
        // transition into Talking.
        animator->Play("Quiet");
        animator->speed = c.speed;
        animator->SetTrigger("Talking");
        h.Frames(1);
        ASSERT_EQ(animator->CurrentStateName(), "Talking");
        EXPECT_EQ(FramesIn("Talking"), c.frames) << "speed " << c.speed;
        EXPECT_EQ(animator->CurrentStateName(), "Blinking");
    }
}

TEST_F(AnimatorTest, TheBlinkHoldsItsLastPoseForTheIntervalParameter) {
    const struct {
        float interval;
        int period;  // frames from one blink to the next: (0.2 s clip + interval) * 60
    } cases[] = {{2.2f, 144}, {3.1f, 198}};
    for (const auto& c : cases) {
        animator->Play("Quiet");
        // Drops the blinks of the previous case, whose spacing would otherwise be compared with
        // this interval.
        face->calls.clear();
        animator->SetFloat("BlinkingInterval", c.interval);
        animator->SetTrigger("Blinking");
        h.Frames(5);  // 0.067 s into the clip
        Object* eyes = character->Find("Eyes");
        EXPECT_EQ(SpriteName(eyes), "00_eyes_03");
        // Now 15 frames after the trigger, 14 of them in the clip: about 0.23 s, past its 0.2 s
        // length and into the hold.
        h.Frames(10);
        EXPECT_EQ(SpriteName(eyes), "00_eyes_00") << "open while it holds";
        // Three more periods after the first blink give at least three recorded blinks, so there
        // are two or more gaps to measure.
        h.RunSeconds(3 * (0.2 + c.interval));
        const auto blinks = face->FramesOf("SetEyesFrame", 3);
        ASSERT_GE(blinks.size(), 3u) << c.interval;
        // One frame of tolerance, because a blink can only be seen on a whole frame.
        for (size_t i = 1; i < blinks.size(); ++i) EXPECT_NEAR(blinks[i] - blinks[i - 1], c.period, 1) << c.interval;
    }
}

TEST_F(AnimatorTest, ALongFrameFiresEveryPassedEventOnceAndInOrder) {
    animator->SetFloat("BlinkingInterval", 0.1f);  // a blink every 0.3 s
    animator->SetTrigger("Talking");
    h.Frames(1);
    // The scale is global; the fixture's TearDown sets it back to 1 for the tests that follow.
    Time::SetTimeScale(90);  // each frame now lasts 1.5 s of game time
    h.Frames(1);
    using A = animtest::Argument;
    std::vector<std::pair<std::string, A>> expected = {{"SetMouthFrame", A(1)},
                                                       {"NodeHead", A(2)},
                                                       {"SetVolume", A(0.5f)},
                                                       {"Say", A(std::string("hello there"))},
                                                       {"SetMouthFrame", A(0)}};
    // The 1.5 s frame outlasts the 1 s clip by 0.5 s, longer than a 0.3 s blink, yet no
    // SetEyesFrame is expected: the time left over is not carried into the next state.
    EXPECT_EQ(face->Sent(), expected);
    ASSERT_EQ(animator->CurrentStateName(), "Blinking");

    face->calls.clear();
    h.Frames(1);  // five whole blinks in one frame
    expected.clear();
    // 1.5 s / 0.3 s = 5 blinks, each closing the eyes with frame 3 and opening them with frame 0.
    for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {{"SetEyesFrame", A(3)}, {"SetEyesFrame", A(0)}});
    EXPECT_EQ(face->Sent(), expected);
}

TEST_F(AnimatorTest, ParametersPlayAndOperationsByName) {
    // A float condition.
    animator->Play("Blinking");
    animator->SetFloat("Mood", 1);
    EXPECT_EQ(animator->GetFloat("Mood"), 1);
    h.Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Happy");
    // Cleared so that the condition that led to Happy no longer holds when the test returns to
    // Blinking.
    animator->SetFloat("Mood", 0);

    // A reset trigger is gone; a trigger no transition takes yet waits for one.
    animator->Play("Quiet");
    animator->SetTrigger("Blinking");
    animator->ResetTrigger("Blinking");
    h.Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Quiet");
    // The same operations sent as text. Happy has no transition for this trigger, so it stays
    // pending through the change of state and is taken from Quiet.
    character->SendMessage("Play(Happy)");
    character->SendMessage("SetTrigger(Blinking)");
    h.Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Happy");
    animator->Play("Quiet");
    h.Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Blinking");

    // Unknown names are logged and change nothing.
    Log::Clear();
    EXPECT_FALSE(animator->Play("Nowhere"));
    animator->SetTrigger("Shouting");
    animator->SetFloat("Volume", 2);
    // Reading an undeclared float gives 0, not the 2 just passed, so the value was not stored.
    EXPECT_EQ(animator->GetFloat("Volume"), 0);
    EXPECT_TRUE(Log::Contains("no state [Nowhere]"));
    EXPECT_TRUE(Log::Contains("no trigger [Shouting]"));
    EXPECT_TRUE(Log::Contains("no float [Volume]"));
    EXPECT_EQ(animator->CurrentStateName(), "Blinking");
}

TEST_F(AnimatorTest, PausesWhileItsObjectIsInactiveAndStopsWithIt) {
    animator->SetTrigger("Talking");
    h.Frames(1);
    character->SetActive(false);
    // 2 s, twice the clip's length. Only the event sent on the entering frame is there, and after
    // reactivation the next one comes at 0.25 s of clip time, so the clip went on from where it
    // had paused.
    h.Frames(120);
    EXPECT_EQ(face->calls.size(), 1u);
    character->SetActive(true);
    h.Frames(15);  // 0.25 s into the clip
    ASSERT_EQ(face->calls.size(), 2u);
    EXPECT_EQ(face->calls[1].operation, "NodeHead");
    EXPECT_EQ(animator->CurrentStateName(), "Talking");

    Object::Destroy(character);
    h.Frames(60);  // under the sanitizers: nothing touches the destroyed character
}

TEST_F(AnimatorTest, AMissingOrMalformedControllerIsLoggedAndTheAnimatorDoesNothing) {
    const struct {
        const char* path;
        const char* logged;
    } cases[] = {
        {"Anim/No/Such/Controller", "No animator controller at path[Anim/No/Such/Controller]"},
        {"Anim/Broken/NotJson", "is not valid JSON"},
        {"Anim/Broken/NoStates", "it should have \"states\""},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a message from an earlier one cannot satisfy the check.
        Log::Clear();
        Object* o = Object::Create("Broken");
        auto* a = o->AddComponent<Animator>();
        a->controller = AnimatorController::Load(c.path);
        EXPECT_EQ(a->controller, nullptr) << c.path;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.path;
        // The controller is null here, and setting a trigger, playing a state and updating must
        // all cope with that.
        a->SetTrigger("Talking");
        EXPECT_FALSE(a->Play("Idle"));
        h.Frames(3);
        EXPECT_EQ(a->CurrentStateName(), "") << c.path;
        EXPECT_EQ(a->PlayingClipCount(), 0) << c.path;
    }
}

TEST_F(AnimatorTest, BadPartsOfAControllerOrClipAreLoggedAndLeftOutAndTheRestPlays) {
    Log::Clear();
    auto* recorder = Object::Create("Partly");
    auto* rec = recorder->AddComponent<FaceRecorder>();
    auto* a = recorder->AddComponent<Animator>();
    a->controller = AnimatorController::Load("Anim/Broken/BadParts");
    ASSERT_NE(a->controller, nullptr);
    // Fragments of the messages expected from loading this one controller and its clips. Loading
    // has to go on past each bad part to log the others.
    for (const char* logged : {"No animation clip at path[Anim/No/Such/Clip]", "unknown state [Nowhere]",
                               "undeclared trigger [Shouting]", "tracks[0].rotation[1] should be",
                               "tracks[0].rotation[2] should be", "unknown member [wiggle]", "events[1] should be",
                               "[Say(late)] at 2", "never fires"})
        EXPECT_TRUE(Log::Contains(logged)) << logged;

    // No frame has run yet: the starting state is reported as soon as the controller is assigned.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(a->PlayingClipCount(), 0) << "its clip is missing";
    a->SetTrigger("Talking");
    h.Frames(31);  // 0.5 s into the clip
    EXPECT_EQ(a->CurrentStateName(), "Talking");
    // The refused rotation keys leave no gap: the remaining ones still interpolate, to 5 degrees
    // at 0.5 s.
    EXPECT_NEAR(recorder->transform.localRotation, 5, 1e-3);
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0].operation, "Say");
    // A Say without parentheses is recorded with the empty alternative of the variant, not with an
    // empty text.
    EXPECT_EQ(rec->calls[0].argument, animtest::Argument{});
}

}  // namespace
