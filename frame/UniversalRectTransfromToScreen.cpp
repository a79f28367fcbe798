/*
 * Gives an element its own scale and position for each class of screen shape, at start and
 * whenever the screen size changes. CurrentClass picks the pair of fields that both applying and
 * saving work on, so the two agree on the class.
 */
#include "frame/UniversalRectTransfromToScreen.h"

#include "engine/platform/Screen.h"
#include "frame/Utils.h"

namespace MeboCore {

ENGINE_REGISTER_COMPONENT(UniversalRectTransfromToScreen);

void UniversalRectTransfromToScreen::Start() {
    // Must be read before the first apply, which overwrites localScale.
    baseScale_ = transform().localScale;
    resized_ = engine::Screen::OnSizeChanged.Subscribe([this](int, int) { ApplyValuesForCurrentScreen(); });
    ApplyValuesForCurrentScreen();
}

std::pair<float*, engine::Vec2*> UniversalRectTransfromToScreen::CurrentClass() {
    if (Utils::IsLandscape()) {
        // The narrower class is tested first, so it wins when both tests hold.
        if (Utils::IsVeryWideScreen()) return {&_scaleVeryWide, &_positionVeryWide};
        if (Utils::IsWideScreen()) return {&_scaleWide, &_positionWide};
        return {&_scaleLandscape, &_positionLandscape};
    }
    if (Utils::IsPortrait()) {
        if (Utils::IsVeryTallScreen()) return {&_scaleVeryTall, &_positionVeryTall};
        if (Utils::IsTallScreen()) return {&_scaleTall, &_positionTall};
        return {&_scalePortrait, &_positionPortrait};
    }
    return {nullptr, nullptr};
}

void UniversalRectTransfromToScreen::ApplyValuesForCurrentScreen() {
    if (auto [scale, position] = CurrentClass(); scale) {
        // A class without a scale of its own keeps the scale the element was made with.
        transform().localScale = *scale > 0 ? engine::Vec3{*scale, *scale, *scale} : baseScale_;
        transform().anchoredPosition = *position;
    }
    // Raised even when no class matched and nothing was changed.
    if (OnApplyCompleted.HasListeners()) OnApplyCompleted.Raise();
}

void UniversalRectTransfromToScreen::Editor_SaveValuesForCurrentScreen() {
    Utils::ExecuteNextFrame(this, [this] {
        // Only x is kept, and applying uses it for all three axes: a scale of (2, 3, 1) comes back
        // as (2, 2, 2).
        if (auto [scale, position] = CurrentClass(); scale) {
            *scale = transform().localScale.x;
            *position = transform().anchoredPosition;
        }
    });
}

void UniversalRectTransfromToScreen::Editor_ApplyValuesForCurrentScreen() {
    Utils::ExecuteNextFrame(this, [this] { ApplyValuesForCurrentScreen(); });
}

}  // namespace MeboCore
