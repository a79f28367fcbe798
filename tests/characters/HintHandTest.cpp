// The hint hand on the theme selection (a tap on the card in focus, never during the entry
// glide or while the row moves) and on the end scene (the camera, then play; play alone once
// the picture is saved; never in the saved picture).
#include <gtest/gtest.h>

#include <cmath>

#include "characters/SelectThemeManager.h"
#include "characters/SnapshotManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "frame/HintHand.h"

using namespace engine;
using MeboCore::HintHand;
using MeboCore::HintStep;

namespace {

constexpr double kIdle = HintHand::IDLE_SECONDS;

HintHand* Hint() {
    const Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (const Object* root : scene->GetRootObjects())
        if (auto* hint = root->GetComponent<HintHand>()) return hint;
    return nullptr;
}

bool AwaitHint(Harness& h, double seconds) {
    return h.RunUntil([] { return Hint() && Hint()->Showing(); }, seconds);
}

SelectTheme::ScrollPoint* Focused() {
    auto* m = SelectTheme::SelectThemeManager::Instance();
    return m && m->_scrollFocusController ? m->_scrollFocusController->CurrentFocusPoint.Value().get() : nullptr;
}

TEST(HintHand, OnTheThemeRowItTapsTheCardInFocusOnceTheRowRests) {
    Harness h;
    ASSERT_TRUE(h.LoadScene("Select"));
    auto* manager = SelectTheme::SelectThemeManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(Hint(), nullptr);
    // Nothing while the entry glide holds the click blocker; the spell starts after it.
    bool early = false;
    ASSERT_TRUE(h.RunUntil([&] {
        early |= Hint()->Showing();
        return !manager->Blocked() && Focused() && Focused()->IsFocused();
    }, 3));
    EXPECT_FALSE(early);
    h.RunSeconds(kIdle - 0.5);
    EXPECT_FALSE(Hint()->Showing());
    ASSERT_TRUE(AwaitHint(h, 1.5));
    EXPECT_EQ(Hint()->shown().gesture, HintStep::Gesture::Tap);
    EXPECT_EQ(Hint()->shown().piece.get(), Focused()->object());
    h.RunSeconds(0.4);
    const Vec2 card = HintHand::ScreenPointOf(*Focused()->object()), tip = Hint()->FingertipOnScreen();
    EXPECT_LT(std::hypot(card.x - tip.x, card.y - tip.y), 4.f);

    // A swipe stops it; while the row coasts and glides to its new card it stays away.
    const Vec2 middle{236, 512};
    h.Drag(middle, middle + Vec2{-200, 0}, 0.2);
    EXPECT_FALSE(Hint()->Showing());
    bool duringGlide = false;
    ASSERT_TRUE(h.RunUntil([&] {
        duringGlide |= Hint()->Showing();
        const auto* row = manager->_scrollFocusController.get();
        return Focused() && Focused()->IsFocused() && !row->scrollMover->Moving && row->VelocityBelowMinimum();
    }, 4));
    EXPECT_FALSE(duringGlide);
    ASSERT_TRUE(AwaitHint(h, kIdle + 1));
    EXPECT_EQ(Hint()->shown().piece.get(), Focused()->object());
}

TEST(HintHand, OnTheEndSceneItPointsAtTheCameraThenPlayAndStaysOutOfThePicture) {
    Harness h;
    ASSERT_TRUE(h.LoadScene("EndSession"));
    h.Frames(2);
    auto* end = h.Get<SnapshotManager>("SnapshotManager");
    if (!end) {
        const Scene* scene = SceneManager::GetActiveScene();
        for (const Object* root : scene->GetRootObjects())
            if (auto* found = root->GetComponentInChildren<SnapshotManager>(true)) end = found;
    }
    ASSERT_NE(end, nullptr);
    ASSERT_NE(Hint(), nullptr);
    ASSERT_TRUE(AwaitHint(h, kIdle + 1.5));
    EXPECT_EQ(Hint()->shown().gesture, HintStep::Gesture::Tap);
    EXPECT_EQ(Hint()->shown().piece.get(), end->snapshotButton.get());
    EXPECT_EQ(Hint()->shown().target.get(), end->playAginButton.get());
    // First at the camera, later at play.
    h.RunSeconds(0.4);
    auto near = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 4.f; };
    EXPECT_TRUE(near(Hint()->FingertipOnScreen(), HintHand::ScreenPointOf(*end->snapshotButton)));
    ASSERT_TRUE(h.RunUntil(
        [&] { return near(Hint()->FingertipOnScreen(), HintHand::ScreenPointOf(*end->playAginButton)); }, 3));

    // The picture: the hand goes at once, not fading through the frame that is taken.
    ASSERT_TRUE(AwaitHint(h, kIdle + 4));
    h.RunSeconds(0.4);
    end->PressSnapshotButton();
    EXPECT_FALSE(Hint()->Showing());
    EXPECT_FALSE(Hint()->hand->activeSelf());
    ASSERT_TRUE(h.RunUntil([&] { return !end->snapshotButton->GetComponent<Button>()->interactable; }, 3));
    ASSERT_TRUE(AwaitHint(h, kIdle + 1.5));
    EXPECT_EQ(Hint()->shown().piece.get(), end->playAginButton.get());
    EXPECT_EQ(Hint()->shown().target.get(), nullptr);
}

}  // namespace
