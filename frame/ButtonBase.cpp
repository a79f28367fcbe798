/*
 * Turns presses into scene changes: BackToHomeButton gets its tap through the subscription made in
 * ButtonBase::Awake(), HomeManager by a message naming its operation, and both do nothing without
 * a ScreenLoader.
 */
#include "frame/ButtonBase.h"

#include "frame/Constants.h"
#include "frame/ScreenLoader.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(HomeManager);
ENGINE_REGISTER_COMPONENT(BackToHomeButton);

void ButtonBase::Awake() {
    // The subscription calls the virtual OnClick(), so the subclass's action runs although the
    // wiring is done here.
    if (auto* button = object()->GetComponent<engine::Button>())
        click_ = button->onClick.Subscribe([this] { OnClick(); });
    else
        engine::Log::Error("A button [" + object()->name + "] has no button element to listen to");
}

void HomeManager::PressPlayButton() {
    if (ScreenLoader::instance)
        ScreenLoader::instance->MoveToScene(GameScenes::Select, ScreenTransitionDirection::Right, 0.5f,
                                            ScreenTransition::Slide);
}

void BackToHomeButton::OnClick() {
    if (ScreenLoader::instance)
        ScreenLoader::instance->MoveToScene(Constants::ScenesNames::Home, ScreenTransitionDirection::Left, 0.5f,
                                            ScreenTransition::Slide);
}

}  // namespace MeboCore
