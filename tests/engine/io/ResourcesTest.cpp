/*
 * Checks how long pictures, atlases and templates stay cached, what is decoded ahead of a scene,
 * and at which size SVGs are rasterised for a given screen. The lifetime tests hold weak pointers
 * to see what goes and shared pointers to see what stays, then change scene or drop what is
 * unheld. The prefetch tests watch the raster cache's counts, which must stand still once a
 * picture has been decoded ahead. The size tests build a new harness for each screen, because its
 * options fix the width and height.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../TestScenes.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/io/RasterCache.h"
#include "engine/io/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

constexpr const char* kCatAtlas = "MeboCore/Art/Splash/CatAtlas";
// A picture read from its disk entry counts as well as one made anew, so an unchanged sum means
// that no work reached the raster cache at all.
int Rasterised() { return RasterCache::hits() + RasterCache::misses(); }

TEST(ResourcesTest, ASceneChangeLetsGoOfWhatOnlyTheCachesHold) {
    Harness h;
    ASSERT_TRUE(h.LoadScene("CompanySplash"));
    // The returned shared pointer ends with this statement, so from here on only the caches keep
    // the atlas alive.
    std::weak_ptr<const SpriteAtlas> atlas = Resources::LoadAtlas(kCatAtlas);
    ASSERT_FALSE(atlas.expired());
    std::weak_ptr<const Sprite> frame = atlas.lock()->GetSprite("cat_jump0001");
    std::weak_ptr<const Texture> texture = frame.lock()->texture;
    // What a survivor holds: a picture and a template.
    const SpritePtr kept = Resources::LoadSprite("MeboCore/Art/Splash/letter_M");
    // Held across the scene change together with `kept`. Anything else loaded here is watched
    // through weak pointers, which keep nothing alive.
    const Template window = Template::Load("MeboCore/Windows/RateUs");
    ASSERT_TRUE(kept && window);

    ASSERT_TRUE(h.LoadScene("Home"));
    EXPECT_TRUE(atlas.expired());
    EXPECT_TRUE(frame.expired());
    EXPECT_TRUE(texture.expired()) << "the texture goes with its last holder";
    // Compares pointers: the held picture must still be the cached one, not an equal copy loaded a
    // second time.
    EXPECT_EQ(Resources::LoadSprite("MeboCore/Art/Splash/letter_M"), kept);
    EXPECT_EQ(Template::Load("MeboCore/Windows/RateUs"), window);
    EXPECT_EQ(window.root()->name, "RateUs");
    // Home's own pictures stay with Home.
    const Image* title = h.Get<Image>("Canvas/Screen/Title");
    ASSERT_NE(title, nullptr);
    // The scene's image and a fresh load share one sprite, so the scene's own pictures were not
    // dropped and made twice.
    EXPECT_EQ(Resources::LoadSprite("Art/Home/title"), title->sprite);
}

// Notes, as the scene it belongs to is built, whether a picture is still alive.
class PictureProbe : public Component {
    ENGINE_COMPONENT(PictureProbe)
public:
    // Static, because the scene creates the component itself and the test has no instance to hand
    // the picture to.
    static inline std::weak_ptr<const Sprite> watched;
    // Starts as true so that the test fails if Awake never runs; only a probe that was really
    // built and found the picture gone can set it to false.
    static inline bool aliveAtBuild = true;

protected:
    void Awake() override { aliveAtBuild = !watched.expired(); }
};
ENGINE_REGISTER_COMPONENT(PictureProbe);

// Two pictures are loaded under the old scene and held by nobody. They differ only in that the new
// scene names one of them.
TEST(ResourcesTest, ASingleLoadLetsGoOfWhatOnlyTheOldScenesHeldBeforeItBuilds) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("TestA"));
    // Must be set before the Probe scene loads, since the probe looks at it while that scene is
    // being built.
    PictureProbe::watched = Resources::LoadSprite("MeboCore/Art/Splash/letter_M");
    std::weak_ptr<const Sprite> named = Resources::LoadSprite("Art/Home/title");
    ASSERT_FALSE(PictureProbe::watched.expired());
    ASSERT_TRUE(h.LoadScene("Probe"));
    EXPECT_FALSE(PictureProbe::aliveAtBuild) << "the old scene's picture made room before the new scene was built";
    EXPECT_FALSE(named.expired()) << "a picture the new scene names is kept for it";
    EXPECT_EQ(h.Get<Image>("Canvas/Title")->sprite, named.lock());
}

TEST(ResourcesTest, TheWalkOfALoadingSceneKeepsTheTemplatesItNamesForIt) {
    Harness h;
    // Two loads without real scenes: `before` plays the one that is gone, `loading` the one being
    // read.
    const uint64_t before = ResourceScope::NewLoad(), loading = ResourceScope::NewLoad();
    {
        // The scope lasts until the closing brace, so both templates are charged to `before`. The
        // results are not kept, which leaves the cache as their only holder.
        ResourceScope::Enter scope(before);
        ASSERT_TRUE(Template::Load("MeboCore/Prefabs/CloseButton"));
        ASSERT_TRUE(Template::Load("MeboCore/Prefabs/PillButton"));
    }
    {
        ResourceScope::Enter scope(loading);
        // Names only CloseButton, which was already cached under the other load. The walk must
        // claim it for `loading` although there is nothing left to read.
        Resources::PrefetchPictures(Json::array({"MeboCore/Prefabs/CloseButton"}));
    }
    // Leaves `before` out, so what belongs to it alone may go at the release that follows. The
    // order matters: ReleaseUnused judges by this list.
    ResourceScope::SetLoaded({loading}, loading);
    ResourceScope::ReleaseUnused();
    EXPECT_TRUE(Template::Claim("MeboCore/Prefabs/CloseButton")) << "named by the loading scene";
    EXPECT_FALSE(Template::Claim("MeboCore/Prefabs/PillButton")) << "named by nothing loaded";
}

TEST(ResourcesTest, LowMemoryDropsWhatNothingHoldsEvenOfTheLoadedScene) {
    Harness h;
    ASSERT_TRUE(h.LoadScene("Home"));
    std::weak_ptr<const Sprite> unheld = Resources::LoadSprite("MeboCore/Art/UI/icon_terms");
    const SpritePtr held = Resources::LoadSprite("MeboCore/Art/UI/icon_about");
    ASSERT_FALSE(unheld.expired());
    // Read before the drop; the check below asks only for fewer, since templates that something
    // still holds may remain.
    const size_t templates = Template::cachedCount();
    ResourceScope::DropUnheld();
    EXPECT_TRUE(unheld.expired());
    EXPECT_EQ(Resources::LoadSprite("MeboCore/Art/UI/icon_about"), held);
    EXPECT_LT(Template::cachedCount(), templates);
    // The scene's image holds this sprite, so the drop leaves it cached and the load returns the
    // very same one.
    EXPECT_EQ(Resources::LoadSprite("Art/Home/title"), h.Get<Image>("Canvas/Screen/Title")->sprite);
    h.Frames(2);  // the scene goes on drawing
}

TEST(ResourcesTest, PrefetchDecodesWhatTheFileItsTemplatesAndTheWindowsName) {
    Harness h;
    Json home;
    std::string error;
    // Reads the scene's file without loading the scene, so whatever is decoded below comes from
    // the prefetch calls alone.
    ASSERT_TRUE(scenefile::ReadJsonFile(Assets::Find("Scenes/Home", {".json"}), home, error)) << error;
    Resources::PrefetchWithEveryScene("MeboCore/Windows");
    Resources::PrefetchPictures(home);
    // Taken after both prefetches. A load that had to rasterise or read a disk entry would raise
    // it, and the message then names the picture.
    const int before = Rasterised();
    for (const char* path : {"Art/Home/title",                          // the scene's own
                             "MeboCore/Art/UI/icon_star",               // a template's
                             "MeboCore/Art/UI/button_round_small_normal",  // a template's template's
                             "MeboCore/Art/UI/rateus_heart_cupcake"}) {  // a window's
        EXPECT_NE(Resources::LoadSprite(path), nullptr) << path;
        EXPECT_EQ(Rasterised(), before) << path << " was decoded ahead";
    }
}

// While a scene loads, the frame thread turns what was decoded ahead into textures a few at a
// time, so building the scene finds them made.
TEST(ResourcesTest, PicturesDecodedAheadBecomeTexturesWithinEachFramesBudget) {
    Harness h;
    Json home;
    std::string error;
    ASSERT_TRUE(scenefile::ReadJsonFile(Assets::Find("Scenes/Home", {".json"}), home, error)) << error;
    Resources::PrefetchPictures(home);
    const size_t ready = Resources::readyPictureCount();
    // At least two are needed: the zero budget uses up one, and something must remain for the
    // second call.
    ASSERT_GT(ready, 1u);
    Resources::UploadReady(0);
    EXPECT_EQ(Resources::readyPictureCount(), ready - 1) << "a budget of nothing still makes one";
    // Already includes the texture made under the zero budget. With 5 ready at first, 4 are left,
    // and the large budget must add exactly those 4.
    const size_t textures = Resources::cachedPictureCount();
    Resources::UploadReady(1e6);
    EXPECT_EQ(Resources::readyPictureCount(), 0u);
    EXPECT_EQ(Resources::cachedPictureCount(), textures + ready - 1);
    const int before = Rasterised();
    EXPECT_NE(Resources::LoadSprite("Art/Home/title"), nullptr);
    EXPECT_EQ(Resources::cachedPictureCount(), textures + ready - 1) << "already made";
    EXPECT_EQ(Rasterised(), before);
    Resources::UploadReady(1e6);  // nothing left: a no-op
}

TEST(ResourcesTest, AnAtlasOnACanvasIsRasterisedAtTheSizeTheScreenShows) {
    struct Case {
        int width, height, side;
    };
    // The side is a quarter of the screen's height, whatever the width: 1024 gives 256, 768 gives
    // 192 and 1000 gives 250.
    for (const Case c : {Case{472, 1024, 256}, Case{945, 2048, 512}, Case{1024, 768, 192}, Case{600, 1000, 250}}) {
        Harness::Options o;
        o.width = c.width, o.height = c.height;
        Harness h(o);
        const SpriteAtlasPtr atlas = Resources::LoadAtlas(kCatAtlas);
        ASSERT_NE(atlas, nullptr);
        const SpritePtr frame = atlas->GetSprite("cat_peaking0001");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->texture->width(), c.side) << c.width << "x" << c.height;
        // Fewer pixels must be matched by fewer pixels per unit. A frame 256 pixels wide comes to
        // 512 only at 50 pixels per unit: 256 × 100 / 50.
        EXPECT_NEAR(frame->size().x * 100 / frame->pixelsPerUnit, 512, 0.01) << "the same size in units";
        // An asked scale of 1 gives the full 512 on every screen, although the same atlas was just
        // loaded at the screen's scale.
        EXPECT_EQ(Resources::LoadAtlas(kCatAtlas, 1)->GetSprite("cat_peaking0001")->texture->width(), 512);
    }
}

// A folder's pictures on its canvas are rasterised at the canvas's scale, and a background that
// covers the screen at the smallest size that covers it; each keeps its size on screen.
TEST(ResourcesTest, PicturesAreRasterisedAtTheSizeTheScreenShowsThem) {
    struct Case {
        int width, height;
        int button, background;  // texture widths: a 360 px round button, a 2048 px background
    };
    // The button scales with height / 2048 and is rounded: 360 × 768 / 2048 = 135, and 360 × 500 /
    // 2048 = 87.9 gives 88. The background is as wide as the screen's longer side, so 600 × 1000
    // gives 1000.
    for (const Case c : {Case{472, 1024, 180, 1024}, Case{500, 500, 88, 500}, Case{1024, 768, 135, 1024},
                         Case{600, 1000, 176, 1000}}) {
        Harness::Options o;
        o.width = c.width, o.height = c.height;
        Harness h(o);
        const SpritePtr button = Resources::LoadSprite("MeboCore/Art/UI/button_round_green_normal");
        const SpritePtr background = Resources::LoadSprite("MeboCore/Art/Splash/splash_background");
        ASSERT_TRUE(button && background);
        EXPECT_EQ(button->texture->width(), c.button) << c.width << "x" << c.height;
        EXPECT_EQ(background->texture->width(), c.background) << c.width << "x" << c.height;
        EXPECT_NEAR(button->size().x * 100 / button->pixelsPerUnit, 360, 0.01) << "the same size in units";
        EXPECT_NEAR(background->size().x * 100 / background->pixelsPerUnit, 2048, 0.01);
        EXPECT_EQ(Resources::LoadSprite("MeboCore/Art/UI/button_round_green_normal", 1)->texture->width(), 360)
            << "an asked scale still wins";
    }
}

// Sprite settings listing more sprites or exclusions than a folder holds are left out with a
// line naming the file; the folder's pictures load as if the member were absent.
TEST(ResourcesTest, SpriteSettingsListingMoreThanAFolderHoldsAreLeftOut) {
    // Both members are tried at the limit and one past it: 4096 is still read, 4097 is not.
    struct Case {
        const char* member;
        int count;
        bool read;
    } cases[] = {{"sprites", 4096, true}, {"sprites", 4097, false}, {"exclude", 4096, true}, {"exclude", 4097, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.count));
        Harness h;
        const std::string root = h.dataDir() + "/assets", folder = root + "/Many";
        std::filesystem::create_directories(folder);
        for (const char* name : {"dot", "other"})
            std::ofstream(folder + "/" + name + ".svg")
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
        // "dot" first: with the member read it is pivoted at a corner, or left out of the atlas.
        const bool sprites = std::string(c.member) == "sprites";
        std::string list = sprites ? R"("dot": {"pivot": [0, 1]})" : R"("dot")";
        // Starts at 1 because "dot" is already in the list, so the total is exactly `count`. The
        // names s1, s2 and so on match no picture in the folder.
        for (int i = 1; i < c.count; ++i) list += ", \"s" + std::to_string(i) + (sprites ? "\": {}" : "\"");
        std::ofstream(folder + "/sprites.json") << R"({"atlas": "Many/Atlas", ")" << c.member << "\": "
                                                << (sprites ? "{" : "[") << list << (sprites ? "}}" : "]}");
        // Comes before the loads, which find the folder "Many" only through this root.
        Assets::AddSearchRoot(root);
        Log::Clear();

        const SpritePtr dot = Resources::LoadSprite("Many/dot");
        const SpriteAtlasPtr atlas = Resources::LoadAtlas("Many/Atlas");
        ASSERT_TRUE(dot && atlas);
        EXPECT_TRUE(atlas->GetSprite("other"));
        const std::string logged = "The field [" + std::string(c.member) + "] in " + folder + "/sprites.json lists " +
                                   std::to_string(c.count) + (sprites ? " sprites" : " names") +
                                   ", more than the 4096 of a folder; it keeps its default";
        // The line must appear when the member is refused and must be absent when it is read, so
        // one comparison covers both.
        EXPECT_EQ(Log::Contains(logged), !c.read) << logged;
        if (sprites) {
            // The corner pivot [0, 1] gives x = 0; with the member left out the pivot stays at the
            // centre, 0.5.
            EXPECT_EQ(dot->pivot.x, c.read ? 0.f : 0.5f);
        } else {
            // An exclusion concerns the atlas only: "dot" still loads as a picture of its own, as
            // asserted above, in every case.
            EXPECT_EQ(atlas->GetSprite("dot") == nullptr, c.read);
        }
        // Each case adds a root with a "Many" folder of its own, so the old root has to go before
        // the next case looks there.
        Assets::ClearSearchRoots();
    }
}

}  // namespace
