// The device's preferred locales, most preferred first, as the system reports them.
//
// Notes:
// - Desktop systems report what the user's environment names (LANGUAGE, LANG, ...); phones
//   report the languages chosen in their settings. Either may report nothing.
// - SetOverride() replaces the system's answer until ClearOverride(): tests use it, and so
//   does a development run that asks for a locale on its command line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Locale {
    std::string language;  // ISO 639 code in lower case ("fr"); may be empty
    std::string country;   // ISO 3166 region code in upper case ("CA"); may be empty
    std::string script;    // ISO 15924 script in title case ("Hant"); usually empty
    bool operator==(const Locale&) const = default;
};

class Locales {
public:
    // Most preferred first; empty when the system reports none.
    static std::vector<Locale> Preferred();
    static void SetOverride(std::vector<Locale> locales);
    static void ClearOverride();

    // Reads a tag as systems and people write it: "fr-CA", "fr_CA", "zh-Hant-TW",
    // "en_US.UTF-8", "de". Anything it cannot read ("C", "POSIX", "") gives an empty Locale.
    static Locale Parse(std::string_view tag);
    // "fr,en-GB" or "fr:en_GB": the list of a command line or of LANGUAGE, empty entries dropped.
    static std::vector<Locale> ParseList(std::string_view tags);
    // The culture name of a locale: "en-US", or "en" when it has no country ("" without a language).
    static std::string CultureName(const Locale& locale);
};

}  // namespace engine
