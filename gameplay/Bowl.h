// The mixing bowl, dragged over the pan to pour the batter. It completes by its own timer
// (glide plus pouring), never through its animation.
#pragma once
#include "gameplay/Ingredient.h"

class Bowl : public Ingredient {
    ENGINE_COMPONENT(Bowl)
public:
    engine::Routine CompleteAfterAnimationEnd(float animationTime);

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OpenedWithoutAnimation() override {}
};
