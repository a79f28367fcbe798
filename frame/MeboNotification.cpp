/*
 * Pops the panel in on enabling, then closes it by timer, message or direct call.
 */
#include "frame/MeboNotification.h"

#include "frame/PanelPop.h"
#include "frame/Utils.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(MeboNotification);

void MeboNotification::Awake() {
    // Kept before any pop changes it: PopOut leaves (0, 0, 1), useless as the next target.
    if (window) startScale_ = window->transform.localScale;
}

void MeboNotification::OnEnable() {
    if (!window) return;
    PopIn(window.get(), startScale_);
    autoClose_ = Utils::SetTimer(this, kShowSeconds, [this] { CloseWindow(); });
}

void MeboNotification::CloseWindow() {
    // Otherwise a timer left from an early close could cut short the next showing.
    autoClose_.Stop();
    StartRoutine(CloseRoutine());
}

engine::Routine MeboNotification::CloseRoutine() {
    co_await PopOut(window.get());
    object()->SetActive(false);
}

bool MeboNotification::HandleMessage(std::string_view operation) {
    if (operation != "CloseWindow") return false;
    CloseWindow();
    return true;
}

}  // namespace MeboCore
