// Everything language-related at run time: the configured countries and their languages,
// the current country and language (chosen from the device at first start, from the stored
// preferences afterwards), the table of localized texts and the font of each font type.
//
// Calling order: at creation the manager claims the instance and chooses the pair (nothing
// is loaded yet); the settings manager calls InitSettings() during its start-up; before its
// first frame the manager calls SetLanguage() with the chosen pair, which loads the table.
// There is no language-change event: the language picker calls SetLanguage() and reloads
// the scene, so every text looks itself up again.
#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/GameSettings.h"
#include "frame/Singletons.h"
#include "localization/LocalizationTypes.h"

namespace engine {
class Text;
}

namespace MeboCore {

using CountryLanguage = std::pair<Country, SupportedLanguage>;

class LocalizationManager : public engine::Component, public PersistentManager<LocalizationManager> {
    ENGINE_COMPONENT(LocalizationManager)
public:
    // Configured. Picker order; the first country and its first language are the project default.
    // The configuration must hold at least one country, and the first country one language.
    Country_SupportedLanguages supportedCountries;
    template <class V>
    void Fields(V& v) {
        v("supportedCountries", supportedCountries);
    }

    // The text table. Never emptied: every load adds or replaces entries.
    std::unordered_map<std::string, LocalizedSentence> localizedText;
    std::vector<LocalizationFont> localizationFonts;
    Country currentCountry;
    SupportedLanguage currentLanguage;
    Country projectDefaultCountry;
    SupportedLanguage projectDefaultLanguage;

    // Takes the settings' font list when they have one; otherwise keeps the current list.
    void InitSettings(const GameLocalizationSettings& settings);
    // Stores the pair (flushed at once), makes it current, and loads the default language's
    // texts and then the current language's over them.
    void SetLanguage(Country country, SupportedLanguage language);
    // Merges the framework's and then the game's text resource of the language into the table;
    // a missing resource is skipped.
    void LoadLocalizedText(const SupportedLanguage& language);
    // The table's entry; for a missing key the key itself with the default language's font type
    // (the table is left as it was).
    LocalizedSentence GetLocalizedSentence(const std::string& key) const;
    // Gives a text element the font of `fontType`, and the font's default style when the element
    // is Normal; a Bold, Italic or BoldAndItalic element keeps its style. A Normal element drawn
    // in a bold-weight font (a heading) becomes Bold in the new font, so it keeps its weight.
    // Without a font for the type (or without an element) nothing changes.
    void ChangeFont(engine::Text* text, FontType fontType) const;

    std::unordered_map<std::string, LocalizedSentence>& GetLocalizedTextDic() { return localizedText; }
    const Country_SupportedLanguages& GetSupportedCountries() const { return supportedCountries; }
    // Every language of every country, country by country in configured order.
    std::vector<SupportedLanguage> GetSupportedLanguages() const;
    // Every language, across all countries in order, serving this device language (localized or not).
    std::vector<SupportedLanguage> FindLaungaugesBySystem(int systemLanguage) const;

    // The choice by device: the country that lists the device's region (or the first country),
    // with its first localized language for `systemLanguage`; else the project default pair.
    CountryLanguage FindLanguage(int systemLanguage) const;
    // The choice by stored values: that country and language when both still exist and the
    // language is localized; else the project default pair.
    CountryLanguage GetSupportedLanguage(const std::string& countryName, int systemLanguage) const;
    // The device's region code ("US" when it reports none). In an editor run, the part of the
    // host's culture name after the first "-" (the whole name when there is none).
    static std::string GetCountryCode();

    // Developer checks, run by hand; they only write to the log. For each localized language
    // (each languageKey once) they load resourcesPath + "/" + languageKey and report its
    // entries, duplicates and the keys it lacks: keys of any other language, or only those
    // of "localizedText_en" for the English checks.
    void ValidateCoreLanguages() const;
    void ValidateGameLanguages() const;
    void ValidateCoreEnglish() const;
    void ValidateGameEnglish() const;
    void ValidateLanguages(const std::string& resourcesPath) const;
    void ValidateEnglish(const std::string& resourcesPath) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { Release(this); }

private:
    const LocalizationFont* FindFont(FontType fontType) const;
    CountryLanguage DefaultPair() const { return {projectDefaultCountry, projectDefaultLanguage}; }
    void MergeText(const std::string& path, FontType fontType);
    void Validate(const std::string& resourcesPath, const char* expectedKeysOf) const;
};

}  // namespace MeboCore
