// A localization table, merged into the manager's text table as a language's texts.
#include "localization/LocalizationManager.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace MeboCore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteAsset("Localization/localizedText_fuzz.json", data, size);
    LocalizationManager manager;
    SupportedLanguage language;
    language.languageKey = "localizedText_fuzz";
    manager.LoadLocalizedText(language);
    (void)manager.GetLocalizedSentence("rate_us_title");
    engine::Log::Clear();
    return 0;
}
