/*
 * Turns a finger release into a brief collider at that point and answers particle hits with a
 * sound and a burst. Update launches ClickColider, while the subscription made in Start handles
 * the collisions.
 */
#include "gameplay/BalloonsPopUp.h"

#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Input.h"
#include "gameplay/GameSound.h"
#include "gameplay/PointerSpace.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(BalloonsPopUp);

void BalloonsPopUp::Start() {
    part_ = object()->GetComponent<ParticleSystem>();
    if (!part_) return;
    hits_ = part_->onParticleCollision.Subscribe([this](const ParticleCollisionEvent& hit) {
        collisionEvents = part_->CollisionEvents();
        Log::Info("OnParticleCollision");
        GameSound::Play(popSoundName);
        if (burst) {
            burst->transform().SetPosition({hit.position.x, hit.position.y, 0});
            burst->Emit(burstCount);
        }
    });
}

void BalloonsPopUp::Update() {
    if (!Input::PointerUpThisFrame()) return;
    // Stopping the earlier routine matters: its pending wait would otherwise end inside the new
    // window and switch the collider off early.
    click_.Stop();
    click_ = StartRoutine(ClickColider());
}

Routine BalloonsPopUp::ClickColider() {
    if (!mouseColl) co_return;
    Ref<Collider2D> collider = mouseColl->GetComponent<Collider2D>();
    if (!collider) co_return;
    collider->SetEnabled(true);
    mouseColl->transform.SetPosition(PointerSpace::ToWorld(*mouseColl, Input::pointerPosition()));
    co_await Wait(CLICK_WINDOW);
    // The collider may have been destroyed during the wait, hence the second check.
    if (collider) collider->SetEnabled(false);
}
