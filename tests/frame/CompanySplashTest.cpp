/*
 * Loads the company splash scene in a headless-style harness run and checks what its timeline
 * shows, plays and stores. The fixture's Start loads the scene, notes the clock as the zero point
 * for later timings and begins recording clips, each with the cat sprite visible at that moment.
 * Tests then step the harness until a sprite name or the loading flag appears and compare the
 * result. A stored launch count or a hook has to be in place before Start for the timeline to meet
 * it.
 */
#include "frame/CompanySplashManager.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/testing/Harness.h"
#include "../engine/render/RenderTestSupport.h"
#include "frame/ScreenLoader.h"
#include "sound/SoundManager.h"

using namespace MeboCore;
using engine::Harness;

namespace {

struct SplashTest : ::testing::Test {
    Harness h;
    std::vector<std::pair<std::string, std::string>> played;  // clip, sprite at the time
    engine::Connection listening;
    CompanySplashManager* splash = nullptr;
    double createdAt = 0;

    // The fatal ASSERT macros only compile in functions returning void, so the manager is handed
    // over through the splash member instead of a return value.
    void Start() {
        ASSERT_TRUE(h.LoadScene("CompanySplash"));
        createdAt = engine::Time::time();
        splash = h.Get<CompanySplashManager>("CompanySplashManager");
        ASSERT_NE(splash, nullptr);
        // Reading the sprite inside the callback pairs each clip with the frame on screen as it
        // plays. The subscription follows the scene load, so only clips played after it are
        // recorded.
        listening = SoundManager::OnClipPlayed.Subscribe([this](const std::string& clip) {
            const auto& sprite = splash->catImage->sprite;
            played.emplace_back(clip, sprite ? sprite->name : "");
        });
    }
    std::string Sprite() const {
        const auto& s = splash->catImage->sprite;
        return s ? s->name : "";
    }
    // The result of RunUntil is dropped: if loading never begins, the elapsed time returned misses
    // the 6 seconds its caller expects.
    double RunUntilMoving() {
        h.RunUntil([] { return ScreenLoader::IsLoadingScreen; }, 8);
        return engine::Time::time() - createdAt;
    }
};

TEST_F(SplashTest, TheTimelinePlaysItsSoundsInOrderForSixSecondsAndCountsTheLaunch) {
    Start();
    const double took = RunUntilMoving();
    EXPECT_NEAR(took, 6.0, Harness::kStep + 1e-3);
    std::vector<std::string> order;
    for (auto& [clip, sprite] : played) order.push_back(clip);
    EXPECT_EQ(order, (std::vector<std::string>{"01_Cubes", "02_Meow", "02_LogoMusic", "03_Blink", "04_Leap",
                                               "05_KittenPeeks", "06_LogoBells", "MEBO_Voice_8"}));
    // "03_Blink" comes just before peaking frame 15 is shown; the voice with peeks frame 6.
    EXPECT_EQ(played[3].second, "cat_peaking0014");
    // Index 7 is MEBO_Voice_8, the last of the eight clips expected above.
    EXPECT_EQ(played[7].second, "cat_peaks0005");
    EXPECT_EQ(engine::Prefs::GetInt("mebocore_app_launch"), 1);
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name == "Home"; }, 2));
}

// The cat's frames are streamed: each still comes in the timeline's order, one every 0.05 s,
// while only a few textures are held at a time.
TEST_F(SplashTest, TheStreamedCatShowsEveryFrameInOrderAtItsTime) {
    Start();
    std::vector<std::string> expected;
    // Only changes of sprite are recorded below, so neighbouring repeats are folded here too: A,
    // A, B becomes A, B, while a name that returns later is kept.
    for (const std::string& name : CompanySplashManager::FrameOrder())
        if (name.find("paw") == std::string::npos && (expected.empty() || expected.back() != name))
            expected.push_back(name);
    std::vector<std::pair<std::string, double>> shown;  // each change of the cat's frame, and when
    int mostHeld = 0;
    // The predicate doubles as a probe: every time it is polled it samples the held textures and
    // the current sprite before answering whether to stop.
    h.RunUntil([&] {
        if (const engine::SpriteStream* frames = splash->frames()) mostHeld = std::max(mostHeld, frames->texturesHeld());
        const std::string now = Sprite();
        if (!now.empty() && (shown.empty() || shown.back().first != now))
            shown.emplace_back(now, engine::Time::time() - createdAt);
        return ScreenLoader::IsLoadingScreen;
    }, 8);
    std::vector<std::string> names;
    for (auto& [name, at] : shown) names.push_back(name);
    EXPECT_EQ(names, expected);
    ASSERT_FALSE(shown.empty());
    EXPECT_NEAR(shown.front().second, 0.9, Harness::kStep + 1e-3);
    // Each gap is measured from the previous frame rather than from the start, so one late step
    // does not count against all the frames after it.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i].second - shown[i - 1].second, CompanySplashManager::FRAMES_PER_SECONDES, Harness::kStep + 1e-3)
            << shown[i].first;
    EXPECT_LE(mostHeld, CompanySplashManager::kFramesAhead + 1);
    // If frames() stayed null throughout, mostHeld would still be 0 and the upper bound alone
    // would pass.
    EXPECT_GT(mostHeld, 0);
}

// Until the cat's first frame comes (0.9 s in), its image has no sprite and draws nothing:
// the frame is the same as with the cat's image switched off, not a white square.
TEST_F(SplashTest, BeforeItsFirstFrameTheCatDrawsNothing) {
    Start();
    // Counts the pixels that Looks does not accept as matching. The loops follow the size of a, so
    // b must be at least as large.
    auto differing = [](const rendertest::Picture& a, const rendertest::Picture& b) {
        int count = 0;
        for (int y = 0; y < a.surface->h; ++y)
            for (int x = 0; x < a.surface->w; ++x) count += !rendertest::Looks(a.At(x, y), b.At(x, y));
        return count;
    };
    // The image is switched back on after the shot, so the later steps still see the cat.
    auto withoutCat = [&] {
        splash->catImage->SetEnabled(false);
        rendertest::Picture picture = rendertest::Shoot(h);
        splash->catImage->SetEnabled(true);
        return picture;
    };
    h.RunSeconds(0.5);
    ASSERT_EQ(Sprite(), "");
    const rendertest::Picture early = rendertest::Shoot(h);
    const rendertest::Picture without = withoutCat();
    ASSERT_TRUE(early.surface && without.surface);
    EXPECT_EQ(differing(early, without), 0);

    // This is the control for the zero above: with a frame showing, the same comparison must find
    // more than 100 differing pixels.
    ASSERT_TRUE(h.RunUntil([&] { return Sprite() == "cat_peaking0020"; }, 2));
    const rendertest::Picture peeking = rendertest::Shoot(h);
    EXPECT_GT(differing(peeking, withoutCat()), 100) << "the cat's frames do draw";
}

TEST_F(SplashTest, LettersTurnWhiteOneByOneAndTheSkipWaitsForTheSecondLaunch) {
    Start();
    splash->MoveToTheNextScreen();  // the very first launch: nothing happens
    h.Frames(2);
    EXPECT_FALSE(ScreenLoader::IsLoadingScreen);
    ASSERT_TRUE(h.RunUntil([&] { return Sprite() == "cat_peaks0002"; }, 6));
    EXPECT_NE(splash->letterEFull->GetComponent<engine::Image>()->color, engine::Color::White());
    // At 0.05 s a frame, 0.2 s is four cat frames on from peaks0002, where the E was still not
    // white.
    h.RunSeconds(0.2);
    EXPECT_EQ(splash->letterMFull->GetComponent<engine::Image>()->color, engine::Color::White());
    ASSERT_TRUE(h.RunUntil([&] { return Sprite() == "cat_peaks0012"; }, 2));
    h.RunSeconds(0.2);
    for (auto* letter : {splash->letterEFull.get(), splash->letterBFull.get(), splash->letterOFull.get()})
        EXPECT_EQ(letter->GetComponent<engine::Image>()->color, engine::Color::White()) << letter->name;
}

TEST_F(SplashTest, FromTheSecondLaunchATapMovesOnAtOnce) {
    // Stored before the scene loads, this makes the run count as a second launch, which is what
    // lets the tap through.
    engine::Prefs::SetInt("mebocore_app_launch", 1);
    Start();
    h.RunSeconds(0.5);
    h.Tap(engine::Vec2{236, 300});
    // The load may already have finished when Tap returns, so either the loading flag or the new
    // scene is accepted.
    EXPECT_TRUE(ScreenLoader::IsLoadingScreen || engine::SceneManager::GetActiveScene()->name == "Home");
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name == "Home"; }, 2));
    // Half a second in, the timeline is far from its closing voice, so hearing it last means the
    // skip played it.
    EXPECT_EQ(played.back().first, "MEBO_Voice_8");
    EXPECT_EQ(engine::Prefs::GetInt("mebocore_app_launch"), 1) << "the skip does not count a launch";
}

TEST_F(SplashTest, TheHookReplacesTheMoveOnceAndIsCleared) {
    int hooked = 0;
    // The hook is static and outlives the scene, so one left set would also catch the move of a
    // later test.
    CompanySplashManager::DoThisInsteadOfLoadingNextScene = [&] { ++hooked; };
    Start();
    h.RunSeconds(6.5);
    EXPECT_EQ(hooked, 1);
    EXPECT_FALSE(CompanySplashManager::DoThisInsteadOfLoadingNextScene);
    // The hook replaces only the scene change: the splash stays active, yet the launch is still
    // counted.
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "CompanySplash");
    EXPECT_EQ(engine::Prefs::GetInt("mebocore_app_launch"), 1);
    bool moved = false;
    CompanySplashManager::Next([&] { moved = true; });
    EXPECT_TRUE(moved) << "the next completed timeline moves normally";
}

}  // namespace
