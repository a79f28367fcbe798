/*
 * Keeps two callbacks and runs at most one of them: Leave takes onLeave_, CloseWindow takes
 * onStay_, and closing_ lets whichever comes first win.
 */
#include "gameplay/LeaveQuestion.h"

#include "engine/core/Time.h"
#include "frame/PanelPop.h"

ENGINE_REGISTER_COMPONENT(LeaveQuestion);

void LeaveQuestion::Start() {
    openedAt_ = engine::Time::unscaledTime();
    if (!panel) return;
    panelScale_ = panel->transform.localScale;
    MeboCore::PopIn(panel.get(), panelScale_);
}

void LeaveQuestion::Ask(std::function<void()> onLeave, std::function<void()> onStay) {
    onLeave_ = std::move(onLeave);
    onStay_ = std::move(onStay);
}

void LeaveQuestion::Leave() {
    // Unscaled time keeps running while game time is paused. A tap 0.3 seconds after opening is
    // dropped; one at 0.5 is accepted.
    if (closing_ || engine::Time::unscaledTime() - openedAt_ < kArmSeconds) return;
    closing_ = true;
    // Taken first: the answer leaves the scene, and closing ends this window.
    std::function<void()> leave = std::move(onLeave_);
    onLeave_ = onStay_ = nullptr;
    Window::CloseWindow();
    CloseWindowEnd();
    if (leave) leave();
}

void LeaveQuestion::CloseWindow() {
    if (closing_) return;
    closing_ = true;
    std::function<void()> stay = std::move(onStay_);
    onLeave_ = onStay_ = nullptr;
    Window::CloseWindow();
    // Staying is answered before the panel has popped out, while CloseWindowEnd waits for that
    // animation in CloseRoutine. Leave calls it directly and skips the animation.
    if (stay) stay();
    StartRoutine(CloseRoutine());
}

engine::Routine LeaveQuestion::CloseRoutine() {
    co_await MeboCore::PopOut(panel.get());
    CloseWindowEnd();
}

bool LeaveQuestion::HandleMessage(std::string_view operation) {
    if (operation == "Leave")
        Leave();
    else if (operation == "Stay")
        CloseWindow();
    else
        return Window::HandleMessage(operation);
    return true;
}
