/*
 * Runs the game's start and checks which managers exist afterwards, how many there are and what
 * settings reached them. Some tests go through the game's own scenes, others through the test
 * scenes, where a loader may create managers but must not lead to the splash. The remaining tests
 * cover the two ways a lazy singleton comes by its instance and the sorting of screen sizes into
 * shapes.
 */
#include <gtest/gtest.h>

#include "../TestScenes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Harness.h"
#include "frame/Loader.h"
#include "frame/ScreenLoader.h"
#include "frame/SettingsManager.h"
#include "frame/Singletons.h"
#include "frame/Utils.h"
#include "localization/LocalizationManager.h"
#include "sound/BackgroundMusic.h"
#include "sound/SoundManager.h"

using namespace MeboCore;
using engine::Harness;

namespace {

// Objects already marked for destruction are left out, so a duplicate that is on its way out
// doesn't count.
int CountPersistent(std::string_view name) {
    int n = 0;
    for (engine::Object* o : engine::SceneManager::PersistentScene()->GetRootObjects())
        if (o->name == name && !o->IsPendingDestroy()) ++n;
    return n;
}

// Follows the real scenes from Start through the splash to Home. The test scenes are not switched
// on here, so the values checked come from the game's own settings.
TEST(StartUp, TheFirstSceneCreatesTheManagersOnceAndLoadsTheSplash) {
    Harness h;
    ASSERT_TRUE(h.LoadScene("Start"));
    ASSERT_NE(SettingsManager::instance, nullptr);
    ASSERT_NE(ScreenLoader::instance, nullptr);
    EXPECT_EQ(engine::Screen::targetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name == "CompanySplash"; }, 2));
    // The splash holds a Loader of its own: it must create nothing more.
    h.Frames(2);
    EXPECT_EQ(CountPersistent("SettingsManager"), 1);
    EXPECT_EQ(CountPersistent("ScreenLoader"), 1);
    EXPECT_TRUE(SettingsManager::instance->handedOver());
    EXPECT_EQ(SettingsManager::instance->MainSettings().productName, "Cupcake Bakery");
    // This entry is what makes the back key on Home ask about leaving instead of changing scene.
    EXPECT_EQ(SettingsManager::instance->ExtraSettings().nameBackScene.Find("Home")->backScene, "AndroidDialog");
    // The extra settings reached the other managers before the splash's first frame.
    ASSERT_NE(BackgroundMusic::instance, nullptr);
    ASSERT_NE(SoundManager::instance, nullptr);
    ASSERT_NE(LocalizationManager::instance, nullptr);
    EXPECT_NE(BackgroundMusic::instance->bgMusics.Find("Home"), nullptr);
    EXPECT_NE(SoundManager::instance->soundsEvents.Find("ItemUse"), nullptr);
    EXPECT_EQ(LocalizationManager::instance->localizationFonts.size(), 7u);
    EXPECT_EQ(LocalizationManager::instance->GetLocalizedSentence("game_title").sentence.empty(), false);
    // And the home screen brings its music.
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name == "Home"; }, 8));
    h.Frames(2);
    EXPECT_TRUE(BackgroundMusic::instance->audioSource->isPlaying());
    EXPECT_EQ(BackgroundMusic::instance->audioSource->clip->name(), "HomeMusic");
}

TEST(StartUp, WithoutItsSplashTheGameGoesOnToHome) {
    Harness h;
    // Replaces the whole list, with a name that has no file in the splash's place. The two log
    // lines below show that it was tried before Home came.
    engine::SceneManager::SetBuildList({"Start", "NoSuchSplash", "Home"});
    ASSERT_TRUE(h.LoadScene("Start"));
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name == "Home"; }, 2));
    EXPECT_TRUE(engine::Log::Contains("Scene 'NoSuchSplash' couldn't be loaded: no such file"));
    EXPECT_TRUE(engine::Log::Contains("Loader: the splash couldn't be loaded; going on to [Home]"));
}

TEST(StartUp, ALoaderInAnotherSceneCreatesTheManagersAndStaysThere) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("TestB"));
    // Time for a wrongly started change to the splash to show itself.
    h.RunSeconds(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "TestB");
    EXPECT_NE(SettingsManager::instance, nullptr);
    EXPECT_NE(ScreenLoader::instance, nullptr);
}

TEST(StartUp, TheExtraPersistentObjectsAreMadeOncePerRunWhateverTheLoadersThatFollow) {
    // The second pass has a new harness but the same process, so static state left by the first
    // pass would come to light.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Harness h;
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        h.Frames(1);
        // Every later scene holds a loader too; none of them may make the extra objects again.
        auto extra = std::make_shared<GameExtraSettings>(SettingsManager::instance->ExtraSettings());
        // The list is changed on a copy, so the settings object that the manager already holds
        // keeps its own.
        extra->persistentObjects = {engine::Template::Load("MeboCore/Prefabs/PillButton")};
        ASSERT_TRUE(extra->persistentObjects[0]);
        // Swapped in after TestA's loader has run, so only the loaders of later scenes could act
        // on it.
        SettingsManager::instance->_extraSettings = extra;
        const std::string made = extra->persistentObjects[0].root()->name;
        for (const char* scene : {"TestB", "TestC"}) {
            ASSERT_TRUE(h.LoadScene(scene));
            h.Frames(2);
            EXPECT_EQ(engine::SceneManager::GetActiveScene()->FindRoot(made), nullptr) << scene;
        }
    }
}

// The first manager must win: it stays the instance, and the asset pointer it holds must be the
// same as before the second one came.
TEST(StartUp, ASecondSettingsManagerDestroysItselfAndTheFirstKeepsItsAssets) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("TestA"));
    h.Frames(1);
    SettingsManager* first = SettingsManager::instance;
    auto assets = first->_settings;
    engine::Template t = engine::Template::Load("MeboCore/Managers/SettingsManager");
    engine::Ref<engine::Object> second = engine::Object::Instantiate(*t.root());
    // Logged during the instantiation itself, as no frame has run yet.
    EXPECT_TRUE(engine::Log::Contains("A second SettingsManager"));
    // The second manager marks itself for destruction, which takes effect with the frame.
    h.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(SettingsManager::instance, first);
    EXPECT_EQ(first->_settings, assets);
    EXPECT_EQ(CountPersistent("SettingsManager"), 1);
}

// A singleton with nothing of its own but a count of its destructions, used to follow one through
// its life.
class Counter : public LazySingleton<Counter> {
    ENGINE_COMPONENT(Counter)
public:
    // Static, so it carries over between tests. Compare it with a value read beforehand, not with
    // zero.
    static inline int destructions = 0;

protected:
    // Passes the call on to the base, whose own handling this override would otherwise replace.
    void onDestruction() override {
        ++destructions;
        LazySingleton<Counter>::onDestruction();
    }
};
ENGINE_REGISTER_COMPONENT(Counter);

TEST(LazySingleton, ReadingTheInstanceCreatesOneObjectNamedAfterTheType) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("TestA"));
    // Must come before the first read of instance(), since that read creates the object. It shows
    // that a singleton not yet made also counts as destroyed.
    EXPECT_TRUE(Counter::IsDestroyed());
    Counter* c = Counter::instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->object()->name, "Counter");
    EXPECT_EQ(Counter::instance(), c);
    EXPECT_TRUE(Counter::HasInstance());
    int named = 0;
    // The new object is a root of the active scene, not of the persistent one. The count shows
    // that the repeated reads above made no second one.
    for (engine::Object* o : engine::SceneManager::GetActiveScene()->GetRootObjects()) named += o->name == "Counter";
    EXPECT_EQ(named, 1);
    const int before = Counter::destructions;
    engine::Object::Destroy(c->object());
    h.Frames(1);
    EXPECT_EQ(Counter::destructions, before + 1);
    EXPECT_TRUE(Counter::IsDestroyed());
}

TEST(LazySingleton, AnExistingComponentIsFoundRatherThanMade) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("TestA"));
    engine::Object* holder = engine::Object::Create("Holder");
    // Added before anything reads the instance, so the first read has a component to find.
    Counter* placed = holder->AddComponent<Counter>();
    EXPECT_EQ(Counter::instance(), placed);
}

// The shape follows width divided by height, and the limits belong to the more extreme shape.
// 1600x1000 is 1.6 and Wide, while 1599x1000 falls just short and is a LandscapeTablet; 625x1000
// is 0.625 and Tall, while 626x1000 is a PortraitTablet.
TEST(ScreenShape, ThresholdsAndOrientation) {
    struct Case {
        int w, h;
        ScreenType type;
    };
    const Case cases[] = {
        {1600, 1000, ScreenType::Wide},      {2000, 1000, ScreenType::VeryWide}, {1599, 1000, ScreenType::LandscapeTablet},
        {1024, 768, ScreenType::LandscapeTablet}, {2400, 1080, ScreenType::VeryWide},
        {625, 1000, ScreenType::Tall},       {500, 1000, ScreenType::VeryTall},  {626, 1000, ScreenType::PortraitTablet},
        {1080, 1920, ScreenType::Tall},      {1000, 1000, ScreenType::PortraitTablet},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ScreenTypeOf(c.w, c.h), c.type) << c.w << "x" << c.h;

    Harness::Options tall;
    tall.width = 1080;
    tall.height = 1920;
    Harness h(tall);
    EXPECT_TRUE(Utils::IsPortrait());
    EXPECT_TRUE(Utils::IsTallScreen());
    EXPECT_FALSE(Utils::IsVeryTallScreen());
    EXPECT_EQ(Utils::GetScreenType(), ScreenType::Tall);
    // The size changes while the harness runs, so the helpers must read it anew and not remember
    // the first answer. The table above still sorts a square under PortraitTablet.
    engine::Screen::SetSize(1000, 1000);
    EXPECT_FALSE(Utils::IsPortrait());
    EXPECT_FALSE(Utils::IsLandscape()) << "a square screen is neither";
    engine::Screen::SetSize(2400, 1080);
    // 2400 by 1080 is about 2.22, and a very wide screen counts as wide too.
    EXPECT_TRUE(Utils::IsLandscape() && Utils::IsWideScreen() && Utils::IsVeryWideScreen());
}

}  // namespace
