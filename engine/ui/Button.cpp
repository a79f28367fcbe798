#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(Button);

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = object()->GetComponent<Graphic>();
    if (auto* image = dynamic_cast<Image*>(targetGraphic.get())) normalSprite_ = image->sprite;
    Apply();
}

void Selectable::OnDisable() {
    pressed_ = false;
    state_ = SelectionState::Normal;
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Object* o = object(); o; o = o->parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed_ = false;
    Apply();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    Apply();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    Apply();
}

void Selectable::Apply() {
    state_ = !IsInteractable() ? SelectionState::Disabled : pressed_ ? SelectionState::Pressed : SelectionState::Normal;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        const ColorBlock& c = colors;
        g->color = state_ == SelectionState::Disabled ? c.disabledColor
                   : state_ == SelectionState::Pressed ? c.pressedColor
                                                       : c.normalColor;
    } else if (transition == Transition::SpriteSwap) {
        if (auto* image = dynamic_cast<Image*>(g)) {
            const SpritePtr& swap = state_ == SelectionState::Disabled  ? spriteState.disabledSprite
                                    : state_ == SelectionState::Pressed ? spriteState.pressedSprite
                                                                        : nullptr;
            image->sprite = swap ? swap : normalSprite_;
        }
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Raise();
    if (!onClickOperation.empty())
        if (Object* target = onClickTarget ? onClickTarget.get() : object()) target->SendMessage(onClickOperation);
}

}  // namespace engine
