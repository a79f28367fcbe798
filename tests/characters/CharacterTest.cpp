/*
 * Runs the image-drawn characters of every kind through their resting look, reactions, wiggle,
 * blinking, smiles and missing frames. Each test spawns its characters through the shared fixture
 * and moves time on in fixed frames, so lengths are compared to within a frame or two. A reaction
 * or blink call takes effect on the animator's next update, while a frame set directly shows at
 * once; the tests step or don't step accordingly. Tests that draw random values seed the generator
 * first, which makes their counts repeatable.
 */
#include "characters/Character.h"

#include <cmath>
#include <map>
#include <set>

#include "CharacterTestSupport.h"
#include "characters/CharacterKind.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;
using chartest::Frame;
using chartest::SpriteName;

namespace {

struct CharacterTest : chartest::CharacterFixture {};

TEST_F(CharacterTest, StartsWithTheRestingFramesAtTheirNativeSizeAndPivot) {
    for (int kind = 0; kind < CHARACTER_KIND_COUNT; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Character* c = Spawn(kind);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->animator);
        EXPECT_EQ(c->animator->object(), c->object());
        const struct {
            Image* part;
            std::string frame;
        } parts[] = {{c->eyes.get(), Frame(kind, "eyes", 0)}, {c->mouth.get(), Frame(kind, "mouth", 0)}};
        for (const auto& p : parts) {
            ASSERT_NE(p.part, nullptr);
            EXPECT_EQ(p.part->object()->GetComponentInParent<Character>(), c) << "the copy's own part";
            ASSERT_EQ(SpriteName(p.part), p.frame);
            // The part takes the sprite's own size and pivot, so frames of different sizes are
            // neither stretched nor shifted.
            EXPECT_EQ(p.part->transform().size().x, p.part->sprite->size().x);
            EXPECT_EQ(p.part->transform().size().y, p.part->sprite->size().y);
            EXPECT_EQ(p.part->transform().pivot.y, p.part->sprite->pivot.y);
        }
        // The wiggle is tilt times this sequence, so a tilt of 0 means no turn until a reaction
        // sets one.
        EXPECT_EQ(c->tilt, 0);
        EXPECT_EQ(c->tintScaleSequence, (std::vector<int16_t>{-1, 1, 0, -1, 1, 0}));
    }
}

// Each reaction returns how long it plays, from rest as from blinking, switches on the next
// update, shows its face and goes back to blinking once that time has passed.
TEST_F(CharacterTest, ReactionsReturnTheirLengthSwitchOnTheNextUpdateAndEndInBlinking) {
    const struct {
        const char* name;
        float (Character::*react)();
        int mouthFrame;  // shown as the reaction starts
    } reactions[] = {{"Talking", &Character::Talking, 21}, {"Unique", &Character::Unique, 27},
                     {"Yuck", &Character::Yuck, 24},       {"Thrilled", &Character::Thrilled, 25},
                     {"Yawn", &Character::Yawn, 26}};
    // The time from a reaction's call until the character blinks again.
    auto played = [&](Character* c) {
        // Stopping at 600 frames, 10 s, makes a reaction that never ends fail on its length
        // instead of hanging the test. The loop also ends at once if the state is still Blinking,
        // so a reaction started from there needs one update before this is called.
        int frames = 0;
        while (c->animator->CurrentStateName() != "Blinking" && frames < 600) h.Frames(1), ++frames;
        return float(frames) * Harness::kStep;
    };
    for (int kind = 0; kind < CHARACTER_KIND_COUNT; ++kind) {
        Character* c = Spawn(kind);
        ASSERT_NE(c, nullptr);
        // At rest, before any idling: the state there has no clip, the reaction has one.
        ASSERT_EQ(c->animator->CurrentStateName(), "Idle");
        const float fromRest = c->Unique();
        EXPECT_GT(fromRest, 0.5f) << "kind " << kind;
        // The state is Idle here, not Blinking, so counting can begin right after the call with no
        // update in between.
        EXPECT_NEAR(played(c), fromRest, 2 * Harness::kStep) << "kind " << kind;
        c->Idol();
        h.Frames(1);
        ASSERT_EQ(c->animator->CurrentStateName(), "Blinking");
        for (const auto& r : reactions) {
            SCOPED_TRACE(std::string(r.name) + " of kind " + std::to_string(kind));
            // The length is returned at once, although the animator still shows the old state
            // until its next update.
            const float length = (c->*r.react)();
            EXPECT_GT(length, 0.5f);
            EXPECT_EQ(c->animator->CurrentStateName(), "Blinking") << "not before the animator's update";
            h.Frames(1);
            EXPECT_EQ(c->animator->CurrentStateName(), r.name);
            EXPECT_EQ(SpriteName(c->mouth.get()), Frame(kind, "mouth", r.mouthFrame));
            // One frame of the reaction was already spent on reaching its state, so it is added
            // back to the measured time.
            EXPECT_NEAR(played(c) + Harness::kStep, length, 2 * Harness::kStep);
            h.RunSeconds(0.25);  // the first blink
            EXPECT_EQ(SpriteName(c->eyes.get()), Frame(kind, "eyes", 0));
            EXPECT_EQ(SpriteName(c->mouth.get()), Frame(kind, "mouth", 0));
        }
    }
}

// The wiggle turns the character (world z) through tilt × (-1, 1, 0, -1, 1, 0), 0.1 s a step.
TEST_F(CharacterTest, WigglesVisitTheSequenceOnTenthsOfASecond) {
    // Unique turns only the Girl, by 1; the other kinds are listed with 0 to prove that they stay
    // upright. Thrilled turns every kind by 4.
    const struct {
        int kind;
        float (Character::*react)();
        int amplitude;  // 0: the character does not turn
        float parentTurn;
    } cases[] = {
        {int(CharacterKind::Girl), &Character::Unique, 1, 0},
        {int(CharacterKind::Cow), &Character::Unique, 0, 0},
        {int(CharacterKind::Witch), &Character::Unique, 0, 0},
        {int(CharacterKind::Boy), &Character::Unique, 0, 0},
        {int(CharacterKind::Panda), &Character::Unique, 0, 0},
        {int(CharacterKind::Girl), &Character::Thrilled, 4, 0},
        {int(CharacterKind::Cow), &Character::Thrilled, 4, 0},
        {int(CharacterKind::Witch), &Character::Thrilled, 4, 0},
        {int(CharacterKind::Boy), &Character::Thrilled, 4, 0},
        {int(CharacterKind::Panda), &Character::Thrilled, 4, 10},  // the rotation is the world's
    };
    const int sequence[] = {-1, 1, 0, -1, 1, 0};
    const int stepFrames = 6;  // 0.1 s
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " amplitude " + std::to_string(c.amplitude));
        Character* character = Spawn(c.kind);
        ASSERT_NE(character, nullptr);
        // The two turns cancel, so the character starts at 0 in the world. With a parent at 10, a
        // world turn of -4 needs a local one of -14; a wiggle written to the local rotation would
        // miss each expected value by 10.
        character->object()->parent()->transform.localRotation = c.parentTurn;
        character->object()->transform.localRotation = -c.parentTurn;  // upright on screen
        (character->*c.react)();
        std::vector<float> turns;  // the world rotation after each frame
        // 48 frames are 0.8 s, which leaves 0.2 s after the last step to see that the character
        // stays at rest.
        for (int f = 0; f < 8 * stepFrames; ++f) {
            h.Frames(1);
            turns.push_back(chartest::WorldRotation(character->object()));
        }
        for (int step = 0; step < 6; ++step) {
            const float expected = float(c.amplitude * sequence[step]);
            // Step 0 ends on the sixth frame, index 5, and is looked for at 4 to 6; step 5 ends at
            // 35 and is looked for up to 36, within the 48 recorded. The frame on either side
            // absorbs a start or end one update off.
            const int at = (step + 1) * stepFrames - 1;
            float nearest = 1e9f;
            for (int f = at - 1; f <= at + 1; ++f) nearest = std::min(nearest, std::abs(turns[size_t(f)] - expected));
            EXPECT_LT(nearest, 0.01f) << "step " << step << " should reach " << expected;
        }
        // The widest turn must equal the amplitude, which rules out overshoot between steps and,
        // for an amplitude of 0, any turn at all.
        float widest = 0;
        for (float t : turns) widest = std::max(widest, std::abs(t));
        EXPECT_NEAR(widest, float(c.amplitude), 0.01f);
        EXPECT_FALSE(Tweens::IsTweening(character->object())) << "done after 0.6 s";
        EXPECT_NEAR(turns.back(), 0, 0.01f);
    }
}

TEST_F(CharacterTest, RotateAnimPastTheSequenceDoesNothing) {
    Character* c = Spawn(int(CharacterKind::Boy));
    ASSERT_NE(c, nullptr);
    c->tilt = 4;
    // 7 is none of the values a tilt of 4 can lead to (-4, 0 or 4), so any turn that did start
    // would show.
    c->object()->transform.localRotation = 7;
    // The sequence has six entries, so 6 is the first index past its end. The message still counts
    // as handled even though nothing moves.
    for (int index : {6, 7, 99}) {
        c->RotateAnim(index);
        EXPECT_TRUE(c->object()->SendMessage("RotateAnim(" + std::to_string(index) + ")"));
    }
    // 12 frames are 0.2 s, long enough for two steps to have played.
    h.Frames(12);
    EXPECT_EQ(c->object()->transform.localRotation, 7);
    EXPECT_FALSE(Tweens::IsTweening(c->object()));
    EXPECT_EQ(c->tilt, 4);
}

TEST_F(CharacterTest, TheBlinkingIntervalIsAlwaysATenthFrom22To31) {
    Character* c = Spawn(int(CharacterKind::Cow));
    ASSERT_NE(c, nullptr);
    Random::Seed(7);
    std::set<int> tenths;
    // With ten possible values, 2000 draws give each about 200, so a value missing from the set
    // means it can't be drawn.
    for (int i = 0; i < 2000; ++i) {
        c->StartBlinking();
        const float interval = c->animator->GetFloat("BlinkingInterval");
        const int t = int(std::lround(interval * 10));
        // The comparison is exact on purpose: 2.2 must be the very float that 22 / 10.f gives, not
        // merely close to it.
        ASSERT_EQ(interval, float(t) / 10.f) << "a whole number of tenths";
        tenths.insert(t);
    }
    // Both ends count: 2.2 and 3.1 must each turn up, and nothing outside them.
    EXPECT_EQ(tenths, (std::set<int>{22, 23, 24, 25, 26, 27, 28, 29, 30, 31}));
    h.Frames(1);
    EXPECT_EQ(c->animator->CurrentStateName(), "Blinking");
}

// Smiles come from the kind's list, each entry equally likely: the Panda's repeats give 00 three
// chances in five.
TEST_F(CharacterTest, SmilesPickFromTheKindsListUniformly) {
    const struct {
        int kind;
        std::map<std::string, double> share;  // of each mouth frame
    } cases[] = {
        {0, {{"00", 1 / 6.}, {"03", 1 / 6.}, {"04", 1 / 6.}, {"05", 1 / 6.}, {"11", 1 / 6.}, {"20", 1 / 6.}}},
        {1, {{"00", 1 / 3.}, {"04", 1 / 3.}, {"15", 1 / 3.}}},
        {2, {{"00", 1 / 4.}, {"03", 1 / 4.}, {"05", 1 / 4.}, {"12", 1 / 4.}}},
        {3, {{"00", 1 / 4.}, {"01", 1 / 4.}, {"09", 1 / 4.}, {"14", 1 / 4.}}},
        {4, {{"00", 3 / 5.}, {"01", 2 / 5.}}},
    };
    // For the Panda's 00, a share of 0.6 means about 1800 of 3000 draws; the tolerance of 0.03
    // allows 90 either way, over three standard deviations.
    const int draws = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Character* character = Spawn(c.kind);
        ASSERT_NE(character, nullptr);
        Random::Seed(11);
        std::map<std::string, int> seen;
        for (int i = 0; i < draws; ++i) {
            character->Smile();
            const std::string name = SpriteName(character->mouth.get());
            // The last two characters are the frame number: 04_mouth_01 counts as 01.
            ++seen[name.substr(name.size() - 2)];
        }
        // Compared before the loop below, because seen[frame] would add an entry for a frame that
        // never came up and hide the difference.
        ASSERT_EQ(seen.size(), c.share.size());
        for (const auto& [frame, share] : c.share) EXPECT_NEAR(seen[frame] / double(draws), share, 0.03) << frame;
    }
}

TEST_F(CharacterTest, AMissingFrameIsLoggedAndThePartKeepsItsPicture) {
    Character* c = Spawn(int(CharacterKind::Witch));
    ASSERT_NE(c, nullptr);
    // A frame other than the resting 00, so that keeping the picture can be told from falling back
    // to rest.
    c->SetEyesFrame(7);  // the Witch's own extra frame
    ASSERT_EQ(SpriteName(c->eyes.get()), "02_eyes_07");
    const struct {
        const char* message;
        Image* part;
        const char* frame;
    } cases[] = {{"SetEyesFrame(42)", c->eyes.get(), "02_eyes_42.png"},
                 {"SetMouthFrame(1)", c->mouth.get(), "02_mouth_01.png"}};
    for (const auto& m : cases) {
        // Name and size are taken just before the message, since a failed lookup must change
        // neither.
        const std::string before = SpriteName(m.part);
        const Vec2 size = m.part->transform().size();
        Log::Clear();
        EXPECT_TRUE(c->object()->SendMessage(m.message));
        EXPECT_TRUE(Log::Contains(m.frame)) << m.message;
        EXPECT_EQ(SpriteName(m.part), before);
        EXPECT_EQ(m.part->transform().size().x, size.x);
        EXPECT_EQ(m.part->transform().size().y, size.y);
    }
    // No clip plays at rest, so frame 07 must still be there after two more updates.
    h.Frames(2);  // and the game goes on
    EXPECT_EQ(SpriteName(c->eyes.get()), "02_eyes_07");
}

}  // namespace
