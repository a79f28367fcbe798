/*
 * Chooses the country and language, keeps the table of texts filled for them, and hands out
 * sentences and fonts. Awake only picks the pair, from the stored preferences or the device; Start
 * passes it to SetLanguage, which stores it and merges up to four text files into one table. Later
 * files overwrite earlier ones, so the load order alone decides which text wins. Choices that
 * cannot be met end in DefaultPair, which is why the project defaults are set before anything is
 * looked up. The Validate methods stand apart: they read the files afresh and never touch the
 * table.
 */
#include "localization/LocalizationManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/Locale.h"
#include "engine/ui/Text.h"
#include "frame/Constants.h"
#include "frame/Utils.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(LocalizationManager);

namespace {

using Keys = Constants::PreferenceKeys;
constexpr const char* kEnglishKey = "localizedText_en";

// The framework's texts lie in a localization folder under its own root, the game's in a folder of
// the same name at the top level, so one languageKey names a file in each.
std::string CorePath() {
    return std::string(Constants::ResourceFolders::ROOT) + "/" + Constants::ResourceFolders::LOCALIZATION;
}
std::string GamePath() { return Constants::ResourceFolders::LOCALIZATION; }

// A language's table holds the texts of one game: a few thousand at most. A file with far
// more items is not a text table of ours, and is refused before they are read.
constexpr size_t kMaxTextItems = 10000;

// Parses one text resource; false, logged as `operation`'s failure, when it is not JSON or
// holds more items than a table may.
bool ReadLocalizationData(const char* operation, const std::string& path, const std::string& text,
                          LocalizationData& out) {
    engine::Json json;
    std::string error;
    bool read = engine::ParseJson(text, json, error);
    // Exactly 10000 items still pass and 10001 are refused. JSON without an items array is not
    // refused here; it goes on to the field reader.
    if (auto items = json.find("items"); read && items != json.end() && items->is_array() &&
                                         items->size() > kMaxTextItems) {
        error = "it holds " + std::to_string(items->size()) + " items, more than the " +
                std::to_string(kMaxTextItems) + " a text table may hold";
        read = false;
    }
    if (!read) {
        engine::Log::Error(std::string(operation) + ": Failed! path[" + path + "] Exception[" + error + "]");
        return false;
    }
    engine::LoadContext context;
    context.source = path;
    engine::FieldIO<LocalizationData>::Read(json, out, context);
    return true;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void LocalizationManager::Awake() {
    // An instance that fails to claim the singleton stops here with nothing chosen, and Start
    // turns it away by the same test.
    if (!Claim(this)) return;
    if (supportedCountries.empty() || supportedCountries.front().second.supportedLanguages.empty()) {
        engine::Log::Error("LocalizationManager needs at least one country, and the first country a language");
        return;
    }
    // Set before the choice below, since FindLanguage and GetSupportedLanguage both fall back on
    // this pair.
    projectDefaultCountry = supportedCountries.front().first;
    projectDefaultLanguage = supportedCountries.front().second.supportedLanguages.front();

    const std::string storedCountry = engine::Prefs::GetString(Keys::COUNTRY, "");
    const int storedLanguage = engine::Prefs::GetInt(Keys::LANGUAGE, int(SystemLanguage::Unknown));
    // First start: by the device. Afterwards: what was stored, as long as it is still offered.
    const CountryLanguage chosen = storedCountry.empty() ? FindLanguage(int(CurrentSystemLanguage()))
                                                         : GetSupportedLanguage(storedCountry, storedLanguage);
    currentCountry = chosen.first;
    currentLanguage = chosen.second;
}

void LocalizationManager::Start() {
    if (instance != this || supportedCountries.empty()) return;
    // SetLanguage also writes the preferences, so a stored choice that is no longer offered is
    // replaced there by the default pair Awake fell back on.
    SetLanguage(currentCountry, currentLanguage);
}

void LocalizationManager::InitSettings(const GameLocalizationSettings& settings) {
    if (settings.localizationFontsSettings) localizationFonts = settings.localizationFontsSettings->localizationFonts;
}

// Both arguments are taken by value because Start passes the current members themselves; moving
// from references to those would move them onto themselves.
void LocalizationManager::SetLanguage(Country country, SupportedLanguage language) {
    // The preferences are written first, while the arguments still hold their values; the moves
    // below may leave them empty.
    engine::Prefs::SetString(Keys::COUNTRY, country.title);
    engine::Prefs::SetInt(Keys::LANGUAGE, language.systemLanguage);
    engine::Prefs::Flush();
    currentCountry = std::move(country);
    currentLanguage = std::move(language);
    // The default language first, so a key the current language lacks shows the default's text.
    LoadLocalizedText(projectDefaultLanguage);
    LoadLocalizedText(currentLanguage);
}

void LocalizationManager::LoadLocalizedText(const SupportedLanguage& language) {
    // The game's texts come second and so win over the framework's for the same key.
    MergeText(CorePath() + "/" + language.languageKey, language.fontType);
    MergeText(GamePath() + "/" + language.languageKey, language.fontType);
}

void LocalizationManager::MergeText(const std::string& path, FontType fontType) {
    std::string text;
    if (!engine::Resources::LoadText(path, text)) return;
    LocalizationData data;
    if (!ReadLocalizationData("LoadLocalizedText", path, text, data)) return;
    // The font type is stored with each sentence, so a text that only the default language has
    // also keeps that language's font. A key repeated within a file ends with its last value.
    for (LocalizationItem& item : data.items) localizedText[item.key] = {std::move(item.value), fontType};
}

LocalizedSentence LocalizationManager::GetLocalizedSentence(const std::string& key) const {
    if (auto it = localizedText.find(key); it != localizedText.end()) return it->second;
    return {key, projectDefaultLanguage.fontType};
}

const LocalizationFont* LocalizationManager::FindFont(FontType fontType) const {
    // The first entry for the type decides: if it has no default font the answer is null, even
    // when a later entry of the same type has one.
    for (const LocalizationFont& f : localizationFonts)
        if (f.key == fontType) return f.defaultFont ? &f : nullptr;
    return nullptr;
}

void LocalizationManager::ChangeFont(engine::Text* text, FontType fontType) const {
    const LocalizationFont* font = FindFont(fontType);
    if (!text || !font) return;
    // A Normal text in a font whose regular face is bold (a heading, a button) stays bold in
    // the new font: its bold face, or a thickened regular one.
    const bool drawnBold = text->fontStyle == engine::FontStyle::Normal && text->font && text->font->boldWeight();
    text->font = font->defaultFont;
    if (text->fontStyle == engine::FontStyle::Normal) text->fontStyle = font->defaultFontStyle;
    // Added on top of the font's default style, so nothing that style brought is lost. The element
    // is then no longer Normal, and later calls change its font but leave its style alone.
    if (drawnBold) text->fontStyle = engine::FontStyle(int(text->fontStyle) | int(engine::FontStyle::Bold));
}

// A language listed under two countries appears twice.
std::vector<SupportedLanguage> LocalizationManager::GetSupportedLanguages() const {
    std::vector<SupportedLanguage> all;
    for (const auto& [country, languages] : supportedCountries)
        all.insert(all.end(), languages.supportedLanguages.begin(), languages.supportedLanguages.end());
    return all;
}

std::vector<SupportedLanguage> LocalizationManager::FindLaungaugesBySystem(int systemLanguage) const {
    std::vector<SupportedLanguage> found;
    for (const auto& [country, languages] : supportedCountries)
        for (const SupportedLanguage& l : languages.supportedLanguages)
            if (l.systemLanguage == systemLanguage) found.push_back(l);
    return found;
}

CountryLanguage LocalizationManager::FindLanguage(int systemLanguage) const {
    const std::string countryCode = GetCountryCode();
    if (Utils::IsEditor()) engine::Log::Info("countryCode " + countryCode);
    if (supportedCountries.empty()) return DefaultPair();
    // Starting from the first country covers a region nobody lists. Where several countries list
    // the region, the earliest in configured order is taken.
    const Country_SupportedLanguages::Entry* entry = &supportedCountries.front();
    for (const auto& e : supportedCountries)
        if (Contains(e.first.CountryCode, countryCode)) {
            entry = &e;
            break;
        }
    // If the region picks the second country but the device language is not localized there, the
    // result is the first country with its first language, not the second country with another
    // language.
    for (const SupportedLanguage& l : entry->second.supportedLanguages)
        if (l.isLocalaized && l.systemLanguage == systemLanguage) return {entry->first, l};
    // Country and language fall back together, even when the region matched.
    return DefaultPair();
}

CountryLanguage LocalizationManager::GetSupportedLanguage(const std::string& countryName, int systemLanguage) const {
    for (const auto& [country, languages] : supportedCountries) {
        if (!(country == countryName)) continue;
        // The first entry with this systemLanguage settles it: if it is not localized the default
        // pair is returned, without trying later entries as FindLanguage does.
        for (const SupportedLanguage& l : languages.supportedLanguages)
            if (l.systemLanguage == systemLanguage) return l.isLocalaized ? CountryLanguage{country, l} : DefaultPair();
        break;
    }
    return DefaultPair();
}

std::string LocalizationManager::GetCountryCode() {
    const std::vector<engine::Locale> preferred = engine::Locales::Preferred();
    std::string code;
    if (Utils::IsEditor()) {
        std::string culture = preferred.empty() ? std::string() : engine::Locales::CultureName(preferred.front());
        if (culture.empty()) culture = "-US";
        // Only the first dash counts: "en-US" gives "US", "zh-Hant-TW" gives "Hant-TW", and "en"
        // stays "en". The stand-by "-US" has its dash at 0 and gives "US".
        const size_t dash = culture.find('-');
        code = dash == std::string::npos ? culture : culture.substr(dash + 1);
    } else if (!preferred.empty()) {
        code = preferred.front().country;
    }
    return code.empty() ? "US" : code;
}

void LocalizationManager::ValidateCoreLanguages() const { ValidateLanguages(CorePath()); }
void LocalizationManager::ValidateGameLanguages() const { ValidateLanguages(GamePath()); }
void LocalizationManager::ValidateCoreEnglish() const { ValidateEnglish(CorePath()); }
void LocalizationManager::ValidateGameEnglish() const { ValidateEnglish(GamePath()); }
void LocalizationManager::ValidateLanguages(const std::string& resourcesPath) const { Validate(resourcesPath, nullptr); }
void LocalizationManager::ValidateEnglish(const std::string& resourcesPath) const {
    Validate(resourcesPath, kEnglishKey);
}

// With `expectedKeysOf` null every language's keys are expected of all the others; otherwise
// only the keys of the language with that languageKey.
void LocalizationManager::Validate(const std::string& resourcesPath, const char* expectedKeysOf) const {
    struct File {
        std::string languageKey;
        std::vector<std::string> keys, duplicates, missing;
        std::unordered_set<std::string> present;
    };
    std::vector<File> files;
    std::unordered_set<std::string> listed;
    for (const auto& [country, languages] : supportedCountries)
        for (const SupportedLanguage& l : languages.supportedLanguages) {
            // The localized test runs first, so an entry that is not localized does not use up its
            // languageKey, and a later localized entry with the same key is still checked.
            if (!l.isLocalaized || !listed.insert(l.languageKey).second) continue;
            const std::string path = resourcesPath + "/" + l.languageKey;
            std::string text;
            LocalizationData data;
            if (!engine::Resources::LoadText(path, text)) {
                engine::Log::Error("File " + l.languageKey + " NOT EXIST !!!");
                continue;
            }
            // A file that cannot be read gets no report, and its keys are not expected of the
            // others.
            if (!ReadLocalizationData("Validate", path, text, data)) continue;
            File& f = files.emplace_back();
            f.languageKey = l.languageKey;
            for (const LocalizationItem& item : data.items) {
                // Repeats go into both lists, so items a, b, a count as 3 entries with 1
                // duplicate, while present holds just a and b.
                if (!f.present.insert(item.key).second) f.duplicates.push_back(item.key);
                f.keys.push_back(item.key);
            }
        }

    for (const File& source : files) {
        // In the English check the other files only receive missing keys. If the English file was
        // not loaded, no source is left and every report shows 0 missing.
        if (expectedKeysOf && source.languageKey != expectedKeysOf) continue;
        // A key absent from one file but present in two others would be found twice; the Contains
        // test lists it once.
        for (const std::string& key : source.keys)
            for (File& other : files)
                if (&other != &source && !other.present.count(key) && !Contains(other.missing, key))
                    other.missing.push_back(key);
    }

    for (const File& f : files) {
        std::string line = "File " + f.languageKey + " has " + std::to_string(f.keys.size()) + " entries (" +
                           std::to_string(f.duplicates.size()) + " duplicates), " + std::to_string(f.missing.size()) +
                           " missing:\n";
        for (const std::string& key : f.missing) line += " " + key + ",";
        // Drops the comma after the last key. With no missing keys it drops the line break after
        // "missing:" instead, so the line is never empty at this point.
        line.pop_back();
        line += "\n\nDUPLICATES = ";
        for (const std::string& key : f.duplicates) line += " " + key + ",";
        // Again the last comma goes, or the space after the equals sign when there are no
        // duplicates.
        line.pop_back();
        line += "\n";
        engine::Log::Info(line);
    }
}

}  // namespace MeboCore
