// Selectables and buttons. A selectable shows its state (normal, highlighted, pressed,
// selected, disabled) on its target graphic by swapping sprites or tinting the colour; a
// button raises onClick when a press is released over it while it is interactable.
//
// A press selects the selectable (and deselects the one selected before): released, it shows
// its selected look until another is pressed. The default selected look is the normal one.
// Highlighted is the hover look of a pointer that is not pressed; touch screens never show it.
// With sprite swap, the normal look is the image's picture at Awake, or the picture last put on the
// image from outside (any picture other than the one the swap itself showed).
// Every change of state, and every new look (interactable switched, enabled), goes through
// DoStateTransition(), which a component may override to act on it, calling the base first.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1}, highlightedColor{0.96f, 0.96f, 0.96f, 1}, pressedColor{0.78f, 0.78f, 0.78f, 1},
        selectedColor{1, 1, 1, 1}, disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    template <class V>
    void Fields(V& v) {
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("selectedColor", selectedColor);
        v("disabledColor", disabledColor);
    }
};

struct SpriteState {
    SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
    template <class V>
    void Fields(V& v) {
        v("highlightedSprite", highlightedSprite);
        v("pressedSprite", pressedSprite);
        v("selectedSprite", selectedSprite);
        v("disabledSprite", disabledSprite);
    }
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object
    ColorBlock colors;
    SpriteState spriteState;
    template <class V>
    void Fields(V& v) {
        v("interactable", interactable);
        v("transition", transition);
        v("targetGraphic", targetGraphic);
        v("colors", colors);
        v("spriteState", spriteState);
    }
    void SetInteractable(bool value);
    SelectionState state() const { return state_; }
    bool IsSelected() const;
    // The selectable last pressed, if it still exists.
    static Selectable* currentSelected();
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override { Apply(); }
    void OnDisable() override;
    void OnDestroy() override;
    bool IsInteractable() const;
    // Works out the state and shows it.
    void Apply(bool instant = false);
    // Shows `state` on the target graphic. Overrides call this first, then do their own part.
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    SelectionState state_ = SelectionState::Normal;
    SpritePtr normalSprite_;
    SpritePtr shownSprite_;  // what the swap last put on the image
    bool pressed_ = false;
    static inline Ref<Selectable> selected_;
};

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    Event<> onClick;
    // A named operation called on an object when clicked, bound in a template file.
    Ref<Object> onClickTarget;
    std::string onClickOperation;
    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("onClickTarget", onClickTarget);
        v("onClickOperation", onClickOperation);
    }
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
