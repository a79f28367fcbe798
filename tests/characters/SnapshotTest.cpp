// The end-of-session scene: the more-games offer every few sessions, and the snapshot: what
// the saved picture shows, how a failed save leaves the screen, and the flash and tick that
// answer a saved one.
#include "characters/SnapshotManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../engine/render/RenderTestSupport.h"
#include "../gameplay/GamePlayTestSupport.h"
#include "../support/TouchTargets.h"
#include "engine/io/PixelImage.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "frame/Constants.h"
#include "frame/HomeLayout.h"
#include "frame/ScreenLoader.h"
#include "frame/WindowManager.h"
#include "promo/MoreGamesManager.h"
#include "gameplay/CupCake.h"

namespace {

using engine::Object;
using engine::Ref;

int ErrorCount() {
    const auto& lines = engine::Log::Lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; }));
}

// Ten visits of the scene in a row: the offer opens 0.6 s after the start of the 2nd, 5th and
// 8th, and of the 10th (the 2nd of the next cycle). A count from outside the cycle starts a new one.
TEST(EndSession, TheMoreGamesOfferOpensAfterThe2nd5thAnd8thSessionOfEachEight) {
    engine::Harness h;
    // The catalogue is ready before the first visit, so every offer opens the window.
    ASSERT_TRUE(h.LoadScene("Home"));
    ASSERT_TRUE(h.RunUntil([] { return MeboCore::MoreGamesManager::instance && MeboCore::MoreGamesManager::instance->IsReady(); }));
    const std::string offered = "Window opened: MoreGames";
    std::vector<int> offeredOn;
    for (int visit = 1; visit <= 10; ++visit) {
        ASSERT_TRUE(h.LoadScene("EndSession"));
        const int before = gptest::CountLog(offered);
        h.RunSeconds(SnapshotManager::MORE_GAMES_DELAY - 0.05);
        EXPECT_EQ(gptest::CountLog(offered), before) << "not before its time, visit " << visit;
        h.RunSeconds(0.1);
        if (gptest::CountLog(offered) > before) offeredOn.push_back(visit);
        if (auto* open = dynamic_cast<MeboCore::Window*>(MeboCore::WindowManager::instance->GetActiveWindow())) {
            open->CloseWindow();
            h.Frames(1);
        }
    }
    EXPECT_EQ(offeredOn, (std::vector<int>{2, 5, 8, 10}));
    EXPECT_EQ(engine::Prefs::GetInt(SnapshotManager::SESSIONS_PLAYED_KEY), 2);
    EXPECT_EQ(engine::Prefs::GetInt(MeboCore::Constants::PreferenceKeys::FINISH_GAME), 10);
    EXPECT_EQ(ErrorCount(), 0);

    engine::Prefs::SetInt(SnapshotManager::SESSIONS_PLAYED_KEY, 40);
    ASSERT_TRUE(h.LoadScene("EndSession"));
    EXPECT_EQ(engine::Prefs::GetInt(SnapshotManager::SESSIONS_PLAYED_KEY), 1) << "counted as the first of a cycle";
}

// The scene entered as the game enters it: a cupcake carried from the gameplay scene. Its cake
// is plain red, so the picture shows where it is; the balloons and confetti are taken away so
// that two pictures of the same screen are the same.
struct SnapshotTest : gptest::GamePlayFixture {
    Ref<Object> cupcake;
    SnapshotManager* manager = nullptr;
    std::string album;

    void SetUp() override {
        ASSERT_TRUE(Open(0));
        cupcake = gm()->cupCake;
        auto* cake = cupcake->GetComponent<CupCake>();
        ASSERT_TRUE(cake && cake->cake);
        cake->cake->sprite = rendertest::HalvesSprite(64, 64, rendertest::kRed, rendertest::kRed);
        cake->cake->SetEnabled(true);
        cake->SetStartAnchoredPositions(&gm()->screen->transform);
        cake->SetLocalPositionRelateToScreen();
        MeboCore::ScreenLoader::instance->MoveToScene(engine::SceneManager::GetActiveScene()->buildIndex + 1, 0,
                                                      MeboCore::ScreenTransition::None, cupcake.get());
        ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene()->name == "EndSession"; }, 3));
        h.Frames(2);
        manager = h.Get<SnapshotManager>("SnapshotManager");
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(cupcake);
        h.Find("Canvas/Screen/Balloons")->SetActive(false);
        manager->particles->Stop(true);
        h.Frames(1);
        album = h.dataDir() + "/Pictures/Cupcake Bakery";
    }
    Object* Part(const std::string& path) const { return h.Find(path); }
    Object* OverlayButton() const {
        Object* overlay = MeboCore::EndSessionLayout::Instance->canvasInstance();
        return overlay ? overlay->Find("TopLeft/ForParentsButton") : nullptr;
    }
    // The character's dress: its colour is nowhere near the wall's.
    Object* Body() const {
        for (engine::Image* image : manager->characterPos->GetComponentsInChildren<engine::Image>(true))
            if (image->object()->name == "Body") return image->object();
        return manager->characterPos.get();
    }
    std::vector<std::string> Pictures() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(album, ec)) names.push_back(e.path().filename());
        return names;
    }
    engine::PixelImage Screenshot(const std::string& name) {
        const std::string path = h.dataDir() + "/" + name + ".png";
        engine::PixelImage image;
        std::string error;
        EXPECT_TRUE(h.Screenshot(path) && engine::PixelImage::LoadFile(path, image, error)) << error;
        return image;
    }
    bool AllShown() const {
        return gptest::Active(manager->snapshotButton.get()) && gptest::Active(manager->playAginButton.get()) &&
               gptest::Active(manager->moreGamesButton.get()) && gptest::Active(manager->characterPos.get()) &&
               gptest::Active(OverlayButton());
    }
};

constexpr const char* kSnapshot = "Canvas/Screen/SnapshotButtonHolder/SnapshotButton";

// Wherever it stood in the game, the cupcake stands whole on the counter's worktop, in the
// middle of its spot, drawn over the counter.
TEST_F(SnapshotTest, TheCupcakeStandsWholeOnTheCounter) {
    Object* counter = Part("Canvas/Screen/Counter");
    Object* spot = Part("Canvas/Screen/Counter/CupcakeSpot");
    ASSERT_TRUE(counter && spot);
    // The shown pictures of the cupcake (here its cake alone), as one box on screen.
    auto* cake = cupcake->GetComponent<CupCake>();
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (engine::Image* part : {cake->plate.get(), cake->cup.get(), cake->cake.get(), cake->frosting.get()}) {
        if (!part || !part->enabled() || !part->object()->activeInHierarchy()) continue;
        const engine::Rect r = touch::ScreenRectOf(*part->object());
        left = std::min(left, r.x), right = std::max(right, r.x + r.width);
        top = std::min(top, r.y), bottom = std::max(bottom, r.y + r.height);
    }
    ASSERT_LT(left, right);
    const engine::Rect place = touch::ScreenRectOf(*spot);
    EXPECT_NEAR(bottom, place.y + place.height, 2) << "it stands on the worktop";
    EXPECT_NEAR((left + right) / 2, place.center().x, 2);
    EXPECT_GE(left, 0);
    EXPECT_LE(right, float(engine::Screen::width()));
    EXPECT_GE(top, 0);
    EXPECT_EQ(cupcake->GetSiblingIndex(), counter->GetSiblingIndex() + 1);
}

TEST_F(SnapshotTest, ThePictureShowsTheCupcakeAndTheBackgroundButNotTheButtonsTheOverlayOrTheCharacter) {
    ASSERT_TRUE(AllShown());
    struct Spot {
        const char* what;
        engine::Vec2 at;
    };
    const std::vector<Spot> hidden = {
        {"snapshot button", engine::ScreenPointOf(*manager->snapshotButton)},
        {"play again", engine::ScreenPointOf(*manager->playAginButton)},
        {"more games", engine::ScreenPointOf(*manager->moreGamesButton)},
        {"overlay", engine::ScreenPointOf(*OverlayButton())},
        {"character", engine::ScreenPointOf(*Body())},
    };
    const engine::Vec2 cake = engine::ScreenPointOf(*cupcake->GetComponent<CupCake>()->cake->object());
    const engine::PixelImage shown = Screenshot("shown");

    const uint64_t from = engine::Time::LocalDateTimeTicks();
    ASSERT_TRUE(h.Tap(kSnapshot));
    const uint64_t to = engine::Time::LocalDateTimeTicks();
    EXPECT_EQ(manager->lastSnapshotResult(), engine::GalleryPermission::Granted);
    const std::vector<std::string> saved = Pictures();
    ASSERT_EQ(saved.size(), 1u);
    const std::string& name = saved[0];
    ASSERT_TRUE(name.ends_with(".png"));
    const std::string digits = name.substr(0, name.size() - 4);
    ASSERT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) << name;
    const uint64_t ticks = std::stoull(digits);
    EXPECT_TRUE(ticks >= from && ticks <= to) << "named by the local date and time in ticks: " << name;
    EXPECT_EQ(engine::Time::DateTimeTicks(0, 0), 621355968000000000u) << "1970-01-01 in ticks";
    EXPECT_EQ(engine::Time::DateTimeTicks(17040672000000000, 3600), 638396676000000000u) << "2024-01-01 01:00";

    engine::PixelImage picture;
    std::string error;
    ASSERT_TRUE(engine::PixelImage::LoadFile(album + "/" + name, picture, error)) << error;
    EXPECT_EQ(picture.width, engine::Screen::width());
    EXPECT_EQ(picture.height, engine::Screen::height());

    // The same screen with those parts hidden by hand, once the flash, the tick and the
    // snapshot button's shrinking are over.
    h.RunSeconds(3.5);
    for (Object* o : {manager->playAginButton.get(), manager->moreGamesButton.get(), manager->characterPos.get(),
                      MeboCore::EndSessionLayout::Instance->canvasInstance()})
        o->SetActive(false);
    const engine::PixelImage bare = Screenshot("bare");

    EXPECT_TRUE(rendertest::Looks(picture.At(int(cake.x), int(cake.y)), rendertest::kRed)) << "the cupcake";
    for (const Spot& s : hidden) {
        const int x = int(s.at.x), y = int(s.at.y);
        EXPECT_FALSE(rendertest::Looks(shown.At(x, y), bare.At(x, y))) << s.what << " shows there on the screen ";
        EXPECT_TRUE(rendertest::Looks(picture.At(x, y), bare.At(x, y))) << s.what << " is left out of the picture";
    }
    // The background, all over: a grid of spots away from the cupcake.
    int compared = 0;
    for (int y = 40; y < picture.height; y += 97)
        for (int x = 20; x < picture.width; x += 61) {
            if (std::abs(x - cake.x) < 150 && std::abs(y - cake.y) < 200) continue;
            EXPECT_TRUE(rendertest::Looks(picture.At(x, y), bare.At(x, y))) << x << ", " << y;
            ++compared;
        }
    EXPECT_GT(compared, 30);
}

// A gallery that cannot be written: logged, the screen as it was, no flash or tick, and the
// button can be pressed again. Once it can be written, the saved picture is answered with the
// tick, its sound and the flash, and the snapshot button goes for the rest of the visit.
TEST_F(SnapshotTest, AFailedSaveRestoresTheScreenAndASavedOneFlashesTicksAndRemovesTheButton) {
    std::filesystem::create_directories(h.dataDir());
    std::ofstream(h.dataDir() + "/Pictures") << "a file where the gallery would be";
    auto* flash = manager->whiteScreen->GetComponent<engine::SpriteRenderer>();
    const float opacity = flash->color.a;
    auto* button = h.Get<engine::Button>(kSnapshot);
    Object* container = manager->snapshotButton->parent();
    auto ticks = [&] { return Part("Canvas/Screen")->Find("VIcon"); };

    sounds.Clear();
    const int errors = ErrorCount();
    ASSERT_TRUE(h.Tap(kSnapshot));
    EXPECT_EQ(manager->lastSnapshotResult(), engine::GalleryPermission::Denied);
    EXPECT_EQ(ErrorCount(), errors + 1);
    EXPECT_TRUE(engine::Log::Contains("SaveImageToGallery: Failed! path[" + album + "/"));
    EXPECT_TRUE(AllShown()) << "restored";
    h.RunSeconds(0.5);
    EXPECT_FALSE(manager->whiteScreen->activeSelf());
    EXPECT_EQ(ticks(), nullptr);
    EXPECT_FALSE(sounds.Has(manager->vSoundName));
    EXPECT_TRUE(button->interactable);

    std::filesystem::remove(h.dataDir() + "/Pictures");
    const double pressed = engine::Time::time();
    ASSERT_TRUE(h.Tap(kSnapshot));
    EXPECT_EQ(manager->lastSnapshotResult(), engine::GalleryPermission::Granted);
    EXPECT_EQ(Pictures().size(), 1u);
    EXPECT_TRUE(AllShown()) << "restored before the answer";
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(manager->whiteScreen->activeSelf());
    EXPECT_NE(ticks(), nullptr);
    EXPECT_EQ(sounds.Count(manager->vSoundName), 1);
    EXPECT_EQ(engine::Prefs::GetInt(SnapshotManager::SESSIONS_PLAYED_KEY), 1) << "the scene started once";

    // The flash rises to its own opacity in 0.1 s, stays, and has gone 0.4 s after the save.
    float brightest = 0;
    h.RunUntil(
        [&] {
            if (!manager->whiteScreen->activeSelf()) return true;
            brightest = std::max(brightest, flash->color.a);
            return false;
        },
        1);
    EXPECT_NEAR(brightest, opacity, 0.01f);
    EXPECT_NEAR(engine::Time::time() - pressed, 0.4 + 2 * gptest::kFrame, 3 * gptest::kFrame);
    EXPECT_TRUE(gptest::IsColor(flash->color, 255, 255, 255, 1)) << "its colour reset for the next time";
    h.RunSeconds(0.6);
    EXPECT_NEAR(container->transform.localScale.x, 0, 0.01f) << "the button's holder shrinks away";
    EXPECT_NEAR(container->transform.localScale.y, 0, 0.01f);
    h.RunSeconds(2.2);
    EXPECT_EQ(ticks(), nullptr) << "the tick goes 3 s after the save";

    h.Tap(engine::ScreenPointOf(*manager->snapshotButton));
    EXPECT_EQ(Pictures().size(), 1u) << "one picture per visit";
}

}  // namespace
