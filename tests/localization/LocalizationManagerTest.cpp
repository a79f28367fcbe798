// The localization manager on the fixture configuration (tests/assets/LocalizationFixtures):
// the choice of country and language, the text table, fonts and the developer checks.
#include "localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Locale.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "frame/Constants.h"
#include "frame/Utils.h"

using namespace MeboCore;
using engine::Locale;
using engine::Locales;
using Keys = Constants::PreferenceKeys;

namespace {

// Exercises the localization manager on a small fixture configuration of three countries, where
// expected choices and texts can be written out in full. Tests set the device locale and stored
// preferences first, then create the manager from its template and let one frame run, in which it
// chooses, stores and loads. After that they call it directly to switch language, merge text
// tables, change fonts or run the developer checks, and read results from its members, the
// preferences or the log. The manager is a singleton and the locale override, preferences and log
// are reached through static calls, so the order of setup and cleanup matters throughout.
constexpr const char* kFixture = "LocalizationFixtures/Manager";

struct LocalizationManagerTest : ::testing::Test {
    engine::Harness h;
    void SetUp() override {
        engine::Assets::ClearSearchRoots();
        engine::Assets::AddSearchRoot(CUPCAKE_SOURCE_DIR "/tests/assets");
        engine::SceneManager::SetBuildList({"LocalizationBlank"});
        ASSERT_TRUE(h.LoadScene("LocalizationBlank"));
        // A manager left alive here would make the one a test creates destroy itself, and the test
        // would then examine the wrong object.
        ASSERT_EQ(LocalizationManager::instance, nullptr);
    }
    // The locale override and the editor flag are static and would otherwise carry over into the
    // next test.
    void TearDown() override {
        Locales::ClearOverride();
        Utils::SetEditorRun(false);
    }
    // Creates a manager from the template and runs the frame in which it starts.
    LocalizationManager* Create(const char* path = kFixture) {
        engine::Template t = engine::Template::Load(path);
        if (!t) return nullptr;
        engine::Object::Instantiate(*t.root());
        h.Frames(1);
        // Returns the singleton, not the object just instantiated. While an earlier manager lives,
        // the result is that earlier one.
        return LocalizationManager::instance;
    }
    // Makes the device report a single locale. The override takes a list, so a device that reports
    // nothing is set up with an empty list instead of through this helper.
    static void Device(const char* language, const char* country) { Locales::SetOverride({{language, country, ""}}); }
    // Writes the two preferences the manager reads at its start: the country's title and the
    // language's system number, for example "Northland" and 10 for English. It has to run before
    // Create.
    static void Stored(const std::string& country, int language) {
        engine::Prefs::SetString(Keys::COUNTRY, country);
        engine::Prefs::SetInt(Keys::LANGUAGE, language);
    }
};

// Joins title and key into one string such as "Northland/test_en", so that one comparison covers
// both halves and a failure prints the whole choice.
std::string Choice(const LocalizationManager& m) {
    return m.currentCountry.title + "/" + m.currentLanguage.languageKey;
}

// One start of the manager: what the device reports, what is stored, and the choice expected from
// them. storedLanguage is ignored when storedCountry is null.
struct ChoiceCase {
    const char* what;
    std::vector<Locale> device;
    const char* storedCountry;  // null: first start
    int storedLanguage;
    const char* expected;
};

TEST_F(LocalizationManagerTest, ChoosesByDeviceAtFirstStartAndByStoredValuesAfterwards) {
    // With a known region, that country must have the language localized: de-NX finds Northland,
    // but German is not localized there, so the result is Homeland/test_ru and not Northland in
    // English. With an unknown region only the first country is searched, so es-ZZ gives
    // Homeland/test_es while en-ZZ gives the default. Stored values that no longer fit also lead
    // to the default and not back to the device: "Atlantis" with an en-NX device does not become
    // Northland.
    const ChoiceCase cases[] = {
        {"region and language matched", {{"en", "NX", ""}}, nullptr, 0, "Northland/test_en"},
        {"second region code of a country", {{"en", "N2", ""}}, nullptr, 0, "Northland/test_en"},
        {"region matched, language only listed as not localized", {{"de", "NX", ""}}, nullptr, 0, "Homeland/test_ru"},
        {"region matched, language missing there", {{"he", "NX", ""}}, nullptr, 0, "Homeland/test_ru"},
        {"unlisted region, language of the first country", {{"es", "ZZ", ""}}, nullptr, 0, "Homeland/test_es"},
        {"unlisted region, language only in another country", {{"en", "ZZ", ""}}, nullptr, 0, "Homeland/test_ru"},
        {"region codes are case-sensitive", {{"en", "nx", ""}}, nullptr, 0, "Homeland/test_ru"},
        {"a right-to-left country", {{"he", "EX", ""}}, nullptr, 0, "Eastland/test_he"},
        {"a device that reports nothing", {}, nullptr, 0, "Homeland/test_ru"},
        {"stored values win over the device", {{"he", "EX", ""}}, "Northland", 10, "Northland/test_en"},
        {"stored second language", {{"en", "NX", ""}}, "Homeland", 34, "Homeland/test_es"},
        {"stored language not localized", {{"en", "NX", ""}}, "Northland", 15, "Homeland/test_ru"},
        {"stored language not in that country", {{"en", "NX", ""}}, "Northland", 17, "Homeland/test_ru"},
        {"stored country no longer configured", {{"en", "NX", ""}}, "Atlantis", 10, "Homeland/test_ru"},
        {"stored country with the never-set language", {{"en", "NX", ""}}, "Northland", 42, "Homeland/test_ru"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing comes before Stored, or it would wipe the values the case needs. It also
        // removes the choice that the previous case saved.
        engine::Prefs::DeleteAll();
        Locales::SetOverride(c.device);
        if (c.storedCountry) Stored(c.storedCountry, c.storedLanguage);
        LocalizationManager* m = Create();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(Choice(*m), c.expected);
        EXPECT_EQ(m->projectDefaultCountry.title, "Homeland");
        EXPECT_EQ(m->projectDefaultLanguage.languageKey, "test_ru");
        // The choice is stored, and on disk, before the first frame is over.
        EXPECT_EQ(engine::Prefs::GetString(Keys::COUNTRY), m->currentCountry.title);
        EXPECT_EQ(engine::Prefs::GetInt(Keys::LANGUAGE), m->currentLanguage.systemLanguage);
        // Not dirty means that the manager has saved its choice as well as set it, so the choice
        // survives if the game ends right after the start.
        EXPECT_FALSE(engine::Prefs::IsDirty());
        engine::Object::Destroy(m->object());
        // The frame lets the destruction complete, after which the instance pointer is null and
        // the next case can create its own manager.
        h.Frames(1);
        ASSERT_EQ(LocalizationManager::instance, nullptr);
    }
}

TEST_F(LocalizationManagerTest, TheFirstStartsChoiceIsReadBackOnTheNextStart) {
    Device("en", "NX");
    LocalizationManager* m = Create();
    ASSERT_EQ(Choice(*m), "Northland/test_en");
    // The preferences are deliberately not cleared between the two managers, since the second
    // start has to find what the first one stored.
    engine::Object::Destroy(m->object());
    h.Frames(1);
    Device("he", "EX");  // the device changed its mind; the stored choice stands
    m = Create();
    EXPECT_EQ(Choice(*m), "Northland/test_en");
}

TEST_F(LocalizationManagerTest, ASecondManagerDestroysItselfAndTheFirstStays) {
    Device("en", "NX");
    LocalizationManager* first = Create();
    ASSERT_NE(first, nullptr);
    // Instantiated directly because Create would return the surviving first manager and hide what
    // became of the second object.
    engine::Ref<engine::Object> second = engine::Object::Instantiate(*engine::Template::Load(kFixture).root());
    h.Frames(1);
    // The reference reads as false once its object is destroyed, so it can be tested here where a
    // raw pointer would dangle.
    EXPECT_FALSE(second);
    EXPECT_EQ(LocalizationManager::instance, first);
}

TEST_F(LocalizationManagerTest, ChoiceLookUpsAndListsFollowTheConfiguredOrder) {
    Device("en", "NX");
    // Set before Create so that the flag already holds while the manager starts, which is when the
    // country code line checked below is logged.
    Utils::SetEditorRun(true);
    LocalizationManager* m = Create();
    EXPECT_TRUE(engine::Log::Contains("countryCode NX"));

    std::vector<std::string> all;
    for (const SupportedLanguage& l : m->GetSupportedLanguages()) all.push_back(l.languageKey);
    // Countries come in configured order, and within each its languages in their order: Homeland
    // gives Russian and Spanish, Northland English and German, Eastland Hebrew.
    EXPECT_EQ(all, (std::vector<std::string>{"test_ru", "test_es", "test_en", "test_de", "test_he"}));
    const std::vector<SupportedLanguage> german = m->FindLaungaugesBySystem(15);
    ASSERT_EQ(german.size(), 1u);
    EXPECT_FALSE(german[0].isLocalaized) << "not-localized languages are listed too";
    // A number that no fixture language has gives an empty list and not the default language.
    EXPECT_TRUE(m->FindLaungaugesBySystem(39).empty());
    EXPECT_EQ(m->GetSupportedCountries().size(), 3u);
    EXPECT_EQ(m->GetSupportedCountries().front().first, std::string("Homeland"));
    const Country sameTitle{"Northland", "other flag", {}};
    EXPECT_TRUE(m->currentCountry == sameTitle) << "countries are equal by title";
}

TEST_F(LocalizationManagerTest, TheTableMergesDefaultThenCurrentAndGameOverFramework) {
    Device("en", "NX");
    LocalizationManager* m = Create();
    ASSERT_EQ(Choice(*m), "Northland/test_en");
    struct Expect {
        const char* key;
        LocalizedSentence sentence;
    };
    const Expect afterStart[] = {
        {"greeting", {"Hello", FontType::English}},                    // current over default
        {"only_default", {"Только по умолчанию", FontType::Russian}},  // default's text and font type
        {"shared", {"game ru", FontType::Russian}},                    // game file over framework file
        {"dup", {"second", FontType::Russian}},                        // last of a repeated key
        {"only_en", {"Only English", FontType::English}},
    };
    // The whole sentence is compared, text and font type. A text taken from the default keeps the
    // Russian font type although English is current, so it can be drawn with a font meant for its
    // script.
    for (const Expect& e : afterStart) EXPECT_EQ(m->GetLocalizedSentence(e.key), e.sentence) << e.key;

    // Spanish has only a game file. English's own key stays in the table.
    m->SetLanguage(m->projectDefaultCountry, m->GetSupportedCountries().front().second.supportedLanguages[1]);
    EXPECT_EQ(Choice(*m), "Homeland/test_es");
    // Switching the language stores the choice just as the first start does; 34 is the number of
    // Spanish in the fixture.
    EXPECT_EQ(engine::Prefs::GetInt(Keys::LANGUAGE), 34);
    // Spanish is configured with the English font type, so the new text "Hola" still comes with
    // FontType::English.
    EXPECT_EQ(m->GetLocalizedSentence("greeting"), (LocalizedSentence{"Hola", FontType::English}));
    EXPECT_EQ(m->GetLocalizedSentence("only_en"), (LocalizedSentence{"Only English", FontType::English}));
    EXPECT_EQ(m->GetLocalizedSentence("only_default").sentence, "Только по умолчанию");

    // Hebrew has no files at all: the default language shows through.
    m->SetLanguage(m->GetSupportedCountries().begin()[2].first,
                   m->GetSupportedCountries().begin()[2].second.supportedLanguages[0]);
    // The table held "Hola" before this switch. Getting the Russian text back shows that the
    // default language is merged again on a switch; if only the new language were merged, a
    // language without files would go on showing Spanish.
    EXPECT_EQ(m->GetLocalizedSentence("greeting"), (LocalizedSentence{"Привет", FontType::Russian}));
    // The direction comes from the language's configuration and not from its texts, so it is right
    // even without a text file.
    EXPECT_TRUE(m->currentLanguage.isRTL);
}

TEST_F(LocalizationManagerTest, AMissingKeyGivesTheKeyWithTheDefaultFontTypeAndIsNotAdded) {
    Device("en", "NX");
    LocalizationManager* m = Create();
    const size_t before = m->GetLocalizedTextDic().size();
    // The key itself is returned as the text, with the project default's font type and not the
    // current language's: Russian here, although English is current.
    EXPECT_EQ(m->GetLocalizedSentence("no_such_key"), (LocalizedSentence{"no_such_key", FontType::Russian}));
    // Looking up a key must not insert it, or the table would grow with each unknown key and later
    // report it as present.
    EXPECT_EQ(m->GetLocalizedTextDic().size(), before);
    EXPECT_FALSE(m->GetLocalizedTextDic().count("no_such_key"));
}

TEST_F(LocalizationManagerTest, AMalformedTextResourceIsReportedAndMergesNothing) {
    Device("en", "NX");
    LocalizationManager* m = Create();
    SupportedLanguage broken;
    // The key alone decides which resource is read: "test_broken" becomes
    // Localization/test_broken, the path expected in the log line.
    broken.languageKey = "test_broken";
    m->LoadLocalizedText(broken);
    EXPECT_TRUE(engine::Log::Contains("LoadLocalizedText: Failed! path[Localization/test_broken] Exception["));
    // The entry loaded at the start is still there, so a failed parse neither clears nor partly
    // overwrites the table.
    EXPECT_EQ(m->GetLocalizedSentence("greeting").sentence, "Hello");
}

// A table of more items than a game's texts is refused with a line naming it; the texts read
// before stay.
TEST_F(LocalizationManagerTest, ATextTableOfTooManyItemsIsRefusedAndTheTableStays) {
    Device("en", "NX");
    LocalizationManager* m = Create();
    const std::string root = h.dataDir() + "/assets";
    std::filesystem::create_directories(root + "/Localization");
    // Added to the existing roots, so the generated files are found beside the fixture assets
    // already in use.
    engine::Assets::AddSearchRoot(root);
    // The refused size has to come first. After 10000 items are merged, "greeting" is "Many" and
    // k9999 is in the table, and the checks for a refused file could no longer pass.
    for (const int count : {10001, 10000}) {
        SCOPED_TRACE(count);
        const std::string key = "test_many" + std::to_string(count);
        std::ofstream file(root + "/Localization/" + key + ".json");
        file << R"({"items": [{"key": "greeting", "value": "Many"})";
        // Starts at 1 because "greeting" is already the first item. A count of 10000 therefore
        // gives k1 to k9999, and 10001 adds k10000.
        for (int i = 1; i < count; ++i) file << R"(, {"key": "k)" << i << R"(", "value": "v"})";
        file << "]}";
        // Closing flushes the stream, so the manager reads a complete file and not a cut-off one.
        file.close();
        SupportedLanguage many;
        many.languageKey = key;
        engine::Log::Clear();
        m->LoadLocalizedText(many);
        const bool refused = count > 10000;
        const std::string logged = "LoadLocalizedText: Failed! path[Localization/" + key + "] Exception[it holds " +
                                   std::to_string(count) + " items, more than the 10000 a text table may hold]";
        EXPECT_EQ(engine::Log::Contains(logged), refused);
        EXPECT_EQ(m->GetLocalizedSentence("greeting").sentence, refused ? "Hello" : "Many");
        // k9999 is in both files. Its absence after the larger one shows that nothing was merged,
        // not even the items within the limit.
        EXPECT_EQ(m->GetLocalizedTextDic().count("k9999"), refused ? 0u : 1u);
    }
}

TEST_F(LocalizationManagerTest, ChangeFontSetsTheFontAndGivesNormalTextTheDefaultStyle) {
    using engine::FontStyle;
    Device("en", "NX");
    LocalizationManager* m = Create();
    const auto hebrew = std::make_shared<const engine::Font>("Fonts/Hebrew", "hebrew.ttf");
    const auto russian = std::make_shared<const engine::Font>("Fonts/Russian", "russian.ttf");
    const auto designed = std::make_shared<const engine::Font>("Fonts/Designed", "designed.ttf");
    GameLocalizationSettings settings;
    settings.localizationFontsSettings.emplace();
    // An entry holds a font type, its font and a default style. Hebrew's default is italic so that
    // applying it is visible; Thai has no entry on purpose.
    settings.localizationFontsSettings->localizationFonts = {{FontType::Hebrew, hebrew, FontStyle::Italic},
                                                             {FontType::Russian, russian, FontStyle::Normal}};
    m->InitSettings(settings);

    struct Case {
        FontType type;
        FontStyle style;
        engine::FontPtr expectedFont;
        FontStyle expectedStyle;
    };
    // Only a text in normal style takes the font's default style: Normal becomes Italic under
    // Hebrew, while Bold stays Bold and gains no italic. A type without a font leaves both font
    // and style as they were.
    const Case cases[] = {
        {FontType::Hebrew, FontStyle::Normal, hebrew, FontStyle::Italic},
        {FontType::Hebrew, FontStyle::Bold, hebrew, FontStyle::Bold},
        {FontType::Hebrew, FontStyle::BoldAndItalic, hebrew, FontStyle::BoldAndItalic},
        {FontType::Russian, FontStyle::Bold, russian, FontStyle::Bold},
        {FontType::Thai, FontStyle::Normal, designed, FontStyle::Normal},  // no font for the type
        {FontType::Thai, FontStyle::Bold, designed, FontStyle::Bold},
    };
    engine::Text* text = engine::Object::Create("Label")->AddComponent<engine::Text>();
    for (const Case& c : cases) {
        // ChangeFont alters the text in place, so font and style are set afresh for each case, or
        // one result would leak into the next.
        text->font = designed;
        text->fontStyle = c.style;
        m->ChangeFont(text, c.type);
        EXPECT_EQ(text->font, c.expectedFont) << int(c.type) << " " << int(c.style);
        EXPECT_EQ(text->fontStyle, c.expectedStyle) << int(c.type) << " " << int(c.style);
    }
    m->ChangeFont(nullptr, FontType::Hebrew);  // no element: nothing to do

    // A heading drawn in a bold-weight font keeps its weight in the new font.
    auto heavy = std::make_shared<engine::Font>("Fonts/Heavy", "heavy.ttf");
    heavy->SetBoldWeight(true);
    // The style is Normal here, so the default style applies and the lost weight is added to it:
    // Russian's Normal becomes Bold, and Hebrew's Italic becomes BoldAndItalic.
    for (const auto& [type, expected] : {std::pair{FontType::Russian, FontStyle::Bold},
                                         std::pair{FontType::Hebrew, FontStyle::BoldAndItalic}}) {
        text->font = heavy;
        text->fontStyle = FontStyle::Normal;
        m->ChangeFont(text, type);
        EXPECT_EQ(text->fontStyle, expected) << int(type);
    }

    // Settings without a font list keep the fonts there are.
    m->InitSettings(GameLocalizationSettings{});
    // Stops the test if the list was emptied, because the next line indexes into it.
    ASSERT_EQ(m->localizationFonts.size(), 2u);
    EXPECT_EQ(m->localizationFonts[0].defaultFont, hebrew);
}

// The developer checks, on tests/assets/LocalizationFixtures/Checks: English has a, b, c and b
// again; French a, d; German a, b, e, e, e; Italian has no file; Vietnamese is not localized.
struct LocalizationChecksTest : LocalizationManagerTest {
    LocalizationManager* m = nullptr;
    // The base setup has to run first, since it prepares the search root and the scene that Create
    // needs.
    void SetUp() override {
        LocalizationManagerTest::SetUp();
        Device("en", "NX");
        m = Create();
        // Sets just the fields that these checks depend on and leaves the others at their
        // defaults.
        auto lang = [](int system, const char* key, bool localized = true) {
            SupportedLanguage l;
            l.systemLanguage = system;
            l.languageKey = key;
            l.isLocalaized = localized;
            return l;
        };
        // Replaces the configuration of the running manager. French is listed in two countries on
        // purpose, to show that a shared language is reported once.
        m->supportedCountries = {
            {{"One", "", {}}, {{lang(10, "localizedText_en"), lang(14, "localizedText_fr")}}},
            {{"Two", "", {}}, {{lang(15, "localizedText_de"), lang(14, "localizedText_fr"), lang(21, "localizedText_it")}}},
            {{"Three", "", {}}, {{lang(39, "localizedText_vi", false)}}},
        };
        // The tests compare the complete log, so lines written while the manager started must be
        // gone.
        engine::Log::Clear();
    }
    // Keeps the text and drops the level, which is why the error level of the missing file's line
    // is checked separately.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const engine::LogLine& l : engine::Log::Lines()) out.push_back(l.text);
        return out;
    }
};

TEST_F(LocalizationChecksTest, EveryLanguageIsCheckedAgainstAllOthers) {
    // The expected keys are the union over the files, a to e. English has a, b, c, b: four
    // entries, one duplicate, with d and e missing. German's three e's count as two duplicates,
    // and the list names the key once per extra copy. The missing Italian file is reported before
    // the others, and Vietnamese gets no line because it is not localized.
    m->ValidateLanguages("LocalizationFixtures/Checks");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "File localizedText_it NOT EXIST !!!",
                           "File localizedText_en has 4 entries (1 duplicates), 2 missing:\n d, e\n\nDUPLICATES =  b\n",
                           "File localizedText_fr has 2 entries (0 duplicates), 3 missing:\n b, c, e\n\nDUPLICATES =\n",
                           "File localizedText_de has 5 entries (2 duplicates), 2 missing:\n c, d\n\nDUPLICATES =  e, e\n",
                       }));
    // An empty log must end the test here, before the first line is accessed.
    ASSERT_FALSE(engine::Log::Lines().empty());
    EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Error);
}

TEST_F(LocalizationChecksTest, TheEnglishCheckExpectsOnlyTheEnglishKeys) {
    // Here the expected keys are a, b and c. French lacks b and c, German lacks c, and their extra
    // keys d and e are not reported as a problem. Duplicates are still counted over the whole
    // file, so German's repeated e appears although English does not have that key.
    m->ValidateEnglish("LocalizationFixtures/Checks");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "File localizedText_it NOT EXIST !!!",
                           "File localizedText_en has 4 entries (1 duplicates), 0 missing:\n\nDUPLICATES =  b\n",
                           "File localizedText_fr has 2 entries (0 duplicates), 2 missing:\n b, c\n\nDUPLICATES =\n",
                           "File localizedText_de has 5 entries (2 duplicates), 1 missing:\n c\n\nDUPLICATES =  e, e\n",
                       }));
}

}  // namespace
