// From the flavoured batter to the cake out of the oven: the table readied for pouring, the
// pour, the oven's door, and the baking sequence's timing.
#include <functional>
#include <map>

#include "GamePlayTestSupport.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "gameplay/CupCake.h"

namespace gptest {
namespace {

using BakingTest = GamePlayFixture;

// The first moment (game time) each named condition held, sampled every frame.
struct FirstTimes {
    // The order matters: within one frame the conditions are tested from first to last, and a
    // later one may look at what an earlier one has just recorded.
    std::vector<std::pair<std::string, std::function<bool()>>> watch;
    std::map<std::string, double> at;
    // A name already recorded is skipped before its condition is called, so the first time is kept
    // and later changes cannot overwrite it.
    void Sample() {
        for (auto& [name, holds] : watch)
            if (!at.count(name) && holds()) at[name] = engine::Time::time();
    }
    // A condition that was not seen gives -1000, far from any expected time, so a timing check
    // fails instead of matching a default of zero.
    double operator[](const std::string& name) const {
        auto it = at.find(name);
        return it == at.end() ? -1000 : it->second;
    }
};

TEST_F(BakingTest, AWitchsCupcakeIsPouredBakedAndComesOutOnTime) {
    constexpr int kWitch = int(CharacterKind::Witch);
    ASSERT_TRUE(Open(kWitch));
    ASSERT_TRUE(SkipToFlavours());
    ApplyFlavour(1);
    Object* batter = gm()->mixes[4].get();
    ASSERT_TRUE(Active(batter));
    const int n = batter->childCount();
    EXPECT_TRUE(IsColor(ColorOf(batter->GetChild(n - 2)), 79, 131, 108)) << "the witch's second flavour";
    EXPECT_TRUE(IsColor(ColorOf(batter->GetChild(n - 1)), 32, 69, 54));

    // The third flavour goes on and play is pressed at once: the bottle is still tipping
    // when the table gets ready, and its colours must still reach the pan.
    PullOnto(2, kSilhouettes + "/Flour", 0.8);
    Object* table = gm()->table.get();
    Object* drawer = gm()->drawer.get();
    const float tableX = gm()->tableStartX;
    const engine::Vec3 tableScale = gm()->tableStartScale;
    ASSERT_TRUE(h.Tap(kPlay));
    const double pressedAt = engine::Time::time() - kFrame;
    FirstTimes t;
    t.watch = {{"drawer out", [&] { return drawer->transform.localPosition().y >= 9 - 0.01f; }},
               {"table moving", [&] { return table->transform.localScale.x < tableScale.x - 1e-4f; }},
               {"bowl ready", [&] { return BowlTakesTouch(); }}};
    h.RunUntil([&] { return t.Sample(), t.at.size() == t.watch.size(); }, 3);
    EXPECT_NEAR(t["drawer out"] - pressedAt, 0.5, 1.5 * kFrame);
    EXPECT_NEAR(t["table moving"] - pressedAt, 0.5, 1.5 * kFrame);
    EXPECT_NEAR(t["bowl ready"] - pressedAt, 1.0, 1.5 * kFrame) << "the bowl takes touch once the table is there";
    const float screenHeight = gm()->screen->transform.size().y;
    EXPECT_NEAR(table->transform.localPosition().y, -screenHeight / 2 + 60, 0.01);
    EXPECT_LT(table->transform.localScale.x, tableScale.x);
    EXPECT_GT(table->transform.localPosition().x, tableX) << "slid right";
    {
        // The pan waits under the oven's middle, below its lower edge.
        Object* oven = gm()->bg.get();
        engine::Vec3 o[4], p[4];
        oven->transform.GetWorldCorners(o);
        gm()->bakingPan->transform.GetWorldCorners(p);
        const float panMiddle = 0.5f * (p[0].x + p[2].x);
        EXPECT_GT(panMiddle, o[0].x);
        EXPECT_LT(panMiddle, o[2].x);
        EXPECT_LE(std::max(p[1].y, p[2].y), std::min(o[0].y, o[3].y));
    }
    EXPECT_EQ(gm()->cakeMixtureId, 2);

    // The pour, then the oven opens; the pan can go in a second later.
    ASSERT_TRUE(h.Drag(kBowl, kTable + "/BowlTarget", 0.8));
    ASSERT_TRUE(h.RunUntil([&] { return sounds.Has("OvenOpen"); }, 5));
    const double openedAt = sounds.First("OvenOpen")->time;
    EXPECT_TRUE(sounds.Has("PourBatter"));
    EXPECT_TRUE(Active(gm()->bg.get()));
    ASSERT_TRUE(h.RunUntil([&] { return PanTakesTouch(); }, 2));
    EXPECT_NEAR(engine::Time::time() - openedAt, 1.0, 1.5 * kFrame);
    Object* pan = gm()->bakingPan.get();
    EXPECT_TRUE(IsColor(ColorOf(pan->GetChild(0)), 140, 0, 71)) << "the flavour on the batter when the pour began";
    EXPECT_TRUE(IsColor(ColorOf(pan->GetChild(1)), 62, 0, 31));
    {
        // The spill keeps the flavour's tint but comes lighter than the pan's batter, towards cream.
        const engine::Color spill = ColorOf(gm()->spilledMix.get()), inPan = ColorOf(pan->GetChild(0));
        EXPECT_GE(spill.r, inPan.r);
        EXPECT_GE(spill.g, inPan.g);
        EXPECT_GE(spill.b, inPan.b);
        EXPECT_GT(spill.r + spill.g + spill.b, inPan.r + inPan.g + inPan.b + 0.5f);
        EXPECT_GT(spill.r, spill.b);
        EXPECT_GT(spill.b, spill.g) << "still the flavour's hue";
    }

    // Into the oven: the door closes and the view zooms in, then the cake bakes.
    Object* zoom = gm()->zoomObject.get();
    auto* cake = gm()->cupCake->GetComponent<CupCake>();
    const float pourScale = table->transform.localScale.x;
    FirstTimes b;
    b.watch = {{"closed", [&] { return sounds.Has("OvenClose"); }},
               {"zooming", [&] { return zoom->transform.localScale.x > 1 + 1e-4f; }},
               {"baked", [&] { return state() == State::CakeAfterOven; }},
               {"panel 1", [&] { return GamePlayManager::CurrentPanelIndex() == 1; }},
               {"ready", [&] { return sounds.Has("OvenReady"); }},
               {"tick", [&] { return sounds.Has("SuccessV") && sounds.Has("VSuccess_2"); }},
               {"zoomed in", [&] { return zoom->transform.localScale.x >= gm()->ovenZoom - 1e-4f; }},
               {"zoom out", [&] { return b.at.count("zoomed in") && zoom->transform.localScale.x < gm()->ovenZoom - 1e-4f; }},
               {"table back", [&] { return std::abs(table->transform.localScale.x - pourScale) > 1e-4f; }},
               {"cake", [&] { return cake->cake->enabled(); }},
               {"out", [&] { return sounds.Has("CakeOutOfOven") && sounds.Has("OutOfOven_2"); }},
               {"smoke", [&] { return cake->smoke && cake->smoke->activeSelf(); }},
               {"oven hidden", [&] { return b.at.count("closed") && !gm()->bg->activeSelf(); }}};
    {
        // Watched from the first frame of the drag: the pan may reach its place before the end.
        const engine::Vec2 from = At(kTable + "/Pan"), to = At(kOven + "/Inside/PanTarget");
        const int frames = int(1 / kFrame + 0.5);
        h.Press(from);
        for (int i = 1; i <= frames; ++i) {
            h.Move(from + (to - from) * (float(i) / float(frames)));
            b.Sample();
        }
        h.Release();
    }
    h.RunUntil([&] { return b.Sample(), b.at.size() == b.watch.size(); }, 10);
    for (const auto& [name, holds] : b.watch) EXPECT_TRUE(b.at.count(name)) << name;
    EXPECT_EQ(sounds.Count("OvenClose"), 1) << "the door closes once";
    const double closed = b["closed"];
    const struct {
        const char* what;
        double after;
    } sequence[] = {{"zooming", 0.5}, {"zoomed in", 1.0}, {"baked", 1.0},    {"panel 1", 1.0},
                    {"ready", 2.5},   {"tick", 3.0},      {"zoom out", 4.5}, {"table back", 4.5},
                    {"cake", 5.5},    {"out", 5.5},       {"smoke", 5.5},    {"oven hidden", 6.0}};
    for (const auto& s : sequence) EXPECT_NEAR(b[s.what] - closed, s.after, 1.5 * kFrame) << s.what;

    ASSERT_TRUE(cake->cake->sprite);
    const engine::SpritePtr expected = engine::Resources::LoadSprite("Themes/2/02Cakes/item_02");
    ASSERT_TRUE(expected);
    EXPECT_EQ(cake->cake->sprite->name, expected->name) << "the cake of the theme and flavour";
    EXPECT_EQ(cake->cake->sprite->texture, expected->texture);
    ASSERT_TRUE(RowSettled());
    EXPECT_TRUE(PlayTakesTaps());
    EXPECT_EQ(h.Find(kContent)->childCount(), 8) << "the cups";
}

// The oven opens or closes by whether its view is up, whatever brought the event.
TEST_F(BakingTest, TheOvenOpensWhenItsViewIsDownAndClosesWhenItIsUp) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(SkipToFlavours());
    Object* oven = gm()->bg.get();
    // The view is up after both events: closing the door does not hide the oven at once, that
    // comes later in the baking. The closing case stands last because the check after the loop
    // follows the baking it starts.
    const struct {
        bool viewUp;
        const char* sound;
        bool upAfter;
    } cases[] = {{false, "OvenOpen", true}, {true, "OvenClose", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        // The view is set by hand and the event raised directly, so no drag or earlier step can
        // influence which way the door goes.
        oven->SetActive(c.viewUp);
        sounds.Clear();
        Ingredient::OnAddIngredient.Raise();
        h.Frames(1);
        EXPECT_EQ(sounds.Count(c.sound), 1);
        // Exactly one sound in total, so the opposite door sound cannot have played as well.
        EXPECT_EQ(sounds.all().size(), 1u);
        EXPECT_EQ(oven->activeSelf(), c.upAfter);
    }
    // The close zooms in and starts the baking.
    ASSERT_TRUE(h.RunUntil([&] { return state() == State::CakeAfterOven; }, 2));
    EXPECT_EQ(GamePlayManager::CurrentPanelIndex(), 1);
}

}  // namespace
}  // namespace gptest

namespace gptest {
namespace {

// A pan let go away from the oven slides back to exactly where and how big it was, though it
// shrank on the way up; then it still goes in.
TEST_F(BakingTest, APanLetGoAwayFromTheOvenComesBackToItsPlaceAndSize) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(SkipToFlavours());
    ApplyFlavour(0);
    ASSERT_TRUE(Pour());
    Object* pan = h.Find(kTable + "/Pan");
    const engine::Vec3 home = pan->transform.position();
    const float scale = pan->transform.localScale.x;
    for (const engine::Vec2 to : {engine::Vec2{8, 8}, engine::Vec2{float(engine::Screen::width()) - 8, float(engine::Screen::height()) - 8}}) {
        SCOPED_TRACE(to.x);
        ASSERT_TRUE(h.Drag(kTable + "/Pan", to, 0.5));
        h.RunSeconds(Ingredient::RETURN_TIME + 0.2);
        EXPECT_NEAR(pan->transform.position().x, home.x, 0.5f);
        EXPECT_NEAR(pan->transform.position().y, home.y, 0.5f);
        EXPECT_NEAR(pan->transform.localScale.x, scale, 1e-3f);
    }
    ASSERT_TRUE(h.Drag(kTable + "/Pan", kOven + "/Inside/PanTarget", 1));
    EXPECT_TRUE(h.RunUntil([&] { return state() == State::CakeAfterOven; }, 4));
}

}  // namespace
}  // namespace gptest
