// The decorating panels, one per press of play, up to the finished cupcake carried to the end
// scene; and panels whose atlas lacks pictures.
#include <algorithm>

#include "../support/TouchTargets.h"
#include "GamePlayTestSupport.h"
#include "engine/core/Assets.h"
#include "tests/support/GameRun.h"
#include "characters/Character.h"
#include "frame/ScreenLoader.h"
#include "frame/WindowManager.h"
#include "engine/ui/Canvas.h"
#include "gameplay/CupCake.h"
#include "gameplay/DragDropItem.h"

namespace gptest {
namespace {

using PanelsTest = GamePlayFixture;

TEST_F(PanelsTest, PlayWalksThePanelsAndTheLastOneLocksHomeAndBackBeforeItsRowSettles) {
    constexpr int kBoy = int(CharacterKind::Boy);
    ASSERT_TRUE(ToCups(kBoy));
    auto* back = MeboCore::WindowManager::instance;
    ASSERT_NE(back, nullptr);
    auto* home = h.Get<engine::Button>(kHome);
    ASSERT_NE(home, nullptr);
    Character* character = gm()->characterAnim.get();
    ASSERT_NE(character, nullptr);
    ASSERT_EQ(GamePlayManager::CurrentPanelIndex(), 1);
    auto* playImage = h.Get<engine::Image>(kPlay);
    ASSERT_TRUE(playImage && gm()->next_static);
    auto saysNext = [&] { return playImage->sprite && playImage->sprite->name == gm()->next_static->name; };
    EXPECT_TRUE(saysNext()) << "the cups panel";

    for (int panel = 2; panel <= 4; ++panel) {
        SCOPED_TRACE(panel);
        ASSERT_TRUE(h.Tap(kPlay));
        EXPECT_EQ(GamePlayManager::CurrentPanelIndex(), panel) << "at once";
        EXPECT_EQ(sounds.Count("Icing_3"), panel == 4 ? 1 : 0);
        if (panel == 4) {
            h.Frames(1);
            EXPECT_EQ(character->animator->CurrentStateName(), "Thrilled");
        }
        h.RunSeconds(0.6);
        ASSERT_TRUE(RowSettled());
        EXPECT_TRUE(PlayTakesTaps());
        EXPECT_EQ(state(), State::CakeAfterOven);
        EXPECT_TRUE(back->IsBackButtonEnable);
        EXPECT_TRUE(home->interactable);
        EXPECT_TRUE(saysNext());
        if (panel == 4) {
            PullOnto(0, kCupCake + "/Frosting");
            h.RunSeconds(0.5);
            EXPECT_TRUE(saysNext()) << "after a sprinkle is touched";
        }
    }

    // The last panel: home and back go off while its row is still gliding in.
    auto* scroll = h.Get<engine::ScrollRect>(kScroller);
    ASSERT_TRUE(h.Tap(kPlay));
    EXPECT_EQ(GamePlayManager::CurrentPanelIndex(), 5);
    EXPECT_TRUE(gm()->IsLastPanel());
    ASSERT_TRUE(h.RunUntil([&] { return !back->IsBackButtonEnable; }, 4));
    EXPECT_FALSE(home->interactable);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.05f) << "before the row settles";
    EXPECT_EQ(state(), State::CakeAfterOven);

    // Play told meanwhile only hides the button; the game ends later, at the next play.
    gm()->PlayNext();
    h.Frames(1);
    EXPECT_EQ(GamePlayManager::CurrentPanelIndex(), 5);
    EXPECT_EQ(state(), State::CakeAfterOven);
    ASSERT_TRUE(RowSettled());
    h.Frames(1);
    EXPECT_EQ(state(), State::Finish) << "once the row has settled";
    EXPECT_TRUE(PlayTakesTaps());
    EXPECT_FALSE(back->IsBackButtonEnable);
    h.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(h.Find(kScreen + "/HomeButtonHolder")->transform.localScale.x, 0) << "the home button shrinks away";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "GamePlay");
    EXPECT_EQ(sounds.Count("Icing_3"), 1);
}

// The finished cupcake goes on to the end scene and stands there on the counter, drawn over
// it, its sprinkles fixed in place.
TEST_F(PanelsTest, TheFinishedCupcakeIsCarriedToTheEndSceneOntoTheCounter) {
    ASSERT_TRUE(ToCups());
    PullOnto(0, kCupCake + "/Cup");
    h.RunSeconds(0.8);
    for (int panel = 2; panel <= 4; ++panel) ASSERT_TRUE(NextPanel()) << panel;
    PullOnto(1, kCupCake + "/Frosting");
    h.RunSeconds(0.5);
    PullOnto(2, kCupCake + "/Cake");
    h.RunSeconds(0.5);
    ASSERT_EQ(CountComponents<DragDropItem>(), 2);
    ASSERT_TRUE(NextPanel());
    ASSERT_TRUE(h.RunUntil([&] { return state() == State::Finish && PlayTakesTaps(); }, 2));

    engine::Ref<Object> cupcake = gm()->cupCake;
    ASSERT_TRUE(h.Tap(kPlay));
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name != "GamePlay"; }, 4));
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name == "EndSession"; }, 2));
    h.Frames(2);

    ASSERT_TRUE(cupcake) << "the same cupcake, carried";
    Object* screen = h.Find("Canvas/Screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cupcake->parent(), screen);
    Object* counter = h.Find("Canvas/Screen/Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(cupcake->GetSiblingIndex(), counter->GetSiblingIndex() + 1);
    // Its lowest shown picture stands on the worktop.
    float bottom = 0;
    auto* pieces = cupcake->GetComponent<CupCake>();
    for (engine::Image* part : {pieces->plate.get(), pieces->cup.get(), pieces->cake.get(), pieces->frosting.get()})
        if (part && part->enabled() && part->sprite && part->object()->activeInHierarchy()) {
            const engine::Rect r = touch::ScreenRectOf(*part->object());
            bottom = std::max(bottom, r.y + r.height);
        }
    const engine::Rect spot = touch::ScreenRectOf(*h.Find("Canvas/Screen/Counter/CupcakeSpot"));
    EXPECT_NEAR(bottom, spot.y + spot.height, 2) << "on the worktop";
    EXPECT_EQ(h.Get<engine::Canvas>("Canvas")->renderMode, engine::RenderMode::ScreenSpaceCamera)
        << "the screen is drawn by the camera from then on";
    EXPECT_TRUE(cupcake->GetComponentsInChildren<DragDropItem>(true).empty()) << "decorations fixed";
    EXPECT_EQ(cupcake->GetComponent<CupCake>()->cup->enabled(), true);
    EXPECT_TRUE(MeboCore::WindowManager::instance->IsBackButtonEnable) << "back works again";
}

// The theme's pictures on a copy of the assets that has lost a flavour and a cup's thumbnail,
// as a careless install would leave them.
struct AssetsWithoutTwoPictures {
    gametest::TempDir dir;
    std::string gameRoot = engine::Assets::Root();
    AssetsWithoutTwoPictures() {
        const gametest::fs::path copy = dir.path / "assets";
        EXPECT_TRUE(gametest::CopyAssets(copy));
        for (const char* gone : {"Themes/0/00Flavours/flavour_02.svg", "Themes/0/Thumbs/Cups/cup_03.svg"})
            EXPECT_TRUE(gametest::fs::remove(copy / gone)) << gone;
        engine::Assets::SetRoot(copy.string());
    }
    ~AssetsWithoutTwoPictures() { engine::Assets::SetRoot(gameRoot); }
};
// The copy comes first, so the game starts on it.
struct MissingPicturesTest : AssetsWithoutTwoPictures, GamePlayFixture {
    // The item numbers of the row's cards, each checked to show its picture.
    std::vector<int> Cards() const {
        std::vector<int> numbers;
        for (int n = 0; Thumbnail(n); ++n) {
            EXPECT_TRUE(Thumbnail(n)->IsShown() && Thumbnail(n)->image->sprite) << "card " << n << " shows its picture";
            numbers.push_back(Thumbnail(n)->ItemNumber());
        }
        return numbers;
    }
};

// A picture missing from its atlas is logged once, naming it, and its card is left out of the
// row: every card left shows its picture and works, and the game goes on.
TEST_F(MissingPicturesTest, ACardWithoutItsPictureIsLeftOutOfTheRowAndLogged) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(SkipToFlavours());
    EXPECT_EQ(Cards(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(CountLog("GamePlay: the thumbnail picture [Themes/0/00Flavours/flavour_02] is missing; its card is "
                       "left out of the row"),
              1);
    ApplyFlavour(2);  // the card after the gap
    EXPECT_EQ(gm()->cakeMixtureId, 3);
    EXPECT_TRUE(PlayTakesTaps());

    ASSERT_TRUE(PourAndBake());
    EXPECT_EQ(Cards(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(CountLog("GamePlay: the thumbnail picture [Themes/0/Thumbs/Cups/cup_03] is missing; its card is left "
                       "out of the row"),
              1);
    PullOnto(3, kCupCake + "/Cup");
    h.RunSeconds(0.8);
    EXPECT_FALSE(Thumbnail(3)->IsShown()) << "the cup is in use on the cake";
    EXPECT_EQ(CountLog("GamePlay: the thumbnail picture [Themes/0/00Flavours/flavour_02] is missing; its card is "
                       "left out of the row"),
              1)
        << "once";
}

// A row none of whose names the atlas holds has no card at all; the play button then shows as
// the row arrives, so the flavour step can still be left.
TEST_F(PanelsTest, AFlavourRowWithoutAnyPictureStillLetsTheGameGoOn) {
    ASSERT_TRUE(Open());
    gm()->panelParams[0].thumbsNamesPrefix = "flavour_{0:D3}";
    ASSERT_TRUE(h.Tap(kPlay));
    EXPECT_TRUE(h.RunUntil([this] { return PlayTakesTaps(); }, 6));
    EXPECT_EQ(h.Find(kContent)->childCount(), 0);
    EXPECT_EQ(CountLog("GamePlay: the thumbnail picture [Themes/0/00Flavours/flavour_011] is missing; its card is "
                       "left out of the row"),
              1);
    h.RunSeconds(1);  // the button grows in
    ASSERT_TRUE(h.Tap(kPlay));
    EXPECT_TRUE(h.RunUntil([this] { return BowlTakesTouch(); }, 3)) << "on to the pouring";
}

// On every screen shape the drawer's cards stand whole inside the screen's height; on a
// landscape the tray spans the screen (not the scaled-up table) and a row shorter than the
// screen sits in its middle.
TEST(PanelsOnScreens, TheDrawersCardsStayOnScreenAndAShortRowIsCentredOnLandscapes) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{472, 1024}, Shape{768, 1024}, Shape{1024, 768}, Shape{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        engine::Harness::Options options;
        options.width = shape.w;
        options.height = shape.h;
        engine::Harness h(options);
        engine::Prefs::SetInt(CharacterUtils::CHARACTER_INDEX_KEY, 0);
        ASSERT_TRUE(h.LoadScene("GamePlay"));
        h.Frames(2);
        ASSERT_TRUE(h.Tap(kPlay));
        ASSERT_TRUE(h.RunUntil([&] {
            const Object* drawer = GamePlayManager::instance()->drawer.get();
            return drawer && drawer->transform.localPosition().y <= -275 + 0.01f;
        }, 6));
        h.RunSeconds(1.5);
        Object* content = h.Find(kContent);
        ASSERT_GT(content->childCount(), 0);
        float left = 1e9f, right = -1e9f;
        for (int n = 0; n < content->childCount(); ++n) {
            const Object* card = content->GetChild(n);
            engine::Vec3 corners[4];
            card->transform.GetWorldCorners(corners);
            const auto* canvas = card->GetComponentInParent<engine::Canvas>();
            const engine::Vec2 top = canvas->WorldToScreen(corners[1].xy()), bottom = canvas->WorldToScreen(corners[0].xy());
            EXPECT_GE(std::min(top.y, bottom.y), 0) << n;
            EXPECT_LE(std::max(top.y, bottom.y), shape.h) << n;
            left = std::min(left, std::min(top.x, bottom.x));
            right = std::max(right, canvas->WorldToScreen(corners[2].xy()).x);
        }
        if (shape.w > shape.h) {
            EXPECT_GE(left, 0) << "the first card is in sight";
            engine::Vec3 view[4];
            h.Find(kScroller + "/Viewport")->transform.GetWorldCorners(view);
            const auto* canvas = content->GetComponentInParent<engine::Canvas>();
            const float viewWidth = canvas->WorldToScreen(view[2].xy()).x - canvas->WorldToScreen(view[1].xy()).x;
            if (right - left < viewWidth) {
                EXPECT_NEAR(left, shape.w - right, 0.02f * shape.w) << "centred";
            }
        }
    }
}

}  // namespace
}  // namespace gptest
