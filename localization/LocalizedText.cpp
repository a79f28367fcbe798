/*
 * Looks up the sentence for the key on Awake and hands it to ChangeText, which switches the font
 * first and then writes the text, either through GetRTLText or as given. ChangeText can also be
 * called directly, and fetches the element itself when it has none yet.
 */
#include "localization/LocalizedText.h"

#include "localization/LocalizationManager.h"

ENGINE_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::TakeElement() {
    text = object()->GetComponent<engine::Text>();
    if (text) defaultFontStyle = text->fontStyle;
}

void LocalizedText::Awake() {
    TakeElement();
    if (auto* manager = MeboCore::LocalizationManager::instance)
        ChangeText(manager->GetLocalizedSentence(key));
    else
        engine::Log::Warning("LocalizedText [" + key + "]: no localization manager");
}

void LocalizedText::ChangeText(const std::string& txt, MeboCore::FontType requestFontType) {
    if (!text) TakeElement();
    if (!text) return;
    if (requestFontType != fontType) {
        // Back to the style read in TakeElement, so a style set for the previous font does not
        // carry over.
        text->fontStyle = defaultFontStyle;
        fontType = requestFontType;
        if (auto* manager = MeboCore::LocalizationManager::instance) manager->ChangeFont(text.get(), requestFontType);
    }
    const engine::Ref<engine::Graphic> element(text.get());
    if (!ignoreRTL) {
        text->text = MeboCore::RTLUtils::GetRTLText(txt, rtlData, element);
        return;
    }
    text->text = txt;
    // GetRTLText aligns by the text's base direction; this branch bypasses it, so the language
    // decides: in Hebrew anchor 0 becomes 2.
    if (rtlData.align) {
        const auto* manager = MeboCore::LocalizationManager::instance;
        const int32_t language = manager ? manager->currentLanguage.systemLanguage : int32_t(MeboCore::SystemLanguage::English);
        const bool ltr = language != int32_t(MeboCore::SystemLanguage::Hebrew) && language != int32_t(MeboCore::SystemLanguage::Arabic);
        MeboCore::RTLUtils::Aligned(ltr, element);
    }
}
