/*
 * Runs the rate-us window and the button that leads to it. Both choices in the window end in
 * CloseWindow, whose routine waits for the panel to scale out before CloseWindowEnd. The button
 * removes itself when the stored choice forbids it, or as soon as the window raises
 * HideRateUsForeverHandler.
 */
#include "parents/RateUs.h"

#include "engine/io/Prefs.h"
#include "frame/Constants.h"
#include "frame/PanelPop.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"
#include "parents/GateOpener.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(RateUs);
ENGINE_REGISTER_COMPONENT(RateUsButton);

void RateUs::Start() {
    if (!window) return;
    startScale_ = window->transform.localScale;
    PopIn(window.get(), startScale_);
}

void RateUs::RateApp() { StartRoutine(RateRoutine()); }

engine::Routine RateUs::RateRoutine() {
    co_await Utils::RateApp();
    CloseWindow();
}

void RateUs::HideRateUsForever() {
    // Stored before the event is raised, so a button that wakes from then on already finds the
    // choice in ShouldBeVisible.
    engine::Prefs::SetInt(Constants::PreferenceKeys::HIDE_RATE_US_FOREVER, 1);
    HideRateUsForeverHandler.Raise();
    CloseWindow();
}

void RateUs::CloseWindow() {
    Window::CloseWindow();
    StartRoutine(CloseRoutine());
}

engine::Routine RateUs::CloseRoutine() {
    co_await PopOut(window.get());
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
    // A parent that holds nothing but this button is destroyed with it, so no empty holder stays
    // behind; beside siblings, only the button goes.
    engine::Object* parent = object()->parent();
    if (parent && parent->children().size() == 1)
        engine::Object::Destroy(parent);
    else
        engine::Object::Destroy(object());
}

void RateUsButton::OnClick() {
    if (GateOpener::ShutFor(object())) return;
    if (WindowManager::instance) WindowManager::instance->OpenWindowWithPerentalControl(Constants::WindowsNames::RateUs);
}

}  // namespace MeboCore
