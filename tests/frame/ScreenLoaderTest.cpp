/*
 * Moves between small test scenes and checks what the player would see before, during and after a
 * change. A test starts a move, runs frames until the loader's static busy flag drops, then looks
 * at the active scene, the screen root and the log. What happens in the middle is caught by
 * listeners on the start and end callbacks and by a component that looks at each frame just before
 * it is drawn. The later tests use scenes that are listed but can't be loaded, and follow the
 * loader back to a scene that works.
 */
#include "frame/ScreenLoader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../TestScenes.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/testing/Harness.h"
#include "frame/WindowManager.h"

using namespace MeboCore;
using engine::Harness;
using engine::Object;

namespace {

// Takes the carried object over into its own scene's screen, as the end-of-session scene does.
class CarriedObjectCatcher : public engine::Component {
    ENGINE_COMPONENT(CarriedObjectCatcher)
public:
    // Static, so the test can read it without looking up the component. It keeps its value from
    // one change to the next until it is set again.
    static inline bool oldRootWasPendingDestroy = false;

protected:
    // Subscribing here means the new scene already listens when the end of the change is raised.
    void Awake() override {
        connection_ = ScreenLoader::OnEndLoadingScreenCallback.Subscribe([this](Object* carried) {
            // A change that carries nothing passes null here.
            if (!carried) return;
            // Read before the re-parenting: afterwards root() would give the new scene's root, not
            // the old screen's.
            oldRootWasPendingDestroy = carried->root()->IsPendingDestroy();
            carried->SetParent(object()->scene()->Find("Canvas/Screen"));
        });
    }

private:
    // Kept as a member, so the connection lasts as long as the component.
    engine::Connection connection_;
};
ENGINE_REGISTER_COMPONENT(CarriedObjectCatcher);

// Runs a check each frame after the updates, on what the frame is about to draw.
class BeforeDrawing : public engine::Component {
    ENGINE_COMPONENT(BeforeDrawing)
public:
    std::function<void()> check;

protected:
    void LateUpdate() override {
        // Calling an empty std::function throws, so frames before a test sets the check are passed
        // over.
        if (check) check();
    }
};
ENGINE_REGISTER_COMPONENT(BeforeDrawing);

// Starts each test in TestA with a loader in place. gtest makes a new fixture, and so a new
// harness, for each test.
struct ScreenLoaderTest : ::testing::Test {
    Harness h;
    void SetUp() override {
        UseTestScenes();
        // A fatal failure in SetUp keeps the test body from running, so loader() can dereference
        // the instance without a check of its own.
        ASSERT_TRUE(h.LoadScene("TestA"));
        ASSERT_NE(ScreenLoader::instance, nullptr);
    }
    ScreenLoader& loader() { return *ScreenLoader::instance; }
    std::string ActiveName() { return engine::SceneManager::GetActiveScene()->name; }
    // Gives false if the change is still going at the limit. It also succeeds when no change ever
    // began, so tests that expect a refused move look at the flag itself.
    bool WaitIdle() {
        return h.RunUntil([] { return !ScreenLoader::IsLoadingScreen; }, 5);
    }
};

// The new screen's x is sampled when the start is raised, while it still stands at the side it
// comes from. A screen entering at -800 with an expected sign of -1 gives 800, which passes; one
// at +800 gives -800 and fails.
TEST_F(ScreenLoaderTest, SlideDirectionFollowsBuildOrderForIndicesAndTheCallerForNames) {
    struct Case {
        const char* from;
        // An int is a build index and a string is a scene name. The kind decides whether the given
        // direction counts.
        engine::SceneId to;
        ScreenTransitionDirection given;
        float expectedSign;  // where the new screen enters: + from the right
    };
    const Case cases[] = {
        {"TestB", 3, ScreenTransitionDirection::Right, -1},  // lower index: Left whatever was asked
        {"TestA", 5, ScreenTransitionDirection::Left, +1},   // higher index: Right
        {"TestB", std::string("TestC"), ScreenTransitionDirection::Left, -1},
        {"TestA", std::string("TestB"), ScreenTransitionDirection::Right, +1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(h.LoadScene(c.from));
        // Stays 0 if the start is never raised, and 0 times either sign fails the check below.
        float enteredAt = 0;
        auto watch = ScreenLoader::OnStartLoadingScreenCallback.Subscribe([&](Object*) {
            // The new scene is already the active one at this point, so this finds the entering
            // screen, not the leaving one.
            enteredAt = engine::SceneManager::GetActiveScene()->Find("Canvas/Screen")->transform.localPosition().x;
        });
        // This overload takes a SceneId, so one call serves both the indices and the names.
        loader().MoveToSceneInternal(c.to, 0.5f, ScreenTransition::Slide, nullptr, c.given);
        ASSERT_TRUE(WaitIdle());
        EXPECT_GT(enteredAt * c.expectedSign, 100.f) << "from " << c.from;
    }
}

TEST_F(ScreenLoaderTest, SlideRaisesStartBeforeMovingAndEndOnArrival) {
    std::vector<std::string> order;
    // Both begin at a value that can't pass for the expected 0, so a callback that never ran shows
    // up as a failure.
    float oldXAtStart = -1, newXAtEnd = -1;
    // Taken before the move, because the active scene is a different one once the callbacks run.
    // The reference turns false when the object is destroyed.
    engine::Ref<Object> oldRoot = engine::SceneManager::GetActiveScene()->FindRoot("Canvas");
    auto start = ScreenLoader::OnStartLoadingScreenCallback.Subscribe([&](Object*) {
        order.push_back("start");
        oldXAtStart = oldRoot->GetChild(0)->transform.localPosition().x;
    });
    auto end = ScreenLoader::OnEndLoadingScreenCallback.Subscribe([&](Object*) {
        order.push_back("end");
        newXAtEnd = engine::SceneManager::GetActiveScene()->Find("Canvas/Screen")->transform.localPosition().x;
    });
    loader().MoveToScene("TestB", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    // The flag is up as soon as the call returns. If it rose later, WaitIdle could return before
    // the change had begun.
    EXPECT_TRUE(ScreenLoader::IsLoadingScreen);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(oldXAtStart, 0.f);
    EXPECT_EQ(newXAtEnd, 0.f);
    // Destruction waits for the end of the frame, so the old root can still be there when the flag
    // drops.
    h.Frames(1);
    EXPECT_FALSE(oldRoot) << "the old screen root is removed at the end of the frame";
    EXPECT_EQ(ActiveName(), "TestB");
    EXPECT_EQ(loader().currentScreenRoot()->sortingOrder, 3) << "back at the order authored in the scene";
}

// Two changes with the same kind of cargo: in the first the new scene's listener re-parents it, in
// the second nobody does.
TEST_F(ScreenLoaderTest, CarriedObjectLivesOnOnlyWhenTheEndListenerTakesIt) {
    // A listener re-parents it: it lives on in the new scene.
    engine::Ref<Object> cupcake = h.Find("Canvas/Screen/Icon");
    loader().MoveToScene("Catcher", ScreenTransitionDirection::Right, 0, ScreenTransition::None, cupcake.get());
    ASSERT_TRUE(WaitIdle());
    // Gives the old root time to be destroyed, so that finding the object alive afterwards means
    // something.
    h.Frames(2);
    ASSERT_TRUE(cupcake);
    // The end is raised when the old root is already marked but not yet destroyed. A listener has
    // only that moment to take the object out.
    EXPECT_TRUE(CarriedObjectCatcher::oldRootWasPendingDestroy);
    EXPECT_EQ(cupcake->scene()->name, "Catcher");
    EXPECT_EQ(loader().objectToMove(), nullptr) << "forgotten once delivered";

    // Nobody takes it: it goes with the old screen root.
    engine::Ref<Object> icon = h.Find("Canvas/Screen/Icon");
    CarriedObjectCatcher::oldRootWasPendingDestroy = false;
    loader().MoveToScene("TestB", ScreenTransitionDirection::Right, 0, ScreenTransition::None, icon.get());
    ASSERT_TRUE(WaitIdle());
    h.Frames(1);
    EXPECT_FALSE(icon);
    EXPECT_EQ(ActiveName(), "TestB");
}

// A watcher that outlives the scene change checks the frames one by one. While Home doesn't exist
// the old screen must show and no picture may be added; once Home exists the old screen and its
// picture must both be gone. A frame with neither fails.
TEST_F(ScreenLoaderTest, AnInstantChangeShowsTheOldScreenUntilTheNewOneAndNeverHoldsBothScreensPictures) {
    // A picture only the old screen shows.
    auto* icon = h.Get<engine::Image>("Canvas/Screen/Icon");
    ASSERT_NE(icon, nullptr);
    icon->sprite = engine::Resources::LoadSprite("MeboCore/Art/Splash/letter_M");
    // A weak pointer, so the test doesn't itself keep the picture alive. It expires when the last
    // owner lets go.
    std::weak_ptr<const engine::Sprite> oldPicture = icon->sprite;
    engine::Ref<Object> oldRoot = engine::SceneManager::GetActiveScene()->FindRoot("Canvas");
    Object* watcher = Object::Create("Watcher");
    // Without this the watcher would go with TestA and miss the frames after the change.
    Object::DontDestroyOnLoad(watcher);
    h.Frames(2);
    // The limit for the old screen's frames, taken with the letter picture already in use.
    const size_t pictures = engine::Resources::cachedPictureCount();
    int oldFrames = 0, newFrames = 0;
    watcher->AddComponent<BeforeDrawing>()->check = [&] {
        // The reference is tested first, since it is empty once the root has been destroyed. A
        // root only marked for destruction already counts as gone.
        const bool oldShown = oldRoot && !oldRoot->IsPendingDestroy();
        // Null until the new scene exists, which is what divides the old frames from the new.
        const engine::Scene* home = engine::SceneManager::GetSceneByName("Home");
        EXPECT_TRUE(oldShown || home) << "a frame with neither screen";
        if (!home) {
            ++oldFrames;
            // Not an exact match: the count may drop as pictures are let go, but it mustn't rise.
            EXPECT_LE(engine::Resources::cachedPictureCount(), pictures) << "a picture of the new scene was made";
        } else {
            ++newFrames;
            EXPECT_FALSE(oldShown);
            EXPECT_TRUE(oldPicture.expired()) << "the old screen's picture outlived it";
        }
    };
    loader().MoveToScene("Home", ScreenTransitionDirection::Right, 0, ScreenTransition::None);
    ASSERT_TRUE(WaitIdle());
    h.Frames(1);
    // Shows that both branches of the check ran. A watcher that never fired would otherwise pass
    // unnoticed.
    EXPECT_GE(oldFrames, 1);
    EXPECT_GE(newFrames, 1);
    EXPECT_EQ(ActiveName(), "Home");
    ASSERT_NE(h.Get<engine::Image>("Canvas/Screen/Title"), nullptr);
    // The pictures held back during the change must have arrived by now.
    EXPECT_NE(h.Get<engine::Image>("Canvas/Screen/Title")->sprite, nullptr);
}

TEST_F(ScreenLoaderTest, ASecondMoveIsIgnoredUntilTheFirstHasEnded) {
    loader().MoveToScene("TestB", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    // Asked for in the same frame as the first move, before the slide has taken a step.
    loader().MoveToScene("TestC", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    h.Frames(5);
    // Asked for again in mid-slide, this time without a transition, which must not let it jump
    // ahead.
    loader().MoveToScene("TestC", ScreenTransitionDirection::Right, 0, ScreenTransition::None);
    ASSERT_TRUE(WaitIdle());
    // Extra frames, so that a move kept in a queue would have time to start and be noticed.
    h.Frames(2);
    EXPECT_EQ(ActiveName(), "TestB");
    loader().MoveToScene("TestC", ScreenTransitionDirection::Right, 0, ScreenTransition::None);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ActiveName(), "TestC");
}

TEST_F(ScreenLoaderTest, AMoveFromASceneWithoutCanvasIsIgnored) {
    ASSERT_TRUE(h.LoadScene("NoCanvas"));
    loader().MoveToScene("TestB", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    // The move is refused inside the call, so there is no change to wait for.
    EXPECT_FALSE(ScreenLoader::IsLoadingScreen);
    // Frames enough to show that the move wasn't merely put off.
    h.Frames(10);
    EXPECT_EQ(ActiveName(), "NoCanvas");
    EXPECT_EQ(loader().Progress(), 0.f);
}

// Two incomplete targets with two transitions each make four changes. Each must lower the flag,
// because the loader ignores further moves while it is up.
TEST_F(ScreenLoaderTest, EnteringASceneWithoutCanvasOrScreenStillEndsTheChange) {
    for (const char* target : {"NoCanvas", "CanvasNoChild"}) {
        for (ScreenTransition t : {ScreenTransition::Slide, ScreenTransition::None}) {
            ASSERT_TRUE(h.LoadScene("TestA"));
            // Counted afresh for each change, so exactly one end is expected, neither none nor a
            // second.
            int ends = 0;
            auto end = ScreenLoader::OnEndLoadingScreenCallback.Subscribe([&](Object*) { ++ends; });
            loader().MoveToScene(target, ScreenTransitionDirection::Right, 0.5f, t);
            ASSERT_TRUE(WaitIdle()) << target;
            EXPECT_EQ(ends, 1) << target;
            EXPECT_EQ(ActiveName(), target);
        }
    }
}

TEST_F(ScreenLoaderTest, AnUnknownTargetIsLoggedAndChangesNothing) {
    loader().MoveToScene("NoSuchScene", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    // The same refusal by build index, with a number beyond the end of the list.
    loader().MoveToScene(99);
    EXPECT_FALSE(ScreenLoader::IsLoadingScreen);
    EXPECT_TRUE(engine::Log::Contains("ScreenLoader: no scene named [NoSuchScene]"));
    EXPECT_TRUE(engine::Log::Contains("ScreenLoader: no scene with build index [99]"));
    h.Frames(3);
    EXPECT_EQ(ActiveName(), "TestA");
    // A refused move must leave the loader free to take the next one.
    loader().MoveToScene("TestB", ScreenTransitionDirection::Right);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ActiveName(), "TestB");
}

}  // namespace

// "Missing" is in the build list but has no file, as in an install that lost it.
struct FailedChangeTest : ScreenLoaderTest {
    // The base part runs first, so TestA is up and the test build list is in place to be read.
    // Names that are in the list get past the check for unknown targets, and the change fails only
    // when the file is needed.
    void SetUp() override {
        ScreenLoaderTest::SetUp();
        std::vector<std::string> scenes;
        for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
            scenes.push_back(engine::SceneManager::NameOfBuildIndex(i));
        // Added at the end, so the scenes before them keep their build indices.
        scenes.insert(scenes.end(), {"Missing", "Gone"});
        engine::SceneManager::SetBuildList(scenes);
    }
    // Counts the frames, up to the end of the change, that show no screen at all.
    int blankFrames = 0;
    // The watcher is persistent, so it sees the frames on both sides of a change. It is returned
    // for a test that wants to destroy it before going on.
    Object* WatchForBlankFrames() {
        Object* watcher = Object::Create("Watcher");
        Object::DontDestroyOnLoad(watcher);
        watcher->AddComponent<BeforeDrawing>()->check = [this] {
            if (!ScreenLoader::IsLoadingScreen) return;
            bool shown = false;
            // Both scenes are searched, because a screen held over during a change can stand in
            // the persistent scene instead of the active one.
            for (engine::Scene* s : {engine::SceneManager::GetActiveScene(), engine::SceneManager::PersistentScene()})
                for (Object* root : s->GetRootObjects())
                    shown |= root->name == "Canvas" && root->activeSelf() && !root->IsPendingDestroy();
            blankFrames += !shown;
        };
        return watcher;
    }
};

TEST_F(FailedChangeTest, ATargetThatCannotLoadBuildsTheSceneLeftAgainWithTheBackKeyOn) {
    struct Case {
        const char* name;
        ScreenTransition transition;
        bool carry;  // an instant change carrying an object is not held for its pictures
    };
    const Case cases[] = {{"slide", ScreenTransition::Slide, false},
                          {"instant", ScreenTransition::None, false},
                          {"instant carrying", ScreenTransition::None, true}};
    Object* watcher = WatchForBlankFrames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(h.LoadScene("TestA"));
        // Emptied for each case, or the lines logged by the case before would satisfy the checks
        // below.
        engine::Log::Clear();
        blankFrames = 0;
        engine::Ref<Object> oldRoot = engine::SceneManager::GetActiveScene()->FindRoot("Canvas");
        engine::Ref<Object> carried = h.Find("Canvas/Screen/Icon");
        WindowManager::instance->IsBackButtonEnable = false;  // as the last panel of a game leaves it
        int ends = 0;
        auto end = ScreenLoader::OnEndLoadingScreenCallback.Subscribe([&](Object* moved) {
            ++ends;
            EXPECT_EQ(moved, nullptr) << "the carried object never arrived anywhere";
        });
        // The carried object is passed in one case only; the other two pass null.
        loader().MoveToScene("Missing", ScreenTransitionDirection::Right, 0.5f, c.transition,
                             c.carry ? carried.get() : nullptr);
        ASSERT_TRUE(WaitIdle());
        h.Frames(1);
        EXPECT_TRUE(engine::Log::Contains("Scene 'Missing' couldn't be loaded: no such file"));
        EXPECT_TRUE(engine::Log::Contains("ScreenLoader: scene [Missing] couldn't be loaded; back to [TestA]"));
        EXPECT_EQ(ActiveName(), "TestA");
        // The active scene has the same name as before, so the dead reference is what proves that
        // this is a new copy.
        EXPECT_FALSE(oldRoot) << "the old screen went once the new copy was ready";
        EXPECT_FALSE(carried);
        EXPECT_EQ(blankFrames, 0);
        EXPECT_EQ(ends, 1);
        ASSERT_NE(loader().currentScreenRoot(), nullptr);
        // The loader must point at the new copy's canvas, not at the one just destroyed.
        EXPECT_EQ(loader().currentScreenRoot()->object()->scene(), engine::SceneManager::GetActiveScene());
        // This is the new copy's own icon, since the carried one went with the old screen.
        EXPECT_NE(h.Find("Canvas/Screen/Icon"), nullptr);
        // Set to false before the move, so the failed change itself must have turned it on.
        EXPECT_TRUE(WindowManager::instance->IsBackButtonEnable);
    }
    // It is persistent, so no scene change would remove it.
    Object::Destroy(watcher);
    loader().MoveToScene("TestB", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ActiveName(), "TestB") << "the loader takes the next change";
}

// "Gone" is a copy of TestA whose file goes once it is on screen.
TEST_F(FailedChangeTest, WhenTheSceneLeftIsGoneTooHomeComesAndWithoutHomeTheOldScreenStays) {
    // A folder under the harness's data directory, where the test can add and delete a scene file.
    const std::string root = h.dataDir() + "/assets";
    std::filesystem::create_directories(root + "/Scenes");
    engine::Assets::AddSearchRoot(root);
    const std::string gone = root + "/Scenes/Gone.json";
    std::filesystem::copy_file(CUPCAKE_SOURCE_DIR "/tests/assets/Scenes/TestA.json", gone);
    ASSERT_TRUE(h.LoadScene("Gone"));
    // Deleted only after the load: the scene stays on screen, but can't be built a second time.
    std::filesystem::remove(gone);
    // Missing fails first, then Gone fails as the scene to go back to, which leaves Home.
    loader().MoveToScene("Missing", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ActiveName(), "Home");
    EXPECT_TRUE(engine::Log::Contains("ScreenLoader: scene [Gone] couldn't be loaded; back to [Home]"));

    // With no home either, the old screen goes back into its scene as it was.
    engine::SceneManager::SetBuildList({"Start", "Gone", "Missing", "TestB"});
    // The file is needed again for the load below and then goes once more.
    std::filesystem::copy_file(CUPCAKE_SOURCE_DIR "/tests/assets/Scenes/TestA.json", gone);
    ASSERT_TRUE(h.LoadScene("Gone"));
    std::filesystem::remove(gone);
    engine::Ref<Object> oldRoot = engine::SceneManager::GetActiveScene()->FindRoot("Canvas");
    WatchForBlankFrames();
    loader().MoveToScene("Missing", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::None);
    ASSERT_TRUE(WaitIdle());
    h.Frames(1);
    EXPECT_EQ(ActiveName(), "Gone");
    EXPECT_TRUE(engine::Log::Contains("ScreenLoader: scene [Gone] couldn't be loaded; the screen stays as it was"));
    // The same object is still alive, so the old screen was kept and not built again.
    ASSERT_TRUE(oldRoot);
    // Back in the active scene, where the next change can find it and remove it.
    EXPECT_EQ(oldRoot->scene(), engine::SceneManager::GetActiveScene());
    EXPECT_EQ(loader().currentScreenRoot()->object(), oldRoot.get());
    EXPECT_EQ(loader().currentScreenRoot()->sortingOrder, 3) << "as authored";
    EXPECT_EQ(blankFrames, 0);
    loader().MoveToScene("TestB", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    ASSERT_TRUE(WaitIdle());
    h.Frames(1);
    EXPECT_EQ(ActiveName(), "TestB");
    // The screen that was put back is removed by a later change like any other.
    EXPECT_FALSE(oldRoot);
}
