// The language picker in the running game, driven by taps and the back key from the home screen.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/io/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "frame/Constants.h"
#include "frame/WindowManager.h"
#include "parents/ParentalControl.h"
#include "localization/FlagCubeController.h"
#include "localization/FlipLayout.h"
#include "localization/LanguagesController.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedText.h"

using namespace MeboCore;
using Keys = Constants::PreferenceKeys;

namespace {

constexpr const char* kButton = "HomeOverlay/Languages/LanguagesButton";
// The cubes are direct children of this object and are looked up by their picture's name, such as
// flag_ca for a country or lang_fr_text for a language.
constexpr const char* kFlags = "Languages/Screen/Panel/Scroll/Viewport/Flags";

// GoogleTest makes a new fixture for each test, so each one starts with its own harness and has to
// call Home() before anything else.
struct LanguagePickerTest : ::testing::Test {
    engine::Harness h;
    // The preferences are written before the scene loads, so that home comes up in the given
    // country and language. It then waits for the language button, which the tests tap next.
    void Home(const char* country = "Canada", SystemLanguage language = SystemLanguage::English) {
        engine::Prefs::SetString(Keys::COUNTRY, country);
        engine::Prefs::SetInt(Keys::LANGUAGE, int(language));
        ASSERT_TRUE(h.LoadScene("Home"));
        ASSERT_TRUE(h.RunUntil([&] { return h.Find(kButton) != nullptr; }, 2));
        h.Frames(1);
    }
    // True once the picker has at least one cube and its opening animation has had time to end. If
    // the tap fails or no cube appears within two seconds it gives false and skips the last wait.
    // It returns a bool so that the caller can stop its own test with ASSERT_TRUE.
    bool Open() {
        if (!h.Tap(kButton)) return false;
        return h.RunUntil([&] { return h.Find(kFlags) && h.Find(kFlags)->children().size() > 0; }, 2) &&
               (h.RunSeconds(0.9), true);  // the pop-in is over
    }
    // Static and without arguments, so it can be handed to RunUntil by name and called from
    // lambdas that capture nothing.
    static bool PickerUp() { return engine::SceneManager::GetSceneByName("Languages") != nullptr; }
    // Leaves out children that are inactive or waiting to be destroyed, so that after a switch
    // between countries and languages only the list now shown is counted. The pointers are raw and
    // belong to that list: call this again after a tap that changes it. Without a picker the
    // result is empty.
    std::vector<FlagCubeController*> Cubes() const {
        std::vector<FlagCubeController*> out;
        if (engine::Object* flags = h.Find(kFlags))
            for (const auto& child : flags->children())
                if (child->activeSelf() && !child->IsPendingDestroy())
                    if (auto* cube = child->GetComponent<FlagCubeController>()) out.push_back(cube);
        return out;
    }
    // Taps the cube of this name where it is drawn.
    bool TapCube(const std::string& name) {
        engine::Object* cube = h.Find(std::string(kFlags) + "/" + name);
        // False means only that there is no such cube. True means the tap was made, not that the
        // cube answered it, which the coming-soon check relies on.
        if (!cube) return false;
        h.Tap(engine::ScreenPointOf(*cube));
        h.Frames(2);
        return true;
    }
};

TEST_F(LanguagePickerTest, TwoQuickTapsOpenOnePickerWithACubePerCountryInOrder) {
    Home();
    // A country without languages gets no cube; one whose languages are all coming soon shows
    // their count and ignores taps.
    auto& countries = LocalizationManager::instance->supportedCountries;
    // The test countries go in after home has loaded, when the manager exists, and before the
    // picker is opened, so that its cubes are built with them.
    countries.Set({"Emptyland", "flag_vn", {"E1"}}, {});
    SupportedLanguage soon;
    soon.isLocalaized = false;
    soon.languageKey = "localizedText_xx";
    // The same language twice gives a count of 2, so this cube is checked for showing a count as
    // well as for being unavailable.
    countries.Set({"Soonland", "flag_vn", {"S1"}}, {{soon, soon}});

    const engine::Image* flag = h.Get<engine::Image>(std::string(kButton) + "/Icon");
    ASSERT_TRUE(flag && flag->sprite);
    EXPECT_EQ(flag->sprite->name, "flag_ca") << "the button shows the current country's flag";

    ASSERT_TRUE(h.Tap(kButton));
    ASSERT_TRUE(h.Tap(kButton));
    ASSERT_TRUE(h.RunUntil(PickerUp, 2));
    h.RunSeconds(1);
    // Counts scenes by name, since PickerUp() would be just as true with two pickers loaded on top
    // of each other.
    int pickers = 0;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        pickers += engine::SceneManager::GetSceneAt(i)->name == "Languages";
    EXPECT_EQ(pickers, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "Home") << "the picker is drawn over home";

    const std::vector<FlagCubeController*> cubes = Cubes();
    // Built from the manager's own table, so the test keeps working when countries are added.
    // Emptyland drops out here, while Soonland stays because its list has two entries.
    std::vector<std::string> expected;
    for (const auto& [country, languages] : countries)
        if (!languages.supportedLanguages.empty()) expected.push_back(country.title);
    ASSERT_EQ(cubes.size(), expected.size());
    for (size_t i = 0; i < cubes.size(); ++i) {
        const FlagCubeController& c = *cubes[i];
        SCOPED_TRACE(c.country.title);
        EXPECT_EQ(c.country.title, expected[i]);
        EXPECT_EQ(c.selected->activeSelf(), c.country.title == "Canada") << "the current country is marked";
        ASSERT_TRUE(c.flag->sprite);
        // One localized language is enough to make a cube available. The tap, the "soon" mark and
        // the flag's material must all agree with that.
        const bool anyLocalized = std::any_of(c.languages.begin(), c.languages.end(),
                                              [](const SupportedLanguage& l) { return l.isLocalaized; });
        EXPECT_EQ(c.available(), anyLocalized);
        EXPECT_EQ(c.button->interactable, anyLocalized);
        EXPECT_EQ(c.soon->activeSelf(), !anyLocalized);
        EXPECT_EQ(c.flag->material, anyLocalized ? engine::Material::None : engine::Material::Inactive);
        // A country with several languages shows their number in place of a name picture: Canada,
        // with two, shows a text containing "2". Only the number is looked for, so the words
        // around it may change.
        const bool several = c.languages.size() > 1;
        EXPECT_EQ(c.langsCountText->activeSelf(), several);
        EXPECT_EQ(c.text->object()->activeSelf(), !several);
        if (several) {
            const std::string shown = c.langsCountText->GetComponent<engine::Text>()->text;
            EXPECT_NE(shown.find(std::to_string(c.languages.size())), std::string::npos) << shown;
        } else {
            // Name pictures are 420 wide: shown 180 wide.
            EXPECT_NEAR(c.text->transform().localScale.x, 180.f / 420.f, 1e-3f);
        }
    }
    // Thirty cubes do not fit: the list scrolls.
    auto* scroll = h.Get<engine::ScrollRect>("Languages/Screen/Panel/Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_GT(h.Find(kFlags)->transform.size().y, h.Find("Languages/Screen/Panel/Scroll/Viewport")->transform.size().y);

    // A cube coming soon takes no tap, but shakes under the finger and comes to rest upright.
    const engine::Object* tapped = h.Find(std::string(kFlags) + "/flag_vn");
    ASSERT_NE(tapped, nullptr);
    ASSERT_FALSE(tapped->GetComponent<FlagCubeController>()->available());
    // TapCube taps at the cube's place on the screen, so the cube must first be scrolled into view
    // and the layout given frames to follow.
    scroll->SetVerticalNormalizedPosition(0);  // the last cubes in sight
    h.Frames(2);
    ASSERT_TRUE(TapCube("flag_vn"));
    // A shaking cube passes through upright again and again, so a single reading could be near
    // zero. The largest swing over 30 frames is kept, and by the end of them the cube must be at
    // rest.
    float swing = std::abs(tapped->transform.localRotation);
    for (int i = 0; i < 30; ++i) {
        h.Frames(1);
        swing = std::max(swing, std::abs(tapped->transform.localRotation));
    }
    EXPECT_GT(swing, 2.f);
    EXPECT_NEAR(tapped->transform.localRotation, 0, 1e-3f);
    EXPECT_TRUE(PickerUp());
    EXPECT_EQ(Cubes().size(), expected.size());
}

TEST_F(LanguagePickerTest, TheBackKeyClosesThePickerAndNotTheScreenUnderneath) {
    Home();
    ASSERT_TRUE(Open());
    // Nothing underneath answers while the picker is up.
    ASSERT_TRUE(h.Tap("HomeOverlay/TopLeft/ForParentsButton"));
    h.Frames(2);
    EXPECT_FALSE(WindowManager::instance->parentalControl->IsShowing());
    // Canada has two languages: its list, with the current one marked and the back button.
    ASSERT_TRUE(TapCube("flag_ca"));
    // The same grid now holds languages instead of countries, so the cubes have to be fetched
    // again.
    std::vector<FlagCubeController*> cubes = Cubes();
    ASSERT_EQ(cubes.size(), 2u);
    EXPECT_TRUE(cubes[0]->selected->activeSelf()) << "English is the current language";
    EXPECT_FALSE(cubes[1]->selected->activeSelf());
    EXPECT_TRUE(h.Find("Languages/Screen/Panel/BackButton")->activeSelf());
    // Back goes to the countries, then closes the picker; home stays and asks nothing.
    h.Back();
    h.Frames(2);
    // More than two cubes tells the list of countries from Canada's two languages.
    EXPECT_GT(Cubes().size(), 2u);
    EXPECT_FALSE(h.Find("Languages/Screen/Panel/BackButton")->activeSelf());
    h.Back();
    ASSERT_TRUE(h.RunUntil([] { return !PickerUp(); }, 1));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "Home");
    EXPECT_FALSE(engine::Log::Contains("The dialog")) << "the leave question was not asked";
    // A handler left behind by the picker would take the next back press away from home.
    EXPECT_EQ(WindowManager::OnBackButtonAction, nullptr) << "the back key is home's again";
    // The close button closes it too.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(h.Tap("Languages/Screen/Panel/XButton"));
    ASSERT_TRUE(h.RunUntil([] { return !PickerUp(); }, 1));
}

TEST_F(LanguagePickerTest, ChoosingALanguageStoresItAndReloadsHomeInIt) {
    Home();
    ASSERT_TRUE(Open());
    // The reloaded home has objects of the same names, so finding the button again would not prove
    // a reload. This Ref turning false does, because the old canvas is then gone.
    engine::Ref<engine::Object> oldHome(h.Find("Canvas"));
    ASSERT_TRUE(TapCube("flag_ca"));
    ASSERT_TRUE(TapCube("lang_fr_text"));
    // All three must hold together: the old home gone, the picker closed and the new home's button
    // there.
    ASSERT_TRUE(h.RunUntil([&] { return !oldHome && !PickerUp() && h.Find(kButton) != nullptr; }, 3));
    const LocalizationManager& m = *LocalizationManager::instance;
    EXPECT_EQ(m.currentCountry.title, "Canada");
    EXPECT_EQ(m.currentLanguage.languageKey, "localizedText_fr");
    EXPECT_EQ(engine::Prefs::GetInt(Keys::LANGUAGE, 42), int(SystemLanguage::French));
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "Home");
    // Looking up a sentence shows that the texts themselves were switched, not only the stored
    // setting.
    EXPECT_EQ(m.GetLocalizedSentence("privacy_policy").sentence, "Politique de confidentialité");
}

TEST_F(LanguagePickerTest, TappingTheCurrentSingleLanguageClosesWithoutAReload) {
    Home("United Kingdom", SystemLanguage::English);
    ASSERT_TRUE(Open());
    // Used the other way round from the test before: here the canvas must still be alive once the
    // picker has closed.
    engine::Ref<engine::Object> home(h.Find("Canvas"));
    // This country has a single language, so tapping its flag makes the choice at once, with no
    // list of languages in between.
    ASSERT_TRUE(TapCube("flag_gb"));
    ASSERT_TRUE(h.RunUntil([] { return !PickerUp(); }, 1));
    h.Frames(2);
    EXPECT_TRUE(home) << "the screen underneath was not loaded again";
    EXPECT_EQ(LocalizationManager::instance->currentCountry.title, "United Kingdom");
}

TEST_F(LanguagePickerTest, InARightToLeftLanguageTheGridStartsFromTheRight) {
    Home("Israel", SystemLanguage::Hebrew);
    ASSERT_TRUE(Open());
    const std::vector<FlagCubeController*> cubes = Cubes();
    ASSERT_GE(cubes.size(), 2u);
    // The first two cubes share a row, and screen x grows to the right, so a row filled from the
    // right gives the first cube the larger x.
    const float first = engine::ScreenPointOf(*cubes[0]->object()).x, second = engine::ScreenPointOf(*cubes[1]->object()).x;
    EXPECT_GT(first, second) << "the first country is at the right";
    const float close = engine::ScreenPointOf(*h.Find("Languages/Screen/Panel/XButton")).x;
    // The screen is taken to be 472 wide, which puts its middle at x 236.
    EXPECT_LT(close, 472 / 2.f) << "the close button is at the left";
}

// The window manager's gate lives across the reload: its layout and title follow the new
// language, into right-to-left and back.
TEST_F(LanguagePickerTest, TheGateThatOutlivesTheReloadFollowsTheNewLanguage) {
    Home("United States", SystemLanguage::English);
    // Both pointers are fetched once and used after two reloads of home. That works only because
    // the window manager's objects are kept; a gate built anew would leave them pointing at
    // nothing.
    auto* gateLayout = h.Get<FlipLayout>("WindowManager/ParentalControl/Window");
    auto* gateTitle = h.Get<engine::Text>("WindowManager/ParentalControl/Window/Title");
    ASSERT_TRUE(gateLayout && gateTitle);
    // The gate has not been shown yet; it is the English sentence once shown.
    const std::string english = LocalizationManager::instance->GetLocalizedSentence("parental_gate_title").sentence;
    EXPECT_FALSE(gateLayout->flipped());

    ASSERT_TRUE(Open());
    engine::Object* israel = h.Find(std::string(kFlags) + "/flag_il");
    ASSERT_NE(israel, nullptr);
    israel->GetComponent<FlagCubeController>()->OnTap();  // far down the list: tapped where it is
    // Israel's cube leads straight to the reload, without a second tap on a language.
    ASSERT_TRUE(h.RunUntil([&] { return !PickerUp() && h.Find(kButton) != nullptr; }, 3));
    EXPECT_TRUE(gateLayout->flipped());
    EXPECT_NE(gateTitle->text, english);
    // An anchor of 0 ties the close button to the left edge of the window and 1 to the right edge,
    // so it shows whether the flip reached the window's children.
    EXPECT_EQ(h.Get<engine::Button>("WindowManager/ParentalControl/Window/CloseButton")->transform().anchorMin.x, 0.f);

    ASSERT_TRUE(Open());
    ASSERT_TRUE(TapCube("flag_us"));
    // This country has more than one language, so its flag only opens the list and the choice is
    // made here.
    ASSERT_TRUE(TapCube("lang_en_text"));
    ASSERT_TRUE(h.RunUntil([&] { return !PickerUp() && h.Find(kButton) != nullptr; }, 3));
    // Coming back checks that the layout is set from the language each time: one that could only
    // be flipped once would stay mirrored.
    EXPECT_FALSE(gateLayout->flipped());
    EXPECT_EQ(gateTitle->text, english);
    EXPECT_EQ(h.Get<engine::Button>("WindowManager/ParentalControl/Window/CloseButton")->transform().anchorMin.x, 1.f);
}

// A language's name picture is shown at its own size, scaled down to 180 wide when that is less
// than 0.8 of it; a missing picture falls back to English's name. Test pictures are 300 and 200
// wide; the game's are 420.
TEST_F(LanguagePickerTest, ANamePictureIsFittedTo180WideOnlyWhenThatShrinksItBelow08) {
    // Makes the pictures under tests/assets loadable by name, so it has to come before the first
    // Sync.
    engine::Assets::AddSearchRoot(CUPCAKE_SOURCE_DIR "/tests/assets");
    Home();
    engine::Template cubeTemplate = engine::Template::Load("MeboCore/Prefabs/FlagCube");
    ASSERT_TRUE(cubeTemplate);
    struct Case {
        const char* picture;
        float scale;
        const char* shown;
    };
    // 180 / 300 is 0.6, below 0.8, so that picture is scaled to 0.6. 180 / 200 is 0.9, so that one
    // keeps scale 1. The game's pictures give 180 / 420, about 0.43, and the missing one gets the
    // same factor because the English picture shown instead is also 420 wide.
    const Case cases[] = {
        {"test_name_w300", 0.6f, "test_name_w300"},
        {"test_name_w200", 1.f, "test_name_w200"},  // 0.9 is not below 0.8: the template's scale stays
        {"lang_fr_text", 180.f / 420.f, "lang_fr_text"},
        {"no_such_picture", 180.f / 420.f, "lang_en_text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // A fresh copy for each case, because a picture that needs no shrinking leaves the scale
        // as it was: on a reused cube, the 200-wide one would keep the 0.6 of the case before it.
        engine::Object* made = engine::Object::Instantiate(*cubeTemplate.root());
        auto* cube = made->GetComponent<FlagCubeController>();
        // Only the picture's name is set. A language made this way counts as localized, so the
        // cube must come out available and without its "soon" mark.
        SupportedLanguage language;
        language.textAssetName = c.picture;
        cube->Sync({"Testland", "flag_fr", {}}, {language});
        ASSERT_TRUE(cube->text->sprite);
        EXPECT_EQ(cube->text->sprite->name, c.shown);
        EXPECT_NEAR(cube->text->transform().localScale.x, c.scale, 1e-3f);
        EXPECT_TRUE(cube->available());
        EXPECT_FALSE(cube->soon->activeSelf());
        EXPECT_EQ(cube->text->material, engine::Material::None);
        engine::Object::Destroy(made);
    }
    // The search roots belong to the engine and not to this fixture, so they are cleared to keep
    // the test pictures out of later tests.
    engine::Assets::ClearSearchRoots();
}

}  // namespace
