// The drawer's thumbnails: an upward pull makes an item, any other swipe scrolls the row, a
// tap only clicks; a miss fills the thumbnail again and grows the next target.
#include "GamePlayTestSupport.h"
#include "engine/physics2d/Collider2D.h"
#include "gameplay/ContentTouchManager.h"
#include "gameplay/CupCake.h"
#include "gameplay/DragDropItem.h"

namespace gptest {
namespace {

using ThumbnailsTest = GamePlayFixture;

TEST(ContentTouchManager, ASwipeAtLeastAsMuchUpAsSidewaysPullsAnItem) {
    const engine::Vec2 press{200, 600};
    const struct {
        engine::Vec2 to;
        bool pulls;
    } cases[] = {
        {{200, 560}, true},   // straight up (screen y grows downwards)
        {{240, 560}, true},   // as much up as right
        {{160, 560}, true},   // as much up as left
        {{241, 560}, false},  // a little more sideways
        {{300, 590}, false},  // sideways
        {{200, 640}, false},  // down
        {{200, 600}, false},  // no motion
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentTouchManager::PullsItem(press, c.to), c.pulls) << c.to.x << "," << c.to.y;
}

TEST_F(ThumbnailsTest, OnTheFlavourRowAPullMakesOneItemASwipeScrollsAndATapClicks) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(SkipToFlavours());
    auto* scroll = h.Get<engine::ScrollRect>(kScroller);
    ASSERT_NE(scroll, nullptr);

    // A tap: the click, no item.
    h.Tap(ThumbnailAt(1));
    h.Frames(1);
    EXPECT_EQ(sounds.Count("ThumbnailClick"), 1);
    EXPECT_EQ(CountComponents<ItemUser>(), 0);
    EXPECT_TRUE(Thumbnail(1)->IsShown());

    // A sideways swipe scrolls the row and pulls nothing.
    const engine::Vec2 from = ThumbnailAt(2);
    h.Press(from);
    for (int i = 1; i <= 12; ++i) h.Move(from + engine::Vec2{-15.f * float(i), -3});
    EXPECT_EQ(CountComponents<ItemUser>(), 0);
    h.Release();
    h.Frames(2);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.02f) << "the row moved along";
    const float scrolledTo = scroll->horizontalNormalizedPosition();
    h.RunSeconds(1);
    EXPECT_GE(scroll->horizontalNormalizedPosition(), scrolledTo) << "and is not pulled back to its start";
    h.RunSeconds(1);
    EXPECT_TRUE(Thumbnail(2)->IsShown());

    // An upward pull takes the item out; a second pull meanwhile (another finger) makes none.
    int pulled = 0;
    while (Thumbnail(pulled) && ThumbnailAt(pulled).x < 60) ++pulled;
    ASSERT_TRUE(Thumbnail(pulled + 1)) << "two thumbnails in sight";
    const engine::Vec2 at = ThumbnailAt(pulled);
    h.Press(at);
    h.Move(at + engine::Vec2{0, -30});
    h.Move(at + engine::Vec2{5, -80});
    EXPECT_EQ(CountComponents<ItemUser>(), 1);
    EXPECT_FALSE(Thumbnail(pulled)->IsShown());
    ASSERT_TRUE(ThumbnailItem::itemUser);
    EXPECT_EQ(ThumbnailItem::itemUser->thumbnailItem.get(), Thumbnail(pulled));
    engine::PointerEventData second;
    second.position = ThumbnailAt(pulled + 1);
    Thumbnail(pulled + 1)->OnBeginDrag(&second);
    h.Frames(1);
    EXPECT_EQ(CountComponents<ItemUser>(), 1) << "one item user at a time";
    EXPECT_EQ(ThumbnailItem::itemUser->thumbnailItem.get(), Thumbnail(pulled));
    Thumbnail(pulled + 1)->OnPointerUp(&second);
    h.Frames(1);
    h.Release();
    h.Frames(2);
    EXPECT_EQ(CountComponents<ItemUser>(), 0);
}

// Let go off its target, a decoration goes back to its thumbnail and the next target is twice
// as large, up to MAX_COLIDER_SCALE; a hit halves it.
TEST_F(ThumbnailsTest, AMissRefillsTheThumbnailAndGrowsTheNextTargetUpToTheCap) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(SkipToFlavours());
    const engine::Vec2 away{2, 2};  // the screen's top corner, far from the bowl

    // The target of a pull at factor 1, for its base size.
    const engine::Vec2 from = ThumbnailAt(0);
    h.Press(from);
    h.Move(from + engine::Vec2{0, -40});
    ASSERT_TRUE(gm()->silhouetteClone);
    auto* target = gm()->silhouetteClone->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(target, nullptr);
    const engine::Vec2 base = target->size;
    for (int i = 1; i <= 20; ++i) h.Move(from + (away - from) * (float(i) / 20));
    sounds.Clear();
    h.Release();
    h.Frames(2);
    const Played* appear = sounds.First("ThumbnailAppear");
    ASSERT_NE(appear, nullptr) << "the thumbnail fills again";
    EXPECT_FLOAT_EQ(appear->volume, 0.3f);
    EXPECT_FLOAT_EQ(appear->pitch, 1.4f);
    EXPECT_TRUE(Thumbnail(0)->IsShown());
    EXPECT_FALSE(gm()->silhouetteClone) << "the target goes with the item";
    EXPECT_EQ(gm()->coliderScaleByWrongAnswers, 2);

    const int32_t grown[] = {4, 8};
    int32_t shown = 2;
    for (int32_t expected : grown) {
        const engine::Vec2 f = ThumbnailAt(1);
        h.Press(f);
        h.Move(f + engine::Vec2{0, -40});
        ASSERT_TRUE(gm()->silhouetteClone);
        const engine::Vec2 size = gm()->silhouetteClone->GetComponent<engine::BoxCollider2D>()->size;
        EXPECT_FLOAT_EQ(size.x, base.x * float(shown));
        EXPECT_FLOAT_EQ(size.y, base.y * float(shown));
        for (int i = 1; i <= 20; ++i) h.Move(f + (away - f) * (float(i) / 20));
        h.Release();
        h.Frames(2);
        EXPECT_EQ(gm()->coliderScaleByWrongAnswers, expected);
        shown = expected;
    }
    EXPECT_FALSE(sounds.Has("MixtureReady_0"));

    // At eight times its size the target covers the screen, so further misses are told to
    // the manager directly: however many, the factor stays at the cap (it used to double past
    // what an int holds).
    const engine::Vec2 f = ThumbnailAt(1);
    h.Press(f);
    h.Move(f + engine::Vec2{0, -40});
    ItemUser* user = ThumbnailItem::itemUser.get();
    ASSERT_NE(user, nullptr);
    for (int i = 0; i < 40; ++i) gm()->OnItemReleasing(*user);
    EXPECT_EQ(gm()->coliderScaleByWrongAnswers, GamePlayManager::MAX_COLIDER_SCALE);

    // (Those calls took the target away, so this release is one more miss.)
    for (int i = 1; i <= 20; ++i) h.Move(f + (away - f) * (float(i) / 20));
    h.Release();
    h.Frames(2);
    EXPECT_EQ(gm()->coliderScaleByWrongAnswers, GamePlayManager::MAX_COLIDER_SCALE);

    // A hit on the batter: the flavour's sound, and the factor halves.
    ApplyFlavour(1);
    EXPECT_EQ(sounds.Count("MixtureReady_0"), 1);
    EXPECT_EQ(gm()->coliderScaleByWrongAnswers, 4);
    EXPECT_EQ(gm()->cakeMixtureId, 1);
    EXPECT_FALSE(Thumbnail(1)->IsShown()) << "a used flavour stays out of its thumbnail";
}

// Cups, plates and frostings: one of each at a time, the replaced one's thumbnail filling
// again; sprinkles any number of times, each left as a piece the child can tap away.
TEST_F(ThumbnailsTest, PiecesReplaceEachOtherAndSprinklesStayAsManyAsDropped) {
    ASSERT_TRUE(ToCups());
    const struct {
        int panel;
        const char* target;
    } pieces[] = {{1, "Cup"}, {2, "Plate"}, {3, "Cake"}};
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.panel);
        if (p.panel > 1) {
            ASSERT_TRUE(NextPanel());
        }
        ASSERT_EQ(GamePlayManager::CurrentPanelIndex(), p.panel);
        sounds.Clear();
        PullOnto(0, kCupCake + "/" + p.target);
        h.RunSeconds(0.3);
        EXPECT_FALSE(Thumbnail(0)->IsShown()) << "A in use";
        EXPECT_FALSE(sounds.Has("ThumbnailAppear"));
        EXPECT_FALSE(sounds.Has("MixtureReady_0")) << "that sound is the flavours'";
        PullOnto(1, kCupCake + "/" + p.target);
        h.RunSeconds(0.3);
        EXPECT_FALSE(Thumbnail(1)->IsShown()) << "B in use";
        EXPECT_TRUE(Thumbnail(0)->IsShown()) << "A back in its thumbnail";
    }
    auto* cake = gm()->cupCake->GetComponent<CupCake>();
    EXPECT_TRUE(cake->cup->enabled() && cake->plate->enabled() && cake->frosting->enabled());

    ASSERT_TRUE(NextPanel());
    ASSERT_EQ(GamePlayManager::CurrentPanelIndex(), 4);
    const char* spots[] = {"DropArea", "Cup", "Frosting"};
    for (int n = 1; n <= 3; ++n) {
        PullOnto(0, kCupCake + "/" + spots[n - 1]);
        h.RunSeconds(0.3);
        EXPECT_EQ(CountComponents<DragDropItem>(), n);
        EXPECT_TRUE(Thumbnail(0)->IsShown()) << "the sprinkles are there to take again";
    }
    std::vector<engine::Ref<Object>> dropped;
    for (DragDropItem* d : gm()->cupCake->GetComponentsInChildren<DragDropItem>(true)) dropped.push_back(d->object());
    ASSERT_EQ(dropped.size(), 3u);
    auto alive = [&] { return std::count_if(dropped.begin(), dropped.end(), [](const auto& o) { return bool(o); }); };

    // A tap makes the one under the finger fall; it is gone a second later.
    sounds.Clear();
    h.Tap(engine::ScreenPointOf(*dropped[0]));
    EXPECT_EQ(sounds.Count("ItemDraggedOutofScreen"), 1);
    h.Frames(1);
    EXPECT_EQ(CountComponents<DragDropItem>(), 2);
    h.RunSeconds(0.9);
    EXPECT_EQ(alive(), 3) << "still falling";
    h.RunSeconds(0.2);
    EXPECT_EQ(alive(), 2);

    // So does a drag off the cupcake.
    Object* next = nullptr;
    for (const auto& o : dropped)
        if (o) next = o.get();
    ASSERT_NE(next, nullptr);
    h.Drag(engine::ScreenPointOf(*next), {20, 80}, 0.4);
    EXPECT_EQ(sounds.Count("ItemDraggedOutofScreen"), 2);
    h.Frames(1);
    EXPECT_EQ(CountComponents<DragDropItem>(), 1);
    h.RunSeconds(1.1);
    EXPECT_EQ(alive(), 1);
}

}  // namespace
}  // namespace gptest
