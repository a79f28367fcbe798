// The device's locale as the localization reads it: tags, culture names, the device-language
// numbers and the region code of both branches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/Locale.h"
#include "frame/Utils.h"
#include "localization/LocalizationManager.h"
#include "localization/SystemLanguage.h"

using engine::Locale;
using engine::Locales;
using MeboCore::SystemLanguage;

namespace {

// Checks how locale text becomes the values that the localization decides on: parsed tags, culture
// names, device-language numbers and region codes. Parsing, naming and the number of a given
// locale are tested as plain calls on values. The preferred list, the current language and the
// region code depend on process-wide state, so their tests set an override and hold this guard,
// which clears the override and the editor flag at the end of the test.
struct OverrideGuard {
    // A destructor also runs when a failed ASSERT leaves the test early, so the next test still
    // starts from the system's locale.
    ~OverrideGuard() {
        Locales::ClearOverride();
        MeboCore::Utils::SetEditorRun(false);
    }
};

TEST(LocalizationLocale, ParseReadsTheWaysSystemsWriteATag) {
    struct Case {
        const char* tag;
        Locale expected;
    };
    // Language comes out in lower case, region in upper case and script capitalized. An encoding
    // after the dot, a modifier after the at sign and a trailing variant are dropped: sr_RS@latin
    // keeps no script. A region may be numeric, as in es-419. C, POSIX and a tag without a
    // language give an empty locale.
    const Case cases[] = {
        {"fr-CA", {"fr", "CA", ""}},          {"fr_CA", {"fr", "CA", ""}},
        {"en_US.UTF-8", {"en", "US", ""}},    {"sr_RS@latin", {"sr", "RS", ""}},
        {"zh-Hant-TW", {"zh", "TW", "Hant"}}, {"zh_hans", {"zh", "", "Hans"}},
        {"DE", {"de", "", ""}},               {"es-419", {"es", "419", ""}},
        {"pt-br", {"pt", "BR", ""}},          {"ca-ES-valencia", {"ca", "ES", ""}},
        {"C", {}},                            {"POSIX", {}},
        {"", {}},                             {"-US", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Locales::Parse(c.tag), c.expected) << c.tag;
    // Commas, colons and semicolons all separate tags. The empty item between the two semicolons
    // and the C entry leave nothing behind, so five items give three locales in their original
    // order.
    const std::vector<Locale> list = Locales::ParseList("fr,en-GB:C;;de_AT");
    EXPECT_EQ(list, (std::vector<Locale>{{"fr", "", ""}, {"en", "GB", ""}, {"de", "AT", ""}}));
}

TEST(LocalizationLocale, CultureNameJoinsLanguageAndCountry) {
    EXPECT_EQ(Locales::CultureName({"en", "US", ""}), "en-US");
    // The script is left out of the name, so zh-Hant-TW and zh-TW can't be told apart by it.
    EXPECT_EQ(Locales::CultureName({"zh", "TW", "Hant"}), "zh-TW");
    EXPECT_EQ(Locales::CultureName({"en", "", ""}), "en");
    // Without a language there is no name, even when the country is known.
    EXPECT_EQ(Locales::CultureName({"", "US", ""}), "");
}

TEST(LocalizationLocale, PreferredComesFromTheEnvironmentUnlessOverridden) {
    OverrideGuard guard;
    // Copies the value, because the pointer from getenv may become invalid once setenv changes the
    // variable. An empty optional means unset, which differs from set but empty.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto lang = saved("LANG"), language = saved("LANGUAGE");
    setenv("LANG", "fr_CA.UTF-8", 1);
    setenv("LANGUAGE", "de_AT:en", 1);
    // The three lists are taken first and compared only after the environment is restored.
    const std::vector<Locale> fromSystem = Locales::Preferred();
    Locales::SetOverride({{"ja", "JP", ""}});
    const std::vector<Locale> overridden = Locales::Preferred();
    Locales::ClearOverride();
    const std::vector<Locale> afterClear = Locales::Preferred();
    // Restored before the first assertion, since a failing ASSERT returns at once and would leave
    // the changed variables to later tests. A variable that was unset is removed again and not set
    // to empty.
    lang ? setenv("LANG", lang->c_str(), 1) : unsetenv("LANG");
    language ? setenv("LANGUAGE", language->c_str(), 1) : unsetenv("LANGUAGE");

    // Guards the call to front() below.
    ASSERT_FALSE(fromSystem.empty());
    // LANG supplies the first locale although LANGUAGE is set as well.
    EXPECT_EQ(fromSystem.front(), (Locale{"fr", "CA", ""}));
    // Asks only that the LANGUAGE entry is somewhere in the list, without fixing its position.
    EXPECT_NE(std::find(fromSystem.begin(), fromSystem.end(), Locale{"de", "AT", ""}), fromSystem.end());
    EXPECT_EQ(overridden, (std::vector<Locale>{{"ja", "JP", ""}}));
    EXPECT_EQ(afterClear, fromSystem);
}

TEST(LocalizationLocale, DeviceLanguageNumbers) {
    struct Case {
        Locale locale;
        SystemLanguage expected;
    };
    // The language code is matched without regard to case, and iw counts as Hebrew like he. For
    // Chinese the script decides first, so zh-HK with Hans is simplified. Without a script TW, HK
    // and MO give traditional, and the other Chinese rows, including the one without a country,
    // give simplified.
    const Case cases[] = {
        {{"af", "ZA", ""}, SystemLanguage::Afrikaans},
        {{"ar", "EG", ""}, SystemLanguage::Arabic},
        {{"en", "", ""}, SystemLanguage::English},
        {{"EN", "GB", ""}, SystemLanguage::English},
        {{"he", "IL", ""}, SystemLanguage::Hebrew},
        {{"iw", "IL", ""}, SystemLanguage::Hebrew},
        {{"nb", "NO", ""}, SystemLanguage::Norwegian},
        {{"hr", "HR", ""}, SystemLanguage::SerboCroatian},
        {{"uk", "UA", ""}, SystemLanguage::Ukrainian},
        {{"vi", "VN", ""}, SystemLanguage::Vietnamese},
        {{"zh", "CN", ""}, SystemLanguage::ChineseSimplified},
        {{"zh", "", ""}, SystemLanguage::ChineseSimplified},
        {{"zh", "SG", ""}, SystemLanguage::ChineseSimplified},
        {{"zh", "TW", ""}, SystemLanguage::ChineseTraditional},
        {{"zh", "HK", ""}, SystemLanguage::ChineseTraditional},
        {{"zh", "MO", ""}, SystemLanguage::ChineseTraditional},
        {{"zh", "", "Hant"}, SystemLanguage::ChineseTraditional},
        {{"zh", "HK", "Hans"}, SystemLanguage::ChineseSimplified},
        {{"xx", "US", ""}, SystemLanguage::Unknown},
        {{"", "", ""}, SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeboCore::SystemLanguageOf(c.locale), c.expected)
            << c.locale.language << "-" << c.locale.country << " " << c.locale.script;

    // Needed only from here on, since the table above passes its locales directly and touches no
    // shared state.
    OverrideGuard guard;
    // An empty override stands for a device that reports no locale. It is not the same as clearing
    // the override, which brings back the system's list.
    Locales::SetOverride({});
    EXPECT_EQ(MeboCore::CurrentSystemLanguage(), SystemLanguage::Unknown);
    Locales::SetOverride({{"th", "TH", ""}, {"en", "US", ""}});
    EXPECT_EQ(MeboCore::CurrentSystemLanguage(), SystemLanguage::Thai) << "the first preferred locale decides";
}

TEST(LocalizationLocale, CountryCodeOnTheDeviceAndInTheEditor) {
    OverrideGuard guard;
    struct Case {
        bool editor;
        std::vector<Locale> locales;
        const char* expected;
    };
    // On the device the first locale's country is taken, and US stands in when it is empty or
    // there is no locale. In the editor the code is cut from the culture name: en-GB gives GB,
    // while en has nothing to cut and stays as it is.
    const Case cases[] = {
        {false, {{"fr", "CA", ""}, {"en", "GB", ""}}, "CA"},
        {false, {{"fr", "", ""}, {"en", "GB", ""}}, "US"},  // only the first locale counts
        {false, {}, "US"},
        {true, {{"en", "GB", ""}}, "GB"},
        {true, {{"en", "", ""}}, "en"},  // a culture name without "-" is taken whole
        {true, {}, "US"},
    };
    for (const Case& c : cases) {
        MeboCore::Utils::SetEditorRun(c.editor);
        Locales::SetOverride(c.locales);
        // A static call, so no manager or scene is needed. The message checks for an empty list
        // before it reads the first locale.
        EXPECT_EQ(MeboCore::LocalizationManager::GetCountryCode(), c.expected)
            << (c.editor ? "editor " : "device ") << (c.locales.empty() ? "none" : Locales::CultureName(c.locales[0]));
    }
}

}  // namespace
