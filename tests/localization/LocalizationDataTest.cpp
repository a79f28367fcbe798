// The game's own localization data: the manager's template, the text resources of every
// localized language and the font list of the extra settings.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/Locale.h"
#include "engine/testing/Harness.h"
#include "frame/GameSettings.h"
#include "localization/LocalizationManager.h"

using namespace MeboCore;
using engine::Locales;

namespace {

// Checks the shipped localization configuration and texts by starting a real manager and comparing
// what it chose, loaded and logged with expected results. Create builds the manager from its
// template in a blank scene, and the frame it runs lets the manager pick a country and language,
// so device locale and preferences have to be set beforehand. The remaining tests walk the
// configured countries, run the developer checks through the log, and read the font list from the
// extra settings without a manager.
constexpr const char* kTemplate = "MeboCore/Managers/LocalizationManager";

// Create returns null when the scene or the template fails to load, so callers assert on the
// result before using it. The locale override is static state that would outlive the fixture,
// which is why TearDown clears it.
struct LocalizationDataTest : ::testing::Test {
    engine::Harness h;
    LocalizationManager* Create() {
        engine::Assets::ClearSearchRoots();
        engine::Assets::AddSearchRoot(CUPCAKE_SOURCE_DIR "/tests/assets");
        engine::SceneManager::SetBuildList({"LocalizationBlank"});
        if (!h.LoadScene("LocalizationBlank")) return nullptr;
        engine::Template t = engine::Template::Load(kTemplate);
        if (!t) return nullptr;
        engine::Object::Instantiate(*t.root());
        h.Frames(1);
        return LocalizationManager::instance;
    }
    void TearDown() override { Locales::ClearOverride(); }
};

// Each row gives a device language and region and the expected "country title/language key". A
// region may belong to a country of another name: es-AR starts in Mexico with Spanish. When the
// matched country cannot serve the device language, the project default is taken as a pair, so
// de-US and en-CM both end at United States with English.
TEST_F(LocalizationDataTest, DevicesAcrossTheWorldGetTheirCountryAndLanguage) {
    struct Case {
        const char* language;
        const char* country;
        const char* expected;
    };
    const Case cases[] = {
        {"en", "US", "United States/localizedText_en"}, {"es", "US", "United States/localizedText_es"},
        {"en", "GB", "United Kingdom/localizedText_en"}, {"fr", "CA", "Canada/localizedText_fr"},
        {"nl", "BE", "Belgium/localizedText_nl"},       {"it", "CH", "Switzerland/localizedText_it"},
        {"pt", "BR", "Brazil/localizedText_pt"},         {"es", "AR", "Mexico/localizedText_es"},
        {"he", "IL", "Israel/localizedText_he"},         {"ar", "AE", "Saudi Arabia/localizedText_ar"},
        {"ar", "EG", "Egypt/localizedText_ar"},          {"zh", "CN", "China/localizedText_zh_hans"},
        {"zh", "TW", "Taiwan/localizedText_zh_hant"},    {"zh", "HK", "Hong Kong/localizedText_zh_hant"},
        {"ko", "KR", "Korea/localizedText_ko"},          {"th", "TH", "Thailand/localizedText_th"},
        {"vi", "VN", "United States/localizedText_en"},  // listed, not localized yet
        {"de", "US", "United States/localizedText_en"},
        // Regions without a cube of their own start in their main language.
        {"fr", "SN", "France/localizedText_fr"},         {"fr", "CD", "France/localizedText_fr"},
        {"fr", "HT", "France/localizedText_fr"},         {"de", "LU", "Belgium/localizedText_de"},
        {"fr", "LU", "Belgium/localizedText_fr"},        {"de", "LI", "Switzerland/localizedText_de"},
        {"ar", "MA", "Egypt/localizedText_ar"},          {"ar", "DZ", "Egypt/localizedText_ar"},
        {"ar", "IQ", "Saudi Arabia/localizedText_ar"},   {"pt", "AO", "Portugal/localizedText_pt"},
        {"pt", "MZ", "Portugal/localizedText_pt"},       {"es", "CO", "Mexico/localizedText_es"},
        {"es", "UY", "Mexico/localizedText_es"},         {"es", "GQ", "Spain/localizedText_es"},
        {"nl", "SR", "Netherlands/localizedText_nl"},    {"sv", "AX", "Sweden/localizedText_sv"},
        {"it", "SM", "Italy/localizedText_it"},          {"ru", "KZ", "Russia/localizedText_ru"},
        {"zh", "SG", "China/localizedText_zh_hans"},     {"zh", "MO", "Hong Kong/localizedText_zh_hant"},
        {"en", "IE", "United Kingdom/localizedText_en"}, {"en", "NZ", "Australia/localizedText_en"},
        {"en", "CM", "United States/localizedText_en"},  // the region's country has no English
    };
    for (const Case& c : cases) {
        Locales::SetOverride({{c.language, c.country, ""}});
        // A stored choice wins over the device, so the choice saved by the previous row has to go
        // before the next manager starts.
        engine::Prefs::DeleteAll();
        LocalizationManager* m = Create();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->currentCountry.title + "/" + m->currentLanguage.languageKey, c.expected)
            << c.language << "-" << c.country;
        // A sentence carries the font type of the language its text came from. Where that type
        // differs from the default language's, this shows that "yes" was read from the current
        // language and did not fall through to the default.
        EXPECT_EQ(m->GetLocalizedSentence("yes").fontType, m->currentLanguage.fontType);
        // The old manager must be gone before the next row: a second manager destroys itself while
        // a first one lives, and Create would then hand back the old choice.
        engine::Object::Destroy(m->object());
        h.Frames(1);
    }
}

TEST_F(LocalizationDataTest, TheConfigurationIsConsistent) {
    LocalizationManager* m = Create();
    ASSERT_NE(m, nullptr);
    EXPECT_GE(m->GetSupportedCountries().size(), 20u);
    EXPECT_EQ(m->projectDefaultCountry.title, "United States");
    EXPECT_EQ(m->projectDefaultLanguage.languageKey, "localizedText_en");

    // Maps a region code to the title of the first country listing it. With one code in two
    // countries, the country chosen for a device would depend on the order of the list.
    std::map<std::string, std::string> regionOwner;
    std::set<std::string> titles;
    std::set<FontType> fontTypes;
    std::map<std::string, SupportedLanguage> byKey;
    bool someNotLocalized = false;
    for (const auto& [country, languages] : m->GetSupportedCountries()) {
        SCOPED_TRACE(country.title);
        // The stored choice names its country by title and countries compare equal by title, so
        // two with the same title could not be told apart.
        EXPECT_TRUE(titles.insert(country.title).second) << "titles are unique";
        EXPECT_FALSE(country.flagAssetName.empty());
        EXPECT_FALSE(languages.supportedLanguages.empty());
        for (const std::string& code : country.CountryCode) {
            // emplace leaves an existing entry alone, so on a repeated code it->second still names
            // the country that listed it first.
            auto [it, fresh] = regionOwner.emplace(code, country.title);
            EXPECT_TRUE(fresh) << code << " is also listed by " << it->second;
        }
        // Declared inside the country loop: a device language may recur in different countries,
        // but not within one, because title and language number together identify a stored choice.
        std::set<int> systemLanguages;
        for (const SupportedLanguage& l : languages.supportedLanguages) {
            EXPECT_TRUE(systemLanguages.insert(l.systemLanguage).second) << "device language twice in one country";
            EXPECT_FALSE(l.textAssetName.empty());
            // Holds in both directions and comes before the skip below, so entries that are not
            // yet localized need the right flag too.
            EXPECT_EQ(l.isRTL, l.systemLanguage == int(SystemLanguage::Hebrew) ||
                                   l.systemLanguage == int(SystemLanguage::Arabic));
            if (!l.isLocalaized) {
                someNotLocalized = true;
                continue;
            }
            fontTypes.insert(l.fontType);
            // A language such as localizedText_fr is listed by France, Canada and Belgium. The
            // first listing is kept as the reference and later ones are compared with it.
            auto [it, fresh] = byKey.emplace(l.languageKey, l);
            if (!fresh) {  // one language key, one description wherever it is listed
                EXPECT_EQ(it->second.systemLanguage, l.systemLanguage) << l.languageKey;
                EXPECT_EQ(it->second.fontType, l.fontType) << l.languageKey;
            }
        }
    }
    EXPECT_TRUE(someNotLocalized);
    EXPECT_EQ(fontTypes.size(), 7u) << "every font type is used by a localized language";
}

// The developer checks on the real data: every localized language has every key, once.
TEST_F(LocalizationDataTest, TheDeveloperChecksFindNothingMissing) {
    LocalizationManager* m = Create();
    ASSERT_NE(m, nullptr);
    // A set, because a language listed by several countries shares one key and is expected to be
    // reported once.
    std::set<std::string> localized;
    for (const SupportedLanguage& l : m->GetSupportedLanguages())
        if (l.isLocalaized) localized.insert(l.languageKey);

    for (auto check : {&LocalizationManager::ValidateCoreLanguages, &LocalizationManager::ValidateGameLanguages,
                       &LocalizationManager::ValidateCoreEnglish, &LocalizationManager::ValidateGameEnglish}) {
        // Empties the log so that the reports counted below come from this check alone.
        engine::Log::Clear();
        (m->*check)();
        size_t reports = 0;
        for (const engine::LogLine& line : engine::Log::Lines()) {
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
            // rfind with position 0 matches only at the start of the line. Other log lines are
            // skipped here, but they have already been tested for the error level.
            if (line.text.rfind("File ", 0) != 0) continue;
            ++reports;
            // The blank line straight after "missing:" and the line break straight after
            // "DUPLICATES =" mean that both lists are empty. A text such as "2 missing:\n d, e"
            // would not match.
            EXPECT_NE(line.text.find("(0 duplicates), 0 missing:\n\nDUPLICATES =\n"), std::string::npos) << line.text;
        }
        EXPECT_EQ(reports, localized.size());
    }
}

TEST_F(LocalizationDataTest, EveryFontTypeHasAFont) {
    const auto extra = engine::Resources::LoadRecord<GameExtraSettings>("MeboCore/Settings/GameExtraSettings");
    ASSERT_NE(extra, nullptr);
    // Has to stop the test on failure, since the loop below dereferences the optional.
    ASSERT_TRUE(extra->localizationSettings.localizationFontsSettings.has_value());
    std::set<FontType> covered;
    for (const LocalizationFont& f : extra->localizationSettings.localizationFontsSettings->localizationFonts) {
        EXPECT_TRUE(covered.insert(f.key).second) << "one font per type: " << int(f.key);
        EXPECT_NE(f.defaultFont, nullptr) << int(f.key);
    }
    // The same seven font types that the localized languages use in TheConfigurationIsConsistent.
    // Duplicates are ruled out above, so the count means that seven different types have a font.
    EXPECT_EQ(covered.size(), 7u);
}

}  // namespace
