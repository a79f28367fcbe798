// Puts a localized text on the text element of its object when it is created: the table's
// sentence for `key`, in the font of the sentence's language, turned into the order a
// left-to-right element draws correctly for right-to-left script (RTLUtils, with `rtlData`).
// With `ignoreRTL` the text is shown as written, and `rtlData.align` still turns the
// element's alignment to the right in a right-to-left language. A change of language reloads
// the scene, so this runs once per creation; ChangeText() shows another text at any time.
#pragma once
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationTypes.h"
#include "localization/RTLUtils.h"

class LocalizedText : public engine::Component {
    ENGINE_COMPONENT(LocalizedText)
public:
    std::string key;
    bool ignoreRTL = false;
    MeboCore::RTLData rtlData;
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("ignoreRTL", ignoreRTL);
        v("rtlData", rtlData);
    }
    void ChangeText(const MeboCore::LocalizedSentence& sentence) { ChangeText(sentence.sentence, sentence.fontType); }
    // Shows `txt` in the font of `requestFontType`: the font (and, for a Normal element, the
    // font's style) changes only when the type differs from the last one applied, and before
    // the text is processed, so wrapping measures the glyphs that will be drawn.
    void ChangeText(const std::string& txt, MeboCore::FontType requestFontType);
    MeboCore::FontType appliedFontType() const { return fontType; }

protected:
    void Awake() override;

private:
    void TakeElement();
    engine::Ref<engine::Text> text;
    engine::FontStyle defaultFontStyle = engine::FontStyle::Normal;
    MeboCore::FontType fontType = MeboCore::FontType::English;
};
