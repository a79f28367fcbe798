// The records of the localization: countries and their languages as configured, the font
// of each font type, looked-up sentences and the form of a text resource.
//
// A text resource is JSON text: { "items": [ { "key": "play", "value": "Play" }, ... ] }, of
// at most 10000 items (a longer one is refused whole).
// Values may hold line breaks, the right-to-left tag markers and "{0}"-style placeholders
// that the caller fills in.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Font.h"
#include "localization/SystemLanguage.h"

namespace MeboCore {

// Which font a language's texts need.
enum class FontType : int32_t {
    English = 0,
    Hebrew = 1,
    Russian = 2,
    Japanese = 3,
    Chinese_Simplified = 4,
    Chinese_Traditional = 5,
    Thai = 6,
};

struct Country {
    std::string title;                     // unique; what the stored "mebocore_country" holds
    std::string flagAssetName;             // picture under "MeboCore/Art/flags/"
    std::vector<std::string> CountryCode;  // device region codes ("US") that select it at first start
    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("flagAssetName", flagAssetName);
        v("CountryCode", CountryCode);
    }
    // Countries are the same when their titles are.
    bool operator==(const Country& other) const { return title == other.title; }
    bool operator==(const std::string& otherTitle) const { return title == otherTitle; }
};

struct SupportedLanguage {
    int32_t systemLanguage = int32_t(SystemLanguage::Unknown);  // what "mebocore_language" holds
    std::string textAssetName;  // picture of the language's own name, under "MeboCore/Art/flags/"
    bool isLocalaized = true;   // false: listed as coming soon, never chosen
    FontType fontType = FontType::English;
    std::string languageKey;    // name of its text resources ("localizedText_en")
    bool isRTL = false;
    template <class V>
    void Fields(V& v) {
        v("systemLanguage", systemLanguage);
        v("textAssetName", textAssetName);
        v("isLocalaized", isLocalaized);
        v("fontType", fontType);
        v("languageKey", languageKey);
        v("isRTL", isRTL);
    }
};

struct SupportedLanguages {
    std::vector<SupportedLanguage> supportedLanguages;  // in picker order
    template <class V>
    void Fields(V& v) {
        v("supportedLanguages", supportedLanguages);
    }
};

// The configured countries in picker order, each with its languages; the first entry is the
// project default. Written as a list of { "key": country, "value": languages }.
class Country_SupportedLanguages {
public:
    using Entry = std::pair<Country, SupportedLanguages>;
    Country_SupportedLanguages() = default;
    Country_SupportedLanguages(std::initializer_list<Entry> entries) : entries_(entries) {}

    // Adds the country at the end, or replaces the languages of the country with its title.
    void Set(const Country& country, SupportedLanguages languages) {
        if (SupportedLanguages* existing = Find(country.title)) {
            *existing = std::move(languages);
            return;
        }
        entries_.emplace_back(country, std::move(languages));
    }
    SupportedLanguages* Find(const std::string& title) {
        for (Entry& e : entries_)
            if (e.first == title) return &e.second;
        return nullptr;
    }
    const SupportedLanguages* Find(const std::string& title) const {
        return const_cast<Country_SupportedLanguages*>(this)->Find(title);
    }
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& front() const { return entries_.front(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

struct LocalizationFont {
    FontType key = FontType::English;
    engine::FontPtr defaultFont;
    engine::FontStyle defaultFontStyle = engine::FontStyle::Normal;  // given to Normal text only
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("defaultFont", defaultFont);
        v("defaultFontStyle", defaultFontStyle);
    }
};

struct GameLocalizationFontsSettings {
    std::vector<LocalizationFont> localizationFonts;
    template <class V>
    void Fields(V& v) {
        v("localizationFonts", localizationFonts);
    }
};

// A looked-up text and the font type of the language that supplied it.
struct LocalizedSentence {
    std::string sentence;
    FontType fontType = FontType::English;
    bool operator==(const LocalizedSentence&) const = default;
};

struct LocalizationItem {
    std::string key, value;
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("value", value);
    }
};

// One text resource in memory.
struct LocalizationData {
    std::vector<LocalizationItem> items;
    template <class V>
    void Fields(V& v) {
        v("items", items);
    }
};

}  // namespace MeboCore

namespace engine {

template <>
struct FieldIO<MeboCore::Country_SupportedLanguages> {
    static void Read(const Json& j, MeboCore::Country_SupportedLanguages& value, LoadContext& context) {
        value.Clear();
        if (!j.is_array()) return fields::ReportBadField(context, "a list of {key, value} entries", j);
        for (const Json& e : j) {
            if (!e.is_object() || !e.contains("key")) {
                fields::ReportBadField(context, "a {key, value} entry", e);
                continue;
            }
            MeboCore::Country country;
            MeboCore::SupportedLanguages languages;
            FieldIO<MeboCore::Country>::Read(e["key"], country, context);
            if (e.contains("value")) FieldIO<MeboCore::SupportedLanguages>::Read(e["value"], languages, context);
            if (value.Find(country.title)) Log::Error("The country [" + country.title + "] is listed twice in " + context.source);
            value.Set(country, std::move(languages));
        }
    }
    static void Remap(MeboCore::Country_SupportedLanguages&, CloneContext&) {}
    static void Write(Json& out, const MeboCore::Country_SupportedLanguages& value) {
        out = Json::array();
        for (const auto& [country, languages] : value) {
            Json& e = out.emplace_back(Json::object());
            FieldIO<MeboCore::Country>::Write(e["key"], country);
            FieldIO<MeboCore::SupportedLanguages>::Write(e["value"], languages);
        }
    }
};

// An optional record: absent or null leaves it empty.
template <class T>
struct FieldIO<std::optional<T>> {
    static void Read(const Json& j, std::optional<T>& value, LoadContext& context) {
        value.reset();
        if (j.is_null()) return;
        FieldIO<T>::Read(j, value.emplace(), context);
    }
    static void Remap(std::optional<T>& value, CloneContext& context) {
        if (value) FieldIO<T>::Remap(*value, context);
    }
    static void Write(Json& out, const std::optional<T>& value) {
        if (value) FieldIO<T>::Write(out, *value);
        else out = nullptr;
    }
};

}  // namespace engine
