// Asks, without words, whether to leave the cupcake under way: the cupcake and the way home in
// a picture, a big tick that leaves and a big cross that stays. The cross, the back key and any
// other close stay. The panel pops in and out; the tick takes no tap until the panel is in, so
// the press that opened the question cannot answer it too.
#pragma once
#include <functional>

#include "engine/core/Fields.h"
#include "frame/Window.h"

class LeaveQuestion : public MeboCore::Window {
    ENGINE_COMPONENT(LeaveQuestion)
public:
    static constexpr const char* kWindowName = "LeaveCupcake";
    static constexpr float kArmSeconds = 0.4f;

    engine::Ref<engine::Object> panel;  // what pops in and out
    template <class V>
    void Fields(V& v) {
        Window::Fields(v);
        v("panel", panel);
    }

    // What the answers do: `onLeave` after the tick, `onStay` after any other close.
    void Ask(std::function<void()> onLeave, std::function<void()> onStay);
    void Leave();
    void CloseWindow() override;
    bool HandleMessage(std::string_view operation) override;

protected:
    void Start() override;

private:
    engine::Routine CloseRoutine();
    std::function<void()> onLeave_, onStay_;
    engine::Vec3 panelScale_{1, 1, 1};
    double openedAt_ = 0;
    bool closing_ = false;
};
