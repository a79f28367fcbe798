// The scene visited again: its manager hears each event once, and starts from the beginning.
#include "GamePlayTestSupport.h"
#include "gameplay/CakeMain.h"

namespace gptest {
namespace {

using SceneVisitsTest = GamePlayFixture;

TEST_F(SceneVisitsTest, ASecondVisitHearsEachEventOnceAndStartsAfresh) {
    ASSERT_TRUE(Open());
    // The first visit leaves marks behind: one ingredient counted and the static factor raised to
    // 4. Any of it that survived the change of scene would show in the checks after the second
    // Open.
    Ingredient::OnAddIngredient.Raise();
    Ingredient::coliderScaleByWrongAnswers = 4;
    ASSERT_TRUE(h.LoadScene("Home"));
    h.Frames(2);
    EXPECT_EQ(GamePlayManager::instance(), nullptr);
    ASSERT_TRUE(Open(1));

    EXPECT_EQ(GamePlayManager::characterKind, 1);
    EXPECT_EQ(GamePlayManager::CurrentPanelIndex(), 0);
    EXPECT_EQ(Ingredient::coliderScaleByWrongAnswers, 1);
    EXPECT_EQ(state(), State::IngredientsMixture);
    EXPECT_EQ(gm()->ingredientsAddCount, 0);

    // The event is static and outlives the scene, so a handler left from the first visit could act
    // on it as well.
    Ingredient::OnAddIngredient.Raise();
    EXPECT_EQ(gm()->ingredientsAddCount, 1);
    // Starts at 1 because one ingredient was just added; the last one brings the "Beater" sound,
    // once.
    for (int n = 1; n < GamePlayManager::NUMBER_OF_BOWL_INGREDIENTS; ++n) Ingredient::OnAddIngredient.Raise();
    EXPECT_EQ(sounds.Count("Beater"), 1);
    Whiper::OnChangeMixtureStage.Raise();
    EXPECT_EQ(gm()->currentMix, 1);
    CakeMain::OnNeedToChangeMixture.Raise(2);
    EXPECT_EQ(gm()->cakeMixtureId, 2);
    h.Frames(1);
    EXPECT_EQ(CountComponents<GamePlayManager>(), 1);
}

}  // namespace
}  // namespace gptest
