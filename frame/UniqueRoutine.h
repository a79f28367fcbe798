// A handle that keeps at most one routine or tween running for its owner: starting a new
// one stops the old one first, so two glides (or two watches) never fight.
//
//   scrollRoutine.ReplaceOrStartTween(Tween::Get(setter, from, to, settings, onEnd));
//   inertiaWatch.ReplaceOrStartRoutine(this, WatchVelocity());
//
// A replaced or stopped tween does not run its completion action. The handle forgets a
// tween when it completes (Once), after its completion action has run; a completion action
// may start the next tween in the same handle. Destroying the handle stops what it runs,
// so a component that holds one as a member cannot leave a tween calling into it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "frame/Tween.h"

namespace MeboCore {

class UniqueRoutine {
public:
    UniqueRoutine() = default;
    UniqueRoutine(const UniqueRoutine&) = delete;
    UniqueRoutine& operator=(const UniqueRoutine&) = delete;
    ~UniqueRoutine() { StopRoutine(); }

    // The component that runs the routine: the tween runner for tweens.
    engine::Ref<engine::Component> callingScript;
    engine::RoutineHandle routine;
    Tween::Ptr currentTween;

    // Stops and releases what this handle ran, then plays `tween` (if it is not playing yet).
    void ReplaceOrStartTween(const Tween::Ptr& tween);
    // Stops what this handle ran, then starts `routine` on `owner`.
    void ReplaceOrStartRoutine(engine::Component* owner, engine::Routine routine);
    // Stops the routine or tween (a tween goes back to the pool). Nothing when none runs.
    void StopRoutine();
    // True while what it started is still running.
    bool IsRunning() const { return routine.Running(); }

private:
    // Forgets the tween without stopping it.
    void Forget();
    uint64_t tweenUse_ = 0;  // the use of currentTween this handle was given
};

}  // namespace MeboCore
