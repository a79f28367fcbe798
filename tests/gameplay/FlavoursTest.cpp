// The flavour palettes, and a flavour dropped on the batter colouring it.
#include "GamePlayTestSupport.h"
#include "engine/fx/ParticleSystem.h"

namespace gptest {
namespace {

// Checks flavour colours twice, first as data and then on screen. The palette test asks the game's
// static lookups for a theme and flavour and expects either an opaque pair or a fully transparent
// colour. The scene test opens theme 0, drops one flavour and then another on the batter, and
// compares the tints with that theme's pairs, so a palette change has to be made in both tests.
TEST(FlavourColours, EachThemeAndFlavourHasItsPairOfColours) {
    const engine::Color none{0, 0, 0, 0};
    const struct {
        int kind, flavour;
        int first[3], second[3];
        bool exists;
    } cases[] = {
        {0, 0, {239, 137, 152}, {236, 114, 131}, true},
        {1, 11, {249, 194, 6}, {203, 42, 18}, true},
        {2, 1, {79, 131, 108}, {32, 69, 54}, true},
        {3, 4, {255, 231, 117}, {255, 255, 180}, true},
        {4, 9, {255, 251, 155}, {223, 194, 94}, true},
        {4, 10, {}, {}, false},  // the panda has ten
        {2, -1, {}, {}, false},
        {7, 0, {}, {}, false},  // no such theme
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.flavour));
        const auto& palette = GamePlayManager::ColorsOf(c.kind);
        const engine::Color a = GamePlayManager::GetFirstColor(palette, c.flavour);
        const engine::Color b = GamePlayManager::GetSecondColor(palette, c.flavour);
        if (!c.exists) {
            EXPECT_EQ(a, none);
            EXPECT_EQ(b, none);
            // The colour fields of these rows are only zero-filled, and IsColor would take them
            // for opaque black, so the row ends here.
            continue;
        }
        EXPECT_TRUE(IsColor(a, c.first[0], c.first[1], c.first[2]));
        EXPECT_TRUE(IsColor(b, c.second[0], c.second[1], c.second[2]));
    }
    // An entry holds six numbers, and a short one gives nothing even though its first three would
    // make a colour.
    EXPECT_EQ(GamePlayManager::GetFirstColor({"1,2,3"}, 0), none) << "a short entry";
    EXPECT_EQ(GamePlayManager::GetFirstColor({"1,2,x,4,5,6"}, 0), none) << "a malformed one";
}

using FlavoursTest = GamePlayFixture;

TEST_F(FlavoursTest, AFlavourOnTheBatterColoursItAndSplashesInTheBowl) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(SkipToFlavours());
    Object* bowl = gm()->bowl.get();
    auto splashes = [&] { return int(bowl->GetComponentsInChildren<engine::ParticleSystem>(true).size()); };
    ASSERT_EQ(splashes(), 0);
    PullOnto(3, kSilhouettes + "/Flour", 0.8);
    h.Frames(1);
    EXPECT_EQ(splashes(), 1) << "a splash copy in the bowl";
    h.RunSeconds(0.5);
    Object* batter = gm()->mixes[4].get();
    ASSERT_TRUE(Active(batter));
    // The tinted parts are found from the end of the child list: next to last takes the first
    // colour, last the second. Children added after them would break these checks.
    const int n = batter->childCount();
    EXPECT_TRUE(IsColor(ColorOf(batter->GetChild(n - 2)), 73, 34, 24));
    EXPECT_TRUE(IsColor(ColorOf(batter->GetChild(n - 1)), 37, 13, 7));
    // With the 0.5 s above this comes to about 1.1 s after the drop.
    h.RunSeconds(0.6);
    EXPECT_EQ(splashes(), 0) << "gone after a second";
    EXPECT_EQ(gm()->cakeMixtureId, 3);

    // Another flavour recolours the same batter.
    PullOnto(0, kSilhouettes + "/Flour", 0.8);
    h.RunSeconds(0.6);
    EXPECT_TRUE(IsColor(ColorOf(batter->GetChild(n - 2)), 239, 137, 152));
    EXPECT_TRUE(IsColor(ColorOf(batter->GetChild(n - 1)), 236, 114, 131));
    EXPECT_TRUE(Thumbnail(3)->IsShown()) << "the flavour it replaced is back in its thumbnail";
}

}  // namespace
}  // namespace gptest
