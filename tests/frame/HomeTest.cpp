#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "frame/HomeLayout.h"
#include "frame/ScreenLoader.h"
#include "../TestScenes.h"

using namespace MeboCore;

namespace {

std::string Active() { return engine::SceneManager::GetActiveScene()->name; }

TEST(Home, PlaySlidesToTheThemeSelectionAndBackComesHome) {
    engine::Harness h;
    ASSERT_TRUE(h.LoadScene("Home"));
    h.Frames(2);
    float enteredAt = 0;
    auto watch = ScreenLoader::OnStartLoadingScreenCallback.Subscribe([&](engine::Object*) {
        enteredAt = engine::SceneManager::GetActiveScene()->Find("Canvas/Screen")->transform.localPosition().x;
    });
    ASSERT_TRUE(h.Tap("Canvas/Screen/PlayButton"));
    ASSERT_TRUE(h.RunUntil([] { return !ScreenLoader::IsLoadingScreen && Active() == "Select"; }, 3));
    EXPECT_GT(enteredAt, 0.f) << "the selection comes in from the right";
    h.RunSeconds(1.2);  // the row's entry glide, which takes no touches, is over
    ASSERT_TRUE(h.Tap("Canvas/Screen/BackButton"));
    ASSERT_TRUE(h.RunUntil([] { return !ScreenLoader::IsLoadingScreen && Active() == "Home"; }, 3));
    EXPECT_LT(enteredAt, 0.f) << "home comes back from the left";
}

TEST(Home, TheOverlayAppearsOnlyOnceTheSlideHasEnded) {
    engine::Harness h;
    ASSERT_TRUE(h.LoadScene("Select"));
    h.Frames(2);
    ScreenLoader::instance->MoveToScene("Home", ScreenTransitionDirection::Left, 0.5f, ScreenTransition::Slide);
    bool overlayDuringSlide = false;
    h.RunUntil([&] {
        if (ScreenLoader::IsLoadingScreen && HomeLayout::Instance && HomeLayout::Instance->canvasInstance())
            overlayDuringSlide = true;
        return !ScreenLoader::IsLoadingScreen && Active() == "Home";
    }, 3);
    EXPECT_FALSE(overlayDuringSlide);
    h.Frames(2);
    ASSERT_NE(HomeLayout::Instance, nullptr);
    EXPECT_NE(HomeLayout::Instance->canvasInstance(), nullptr);
    EXPECT_NE(h.Find("HomeOverlay/TopLeft/ForParentsButton"), nullptr);
}

TEST(Home, EndSessionOverlayHidesAndShowsTheSameObjectAndCanBeRemoved) {
    engine::Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("EndSessionOverlay"));
    h.Frames(2);
    EndSessionLayout* layout = EndSessionLayout::Instance;
    ASSERT_NE(layout, nullptr);
    engine::Object* overlay = layout->canvasInstance();
    ASSERT_NE(overlay, nullptr);
    layout->Hide();
    EXPECT_FALSE(overlay->activeSelf());
    layout->Show();
    EXPECT_EQ(layout->canvasInstance(), overlay);
    EXPECT_TRUE(overlay->activeSelf());
    layout->HideAndDestroy();
    h.Frames(2);
    EXPECT_EQ(h.Find("HomeOverlay"), nullptr);
    EXPECT_EQ(EndSessionLayout::Instance, nullptr);
}

}  // namespace
