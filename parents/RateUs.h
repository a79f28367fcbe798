// The rate-us prompt: a button on the framework's overlays leads through the gate to a small
// window that rates the game or never asks again. Choosing never again removes every rate-us
// button, now and whenever one is created later.
#pragma once
#include "engine/core/Fields.h"
#include "frame/ButtonBase.h"
#include "frame/Window.h"

namespace MeboCore {

class RateUs : public Window {
    ENGINE_COMPONENT(RateUs)
public:
    engine::Ref<engine::Object> window;  // the panel that scales in and out
    template <class V>
    void Fields(V& v) {
        Window::Fields(v);
        v("window", window);
    }
    static inline engine::Event<> HideRateUsForeverHandler;

    void RateApp();
    void HideRateUsForever();
    void CloseWindow() override;
    bool HandleMessage(std::string_view operation) override;

protected:
    void Start() override;

private:
    engine::Routine RateRoutine();
    engine::Routine CloseRoutine();
    engine::Vec3 startScale_{0, 0, 0};
};

class RateUsButton : public ButtonBase {
    ENGINE_COMPONENT(RateUsButton)
public:
    static bool ShouldBeVisible();
    void HideRateUsButton();
    void OnClick() override;

protected:
    void Awake() override;

private:
    engine::Connection hideForever_;
};

}  // namespace MeboCore
