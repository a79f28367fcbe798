/*
 * Turns locale tags from the system, a command line or an environment list into Locale values of
 * one form. Preferred() and ParseList() both hand single tags to Parse(), which signals an
 * unreadable one by an empty language; they drop such entries and keep the order of the rest. An
 * override is returned as it was given, and SDL is then not asked.
 */
#include "engine/platform/Locale.h"

#include <SDL2/SDL_locale.h>
#include <SDL2/SDL_stdinc.h>

#include <cctype>
#include <optional>

namespace engine {
namespace {

// An empty optional means no override. An override that holds an empty list still counts, so
// Preferred() then returns an empty list.
std::optional<std::vector<Locale>>& Override() {
    static std::optional<std::vector<Locale>> locales;
    return locales;
}

bool AllAlpha(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    // An empty part is not a word, so Parse() rejects a tag such as "-US".
    return !s.empty();
}
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::vector<Locale> Locales::Preferred() {
    if (Override()) return *Override();
    std::vector<Locale> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    // SDL ends the list with an entry whose language is null, and the single SDL_free() below
    // releases the whole block.
    for (const SDL_Locale* l = list; l->language; ++l) {
        // Joined back into one tag: some systems put the script into the language ("zh-Hant").
        std::string tag = l->language;
        if (l->country && *l->country) tag += std::string("-") + l->country;
        Locale locale = Parse(tag);
        if (!locale.language.empty()) out.push_back(std::move(locale));
    }
    SDL_free(list);
    return out;
}

void Locales::SetOverride(std::vector<Locale> locales) { Override() = std::move(locales); }
void Locales::ClearOverride() { Override().reset(); }

Locale Locales::Parse(std::string_view tag) {
    // Encoding and modifier ("en_US.UTF-8", "sr_RS@latin") say nothing about the language.
    tag = tag.substr(0, tag.find_first_of(".@"));
    Locale out;
    bool first = true;
    // The test of `first` sends an empty tag through the loop once, where it fails the language
    // check.
    while (!tag.empty() || first) {
        const size_t cut = tag.find_first_of("-_");
        const std::string_view part = tag.substr(0, cut);
        tag = cut == std::string_view::npos ? std::string_view() : tag.substr(cut + 1);
        if (first) {
            first = false;
            if (!AllAlpha(part) || part.size() < 2 || part.size() > 3) return {};
            out.language = Lower(part);
        } else if (out.script.empty() && out.country.empty() && part.size() == 4 && AllAlpha(part)) {
            // A script is taken only ahead of the country: "zh-Hant-TW" gives "zh", then "Hant",
            // then "TW".
            out.script = Upper(part.substr(0, 1)) + Lower(part.substr(1));
        } else if (out.country.empty() && ((part.size() == 2 && AllAlpha(part)) || (part.size() == 3 && AllDigits(part)))) {
            // Three digits are a region code too, as in "es-419"; Upper() leaves digits as they
            // are.
            out.country = Upper(part);
        }
        // Variants and extensions ("valencia", "u-ca-...") are of no use here.
    }
    return out;
}

std::vector<Locale> Locales::ParseList(std::string_view tags) {
    std::vector<Locale> out;
    while (!tags.empty()) {
        const size_t cut = tags.find_first_of(",:;");
        Locale l = Parse(tags.substr(0, cut));
        if (!l.language.empty()) out.push_back(std::move(l));
        tags = cut == std::string_view::npos ? std::string_view() : tags.substr(cut + 1);
    }
    return out;
}

std::string Locales::CultureName(const Locale& locale) {
    if (locale.language.empty()) return {};
    return locale.country.empty() ? locale.language : locale.language + "-" + locale.country;
}

}  // namespace engine
