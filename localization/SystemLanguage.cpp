/*
 * Turns a locale into a SystemLanguage value. CurrentSystemLanguage passes the first preferred
 * locale to SystemLanguageOf, which settles Chinese by script and country and looks up other
 * language codes in a constant table. No state is kept between calls, and a code that matches
 * nothing gives Unknown.
 */
#include "localization/SystemLanguage.h"

#include <string_view>

namespace MeboCore {
namespace {

// Several codes may share a language, as "nb" and "nn" do, but a repeated code would have no
// effect, since the lookup stops at the first match.
struct CodeLanguage {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639-1 codes, with the older codes some systems still report ("iw", "in", "mo"). Serbian,
// Croatian and Bosnian share one number.
constexpr CodeLanguage kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"mo", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

}  // namespace

SystemLanguage SystemLanguageOf(const engine::Locale& locale) {
    // Parsed locales are lower case already; one written by hand may not be.
    std::string code = locale.language;
    // Folds ASCII letters only, whatever the C locale. Script and country are not folded, so they
    // must arrive as "Hant" or "TW" to match.
    for (char& c : code) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    if (code == "zh") {
        // The script outranks the country: "zh" with Hans and TW gives Simplified, while without a
        // script TW gives Traditional.
        if (locale.script == "Hant") return SystemLanguage::ChineseTraditional;
        if (locale.script == "Hans") return SystemLanguage::ChineseSimplified;
        const std::string& r = locale.country;
        if (r == "TW" || r == "HK" || r == "MO") return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // The whole code must match: "fil" does not pass for "fi" and ends as Unknown.
    for (const CodeLanguage& c : kCodes)
        if (c.code == code) return c.language;
    return SystemLanguage::Unknown;
}

SystemLanguage CurrentSystemLanguage() {
    const std::vector<engine::Locale> preferred = engine::Locales::Preferred();
    // Only the first preference counts: an unlisted language followed by French gives Unknown, not
    // French. The empty check must come first, as front() needs an element.
    return preferred.empty() ? SystemLanguage::Unknown : SystemLanguageOf(preferred.front());
}

}  // namespace MeboCore
