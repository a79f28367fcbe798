// One cube of the language picker: a country's flag with either its one language's name
// picture or the count of its languages. A cube whose languages are not translated yet keeps
// the template's coming-soon look (the badge and the Inactive material of its pictures) and
// chooses nothing, but a press shakes it so the touch is still answered; any other cube drops
// that look. A tap on any cube raises OnTapLanguage.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "localization/LocalizationTypes.h"

namespace MeboCore {

class FlagCubeController : public engine::Component, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(FlagCubeController)
public:
    static constexpr const char* FLAGS_RESOURCES_PATH = "MeboCore/Art/flags/";
    // The language-name picture for a language whose own picture is missing.
    static constexpr const char* kFallbackText = "lang_en_text";
    // A language name is shown at most this wide (in its picture's pixels at scale 1).
    static constexpr float kTextWidth = 180;

    engine::Ref<engine::Object> background;
    engine::Ref<engine::Image> flag;
    engine::Ref<engine::Image> text;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Object> selected;
    engine::Ref<engine::Object> soon;
    engine::Ref<engine::Object> langsCountText;
    template <class V>
    void Fields(V& v) {
        v("background", background);
        v("flag", flag);
        v("text", text);
        v("button", button);
        v("selected", selected);
        v("soon", soon);
        v("langsCountText", langsCountText);
    }

    Country country;
    std::vector<SupportedLanguage> languages;

    static inline engine::Event<FlagCubeController*> OnTapLanguage;

    // Shows the country and its languages (one: that language's name; several: their count).
    void Sync(const Country& country, const std::vector<SupportedLanguage>& languages);
    void Select();
    void Deselect();
    void OnTap();
    // Whether a tap chooses something (false for a cube that is coming soon).
    bool available() const { return available_; }
    void OnPointerDown(engine::PointerEventData& e) override;
    bool HandleMessage(std::string_view operation) override {
        if (operation != "OnTap") return false;
        OnTap();
        return true;
    }

private:
    bool available_ = false;
};

}  // namespace MeboCore
