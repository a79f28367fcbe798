// The device-language numbers: what SupportedLanguage::systemLanguage and the stored
// "mebocore_language" hold, and how the device's preferred locale maps onto them.
#pragma once
#include <cstdint>

#include "engine/platform/Locale.h"

namespace MeboCore {

enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,  // never reported by the mapping below: Chinese is always simplified or traditional
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// The number of a locale's language. Chinese is traditional with the script Hant or in
// Taiwan, Hong Kong or Macau, simplified otherwise. A language without a number is Unknown.
SystemLanguage SystemLanguageOf(const engine::Locale& locale);

// The device's current language: that of its first preferred locale, Unknown when it reports none.
SystemLanguage CurrentSystemLanguage();

}  // namespace MeboCore
