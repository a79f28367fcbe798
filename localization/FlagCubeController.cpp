/*
 * Fills a language cube from a country and its languages, and answers touches on it. Sync first
 * marks the cube unavailable and returns early if nothing is localized; only past that point does
 * it enable the button and drop the coming-soon look. A press reads the resulting flag to decide
 * whether to shake, while a tap raises its event whatever the flag says.
 */
#include "localization/FlagCubeController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Assets.h"
#include "engine/io/Resources.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedText.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(FlagCubeController);

namespace {

// An empty name gives null without trying a load, so callers handle it like a picture that was not
// found.
engine::SpritePtr FlagsPicture(const std::string& name) {
    return name.empty() ? nullptr : engine::Resources::LoadSprite(FlagCubeController::FLAGS_RESOURCES_PATH + name);
}

// Replaces the first "{0}" only: "{0} languages" with 4 becomes "4 languages". A format without
// the mark comes back unchanged.
std::string Formatted(std::string format, size_t count) {
    const size_t at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, std::to_string(count));
    return format;
}

}  // namespace

// The unavailable paths leave the badge and materials untouched, so the coming-soon look has to be
// in place before this call.
void FlagCubeController::Sync(const Country& c, const std::vector<SupportedLanguage>& langs) {
    country = c;
    languages = langs;
    available_ = false;
    if (flag) {
        flag->sprite = FlagsPicture(country.flagAssetName);
        if (!flag->sprite) engine::Log::Warning("No flag picture [" + country.flagAssetName + "] for " + country.title);
    }
    // An empty list takes the other branch: it shows a count of 0 and, with nothing localized,
    // stays unavailable.
    if (languages.size() == 1) {
        const SupportedLanguage& language = languages.front();
        if (text) {
            engine::SpritePtr name = FlagsPicture(language.textAssetName);
            if (!name) name = FlagsPicture(kFallbackText);
            text->sprite = name;
            text->object()->SetActive(true);
            // The picture's own width, whatever pixel scale it was rasterised at.
            const float width = name && name->pixelsPerUnit > 0 ? name->size().x * 100.f / name->pixelsPerUnit : 0;
            // A picture 600 pixels wide at 200 per unit counts as 300, so f is 0.6 and the text is
            // scaled down. One counting as 200 gives 0.9, which is not below 0.8, and keeps its
            // scale. A missing picture has width 0 and skips the division.
            if (width > 0) {
                text->SetNativeSize();
                const float f = kTextWidth / width;
                if (f < 0.8f) text->transform().localScale = {f, f, 1};
            }
        }
        if (langsCountText) langsCountText->SetActive(false);
        if (!language.isLocalaized) {
            if (button) button->SetInteractable(false);
            return;
        }
    } else {
        if (text) text->object()->SetActive(false);
        if (langsCountText) {
            langsCountText->SetActive(true);
            if (auto* label = langsCountText->GetComponent<LocalizedText>()) {
                const LocalizationManager* manager = LocalizationManager::instance;
                // Without a manager the sentence is the bare mark, so the label shows just the
                // number.
                const LocalizedSentence sentence =
                    manager ? manager->GetLocalizedSentence("languages") : LocalizedSentence{"{0}", FontType::English};
                label->ChangeText(Formatted(sentence.sentence, languages.size()), sentence.fontType);
            }
        }
        const bool anyLocalized =
            std::any_of(languages.begin(), languages.end(), [](const SupportedLanguage& l) { return l.isLocalaized; });
        // One localized language among several is enough to make the cube available.
        if (!anyLocalized) {
            if (button) button->SetInteractable(false);
            return;
        }
    }
    available_ = true;
    if (button) button->SetInteractable(true);
    if (soon) soon->SetActive(false);
    if (flag) flag->material = engine::Material::None;
    if (text) text->material = engine::Material::None;
}

void FlagCubeController::Select() {
    if (selected) selected->SetActive(true);
}

void FlagCubeController::Deselect() {
    if (selected) selected->SetActive(false);
}

void FlagCubeController::OnTap() { OnTapLanguage.Raise(this); }

void FlagCubeController::OnPointerDown(engine::PointerEventData&) {
    // A shake already running is left to finish instead of being started again by quick presses.
    if (available_ || engine::Tweens::IsTweening(object())) return;
    // Three quick swings that die away: "not yet".
    engine::Transform* t = &transform();
    // The sine passes through three full periods as k goes from 0 to 1, while (1 - k) shrinks the
    // swing: at k = 1/12 the rotation is about 6.4, and at k = 1 it is zero, so the cube ends
    // upright.
    engine::Tweens::ValueTo(object(), 0, 1, [t](float k) {
        t->localRotation = 7.f * std::sin(k * 6.f * 3.14159265f) * (1 - k);
    }, engine::TweenOptions::Over(0.45f, engine::Ease::Linear));
}

}  // namespace MeboCore
