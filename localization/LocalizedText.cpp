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
        text->fontStyle = defaultFontStyle;
        fontType = requestFontType;
        if (auto* manager = MeboCore::LocalizationManager::instance) manager->ChangeFont(text.get(), requestFontType);
    }
    text->text = txt;
}
