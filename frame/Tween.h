// One running interpolation of the framework's tween runner: from -> to over a length, eased,
// handed step by step to a setter, then a completion action.
//
//   auto t = Tween::Get([this](float v) { alpha = v; }, 0.f, 1.f, settings, [this] { Done(); });
//   t->Play();
//
// Tweens come from a pool and go back to it when they end (Once) or are stopped; a tween
// that repeats (PingPong, Loop) runs until stopped. A pooled tween is reused by a later
// Get(), so a holder must not touch a tween after it ended or was stopped: keep it in a
// UniqueRoutine, which forgets it at the right moments, or compare use() with the value
// read when it was got.
//
// Timing: Play() delivers the start value at once, then one step a frame by the frame's
// time, in the routine phase after Update, so each step is drawn in the frame it is made; a
// tween of length L at 60 frames a second takes 60 L steps after its start. The last step
// delivers exactly `to` (the curves clamp their time); the completion action follows one
// frame later. A tween of no length delivers `to` at once. Each step's setter and the completion action run on the runner
// (TweenManager), which survives scene changes: an owner that dies before its tween ends
// must stop it first (UniqueRoutine::StopRoutine in its OnDestroy).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/math/Vec.h"
#include "frame/TweenSettings.h"

namespace MeboCore {

enum class TweenType : int { delay = 0, f = 1, v2 = 2, v3 = 3, col = 4, quat = 5 };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    float from = 0, to = 0;
    float restTime = 0;      // seconds left
    float originalTime = 0;  // the tween's length
    float progress = 0;      // 0..1
    engine::Vec2 fromV2, toV2;
    engine::Vec3 fromV3, toV3;
    float fromRotation = 0, toRotation = 0;  // degrees about z: the engine's 2D rotation
    engine::Color fromColor, toColor;
    EasingFunction easeFunctionDelegate;
    std::function<void(float)> setterF;
    std::function<void(engine::Vec2)> setterV2;
    std::function<void(engine::Vec3)> setterV3;
    std::function<void(engine::Color)> setterColor;
    std::function<void(float)> setterRotation;
    std::function<float()> deltaTimeDelegate;
    std::function<void()> OnComplete;
    TweenType type = TweenType::delay;
    TweenRepeat repeat = TweenRepeat::Once;
    engine::RoutineHandle routine;
    bool pooled = false;

    using Ptr = std::shared_ptr<Tween>;
    static Ptr Get(std::function<void(float)> setter, float from, float to, const TweenSettings& settings,
                   std::function<void()> onComplete = {});
    static Ptr Get(std::function<void(engine::Vec2)> setter, engine::Vec2 from, engine::Vec2 to,
                   const TweenSettings& settings, std::function<void()> onComplete = {});
    static Ptr Get(std::function<void(engine::Vec3)> setter, engine::Vec3 from, engine::Vec3 to,
                   const TweenSettings& settings, std::function<void()> onComplete = {});
    static Ptr Get(std::function<void(engine::Color)> setter, engine::Color from, engine::Color to,
                   const TweenSettings& settings, std::function<void()> onComplete = {});
    // A rotation in degrees about z.
    static Ptr GetRotation(std::function<void(float)> setter, float fromDegrees, float toDegrees,
                           const TweenSettings& settings, std::function<void()> onComplete = {});
    // A pure wait of settings.animationLength; it calls no completion action.
    static Ptr GetDelay(const TweenSettings& settings);

    // Hands the tween to the runner and returns its routine.
    engine::RoutineHandle Play();
    // Stops a running tween and returns it to the pool; nothing for one that is not running.
    void StopAndRelease();
    bool Running() const { return routine.Running(); }

    // Counts the Get()s that handed this tween out: a holder that read it then can tell
    // whether the tween is still the one it was given.
    uint64_t use() const { return use_; }
    static size_t pooledCount();

private:
    friend class TweenManager;
    static Ptr Take(TweenType type, const TweenSettings& settings, std::function<void()> onComplete);
    // Back to the pool, its setters and action dropped; once per use.
    static void Release(const Ptr& tween);
    // Calls the setter with the eased value at `progress`.
    void Step();
    void SwapEnds();

    uint64_t use_ = 0;
    bool unscaled_ = false;
};

}  // namespace MeboCore
