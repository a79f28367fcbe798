// The decorating panels, one per press of play, up to the finished cupcake carried to the end
// scene; and a panel whose atlas lacks a picture.
#include "GamePlayTestSupport.h"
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

// The finished cupcake goes on to the end scene and stands there where it stood on the
// game's screen, its sprinkles fixed in place.
TEST_F(PanelsTest, TheFinishedCupcakeIsCarriedToTheEndSceneWhereItStood) {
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
    engine::Vec2 lastSeen{-1, -1};
    engine::Vec2 carriedAt{-1, -1};
    auto arrival = MeboCore::ScreenLoader::OnEndLoadingScreenCallback.Subscribe([&](Object* moved) {
        if (auto* cake = moved ? moved->GetComponent<CupCake>() : nullptr)
            carriedAt = cake->LocalPositionRelateToScreen;
    });
    ASSERT_TRUE(h.Tap(kPlay));
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (engine::SceneManager::GetActiveScene()->name != "GamePlay") return true;
            if (cupcake) lastSeen = engine::ScreenPointOf(*cupcake);
            return false;
        },
        4));
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name == "EndSession"; }, 2));
    h.Frames(2);

    ASSERT_TRUE(cupcake) << "the same cupcake, carried";
    Object* screen = h.Find("Canvas/Screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cupcake->parent(), screen);
    EXPECT_EQ(cupcake->GetSiblingIndex(), 2);
    const engine::Vec2 now = engine::ScreenPointOf(*cupcake);
    EXPECT_NEAR(now.x, lastSeen.x, 1) << "where it stood on the game's screen";
    EXPECT_NEAR(now.y, lastSeen.y, 1);
    EXPECT_EQ(cupcake->transform.localPosition().x, carriedAt.x);
    EXPECT_EQ(cupcake->transform.localPosition().y, carriedAt.y);
    EXPECT_EQ(h.Get<engine::Canvas>("Canvas")->renderMode, engine::RenderMode::ScreenSpaceCamera)
        << "the screen is drawn by the camera from then on";
    EXPECT_TRUE(cupcake->GetComponentsInChildren<DragDropItem>(true).empty()) << "decorations fixed";
    EXPECT_EQ(cupcake->GetComponent<CupCake>()->cup->enabled(), true);
    EXPECT_TRUE(MeboCore::WindowManager::instance->IsBackButtonEnable) << "back works again";
}

// A thumbnail whose name the atlas lacks is still made, without a picture, and its item can
// still be pulled and dropped.
TEST_F(PanelsTest, APictureMissingFromItsAtlasLeavesAThumbnailWithoutOne) {
    ASSERT_TRUE(Open());
    // Names without their zero: "flavour_10" and "flavour_11" are in the atlas, the first ten not.
    gm()->panelParams[0].thumbsNamesPrefix = "flavour_{0:D1}";
    ASSERT_TRUE(SkipToFlavours());
    Object* content = h.Find(kContent);
    ASSERT_EQ(content->childCount(), 12);
    for (int n = 0; n < 12; ++n) {
        ThumbnailItem* t = Thumbnail(n);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->IsShown(), n >= 10) << n;
        EXPECT_EQ(bool(t->image->sprite), n >= 10) << n;
    }
    EXPECT_FALSE(engine::Log::Contains("ERROR"));
    Pull(0, {200, 150});  // let go far from the batter: the thumbnail fills again
    h.RunSeconds(0.5);
    EXPECT_TRUE(sounds.Has("ThumbnailAppear"));
    EXPECT_FALSE(Thumbnail(0)->IsShown()) << "with no picture it lacks";
    EXPECT_TRUE(Thumbnail(0)->object()->GetComponent<engine::Image>()->enabled()) << "its card is back";
    EXPECT_EQ(CountComponents<ItemUser>(), 0);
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
