/*
 * Drives the Home scene through a headless-style harness and checks the promotion window, the Home
 * button that opens it and the banners inside it. Most tests share a fixture that writes a browser
 * script and a list of installed games into the harness's data folder, then loads Home and waits
 * for the catalogue manager to be ready. From there, taps, simulated time, app pauses and screen
 * sizes go in, and object state, the log and the file of opened links are read back. The layout
 * table is checked without any scene, and the mirrored and no-catalogue tests build their own
 * harness because their settings must be in place before Home loads.
 */
#include "promo/MoreGames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/ui/Button.h"
#include "engine/io/Prefs.h"
#include "frame/Constants.h"
#include "frame/UniversalRectTransfromToScreen.h"
#include "frame/WindowManager.h"
#include "localization/SystemLanguage.h"
#include "promo/MoreGamesButton.h"
#include "promo/MoreGamesManager.h"
#include "promo/WideBanner.h"

using namespace MeboCore;
using engine::Harness;
using engine::Vec2;

namespace {

// Scene paths from the root down; banner paths are built on the second by appending "/Banner" and
// an index, so renaming a node in the window's template breaks the lookups.
const std::string kWindow = "WindowManager/MoreGames";
const std::string kBanners = kWindow + "/Panel/Scroll/Viewport/Content/Banners";

// Home with the shipped catalogue, on a fresh data folder where one game is installed (and
// starts with a harmless command) and links go to a recorder instead of the browser.
struct MoreGamesWindowTest : ::testing::Test {
    Harness h;
    std::string recorded;
    // The script and the installed list are written before Home loads, so they are there from the
    // scene's first frame. A failed ASSERT here makes GoogleTest skip the test body, so tests may
    // use the manager without checking it.
    void SetUp() override {
        recorded = h.dataDir() + "/opened.txt";
        const std::string browser = h.dataDir() + "/browser.sh";
        // The script appends its first argument as one line to the recorder file. The temporary
        // stream closes at the end of the statement, so the script is complete before it is made
        // executable.
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << recorded << "'\n";
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
        engine::Device::SetBrowserCommand(browser);
        Install({"com.mebo.bubblefish"});
        ASSERT_TRUE(h.LoadScene("Home"));
        ASSERT_TRUE(h.RunUntil([] { return MoreGamesManager::instance && MoreGamesManager::instance->IsReady(); }));
    }
    // The browser command is set through a static call and so outlives the fixture's harness;
    // without this, later tests would still point at a script in this test's folder.
    void TearDown() override { engine::Device::SetBrowserCommand("xdg-open"); }
    // Rewrites the whole file, so a caller must repeat the packages that stay installed. For
    // packages a and b it writes { "installed": ["a", "b"], "launch": {"a": ["/bin/true"], "b":
    // ["/bin/true"]} }. Names go in unescaped, so they must hold no quotes or backslashes.
    void Install(const std::vector<std::string>& packages) {
        std::ofstream out(h.dataDir() + "/installed_games.json");
        out << "{ \"installed\": [";
        for (size_t i = 0; i < packages.size(); ++i) out << (i ? ", " : "") << '"' << packages[i] << '"';
        out << "], \"launch\": {";
        for (size_t i = 0; i < packages.size(); ++i) out << (i ? ", " : "") << '"' << packages[i] << "\": [\"/bin/true\"]";
        out << "} }";
    }
    // Gives every link opened so far. Before the first one the file does not exist, the read fails
    // quietly and the result is an empty string, which tests use to show that nothing was opened.
    std::string Opened() const {
        std::ifstream in(recorded);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Returns a list by value, so a test keeps the order and the install state as they were at the
    // time of the call.
    std::vector<GameParams> Games() const { return MoreGamesManager::instance->GetActivePromoGames(); }
    WideBanner* Banner(size_t i) const { return h.Get<WideBanner>(kBanners + "/Banner" + std::to_string(i)); }
    // Yields null both when the window manager refuses to open the window and when it returns a
    // window of another type, so callers that use the result check it first.
    MoreGames* Open() {
        Window* w = WindowManager::instance->OpenWindow("MoreGames");
        h.RunSeconds(0.6);  // the opening animation
        return dynamic_cast<MoreGames*>(w);
    }
};

TEST_F(MoreGamesWindowTest, TheHomeButtonSlidesInWithAGamesIconAndOpensOneBannerPerGameInTheCataloguesOrder) {
    engine::Object* button = h.Find("HomeOverlay/MoreGamesButton");
    ASSERT_NE(button, nullptr);
    auto* more = button->GetComponent<MoreGamesButton>();
    // Both conditions are needed: before the picture arrives there may be no tween either, so
    // waiting for the tween alone could end before the slide has begun.
    ASSERT_TRUE(h.RunUntil([&] { return more->hasGamePicture() && !engine::Tweens::IsTweening(button); }, 3));
    EXPECT_NEAR(button->transform.anchoredPosition.x, -40, 0.5f) << "back in its place after sliding in";
    EXPECT_NEAR(button->transform.anchoredPosition.y, 60, 0.5f);
    const std::vector<GameParams> games = Games();
    ASSERT_GE(games.size(), 4u);
    bool shown = false;
    // Textures are compared rather than sprites, so the button may wrap the same picture in a
    // sprite of its own. Any listed game will do, as the test does not fix which one is shown.
    for (const GameParams& g : games)
        shown |= g.GetIconSprite() && more->moreGamesImage->sprite->texture == g.GetIconSprite()->texture;
    EXPECT_TRUE(shown) << "the icon of one of the listed games";

    ASSERT_TRUE(h.Tap("HomeOverlay/MoreGamesButton"));
    h.RunSeconds(0.6);
    auto* window = h.Get<MoreGames>(kWindow);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->bannerCount(), int(games.size()));
    EXPECT_TRUE(games.back().isInstalled) << "the installed game is listed last";
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(games[i].gameTitle);
        WideBanner* banner = Banner(i);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->_gameId, games[i].gameId);
        EXPECT_EQ(banner->gameTitle->text, games[i].gameTitle);
        // The sprite index follows the install state: 0 for a game still to be fetched, 1 for an
        // installed one.
        EXPECT_EQ(banner->btnGetFreeImage->sprite, banner->btnGetFreeSprites[games[i].isInstalled ? 1 : 0]);
        // The tag's width follows the title's text: a title 200 wide needs a tag 258 wide.
        EXPECT_NEAR(banner->bannerNameTag->transform.size().x, banner->gameTitle->preferredWidth() + 58, 0.5f);
        EXPECT_EQ(banner->maskImage->sprite, window->currentMask());
        EXPECT_TRUE(banner->bannerImage->sprite) << "the game's wide picture";
    }
}

TEST_F(MoreGamesWindowTest, ABannerAsksAGrownUpBeforeTheStoreAndStartsAnInstalledGameAtOnce) {
    MoreGames* window = Open();
    ASSERT_NE(window, nullptr);
    // Once the opening animation is over, the list scrolls elastically and the animator is off, so
    // it no longer drives the window.
    EXPECT_EQ(window->scrollRect->movementType, engine::MovementType::Elastic) << "after the opening animation";
    EXPECT_FALSE(window->object()->GetComponent<engine::Animator>()->enabled());
    const std::vector<GameParams> games = Games();
    ParentalControl* gate = WindowManager::instance->parentalControl.get();

    ASSERT_TRUE(h.Tap(kBanners + "/Banner0"));
    ASSERT_FALSE(games[0].isInstalled);
    EXPECT_TRUE(gate->IsShowing()) << "the gate comes before a store page";
    EXPECT_EQ(Opened(), "");
    // The answer index is read only now, with the gate showing, so it belongs to the question on
    // screen.
    ASSERT_TRUE(h.Tap("WindowManager/ParentalControl/Window/Answers/Answer" + std::to_string(gate->correctAnswerIndex())));
    h.RunSeconds(1);
    EXPECT_NE(Opened().find("store/apps/details?id=" + games[0].androidStoreId), std::string::npos) << Opened();

    const size_t last = games.size() - 1;
    ASSERT_TRUE(games[last].isInstalled);
    // Emptying the log first ensures that the launch line found below comes from this tap.
    engine::Log::Clear();
    h.RunSeconds(1);
    ASSERT_TRUE(h.Tap(kBanners + "/Banner" + std::to_string(last)));
    EXPECT_FALSE(gate->IsShowing()) << "an installed game starts without the gate";
    EXPECT_TRUE(engine::Log::Contains("Launched the installed game [" + games[last].androidStoreId + "]"));
}

TEST_F(MoreGamesWindowTest, ABannersButtonFollowsAnInstallMadeWhileTheGameWasAway) {
    Open();
    const std::vector<GameParams> games = Games();
    WideBanner* first = Banner(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->btnGetFreeImage->sprite, first->btnGetFreeSprites[0]);
    // The child leaves for the store, installs the first game and comes back.
    engine::World::ApplicationPause(true);
    h.RunSeconds(0.3);
    // The install happens between pause and resume, and the earlier package is listed again
    // because the file is replaced as a whole.
    Install({"com.mebo.bubblefish", games[0].androidStoreId});
    engine::World::ApplicationPause(false);
    // The two waits bracket the refresh: the old sprite must still be there 0.05 s after the
    // return, and the new one by 0.25 s.
    h.RunSeconds(0.05);
    EXPECT_EQ(first->btnGetFreeImage->sprite, first->btnGetFreeSprites[0]) << "not before the short delay";
    h.RunSeconds(0.2);
    EXPECT_EQ(first->btnGetFreeImage->sprite, first->btnGetFreeSprites[1]);
}

TEST_F(MoreGamesWindowTest, AtMostFifteenBannersAndALayoutAgainWhenTheScreenChangesShape) {
    MoreGames* window = Open();
    ASSERT_NE(window, nullptr);
    const GameParams one = Games().front();
    // Twenty copies of one game exceed the limit of fifteen, and also show that duplicates are not
    // merged. The exact child count after one frame proves that the banners made on opening are
    // gone too.
    window->CreateBanners(std::vector<GameParams>(20, one));
    h.Frames(1);
    EXPECT_EQ(window->bannerCount(), 15);
    EXPECT_EQ(h.Find(kBanners)->children().size(), 15u);

    auto* grid = window->bannerGridLayoutGroup.get();
    EXPECT_EQ(grid->constraint, engine::GridConstraint::Flexible);
    // No frame runs between the size change and the checks, so the window must lay itself out
    // again within this call.
    engine::Screen::SetSize(1920, 1080);
    EXPECT_EQ(grid->constraint, engine::GridConstraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount, 2);
    EXPECT_NEAR(grid->cellSize.x, 695.1f, 1e-3f);
    EXPECT_EQ(window->contentLayoutGroup->padding.top, 239);
    const float portraitDensity = 250, wideDensity = 350;
    // The mask in use is measured against the template sprite: density 350 gives a ratio of 3.5,
    // and density 250 gives 2.5 after the turn back to portrait.
    EXPECT_NEAR(window->currentMask()->pixelsPerUnit / window->maskSprite->pixelsPerUnit,
                wideDensity / 100, 1e-3f);
    EXPECT_EQ(Banner(0)->maskImage->sprite, window->currentMask());
    engine::Screen::SetSize(472, 1024);
    EXPECT_NEAR(window->currentMask()->pixelsPerUnit / window->maskSprite->pixelsPerUnit,
                portraitDensity / 100, 1e-3f);
    EXPECT_EQ(grid->constraint, engine::GridConstraint::Flexible);
}

// Beside a screen-shape component the button starts from where that component puts it, not
// from where the template had it.
TEST_F(MoreGamesWindowTest, BesideAScreenShapeComponentTheButtonSlidesBackToThePlaceItWasGiven) {
    engine::Object* overlay = h.Find("HomeOverlay");
    ASSERT_NE(overlay, nullptr);
    engine::Object* o = engine::Object::Create("Placed", overlay);
    o->transform.isRect = true;
    o->transform.sizeDelta = {200, 200};
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::Button>();
    auto* placer = o->AddComponent<UniversalRectTransfromToScreen>();
    placer->_positionVeryTall = {30, -400};
    auto* more = o->AddComponent<MoreGamesButton>();
    more->moreGamesImage = o->GetComponent<engine::Image>();
    more->animateInOffset = {300, 0};
    // Already false right after the component is added beside the placer, before any frame has
    // run.
    EXPECT_FALSE(more->_initOnStart);
    ASSERT_TRUE(h.RunUntil([&] { return more->hasGamePicture() && !engine::Tweens::IsTweening(o); }, 3));
    EXPECT_NEAR(o->transform.anchoredPosition.x, 30, 0.5f);
    EXPECT_NEAR(o->transform.anchoredPosition.y, -400, 0.5f);
}

// A button at the left edge (where a right-to-left layout moves the home tile) waits beyond
// that edge and slides in from it; one at the right edge comes from the right.
TEST_F(MoreGamesWindowTest, TheButtonSlidesInFromTheEdgeItStandsAt) {
    engine::Object* overlay = h.Find("HomeOverlay");
    ASSERT_NE(overlay, nullptr);
    for (const float edge : {0.f, 1.f}) {
        SCOPED_TRACE(edge);
        engine::Object* o = engine::Object::Create("Edge", overlay);
        o->transform.isRect = true;
        o->transform.anchorMin = o->transform.anchorMax = {edge, 0};
        o->transform.anchoredPosition = {edge == 0 ? 40.f : -40.f, 60};
        o->transform.sizeDelta = {200, 200};
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>();
        auto* more = o->AddComponent<MoreGamesButton>();
        more->moreGamesImage = o->GetComponent<engine::Image>();
        more->animateInOffset = {300, 0};
        h.Frames(1);
        // The same offset of 300 is applied away from the screen: at the left edge 40 - 300 =
        // -260, at the right edge -40 + 300 = 260.
        const float outside = edge == 0 ? 40.f - 300 : -40.f + 300;
        EXPECT_NEAR(o->transform.anchoredPosition.x, outside, 0.5f) << "waiting beyond its own edge";
        ASSERT_TRUE(h.RunUntil([&] { return more->hasGamePicture() && !engine::Tweens::IsTweening(o); }, 3));
        EXPECT_NEAR(o->transform.anchoredPosition.x, edge == 0 ? 40.f : -40.f, 0.5f);
    }
}

TEST(MoreGamesLayout, EachScreenClassHasItsCellsPaddingSpacingScaleAndDensity) {
    const struct {
        int w, h;
        Vec2 cell;
        // 0 means no fixed column count. In the table, 2 appears only where the width exceeds the
        // height, so the square screen falls on the portrait side.
        int columns;
        float imageScale, density;
        int topPadding;
    } cases[] = {
        {472, 1024, {830.81f, 299.945f}, 0, 0.9f, 250, 253},   // very tall phone
        {1080, 1920, {844.05f, 304.725f}, 0, 0.9f, 250, 239},  // 9:16
        {768, 1024, {853.98f, 308.31f}, 0, 0.9f, 250, 212},    // portrait tablet
        {1920, 1080, {695.1f, 250.95f}, 2, 0.9f, 350, 239},    // 16:9, the worked example
        {2340, 1080, {822.204f, 296.838f}, 2, 0.9f, 250, 253}, // very wide
        {1024, 768, {575.94f, 207.93f}, 2, 0.6f, 400, 212},    // landscape tablet
        {1000, 1000, {853.98f, 308.31f}, 0, 0.9f, 250, 176},   // square: the portrait table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const MoreGames::Layout l = MoreGames::LayoutFor(c.w, c.h);
        EXPECT_NEAR(l.cellSize.x, c.cell.x, 1e-3f);
        EXPECT_NEAR(l.cellSize.y, c.cell.y, 1e-3f);
        EXPECT_EQ(l.fixedColumns, c.columns);
        EXPECT_FLOAT_EQ(l.imageScale, c.imageScale);
        EXPECT_FLOAT_EQ(l.maskDensity, c.density);
        EXPECT_EQ(l.contentTopPadding, c.topPadding);
    }
    const MoreGames::Layout wide = MoreGames::LayoutFor(2340, 1080);
    EXPECT_EQ(wide.padding.right, 15);
    EXPECT_EQ(wide.padding.top, 24);
    EXPECT_FLOAT_EQ(wide.spacing.y, 50);
}

// In Hebrew the window mirrors as the others do: the close button in the top left corner, the
// list starting at the right, and on each banner the name tag and the badge swapped; in English
// it stays as drawn.
TEST(MoreGamesMirrored, HebrewMirrorsTheCloseButtonTheListAndEachBanner) {
    struct Case {
        const char* language;
        bool rtl;
    };
    // Each language gets a new harness, and the preferences are written before Home loads. Two
    // columns put the first two banners side by side, so their x positions tell where the list
    // starts.
    for (const Case c : {Case{"English", false}, Case{"Hebrew", true}}) {
        SCOPED_TRACE(c.language);
        Harness::Options o;
        o.width = 1024, o.height = 768;  // two columns
        Harness h(o);
        if (c.rtl) {
            engine::Prefs::SetString(Constants::PreferenceKeys::COUNTRY, "Israel");
            engine::Prefs::SetInt(Constants::PreferenceKeys::LANGUAGE, int(SystemLanguage::Hebrew));
        }
        ASSERT_TRUE(h.LoadScene("Home"));
        ASSERT_TRUE(h.RunUntil([] { return MoreGamesManager::instance && MoreGamesManager::instance->IsReady(); }));
        ASSERT_NE(WindowManager::instance->OpenWindow("MoreGames"), nullptr);
        h.RunSeconds(1.2);
        // A lambda that returns a value cannot use ASSERT, so a missing object is reported with
        // EXPECT and counted as x = 0 to let the other checks run.
        auto x = [&](const std::string& path) {
            engine::Object* found = h.Find(path);
            EXPECT_NE(found, nullptr) << path;
            return found ? engine::ScreenPointOf(*found).x : 0.f;
        };
        const float middle = x(kWindow + "/Panel");
        const std::string first = kBanners + "/Banner0", second = kBanners + "/Banner1";
        // Comparing each condition with the flag tests both directions at once: true is required
        // in Hebrew, false in English.
        EXPECT_EQ(x(kWindow + "/Panel/CloseButton") < middle, c.rtl) << "the close button's corner";
        EXPECT_EQ(x(first) > x(second), c.rtl) << "where the list starts";
        EXPECT_EQ(x(first + "/NameTag") > x(first + "/Button"), c.rtl) << "the name tag's side";
        EXPECT_EQ(x(first + "/Button") < x(first), c.rtl) << "the badge's side";
    }
}

// Without a catalogue (a server that refuses) the button never gets a picture: it stays out of
// place, still opens nothing, and the game goes on.
TEST(MoreGamesButtonWaits, WithoutACatalogueTheButtonStaysOutOfPlaceAndOpensNothing) {
    // Set before the harness exists, so the manager has the refusing address from the start; the
    // inner block destroys the harness before the override is cleared.
    MoreGamesManager::SetCatalogueBaseOverride("https://127.0.0.1:9/");
    {
        Harness h;
        ASSERT_TRUE(h.LoadScene("Home"));
        // Nothing signals that a picture will not come, so the test waits a fixed time, the same 3
        // seconds that the other tests allow for the slide.
        h.RunSeconds(3);
        engine::Object* button = h.Find("HomeOverlay/MoreGamesButton");
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->GetComponent<MoreGamesButton>()->hasGamePicture());
        // The resting place is -40 and the offset 420, so the button is still waiting at 380.
        EXPECT_NEAR(button->transform.anchoredPosition.x, -40 + 420, 0.5f) << "still out of place";
        EXPECT_EQ(WindowManager::instance->OpenWindow("MoreGames"), nullptr);
    }
    MoreGamesManager::SetCatalogueBaseOverride("");
}

}  // namespace
