/*
 * Turns drag events into the whisk's sideways place and tilt, and counts them to time the mixing
 * sound and the batter's stages. Other code can switch it on or off, or destroy it, through text
 * messages.
 */
#include "gameplay/Whiper.h"

#include <algorithm>

#include "gameplay/GameSound.h"
#include "gameplay/PointerSpace.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Whiper);

// A parent-space x of 300 is clamped to 250 and halved to 125, which GetWhiperZRotation turns into
// a tilt of -12.5.
float Whiper::GetLocalX(Vec2 screen) const {
    const Object* parent = object()->parent();
    const float x = parent ? PointerSpace::ToLocal(*parent, screen).x : PointerSpace::ToWorld(*object(), screen).x;
    return std::clamp(x, -250.f, 250.f) / 2;
}

void Whiper::OnDrag(PointerEventData& e) {
    // While not interactable, a drag neither moves the whisk nor counts towards a stage.
    if (!IsInteractable()) return;
    const float x = GetLocalX(e.position);
    const Vec3 p = transform().localPosition();
    transform().SetLocalPosition({x, p.y, 0});
    transform().localRotation = GetWhiperZRotation(x);
    ++OnDragCallsCount;
    // The count runs on without a reset here, so at 100 the sound plays and the stage event is
    // raised in the same call.
    if (OnDragCallsCount % 20 == 0) GameSound::Play("MixingLoopable");
    if (OnDragCallsCount % 50 == 0 && OnChangeMixtureStage.HasListeners()) OnChangeMixtureStage.Raise();
}

void Whiper::Destroy() { Object::Destroy(object()); }

// The whole text has to match, argument included; false reports an operation not handled here.
bool Whiper::HandleMessage(std::string_view operation) {
    if (operation == "Destroy") return Destroy(), true;
    if (operation == "SetInteractable(true)") return SetInteractable(true), true;
    if (operation == "SetInteractable(false)") return SetInteractable(false), true;
    return false;
}
