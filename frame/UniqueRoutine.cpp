#include "frame/UniqueRoutine.h"

#include <utility>

#include "frame/TweenManager.h"

namespace MeboCore {

void UniqueRoutine::ReplaceOrStartTween(const Tween::Ptr& tween) {
    callingScript = TweenManager::instance();
    StopRoutine();
    if (!tween || tween->pooled) return;
    currentTween = tween;
    tweenUse_ = tween->use();
    Tween* const mine = tween.get();
    const uint64_t use = tweenUse_;
    tween->OnComplete = [this, mine, use, done = std::move(tween->OnComplete)] {
        if (done) done();
        // The action may have started the next tween here: forget only this one.
        if (currentTween.get() == mine && tweenUse_ == use) Forget();
    };
    routine = tween->Running() ? tween->routine : tween->Play();
}

void UniqueRoutine::ReplaceOrStartRoutine(engine::Component* owner, engine::Routine r) {
    StopRoutine();
    callingScript = owner;
    if (owner) routine = owner->StartRoutine(std::move(r));
}

void UniqueRoutine::StopRoutine() {
    if (currentTween) {
        // Only the use this handle was given: a tween that ended or was stopped elsewhere
        // may already serve someone else.
        if (currentTween->use() == tweenUse_) currentTween->StopAndRelease();
        Forget();
        return;
    }
    if (engine::Component* c = callingScript.get()) c->StopRoutine(routine);
    routine = {};
}

void UniqueRoutine::Forget() {
    currentTween.reset();
    tweenUse_ = 0;
    routine = {};
}

}  // namespace MeboCore
