/*
 * Keeps the tweens in one list and advances them once per call of Tweens::Update. Each factory
 * packs its animation into two closures: `begin`, which reads the start value and returns a
 * distance, and `apply`, which writes the value for an eased progress. Start values sit in a
 * shared_ptr because both closures need the same copy. Stopping only marks a tween; the marked
 * ones are swept out at the end of Update, so the list doesn't shrink under a running pass.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct TweenState {
    Ref<Object> object;
    TweenOptions options;
    // Captures the start values when the delay is over; returns the distance for speed-based tweens.
    std::function<float()> begin;
    std::function<void(float)> apply;  // eased progress 0..1
    // Counts the delay too, so the time spent moving is elapsed minus options.delay.
    double elapsed = 0;
    float duration = 0;
    bool begun = false;
    bool stopped = false;
    // A tween started while tweens are advancing (from a completion) runs in the same pass.
    bool startsThisFrame = false;
    int64_t createdFrame = 0;
};

namespace {
std::vector<std::shared_ptr<TweenState>>& All() {
    static std::vector<std::shared_ptr<TweenState>> tweens;
    return tweens;
}

// While a completion runs: the time the finished tween had left over in this frame, which a
// tween started from that completion takes as its head start, so a chain never drifts.
bool g_completing = false;
double g_leftover = 0;
// Sums of frame steps fall short of a duration by rounding; this much short counts as done.
constexpr double kDoneEpsilon = 1e-6;

// Nothing is read from the object here; `begin` waits for the first step after the delay. A null
// object gives an empty handle, on which Running is false and Stop does nothing.
TweenHandle Add(Object* object, TweenOptions options, std::function<float()> begin, std::function<void(float)> apply) {
    if (!object) return {};
    auto s = std::make_shared<TweenState>();
    s->object = object;
    s->options = std::move(options);
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    s->createdFrame = Time::frameCount();
    if (g_completing) {
        s->startsThisFrame = true;
        // The head start counts towards the new tween's own delay first, since elapsed includes
        // it.
        s->elapsed = g_leftover;
    }
    All().push_back(s);
    return TweenHandle(s);
}

// t isn't clamped, so back and elastic curves carry the result past the ends: from 0 to 10, t =
// 1.1 gives 11.
Vec3 Lerp3(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 PositionOf(Object* o, bool local) { return local ? o->transform.localPosition() : o->transform.position(); }
void SetPositionOf(Object* o, bool local, Vec3 p) {
    if (local)
        o->transform.SetLocalPosition(p);
    else
        o->transform.SetPosition(p);
}
}  // namespace

// True also during the delay and while the object is inactive. A destroyed object reads as not
// running even before Update has swept its tween out.
bool TweenHandle::Running() const {
    auto s = state_.lock();
    return s && !s->stopped && s->object;
}

void TweenHandle::Stop() {
    if (auto s = state_.lock()) s->stopped = true;
}

TweenHandle Tweens::MoveTo(Object* o, Vec3 target, TweenOptions opt) {
    auto from = std::make_shared<Vec3>();
    const bool local = opt.isLocal;
    return Add(
        o, std::move(opt),
        [o, from, target, local] {
            *from = PositionOf(o, local);
            return (target - *from).Length();
        },
        [o, from, target, local](float t) { SetPositionOf(o, local, Lerp3(*from, target, t)); });
}

TweenHandle Tweens::MoveXTo(Object* o, float x, TweenOptions opt) {
    auto from = std::make_shared<float>();
    const bool local = opt.isLocal;
    return Add(
        o, std::move(opt),
        [o, from, x, local] {
            *from = PositionOf(o, local).x;
            return std::abs(x - *from);
        },
        [o, from, x, local](float t) {
            // Reads the position afresh at each step, so y and z keep whatever other code or
            // another tween has given them.
            Vec3 p = PositionOf(o, local);
            p.x = *from + (x - *from) * t;
            SetPositionOf(o, local, p);
        });
}

TweenHandle Tweens::MoveBy(Object* o, Vec3 offset, TweenOptions opt) {
    // Relative moves add what this tween has moved so far, so they compose with other motion.
    auto applied = std::make_shared<Vec3>();
    const bool local = opt.isLocal;
    return Add(
        o, std::move(opt), [offset] { return offset.Length(); },
        [o, applied, offset, local](float t) {
            // Only the difference from the last step is added. With an offset of 10, progress 0.25
            // adds 2.5, and progress 0.6 then adds 3.5.
            const Vec3 want = offset * t;
            SetPositionOf(o, local, PositionOf(o, local) + (want - *applied));
            *applied = want;
        });
}

TweenHandle Tweens::ScaleTo(Object* o, Vec3 target, TweenOptions opt) {
    auto from = std::make_shared<Vec3>();
    return Add(
        o, std::move(opt),
        [o, from, target] {
            *from = o->transform.localScale;
            return (target - *from).Length();
        },
        [o, from, target](float t) { o->transform.localScale = Lerp3(*from, target, t); });
}

// Interpolates the plain number of degrees without wrapping: from 350 to 10 it turns back through
// 340 degrees, not forward through 20.
TweenHandle Tweens::RotateTo(Object* o, float degrees, TweenOptions opt) {
    auto from = std::make_shared<float>();
    return Add(
        o, std::move(opt),
        [o, from, degrees] {
            *from = o->transform.localRotation;
            return std::abs(degrees - *from);
        },
        [o, from, degrees](float t) { o->transform.localRotation = *from + (degrees - *from) * t; });
}

TweenHandle Tweens::ColorTo(Object* o, Color target, TweenOptions opt) {
    auto from = std::make_shared<std::vector<Color>>();
    return Add(
        o, std::move(opt),
        [o, from] {
            from->clear();
            for (Graphic* g : o->GetComponents<Graphic>()) from->push_back(g->color);
            // Colours have no distance, so a fixed 1 stands in: a speed of 2 gives half a second
            // whatever the colours are.
            return 1.f;
        },
        [o, from, target](float t) {
            auto graphics = o->GetComponents<Graphic>();
            // Graphics are matched to their start colours by index; the double bound copes with a
            // count that has changed since the start.
            for (size_t i = 0; i < graphics.size() && i < from->size(); ++i)
                graphics[i]->color = Color::Lerp((*from)[i], target, t);
        });
}

TweenHandle Tweens::FadeTo(Object* o, float alpha, TweenOptions opt) {
    auto from = std::make_shared<std::vector<float>>();
    return Add(
        o, std::move(opt),
        [o, from] {
            from->clear();
            for (Graphic* g : o->GetComponents<Graphic>()) from->push_back(g->color.a);
            // The canvas group's alpha goes last, after the graphics. `apply` must walk in the
            // same order, because the running index is the only link between a value and its
            // owner.
            if (CanvasGroup* cg = o->GetComponent<CanvasGroup>()) from->push_back(cg->alpha);
            return 1.f;
        },
        [o, from, alpha](float t) {
            size_t i = 0;
            for (Graphic* g : o->GetComponents<Graphic>())
                if (i < from->size()) g->color.a = (*from)[i] + (alpha - (*from)[i]) * t, ++i;
            if (CanvasGroup* cg = o->GetComponent<CanvasGroup>(); cg && i < from->size())
                cg->alpha = (*from)[i] + (alpha - (*from)[i]) * t;
        });
}

TweenHandle Tweens::ValueTo(Object* owner, float from, float to, std::function<void(float)> setter,
                            TweenOptions opt) {
    return Add(
        owner, std::move(opt), [from, to] { return std::abs(to - from); },
        [from, to, setter = std::move(setter)](float t) { setter(from + (to - from) * t); });
}

bool Tweens::IsTweening(const Object* o) {
    for (const auto& s : All())
        if (!s->stopped && s->object.get() == o) return true;
    return false;
}

// Values stay where they are: a marked tween is dropped at its next Advance without jumping to its
// end.
void Tweens::Stop(const Object* o) {
    for (const auto& s : All())
        if (s->object.get() == o) s->stopped = true;
}

int Tweens::runningCount() {
    return int(std::count_if(All().begin(), All().end(), [](const auto& s) { return !s->stopped && s->object; }));
}

namespace {
// Advances one tween by `step` seconds; true when it has finished.
bool Advance(TweenState& s, double step) {
    Object* o = s.object.get();
    if (s.stopped || !o) {
        s.stopped = true;
        return false;
    }
    // Returning before elapsed grows is what pauses both the delay and the motion.
    if (!o->activeInHierarchy()) return false;
    s.elapsed += step;
    if (s.elapsed + kDoneEpsilon < s.options.delay) return false;
    if (!s.begun) {
        s.begun = true;
        const float distance = s.begin();
        // A speed overrides the time, and the result is fixed from here on: distance 20 at speed 5
        // takes 4 seconds.
        s.duration = s.options.speed > 0 ? distance / s.options.speed : s.options.time;
    }
    const double run = s.elapsed - s.options.delay;
    // A zero duration is done at once, so the division below isn't reached with zero.
    const bool done = run + kDoneEpsilon >= s.duration;
    const float t = done ? 1.f : float(run / s.duration);
    s.apply(done ? 1.f : EaseCurve(s.options.ease, t));
    return done;
}

void Complete(TweenState& s) {
    // Marked before the callbacks, so IsTweening called from them no longer counts this tween.
    s.stopped = true;
    g_completing = true;
    // A 0.5 s tween without delay that reaches 0.53 s leaves 0.03 s for its follower.
    g_leftover = std::max(0.0, s.elapsed - s.options.delay - s.duration);
    if (s.options.onComplete) s.options.onComplete();
    if (!s.options.onCompleteOperation.empty()) {
        Object* target = s.options.onCompleteTarget ? s.options.onCompleteTarget.get() : s.object.get();
        if (target) target->SendMessage(s.options.onCompleteOperation);
    }
    g_completing = false;
    g_leftover = 0;
}
}  // namespace

void Tweens::Update() {
    size_t count = All().size();
    // Callbacks may add tweens and so reallocate the list; the copy keeps the iteration valid and
    // the states alive.
    auto snapshot = All();
    for (const auto& s : snapshot) {
        if (s->createdFrame == Time::frameCount() && !s->startsThisFrame) continue;
        const double step = s->options.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (Advance(*s, step)) Complete(*s);
    }
    // Tweens started by those completions run now with their head start, and may start more.
    while (All().size() > count) {
        // Takes just the entries added since the last round, which works because new tweens are
        // appended and none are erased before the sweep.
        std::vector<std::shared_ptr<TweenState>> started(All().begin() + std::ptrdiff_t(count), All().end());
        count = All().size();
        for (const auto& s : started) {
            if (!s->startsThisFrame) continue;
            s->startsThisFrame = false;
            // A step of zero, because Add has already put the head start into elapsed.
            if (Advance(*s, 0)) Complete(*s);
        }
    }
    std::erase_if(All(), [](const auto& s) { return s->stopped; });
}

// Drops the tweens where they stand, without running their completions.
void Tweens::Clear() { All().clear(); }

}  // namespace engine
