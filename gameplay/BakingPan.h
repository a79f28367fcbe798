// The baking pan, lifted into the oven. While it can be dragged it shrinks linearly with its
// height, from its own scale at its start to the size of its place in the oven, and never
// below that.
#pragma once
#include "gameplay/Ingredient.h"

class BakingPan : public Ingredient {
    ENGINE_COMPONENT(BakingPan)
public:
    float targetScale = 1;
    float a = 0, b = 1;  // scale = a * world y + b
    float scale = 1;
    engine::SelectionState lastState = engine::SelectionState::Disabled;

    // The scale for the pan's world height `yPosition`.
    float GetBakingPanScale(float yPosition) const { return std::max(targetScale, a * yPosition + b); }
    engine::Routine CompleteAfterSnap();

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OpenedWithoutAnimation() override {}
};
