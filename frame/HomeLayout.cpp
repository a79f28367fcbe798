/*
 * Creates, toggles and removes the button overlays. Start leads to CreateOverlay, directly for
 * EndSessionLayout and through a waiting routine for HomeLayout; the other calls act on the
 * instance it stores.
 */
#include "frame/HomeLayout.h"

#include "frame/ScreenLoader.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(HomeLayout);
ENGINE_REGISTER_COMPONENT(EndSessionLayout);

void ButtonOverlayLayout::CreateOverlay() {
    if (!layoutTemplate) {
        engine::Log::Error("A button overlay on [" + object()->name + "] has no template");
        return;
    }
    _canvasInstance = engine::Object::Instantiate(*layoutTemplate.root());
}

void ButtonOverlayLayout::Show() {
    if (_canvasInstance) _canvasInstance->SetActive(true);
}

void ButtonOverlayLayout::Hide() {
    if (_canvasInstance) _canvasInstance->SetActive(false);
}

void ButtonOverlayLayout::HideAndDestroy() {
    // Both go: the overlay is an object of its own, so destroying the layout's object is a
    // separate step.
    if (_canvasInstance) engine::Object::Destroy(_canvasInstance.get());
    _canvasInstance = nullptr;
    engine::Object::Destroy(object());
}

void HomeLayout::Start() { StartRoutine(CreateWhenScreenSettled()); }

engine::Routine HomeLayout::CreateWhenScreenSettled() {
    if (ScreenLoader::IsLoadingScreen) co_await engine::Until([] { return !ScreenLoader::IsLoadingScreen; });
    CreateOverlay();
}

void HomeLayout::OnDestroy() {
    // Another layout's Awake may already have replaced Instance, and that one must stay.
    if (Instance == this) Instance = nullptr;
}

void EndSessionLayout::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace MeboCore
