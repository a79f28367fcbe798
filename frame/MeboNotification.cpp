#include "frame/MeboNotification.h"

#include "engine/anim/Tween.h"
#include "frame/Utils.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(MeboNotification);

void MeboNotification::Awake() {
    if (window) startScale_ = window->transform.localScale;
}

void MeboNotification::OnEnable() {
    if (!window) return;
    window->transform.localScale = engine::Vec3{0, 0, 0};
    engine::Tweens::ScaleTo(window.get(), startScale_, engine::TweenOptions::Over(0.5f, engine::Ease::BackOut));
    autoClose_ = Utils::SetTimer(this, kShowSeconds, [this] { CloseWindow(); });
}

void MeboNotification::CloseWindow() {
    autoClose_.Stop();
    StartRoutine(CloseRoutine());
}

engine::Routine MeboNotification::CloseRoutine() {
    engine::Object* panel = window.get();
    if (panel) {
        engine::Tweens::ScaleTo(panel, engine::Vec3{0, 0, 1}, engine::TweenOptions::Over(0.5f, engine::Ease::BackIn));
        co_await engine::While([panel] { return engine::Tweens::IsTweening(panel); });
    }
    object()->SetActive(false);
}

bool MeboNotification::HandleMessage(std::string_view operation) {
    if (operation != "CloseWindow") return false;
    CloseWindow();
    return true;
}

}  // namespace MeboCore
