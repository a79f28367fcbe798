/*
 * Shows an opener as resting and turns its taps away while the gate rests. Awake notes each
 * picture's own material and subscribes to ParentalControl's rest changes; these and SetGuarding
 * lead to Show, which switches badge and materials. ShutFor is the callers' question before
 * opening.
 */
#include "parents/GateOpener.h"


#include "frame/Utils.h"
#include "parents/ParentalControl.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(GateOpener);

namespace {

constexpr float kWiggleSeconds = 0.45f;

// Rocks the object about its pivot a few times, fading out, and leaves it upright.
engine::TweenHandle Rock(engine::Object* o, float degrees) {
    o->transform.localRotation = 0;
    engine::TweenOptions options = engine::TweenOptions::Over(kWiggleSeconds, engine::Ease::Linear);
    options.ignoreTimeScale = true;
    options.onComplete = [o] { o->transform.localRotation = 0; };
    return engine::Tweens::ValueTo(o, 0, 1, [o, degrees](float t) {
        o->transform.localRotation = degrees * Utils::RockSwing(t);
    }, options);
}

}  // namespace

void GateOpener::Awake() {
    materials_.clear();
    // An unset picture still gets an entry, so both lists share their indexes. This must come
    // before Show, which would otherwise have its grey recorded as the original.
    for (const auto& image : dimmed) materials_.push_back(image ? image->material : engine::Material::None);
    restChanged_ = ParentalControl::OnRestChanged.Subscribe([this](bool resting) { Show(resting && guarding_); });
    Show(guarding_ && ParentalControl::IsResting());
}

void GateOpener::SetGuarding(bool guarding) {
    guarding_ = guarding;
    Show(guarding_ && ParentalControl::IsResting());
}

void GateOpener::Show(bool resting) {
    shown_ = resting;
    if (restBadge) restBadge->SetActive(resting);
    // Before Awake materials_ is empty, so an early SetGuarding leaves the pictures alone and
    // Awake's own Show catches up.
    for (size_t i = 0; i < dimmed.size() && i < materials_.size(); ++i)
        if (dimmed[i]) dimmed[i]->material = resting ? engine::Material::Inactive : materials_[i];
}

void GateOpener::Wiggle() {
    wiggle_.Stop();
    wiggle_ = Rock(wiggled ? wiggled.get() : object(), wiggleDegrees);
}

bool GateOpener::ShutFor(engine::Object* opener) {
    if (!ParentalControl::IsResting()) return false;
    // The rest holds even when there is no object to wiggle.
    if (!opener) return true;
    if (auto* own = opener->GetComponent<GateOpener>()) {
        own->Show(own->guarding_);
        own->Wiggle();
    } else {
        Rock(opener, 12);
    }
    return true;
}

}  // namespace MeboCore
