// The game on a copy of its assets that lost a scene file, played the way a child plays it:
// the change to the lost scene fails and the scene left comes back live, its taps and the back
// key working, nothing left over its screen.
#include <gtest/gtest.h>

#include <functional>

#include "../gameplay/GamePlayTestSupport.h"
#include "../support/GameRun.h"
#include "characters/SelectThemeManager.h"
#include "engine/core/Assets.h"
#include "frame/ScreenLoader.h"
#include "frame/WindowManager.h"

namespace {

using gptest::kHome;
using gptest::kPlay;
using gptest::State;
using MeboCore::ScreenLoader;
using SelectTheme::SelectThemeManager;

const std::string kCards = "Canvas/Screen/Row/Viewport/Content/";

std::string Active() { return engine::SceneManager::GetActiveScene()->name; }

engine::Object* FocusedCard() {
    SelectThemeManager* m = SelectThemeManager::Instance();
    const auto* point = m && m->_scrollFocusController ? m->_scrollFocusController->CurrentFocusPoint.Value().get() : nullptr;
    return point && point->IsFocused() ? point->object() : nullptr;
}

bool SelectIsReady(engine::Harness& h) {
    return h.RunUntil([] { return SelectThemeManager::Instance() && !SelectThemeManager::Instance()->Blocked() && FocusedCard(); },
                      4);
}

// The game's assets copied with one file removed, made the asset root before the harness
// starts (and the build's own again afterwards).
struct AssetsWithout {
    gametest::TempDir dir;
    std::string gameRoot = engine::Assets::Root();
    explicit AssetsWithout(const std::string& removed) {
        const gametest::fs::path copy = dir.path / "assets";
        EXPECT_TRUE(gametest::CopyAssets(copy));
        EXPECT_TRUE(gametest::fs::remove(copy / removed)) << removed;
        engine::Assets::SetRoot(copy.string());
    }
    ~AssetsWithout() { engine::Assets::SetRoot(gameRoot); }
};

class MissingScene;
struct Lost {
    const char* name;
    const char* lost;                              // the scene whose file is removed from the copy
    const char* left;                              // the scene the failed change starts from
    std::function<bool(MissingScene&)> change;     // plays up to the change to the lost scene
    std::function<bool(MissingScene&)> takesATap;  // a tap on the scene left that it answers
};
void PrintTo(const Lost& l, std::ostream* os) { *os << l.name; }

class MissingScene : public AssetsWithout, public gptest::GamePlayFixture, public testing::WithParamInterface<Lost> {
public:
    MissingScene() : AssetsWithout(std::string("Scenes/") + GetParam().lost + ".json") {}
};

TEST_P(MissingScene, TheSceneLeftComesBackLiveWithItsTapsAndTheBackKey) {
    const Lost& l = GetParam();
    ASSERT_TRUE(l.change(*this));
    const std::string failed = std::string("Scene '") + l.lost + "' couldn't be loaded: no such file";
    ASSERT_TRUE(h.RunUntil([&] { return engine::Log::Contains(failed); }, 6)) << failed;
    ASSERT_TRUE(h.RunUntil([&] { return !ScreenLoader::IsLoadingScreen; }, 3));
    h.Frames(2);
    EXPECT_EQ(Active(), l.left);
    EXPECT_TRUE(engine::Log::Contains(std::string("ScreenLoader: scene [") + l.lost + "] couldn't be loaded; back to [" +
                                      l.left + "]"));
    for (engine::Object* root : engine::SceneManager::PersistentScene()->GetRootObjects())
        EXPECT_NE(root->name, "Canvas") << "a screen left over the scene";
    ASSERT_NE(h.Find("Canvas/Screen"), nullptr);
    EXPECT_EQ(h.Find("Canvas/Screen")->transform.localPosition().x, 0.f);
    EXPECT_TRUE(MeboCore::WindowManager::instance->IsBackButtonEnable);

    EXPECT_TRUE(l.takesATap(*this));
    h.Back();
    // In the middle of a cupcake the back key asks first: the tick leaves.
    if (Active() == "GamePlay") {
        h.RunSeconds(0.6);
        EXPECT_TRUE(h.Tap("WindowManager/LeaveCupcake/Panel/Leave")) << "the back key asks to leave the cupcake";
    }
    EXPECT_TRUE(h.RunUntil([] { return Active() == "Home" && !ScreenLoader::IsLoadingScreen; }, 3)) << "the back key";
}

INSTANTIATE_TEST_SUITE_P(
    Copies, MissingScene,
    testing::Values(
        // The card in focus chosen: the kitchen would slide in.
        Lost{"SelectToGamePlay", "GamePlay", "Select",
             [](MissingScene& game) {
                 return game.h.LoadScene("Select") && SelectIsReady(game.h) && game.h.Tap(kCards + "Girl");
             },
             // The last theme's dot brings it into focus: the click blocker is gone.
             [](MissingScene& game) {
                 return SelectIsReady(game.h) && FocusedCard()->name != "Panda" &&
                        game.h.Tap("Canvas/Screen/Dots/Dot4") &&
                        game.h.RunUntil([] { return FocusedCard() && FocusedCard()->name == "Panda"; }, 3);
             }},
        // The finished cupcake carried on to the end scene.
        Lost{"GamePlayToEndSession", "EndSession", "GamePlay",
             [](MissingScene& game) {
                 if (!game.ToCups()) return false;
                 for (int panel = 2; panel <= 5; ++panel)
                     if (!game.NextPanel()) return false;
                 return game.h.RunUntil([&] { return game.state() == State::Finish && game.PlayTakesTaps(); }, 2) &&
                        game.h.Tap(kPlay);
             },
             // A new game: play skips the mixing and the flavours come, the home button is back.
             [](MissingScene& game) {
                 const auto* home = game.h.Get<engine::Button>(kHome);
                 return game.gm() && game.state() == State::IngredientsMixture && home && home->interactable &&
                        game.SkipToFlavours();
             }}),
    [](const testing::TestParamInfo<Lost>& param) { return std::string(param.param.name); });

}  // namespace
