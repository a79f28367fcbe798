#include "frame/TweenManager.h"

#include "engine/core/Object.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(TweenManager);

namespace {
constexpr float kDone = 1e-4f;  // seconds
}

void TweenManager::Awake() { engine::Object::DontDestroyOnLoad(object()); }

engine::RoutineHandle TweenManager::Run(const Tween::Ptr& tween) { return StartRoutine(Animate(tween)); }

engine::Routine TweenManager::Animate(Tween::Ptr t) {
    const uint64_t use = t->use_;
    if (t->type == TweenType::delay) {
        if (t->unscaled_)
            co_await engine::WaitUnscaled(t->originalTime);
        else
            co_await engine::Wait(t->originalTime);
        if (t->use_ == use) Tween::Release(t);
        co_return;
    }
    // The start at once: no time has passed yet, whatever this frame's delta was.
    t->progress = 0;
    t->Step();
    if (t->use_ != use || t->pooled) co_return;
    if (t->originalTime > 0) co_await engine::NextFrame();
    bool stepped = false;
    for (;;) {
        if (t->restTime > 0 || !stepped) {
            // A tween of no length still delivers its end value once.
            t->restTime -= t->deltaTimeDelegate ? t->deltaTimeDelegate() : 0.f;
            if (t->restTime < kDone) t->restTime = 0;  // the steps' rounding must not cost a frame
            t->progress = t->originalTime > 0 ? 1 - t->restTime / t->originalTime : 1;
            if (t->progress > 1) t->progress = 1;
            stepped = true;
            t->Step();
            co_await engine::NextFrame();
            continue;
        }
        if (t->OnComplete) {
            // Run from a local: the action may stop this tween, which clears it.
            std::function<void()> done = std::move(t->OnComplete);
            done();
            if (t->use_ == use && !t->pooled && !t->OnComplete) t->OnComplete = std::move(done);
        }
        // Its completion may have stopped it, or replaced it in its handle.
        if (t->use_ != use || t->pooled) co_return;
        if (t->repeat == TweenRepeat::Once) {
            Tween::Release(t);
            co_return;
        }
        t->restTime = t->originalTime;
        stepped = false;
        if (t->repeat == TweenRepeat::PingPong) t->SwapEnds();
    }
}

}  // namespace MeboCore
