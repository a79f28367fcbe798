#include "parents/RateUs.h"

#include "engine/anim/Tween.h"
#include "engine/io/Prefs.h"
#include "frame/Constants.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(RateUs);
ENGINE_REGISTER_COMPONENT(RateUsButton);

void RateUs::Start() {
    if (!window) return;
    startScale_ = window->transform.localScale;
    window->transform.localScale = engine::Vec3{0, 0, 0};
    engine::Tweens::ScaleTo(window.get(), startScale_, engine::TweenOptions::Over(0.5f, engine::Ease::BackOut));
}

void RateUs::RateApp() { StartRoutine(RateRoutine()); }

engine::Routine RateUs::RateRoutine() {
    co_await Utils::RateApp();
    CloseWindow();
}

void RateUs::HideRateUsForever() {
    engine::Prefs::SetInt(Constants::PreferenceKeys::HIDE_RATE_US_FOREVER, 1);
    HideRateUsForeverHandler.Raise();
    CloseWindow();
}

void RateUs::CloseWindow() {
    Window::CloseWindow();
    StartRoutine(CloseRoutine());
}

engine::Routine RateUs::CloseRoutine() {
    engine::Object* panel = window.get();
    if (panel) {
        engine::Tweens::ScaleTo(panel, engine::Vec3{0, 0, 1}, engine::TweenOptions::Over(0.5f, engine::Ease::BackIn));
        co_await engine::While([panel] { return engine::Tweens::IsTweening(panel); });
    }
    CloseWindowEnd();
}

bool RateUs::HandleMessage(std::string_view operation) {
    if (operation == "RateApp")
        RateApp();
    else if (operation == "HideRateUsForever")
        HideRateUsForever();
    else
        return Window::HandleMessage(operation);
    return true;
}

bool RateUsButton::ShouldBeVisible() { return engine::Prefs::GetInt(Constants::PreferenceKeys::HIDE_RATE_US_FOREVER, 0) != 1; }

void RateUsButton::Awake() {
    if (!ShouldBeVisible()) {
        HideRateUsButton();
        return;
    }
    ButtonBase::Awake();
    hideForever_ = RateUs::HideRateUsForeverHandler.Subscribe([this] { HideRateUsButton(); });
}

void RateUsButton::HideRateUsButton() {
    engine::Object* parent = object()->parent();
    if (parent && parent->children().size() == 1)
        engine::Object::Destroy(parent);
    else
        engine::Object::Destroy(object());
}

void RateUsButton::OnClick() {
    if (WindowManager::instance) WindowManager::instance->OpenWindowWithPerentalControl(Constants::WindowsNames::RateUs);
}

}  // namespace MeboCore
