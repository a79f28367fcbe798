// A tap on anything in the kitchen gets a small answer (a sound, a wiggle, the character turning
// or talking back), and a drag of the same piece is still a drag; the home button and the back
// key ask before a cupcake is left.
#include <cmath>

#include "GamePlayTestSupport.h"
#include "characters/Character.h"
#include "engine/ui/UIRenderer.h"
#include "frame/ScreenLoader.h"
#include "frame/WindowManager.h"
#include "gameplay/LeaveQuestion.h"
#include "gameplay/TapAnswer.h"

namespace gptest {
namespace {

using KitchenAnswersTest = GamePlayFixture;

bool Within(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

struct Piece {
    const char* step;    // when it is there to tap: "start", "pour" or "cups"
    std::string path;    // the piece
    engine::Vec2 nudge;  // from its centre, to a place of it nothing else covers
    const char* sound;
    bool wiggles;
};

TEST_F(KitchenAnswersTest, EveryPieceAnswersATap) {
    const Piece pieces[] = {
        {"start", kTable + "/CharacterPos", {0, -40}, "Select_0", false},
        {"start", kBowl + "/Back", {0, -20}, "IngredientToBowl", true},
        {"start", kTable + "/Worktop", {0, 40}, "ThumbnailClick", false},
        {"pour", kTable + "/Pan", {0, 0}, "ItemUse2", true},
        {"cups", kCupCake + "/Cake", {0, 0}, "ItemUse3", true},
    };
    ASSERT_TRUE(Open(0));
    Character* character = gm()->characterAnim.get();
    ASSERT_NE(character, nullptr);
    for (const char* step : {"start", "pour", "cups"}) {
        if (std::string(step) == "pour") {
            ASSERT_TRUE(SkipToFlavours());
            ApplyFlavour(0);
            ASSERT_TRUE(Pour());
        } else if (std::string(step) == "cups") {
            ASSERT_TRUE(h.Drag(kTable + "/Pan", kOven + "/Inside/PanTarget", 1));
            ASSERT_TRUE(h.RunUntil([this] { return state() == State::CakeAfterOven; }, 4) && RowSettled(10));
        }
        for (const Piece& p : pieces) {
            if (std::string(p.step) != step) continue;
            SCOPED_TRACE(p.path);
            Object* piece = h.Find(p.path);
            ASSERT_NE(piece, nullptr);
            Object* answering = piece->GetComponent<TapAnswer>() ? piece : piece->parent();
            auto* answer = answering->GetComponent<TapAnswer>();
            ASSERT_NE(answer, nullptr);
            // A place of the piece nothing else covers: its nudge, else a little higher up (the
            // layout of each screen shape moves what stands in front).
            engine::Vec2 at = At(p.path) + p.nudge;
            const engine::Graphic* hit = nullptr;
            for (const float up : {0.f, 40.f, 80.f, 120.f}) {
                at = At(p.path) + p.nudge - engine::Vec2{0, up};
                hit = engine::UIRenderer::Raycast(at);
                if (hit && Within(hit->object(), answering)) break;
            }
            ASSERT_TRUE(hit && Within(hit->object(), answering)) << "the tap lands on the piece";

            h.RunSeconds(1.5);  // whatever the character was doing is over
            const float rest = answering->transform.localRotation;
            character->tilt = 0;
            sounds.Clear();
            h.Tap(at);
            EXPECT_EQ(answer->answers(), 1);
            EXPECT_EQ(sounds.Count(p.sound), 1);
            float swing = 0, turn = 0;
            bool talked = false;
            for (int f = 0; f < 20; ++f) {
                swing = std::max(swing, std::abs(answering->transform.localRotation - rest));
                turn = std::max(turn, std::abs(character->object()->transform.localRotation));
                talked = talked || character->animator->CurrentStateName() == "Talking";
                h.Frames(1);
            }
            EXPECT_EQ(swing > 1, p.wiggles) << "swung by " << swing;
            EXPECT_TRUE(turn > 1 || talked) << "the character answers";
            h.RunSeconds(0.3);
            EXPECT_FLOAT_EQ(answering->transform.localRotation, rest) << "and rests again";
        }
    }
}

// A press that becomes a drag is no tap: the bowl tapped and at once dragged pours, straight and
// without a second answer.
TEST_F(KitchenAnswersTest, ADragRightAfterATapIsStillADrag) {
    ASSERT_TRUE(Open(0) && SkipToFlavours());
    ApplyFlavour(0);
    ASSERT_TRUE(h.Tap(kPlay));
    ASSERT_TRUE(h.RunUntil([this] { return BowlTakesTouch(); }, 3));
    auto* answer = h.Get<TapAnswer>(kBowl);
    ASSERT_NE(answer, nullptr);
    const float rest = h.Find(kBowl)->transform.localRotation;
    h.Tap(At(kBowl + "/Back") + engine::Vec2{0, -20});
    h.Frames(3);
    ASSERT_TRUE(answer->wiggling());
    h.Press(At(kBowl + "/Back") + engine::Vec2{0, -20});
    EXPECT_FALSE(answer->wiggling()) << "a press stops the wiggle";
    EXPECT_FLOAT_EQ(h.Find(kBowl)->transform.localRotation, rest);
    const engine::Vec2 from = At(kBowl), to = At(kTable + "/BowlTarget");
    for (int i = 1; i <= 40; ++i) h.Move(from + (to - from) * (float(i) / 40));
    h.Release();
    EXPECT_EQ(answer->answers(), 1) << "the drag is no tap";
    EXPECT_TRUE(h.RunUntil([this] { return PanTakesTouch(); }, 6)) << "and it pours";
}

struct Opener {
    const char* name;
    void (*open)(KitchenAnswersTest&);
};

LeaveQuestion* Question() {
    auto* wm = MeboCore::WindowManager::instance;
    return wm ? dynamic_cast<LeaveQuestion*>(wm->GetActiveWindow()) : nullptr;
}
const std::string kQuestion = "WindowManager/LeaveCupcake/Panel";

TEST_F(KitchenAnswersTest, HomeAndBackAskFirstAndOnlyTheTickLeaves) {
    const Opener openers[] = {
        {"the home button", [](KitchenAnswersTest& t) { ASSERT_TRUE(t.h.Tap(kHome)); }},
        {"the back key", [](KitchenAnswersTest& t) { t.h.Back(); }},
    };
    const Opener closers[] = {
        {"the cross", [](KitchenAnswersTest& t) { ASSERT_TRUE(t.h.Tap(kQuestion + "/Stay")); }},
        {"a second back", [](KitchenAnswersTest& t) { t.h.Back(); }},
    };
    ASSERT_TRUE(Open(0) && AddIngredients(2));
    Character* character = gm()->characterAnim.get();
    ASSERT_NE(character, nullptr);
    for (const Opener& open : openers)
        for (const Opener& close : closers) {
            SCOPED_TRACE(std::string(open.name) + ", then " + close.name);
            open.open(*this);
            h.Frames(1);
            ASSERT_NE(Question(), nullptr) << "the question opens";
            EXPECT_EQ(character->animator->CurrentStateName(), "Yuck") << "the character looks sad";
            ASSERT_TRUE(h.Tap(kQuestion + "/Leave"));
            h.RunSeconds(1);
            EXPECT_FALSE(MeboCore::ScreenLoader::IsLoadingScreen) << "the press that opened it cannot leave";
            ASSERT_NE(Question(), nullptr);
            close.open(*this);
            h.Frames(1);
            EXPECT_EQ(character->animator->CurrentStateName(), "Thrilled") << "and cheers up";
            h.RunSeconds(1);
            EXPECT_EQ(Question(), nullptr);
            EXPECT_FALSE(MeboCore::ScreenLoader::IsLoadingScreen);
            EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "GamePlay");
            EXPECT_EQ(gm()->ingredientsAddCount, 2) << "the cupcake is where it was";
            EXPECT_NE(h.Find(kIngredients + "/Sugar"), nullptr);
        }
    ASSERT_TRUE(AddIngredient(kAllIngredients[2])) << "and goes on";

    h.Back();
    h.RunSeconds(LeaveQuestion::kArmSeconds + 0.2);
    ASSERT_TRUE(h.Tap(kQuestion + "/Leave"));
    EXPECT_EQ(Question(), nullptr);
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name == "Home"; }, 3)) << "the tick goes home";
    EXPECT_EQ(MeboCore::WindowManager::OnBackButtonAction, nullptr) << "the back key is home's again";
}

// The question's card sits low at every shape: its cross and tick whole on screen and at least
// a fingertip wide (9 mm on the device the shape stands for), and the character's face above it
// in sight.
TEST(LeaveQuestionShapes, BigWholeButtonsAndTheCharacterInSight) {
    struct Shape {
        int w, h;
        float minPx;
    };
    for (const Shape s : {Shape{472, 1024, 55}, {768, 1024, 47}, {1024, 768, 47}, {2340, 1080, 126}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Harness::Options o;
        o.width = s.w, o.height = s.h;
        engine::Harness h(o);
        engine::Prefs::SetInt(CharacterUtils::CHARACTER_INDEX_KEY, 0);
        ASSERT_TRUE(h.LoadScene("GamePlay"));
        h.Frames(2);
        h.Back();
        h.RunSeconds(0.8);
        ASSERT_NE(Question(), nullptr);
        for (const char* name : {"/Stay", "/Leave"}) {
            SCOPED_TRACE(name);
            Object* button = h.Find(kQuestion + name);
            ASSERT_NE(button, nullptr);
            engine::Vec3 c[4];
            button->transform.GetWorldCorners(c);
            // The windows' canvas draws over the screen: world units are pixels, y up.
            const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
            const float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
            const engine::Vec2 centre = engine::ScreenPointOf(*button);
            ASSERT_NEAR(centre.x, (left + right) / 2, 1);
            ASSERT_NEAR(centre.y, s.h - (bottom + top) / 2, 1);
            EXPECT_GE(right - left, s.minPx);
            EXPECT_GE(top - bottom, s.minPx);
            EXPECT_TRUE(left >= 0 && right <= s.w && bottom >= 0 && top <= s.h) << "whole on screen";
        }
        Object* panel = h.Find(kQuestion);
        engine::Vec3 c[4];
        panel->transform.GetWorldCorners(c);
        const float panelTop = s.h - std::max(c[0].y, c[2].y);
        Object* head = GamePlayManager::instance()->characterAnim->object()->Find("Puppet/Head/Eyes");
        ASSERT_NE(head, nullptr);
        EXPECT_LT(engine::ScreenPointOf(*head).y, panelTop) << "the character's eyes above the card";
    }
}

}  // namespace
}  // namespace gptest
