/*
 * Builds tweens, recycles them through one shared pool and computes their values. Each Get
 * overload lets Take fill the common state, then adds the setter and ends of its own value type.
 * Play gives the tween to TweenManager, whose routine moves progress on and calls Step, until
 * Release puts the tween back. Since one object serves many uses, use_ and pooled together tell
 * whether it is still the same run.
 */
#include "frame/Tween.h"

#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "frame/TweenManager.h"

namespace MeboCore {
namespace {

// Made on first call, so it does not depend on the initialization order of statics in other files.
// There is no lock: tweens must be got and released on one thread.
std::vector<Tween::Ptr>& Pool() {
    static std::vector<Tween::Ptr> pool;
    return pool;
}

}  // namespace

size_t Tween::pooledCount() { return Pool().size(); }

Tween::Ptr Tween::Take(TweenType type, const TweenSettings& settings, std::function<void()> onComplete) {
    Ptr t;
    if (Pool().empty()) {
        t = std::make_shared<Tween>();
    } else {
        t = std::move(Pool().back());
        Pool().pop_back();
    }
    // Makes use numbers read during an earlier run stale. The first use is 1, which leaves 0 free
    // for a handle that holds no tween.
    ++t->use_;
    t->type = type;
    t->easeFunctionDelegate = settings.useCustomCurve ? EasingFunctions::AnimationCurveFunction(settings.animationCurve)
                                                      : EasingFunctions::Function(settings.easing);
    // restTime counts down from the length and progress follows from it: with a length of 0.5,
    // after 0.125 seconds restTime is 0.375 and progress is 1 - 0.375 / 0.5 = 0.25.
    t->restTime = t->originalTime = settings.animationLength;
    t->progress = 0;
    t->OnComplete = std::move(onComplete);
    t->repeat = settings.animationRepeat;
    t->pooled = false;
    t->unscaled_ = settings.unscaledTime;
    t->deltaTimeDelegate = settings.unscaledTime ? [] { return engine::Time::unscaledDeltaTime(); }
                                                 : [] { return engine::Time::deltaTime(); };
    t->routine = {};
    return t;
}

Tween::Ptr Tween::Get(std::function<void(float)> setter, float from, float to, const TweenSettings& settings,
                      std::function<void()> onComplete) {
    Ptr t = Take(TweenType::f, settings, std::move(onComplete));
    t->setterF = std::move(setter);
    t->from = from;
    t->to = to;
    return t;
}

Tween::Ptr Tween::Get(std::function<void(engine::Vec2)> setter, engine::Vec2 from, engine::Vec2 to,
                      const TweenSettings& settings, std::function<void()> onComplete) {
    Ptr t = Take(TweenType::v2, settings, std::move(onComplete));
    t->setterV2 = std::move(setter);
    t->fromV2 = from;
    t->toV2 = to;
    return t;
}

Tween::Ptr Tween::Get(std::function<void(engine::Vec3)> setter, engine::Vec3 from, engine::Vec3 to,
                      const TweenSettings& settings, std::function<void()> onComplete) {
    Ptr t = Take(TweenType::v3, settings, std::move(onComplete));
    t->setterV3 = std::move(setter);
    t->fromV3 = from;
    t->toV3 = to;
    return t;
}

Tween::Ptr Tween::Get(std::function<void(engine::Color)> setter, engine::Color from, engine::Color to,
                      const TweenSettings& settings, std::function<void()> onComplete) {
    Ptr t = Take(TweenType::col, settings, std::move(onComplete));
    t->setterColor = std::move(setter);
    t->fromColor = from;
    t->toColor = to;
    return t;
}

Tween::Ptr Tween::GetRotation(std::function<void(float)> setter, float fromDegrees, float toDegrees,
                              const TweenSettings& settings, std::function<void()> onComplete) {
    Ptr t = Take(TweenType::quat, settings, std::move(onComplete));
    t->setterRotation = std::move(setter);
    t->fromRotation = fromDegrees;
    t->toRotation = toDegrees;
    return t;
}

Tween::Ptr Tween::GetDelay(const TweenSettings& settings) { return Take(TweenType::delay, settings, {}); }

// Does not check for a run in progress; a second call would start another routine on the same
// state, so UniqueRoutine tests Running() first. The routine holds a shared pointer, so the caller
// may drop its own.
engine::RoutineHandle Tween::Play() {
    if (pooled) return {};
    routine = TweenManager::instance()->Run(shared_from_this());
    return routine;
}

void Tween::StopAndRelease() {
    if (pooled || !routine.Running()) return;
    // instance() would create a runner if none were left, for example during quit, so
    // HasInstance() is asked first.
    if (TweenManager::HasInstance()) TweenManager::instance()->StopRoutine(routine);
    routine.Stop();
    Release(shared_from_this());
}

void Tween::Release(const Ptr& t) {
    // A second release does nothing; otherwise the pool would hold the tween twice and give it to
    // two owners.
    if (!t || t->pooled) return;
    t->pooled = true;
    t->routine = {};
    // Nothing a finished tween captured stays alive in the pool.
    t->setterF = nullptr;
    t->setterV2 = nullptr;
    t->setterV3 = nullptr;
    t->setterColor = nullptr;
    t->setterRotation = nullptr;
    t->OnComplete = nullptr;
    t->easeFunctionDelegate = nullptr;
    t->deltaTimeDelegate = nullptr;
    // Added last, so a Get made while the captures above are destroyed cannot receive a
    // half-cleared tween.
    Pool().push_back(t);
}

void Tween::Step() {
    if (!easeFunctionDelegate) return;
    // A setter may stop this tween (and so clear it); it runs from a local, put back after.
    const uint64_t stepUse = use_;
    EasingFunction e = std::move(easeFunctionDelegate);
    const float p = progress;
    // Both tests are needed. A setter that only stops the tween leaves use_ alone but sets pooled;
    // one that also gets a new tween may receive this same object, with use_ gone from 5 to 6 and
    // pooled false again, and its new setter must not be overwritten.
    auto call = [&](auto& setter, auto value) {
        auto run = std::move(setter);
        if (run) run(value);
        if (use_ == stepUse && !pooled) setter = std::move(run);
    };
    switch (type) {
        case TweenType::delay: break;
        case TweenType::f: call(setterF, e(from, to, p)); break;
        case TweenType::v2: call(setterV2, engine::Vec2{e(fromV2.x, toV2.x, p), e(fromV2.y, toV2.y, p)}); break;
        case TweenType::v3:
            call(setterV3, engine::Vec3{e(fromV3.x, toV3.x, p), e(fromV3.y, toV3.y, p), e(fromV3.z, toV3.z, p)});
            break;
        case TweenType::col:
            call(setterColor, engine::Color{e(fromColor.r, toColor.r, p), e(fromColor.g, toColor.g, p),
                                            e(fromColor.b, toColor.b, p), e(fromColor.a, toColor.a, p)});
            break;
        // Plain numbers are eased, with no shortest way round: from 350 to 10 degrees, the linear
        // halfway point is 180.
        case TweenType::quat: call(setterRotation, e(fromRotation, toRotation, p)); break;
    }
    if (use_ == stepUse && !pooled) easeFunctionDelegate = std::move(e);
}

// Swaps the pairs of every type, as Step reads only the pair that matches `type`. A PingPong tween
// from 0 to 1 thus runs from 1 to 0 next.
void Tween::SwapEnds() {
    std::swap(from, to);
    std::swap(fromV2, toV2);
    std::swap(fromV3, toV3);
    std::swap(fromColor, toColor);
    std::swap(fromRotation, toRotation);
}

}  // namespace MeboCore
