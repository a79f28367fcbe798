/*
 * Handles the two items that finish on a timer after touching their target: the bowl that pours
 * and the pan that goes into the oven. Each trigger sets isDoingAnimation so that a second contact
 * is ignored, starts the animation and waits in a routine before reporting completion. The pan
 * also fits a line from height to scale, which Update applies while it is interactable.
 */
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/physics2d/Collider2D.h"
#include "gameplay/BakingPan.h"
#include "gameplay/Bowl.h"
#include "gameplay/GamePlayManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Bowl);
ENGINE_REGISTER_COMPONENT(BakingPan);

void Bowl::OnTriggerEnter2D(Collider2D& other) {
    if (isDoingAnimation || other.object()->tag != "Bowl") return;
    isDoingAnimation = true;
    Animate();
    const float clip = ingredientAnimation ? ingredientAnimation->ClipLength() : 0.f;
    const float glide = DistanceFromSilhouette() / SNAP_SPEED;
    if (GamePlayManager* manager = GamePlayManager::instance()) manager->StartPour(glide, clip);
    StartRoutine(CompleteAfterAnimationEnd(clip + glide));
}

Routine Bowl::CompleteAfterAnimationEnd(float animationTime) {
    co_await Wait(animationTime);
    const float clip = ingredientAnimation ? ingredientAnimation->ClipLength() : 0.f;
    // Subtracting the clip leaves the glide time: a 2 s clip with a 0.5 s glide waits 2.5 s and
    // passes 0.5 to Destroy.
    if (bowlIngredient) Object::Destroy(bowlIngredient.get(), std::max(0.f, animationTime - clip));
    CompleteAddToBowl();
}

void BakingPan::DoStateTransition(SelectionState state, bool instant) {
    Ingredient::DoStateTransition(state, instant);
    if (lastState == SelectionState::Disabled && state != SelectionState::Disabled && silhouette) {
        const float s0 = transform().localScale.x;
        const float y0 = transform().position().y;
        const float ys = silhouette->transform.position().y;
        const float own = transform().lossyScale().x;
        // Converts the silhouette's world scale into the pan's local scale: local 1, world 2 and
        // silhouette 0.8 give 0.4.
        targetScale = own != 0 ? s0 * (silhouette->transform.lossyScale().x / own) : s0;
        // A silhouette level with the pan would make the line vertical; the pan then keeps its size.
        a = std::abs(ys - y0) > 1e-3f ? (targetScale - s0) / (ys - y0) : 0.f;
        // Makes the line pass through the start. From scale 1 at y -3 to 0.4 at y 1, a is -0.15
        // and b is 0.55.
        b = s0 - y0 * a;
        // On a flat line b equals the start scale, and a larger target would win the maximum and
        // enlarge the pan.
        if (a == 0) targetScale = std::min(targetScale, s0);
    }
    lastState = state;
}

void BakingPan::Update() {
    if (!IsInteractable()) return;
    scale = GetBakingPanScale(transform().position().y);
    transform().localScale = {scale, scale, 1};
}

void BakingPan::OnTriggerEnter2D(Collider2D& other) {
    if (isDoingAnimation || other.object()->tag != "BakingPan") return;
    isDoingAnimation = true;
    Animate();
    StartRoutine(CompleteAfterSnap());
}

Routine BakingPan::CompleteAfterSnap() {
    co_await Wait(DistanceFromSilhouette() / SNAP_SPEED);
    // Ends the scaling in Update before the pan changes parent, where the old line would no longer
    // fit.
    SetInteractable(false);
    if (silhouette && silhouette->parent()) {
        object()->SetParent(silhouette->parent(), true);
        object()->SetSiblingIndex(0);
    }
    CallOnAddIngredient();
}
