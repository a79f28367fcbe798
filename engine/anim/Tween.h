// The tweening facility: animates an object's position, scale, rotation, colour or opacity,
// or any value, over a time or at a speed, with an easing curve and an optional delay, and
// then runs a completion action or calls a named operation. Defaults: 1 s, no delay,
// exponential-out, world space. A tween belongs to the object it animates: it pauses while
// the object is inactive and dies with it. A tween made during a frame starts moving in the
// next one, so its duration is measured from the frame after the call; but a tween started
// from another's completion starts in that same frame with the time the finished one had
// left over, so a chain of steps takes the sum of their times.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Easing.h"
#include "engine/core/Object.h"

namespace engine {

struct TweenOptions {
    float time = 1;
    float delay = 0;
    Ease ease = Ease::ExponentialOut;
    bool isLocal = false;
    float speed = 0;  // units per second; when set, the time follows from the distance
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
    // A named operation to call on completion, on `onCompleteTarget` (or the animated object).
    std::string onCompleteOperation;
    Ref<Object> onCompleteTarget;

    static TweenOptions Over(float seconds, Ease curve) {
        TweenOptions o;
        o.time = seconds;
        o.ease = curve;
        return o;
    }
};

struct TweenState;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}
    bool Running() const;
    void Stop();

private:
    std::weak_ptr<TweenState> state_;
};

class Tweens {
public:
    static TweenHandle MoveTo(Object* object, Vec3 target, TweenOptions options = {});
    static TweenHandle MoveXTo(Object* object, float x, TweenOptions options = {});
    static TweenHandle MoveBy(Object* object, Vec3 offset, TweenOptions options = {});
    static TweenHandle ScaleTo(Object* object, Vec3 target, TweenOptions options = {});
    static TweenHandle RotateTo(Object* object, float degrees, TweenOptions options = {});
    // Colour and opacity act on every graphic of the object (opacity also on a canvas group).
    static TweenHandle ColorTo(Object* object, Color target, TweenOptions options = {});
    static TweenHandle FadeTo(Object* object, float alpha, TweenOptions options = {});
    static TweenHandle ValueTo(Object* owner, float from, float to, std::function<void(float)> setter,
                               TweenOptions options = {});
    static bool IsTweening(const Object* object);
    static void Stop(const Object* object);
    static int runningCount();

    // The frame loop's step, after routines.
    static void Update();
    static void Clear();
};

}  // namespace engine
