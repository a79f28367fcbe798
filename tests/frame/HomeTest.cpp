#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "frame/ScreenLoader.h"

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
    h.Frames(2);
    ASSERT_TRUE(h.Tap("Canvas/Screen/BackButton"));
    ASSERT_TRUE(h.RunUntil([] { return !ScreenLoader::IsLoadingScreen && Active() == "Home"; }, 3));
    EXPECT_LT(enteredAt, 0.f) << "home comes back from the left";
}

}  // namespace
