/*
 * Switches a component on and off through World and runs its routines. Each started routine lives
 * in a shared slot, whose running and stopped flags let routines start or stop others in mid-tick;
 * finished slots are dropped after the tick.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled)
        World::EnableComponent(this);
    else
        World::DisableComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (destroyed_ || !object_ || !object_->activeInHierarchy()) {
        // Routines run only on active objects, as on every engine of this kind.
        return {};
    }
    auto slot = std::make_shared<RoutineSlot>();
    slot->routine = std::move(routine);
    slot->routine.handle().promise().cursor = Time::time();
    slot->routine.handle().promise().unscaledCursor = Time::unscaledTime();
    // Listed before the first tick, so a StopAllRoutines call made by the routine itself reaches
    // it. That tick runs at once, before the caller gets the handle.
    routines_.push_back(slot);
    RoutineHandle handle{slot};
    slot->running = true;
    const bool ended = slot->routine.Tick(RoutinePhase::Update);
    slot->running = false;
    if (ended || slot->stopped) std::erase(routines_, slot);
    return handle;
}

void Component::StopAllRoutines() {
    for (auto& slot : routines_) slot->stopped = true;
    // A slot in mid-tick stays listed; the code that is ticking it drops it afterwards.
    std::erase_if(routines_, [](const auto& s) { return !s->running; });
}

void Component::TickRoutines(RoutinePhase phase) {
    // A routine may start or stop others while it runs; work on a snapshot.
    auto snapshot = routines_;
    for (auto& slot : snapshot) {
        // The snapshot still holds slots that an earlier routine stopped during this pass.
        if (slot->stopped) continue;
        if (destroyed_ || !object_->activeInHierarchy()) break;
        slot->running = true;
        const bool ended = slot->routine.Tick(phase);
        slot->running = false;
        if (ended) slot->stopped = true;
    }
    std::erase_if(routines_, [](const auto& s) { return s->stopped && !s->running; });
}

}  // namespace engine
