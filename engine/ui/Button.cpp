/*
 * Pointer events and enabling only change a few flags; Apply() then derives the state from them
 * and hands it to DoStateTransition(), which paints the target graphic. One static reference,
 * selected_, is shared by all selectables, so a press on one also repaints the one it replaces.
 * The stored state is a snapshot from the last Apply(), whereas IsInteractable() is worked out
 * afresh on each call, clicks included.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(Button);

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = object()->GetComponent<Graphic>();
    // Both sprites start equal so that the first transition does not take the image's own picture
    // for one put on from outside.
    if (auto* image = dynamic_cast<Image*>(targetGraphic.get())) normalSprite_ = shownSprite_ = image->sprite;
    Apply(true);
}

// Dropping the press here keeps a re-enabled selectable from coming back pressed. The graphic is
// not repainted until OnEnable() calls Apply(), and the selection is kept.
void Selectable::OnDisable() {
    pressed_ = false;
    state_ = SelectionState::Normal;
}

void Selectable::OnDestroy() {
    if (selected_.get() == this) selected_.reset();
}

bool Selectable::IsSelected() const { return selected_.get() == this; }

Selectable* Selectable::currentSelected() { return selected_.get(); }

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at this object itself, and one enabled non-interactable group at any level
    // is enough to block it.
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
    Selectable* previous = selected_.get();
    // Must be set before the previous one's Apply(), which reads it through IsSelected() to drop
    // its selected look.
    selected_ = this;
    if (previous && previous != this) previous->Apply();
    Apply();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    Apply();
}

void Selectable::Apply(bool instant) {
    // The first match wins: a pressed, selected button with interactable off is Disabled.
    state_ = !IsInteractable() ? SelectionState::Disabled
             : pressed_        ? SelectionState::Pressed
             : IsSelected()    ? SelectionState::Selected
                               : SelectionState::Normal;
    DoStateTransition(state_, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        const ColorBlock& c = colors;
        switch (state) {
            case SelectionState::Normal: g->color = c.normalColor; break;
            case SelectionState::Highlighted: g->color = c.highlightedColor; break;
            case SelectionState::Pressed: g->color = c.pressedColor; break;
            case SelectionState::Selected: g->color = c.selectedColor; break;
            case SelectionState::Disabled: g->color = c.disabledColor; break;
        }
    } else if (transition == Transition::SpriteSwap) {
        if (auto* image = dynamic_cast<Image*>(g)) {
            // A picture put on the image from outside is the new normal look.
            if (image->sprite != shownSprite_) normalSprite_ = image->sprite;
            const SpritePtr* swap = nullptr;
            switch (state) {
                case SelectionState::Normal: break;
                case SelectionState::Highlighted: swap = &spriteState.highlightedSprite; break;
                case SelectionState::Pressed: swap = &spriteState.pressedSprite; break;
                case SelectionState::Selected: swap = &spriteState.selectedSprite; break;
                case SelectionState::Disabled: swap = &spriteState.disabledSprite; break;
            }
            // A state without its own sprite falls back to the normal one.
            image->sprite = swap && *swap ? *swap : normalSprite_;
            shownSprite_ = image->sprite;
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
