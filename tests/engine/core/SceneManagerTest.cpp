/*
 * Drives scene loading and unloading and checks results, timing and the order of notifications.
 * The fixture subscribes to the loaded and unloaded signals and writes both into one list, so a
 * test can compare the whole sequence at once. Loads started asynchronously return an operation
 * that advances as frames run, and tests poll it through the harness. A load that cannot be
 * started gives a null operation instead.
 */
#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

struct SceneManagerTest : ::testing::Test {
    Harness h;
    std::vector<std::string> events;
    Connection loaded, unloaded;
    void SetUp() override {
        UseTestScenes();
        loaded = SceneManager::sceneLoaded.Subscribe([this](Scene* s, LoadSceneMode m) {
            // The suffix marks additive loads, so the expected lists also check the mode passed to
            // the callback.
            events.push_back("loaded " + s->name + (m == LoadSceneMode::Additive ? " +" : ""));
        });
        unloaded = SceneManager::sceneUnloaded.Subscribe([this](Scene* s) { events.push_back("unloaded " + s->name); });
    }
};

TEST_F(SceneManagerTest, ABackgroundLoadCreatesTheObjectsBeforeItReportsDone) {
    auto op = SceneManager::LoadSceneAsync("TestA");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    EXPECT_LT(op->progress(), 1.f);
    bool objectsThereWhenDone = false;
    ASSERT_TRUE(h.RunUntil([&] {
        // Looks for the icon in the same poll that first sees the operation done, so a load that
        // reported done a frame before its objects existed would fail.
        if (op->isDone()) objectsThereWhenDone = h.Find("Canvas/Screen/Icon") != nullptr;
        return op->isDone();
    }));
    EXPECT_TRUE(objectsThereWhenDone);
    EXPECT_EQ(op->progress(), 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 3);
}

TEST_F(SceneManagerTest, SingleReplacesAdditiveAddsAndSurvivorsStay) {
    ASSERT_TRUE(h.LoadScene("TestA"));
    Ref<Object> keeper = Object::Create("Keeper");
    Object::DontDestroyOnLoad(keeper.get());
    // The two references are opposites: the icon belongs to TestA and must read as empty once that
    // scene is replaced, while the keeper must still be valid.
    Ref<Object> icon = h.Find("Canvas/Screen/Icon");

    auto add = SceneManager::LoadSceneAsync("TestB", LoadSceneMode::Additive);
    ASSERT_TRUE(h.RunUntil([&] { return add->isDone(); }));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "TestA") << "an added scene does not become active";

    auto drop = SceneManager::UnloadSceneAsync("TestB");
    ASSERT_TRUE(h.RunUntil([&] { return drop->isDone(); }));
    ASSERT_TRUE(h.LoadScene("TestC"));
    EXPECT_FALSE(icon);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(keeper->scene(), SceneManager::PersistentScene());
    // When TestC replaces TestA the old scene's unloaded event comes before the new scene's loaded
    // event. Unloading TestB on its own leaves TestA in place, so its event stands between the
    // two.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded TestA", "loaded TestB +", "unloaded TestB", "unloaded TestA",
                                                "loaded TestC"}));
}

TEST_F(SceneManagerTest, AHeldLoadWaitsReadyWithItsPicturesDecodedUntilItIsAllowed) {
    ASSERT_TRUE(h.LoadScene("TestA"));
    auto op = SceneManager::LoadSceneAsync("Home");
    ASSERT_NE(op, nullptr);
    // Held back before any frame runs, so the load has no chance to activate first.
    op->SetAllowSceneActivation(false);
    h.Frames(3);
    SceneManager::FinishPendingLoads();  // returns at a held load
    EXPECT_TRUE(op->readyToActivate());
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "TestA");
    EXPECT_GT(Resources::readyPictureCount(), 0u) << "decoded, and not made textures ahead of the build";
    op->SetAllowSceneActivation(true);
    // One frame is enough because the preparation finished during the hold and just the activation
    // is left.
    h.Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Home");
    EXPECT_EQ(events.back(), "loaded Home");
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndNothingChanges) {
    ASSERT_TRUE(h.LoadScene("TestA"));
    // The lookups by name and by index both have to refuse, each with its own log message.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
    EXPECT_TRUE(Log::Contains("Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
    EXPECT_TRUE(Log::Contains("Cannot load scene with build index 42"));
    // Gives a load that was queued by mistake some frames in which to show itself.
    h.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "TestA");
}

// A scene listed by name only loads by name, over another, with no build index; moves by build
// index never reach it, and a name on neither list is still refused.
TEST_F(SceneManagerTest, ASceneByNameOnlyLoadsOverAnotherWithoutABuildIndex) {
    // The list is static state shared by all tests in the process, which is why the last line of
    // the test empties it again.
    SceneManager::SetByNameOnly({"LocalizationBlank"});
    ASSERT_TRUE(h.LoadScene("TestA"));
    auto op = SceneManager::LoadSceneAsync("LocalizationBlank", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return op->isDone(); }));
    Scene* over = SceneManager::GetSceneByName("LocalizationBlank");
    ASSERT_NE(over, nullptr);
    // -1 stands for having no build index, both on the loaded scene and in the lookup by name.
    EXPECT_EQ(over->buildIndex, -1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "TestA") << "the scene underneath stays active";
    EXPECT_EQ(SceneManager::BuildIndexOf("LocalizationBlank"), -1);
    // Walks the whole build list, so the name would be found at whatever position it had slipped
    // in.
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
        EXPECT_NE(SceneManager::NameOfBuildIndex(i), "LocalizationBlank");
    // A name on neither list stays refused while the by-name list is in use.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere", LoadSceneMode::Additive), nullptr);
    SceneManager::SetByNameOnly({});
}

}  // namespace
