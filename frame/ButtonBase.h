// The base of the framework's buttons: at creation it wires the tap of the button element
// on the same object to OnClick(). A subclass with its own creation step calls this one.
#pragma once
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"

namespace MeboCore {

class ButtonBase : public engine::Component {
public:
    virtual void OnClick() = 0;

protected:
    void Awake() override;

private:
    engine::Connection click_;
};

// The home screen's play action.
class HomeManager : public engine::Component {
    ENGINE_COMPONENT(HomeManager)
public:
    // Slides on to the theme selection.
    void PressPlayButton();
    bool HandleMessage(std::string_view operation) override {
        if (operation != "PressPlayButton") return false;
        PressPlayButton();
        return true;
    }
};

// Slides back to the home screen (the interim theme selection's back button).
class BackToHomeButton : public ButtonBase {
    ENGINE_COMPONENT(BackToHomeButton)
public:
    void OnClick() override;
};

}  // namespace MeboCore
