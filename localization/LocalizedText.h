// Puts a localized text on the text element of its object when it is created: the table's
// sentence for `key`, in the font of the sentence's language. A change of language reloads
// the scene, so this runs once per creation.
#pragma once
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationTypes.h"

class LocalizedText : public engine::Component {
    ENGINE_COMPONENT(LocalizedText)
public:
    std::string key;
    bool ignoreRTL = false;
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("ignoreRTL", ignoreRTL);
    }
    void ChangeText(const MeboCore::LocalizedSentence& sentence) { ChangeText(sentence.sentence, sentence.fontType); }
    void ChangeText(const std::string& txt, MeboCore::FontType requestFontType);

protected:
    void Awake() override;

private:
    void TakeElement();
    engine::Ref<engine::Text> text;
    engine::FontStyle defaultFontStyle = engine::FontStyle::Normal;
    MeboCore::FontType fontType = MeboCore::FontType::English;
};
