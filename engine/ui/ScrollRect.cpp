/*
 * Moves a content rectangle behind a viewport in answer to drags, wheel turns, linked scrollbars
 * and its own momentum. Pointer handlers shift the content at once; LateUpdate measures the drag's
 * speed, then glides or springs the content once the drag is over. GetBounds and OffsetFor work in
 * the viewport's space, and MoveContent converts their result to the content's parent space.
 * ReportIfChanged follows these moves, refreshing the bars and raising onValueChanged when the
 * normalised position differs from the last one reported.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(ScrollRect);

namespace {

constexpr float kStopSpeed = 1;      // units per second
constexpr float kSettled = 0.01f;    // units: closer than this to the edge counts as there
constexpr float kSnap = 0.25f;       // units: a spring this close to its rest lands on it

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring from `current` to `target` that takes about `smoothTime` seconds;
// `velocity` carries over between calls. It never overshoots: it lands on the target instead.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // True when the step has passed the target from either side; the speed is dropped along with
    // the overshoot.
    if ((target - current > 0) == (next > target)) {
        next = target;
        velocity = 0;
    }
    return next;
}

// How far the content goes when pulled `over` units past its edge: less and less the further.
float RubberBand(float over, float viewSize) {
    // The result levels off towards viewSize: in a view of 200, a pull of 100 gives (1 - 1 /
    // 1.275) * 200, about 43. Without a view length there is nothing to scale by, so the pull
    // passes unchanged.
    if (viewSize <= 0) return over;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

}  // namespace

Object* ScrollRect::ViewportObject() const { return viewport ? viewport.get() : object(); }

bool ScrollRect::GetBounds(Bounds& view, Bounds& bounds) const {
    const Object* c = content.get();
    const Object* vp = ViewportObject();
    if (!c || !vp || !c->transform.isRect || !vp->transform.isRect) return false;
    const Rect vr = vp->transform.rect();
    view = {vr.min(), vr.max()};
    Vec3 corners[4];
    // All four corners are needed because content rotated against the viewport is measured by its
    // upright box in the viewport's space.
    c->transform.GetWorldCorners(corners);
    const Affine toView = vp->transform.WorldMatrix().Inverse();
    bounds.min = bounds.max = toView.Apply(corners[0].xy());
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = toView.Apply(corners[i].xy());
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
    }
    // Content smaller than the view keeps its place by its pivot: it counts as view-sized.
    const Vec2 pivot = c->transform.pivot;
    for (int a = 0; a < 2; ++a) {
        // Content 100 long in a view of 300 has an extra of 200. With a pivot of 1 all of it goes
        // below min and the top edge stays put; with 0.5 each side gets 100.
        const float extra = (At(view.max, a) - At(view.min, a)) - (At(bounds.max, a) - At(bounds.min, a));
        if (extra > 0) {
            At(bounds.min, a) -= extra * At(pivot, a);
            At(bounds.max, a) += extra * (1 - At(pivot, a));
        }
    }
    return true;
}

// GetBounds makes the bounds at least as long as the view, so at most one edge needs correcting.
// With the view's min at 0, a bounds min of -30 and a delta of 80, lo is 50 and the offset -50.
Vec2 ScrollRect::OffsetFor(const Bounds& view, const Bounds& bounds, Vec2 delta) const {
    Vec2 offset;
    const bool enabled[2] = {horizontal, vertical};
    if (movementType == MovementType::Unrestricted) return offset;
    for (int a = 0; a < 2; ++a) {
        if (!enabled[a]) continue;
        const float lo = At(bounds.min, a) + At(delta, a), hi = At(bounds.max, a) + At(delta, a);
        if (lo > At(view.min, a))
            At(offset, a) = At(view.min, a) - lo;
        else if (hi < At(view.max, a))
            At(offset, a) = At(view.max, a) - hi;
    }
    return offset;
}

float ScrollRect::NormalizedAlong(int a) const {
    Bounds view, bounds;
    if (!GetBounds(view, bounds)) return 0;
    // The travel available: 1000 of content in a view of 300 leaves 700 hidden, so a content edge
    // 350 before the view's reads 0.5. The check below avoids dividing by almost nothing.
    const float hidden = (At(bounds.max, a) - At(bounds.min, a)) - (At(view.max, a) - At(view.min, a));
    if (hidden <= kSettled) return 0;
    return (At(view.min, a) - At(bounds.min, a)) / hidden;
}

void ScrollRect::SetNormalizedAlong(int a, float value) {
    Bounds view, bounds;
    if (!GetBounds(view, bounds)) return;
    const float hidden = (At(bounds.max, a) - At(bounds.min, a)) - (At(view.max, a) - At(view.min, a));
    if (hidden <= kSettled || !std::isfinite(value)) return;
    // Elastic lets a value outside 0..1 through: the content goes past its edge and, on an enabled
    // axis, LateUpdate springs it back.
    if (movementType == MovementType::Clamped) value = std::clamp(value, 0.f, 1.f);
    Vec2 delta;
    At(delta, a) = (At(view.min, a) - value * hidden) - At(bounds.min, a);
    if (std::abs(At(delta, a)) < 1e-4f) return;
    MoveContent(delta);
    ReportIfChanged();
}

// The axes are set in turn, so changing both can raise onValueChanged twice, the first time with
// the old y.
void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedAlong(0, value.x);
    SetNormalizedAlong(1, value.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedAlong(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedAlong(1, value); }

// Converts a direction and length, not a point, so the objects' positions play no part. The
// content must be set, since it is dereferenced unchecked.
Vec2 ScrollRect::ViewToContentParent(Vec2 v) const {
    const Object* parent = content->parent();
    const Object* vp = ViewportObject();
    if (parent == vp) return v;
    const Vec2 world = vp->transform.WorldMatrix().ApplyVector(v);
    return parent ? parent->transform.WorldMatrix().Inverse().ApplyVector(world) : world;
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
    if (Object* c = content.get()) c->transform.anchoredPosition += ViewToContentParent(viewDelta);
}

// anchoredPosition moves in the parent's space, which does not shift with the content, so pointer
// travel measured here can be added to it directly. Fails without content or a Canvas to convert
// through.
bool ScrollRect::ScreenToContentParent(Vec2 screen, Vec2& out) const {
    const Object* c = content.get();
    const Canvas* canvas = c ? c->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas) return false;
    const Vec2 world = canvas->ScreenToWorld(screen);
    out = c->parent() ? c->parent()->transform.WorldToLocal(world) : world;
    return true;
}

void ScrollRect::ReportIfChanged() {
    const Vec2 now = normalizedPosition();
    if (std::abs(now.x - reported_.x) < 1e-5f && std::abs(now.y - reported_.y) < 1e-5f) return;
    // Stored before raising, so a listener that moves the content again is compared with this
    // position and not the older one.
    reported_ = now;
    UpdateScrollbars();
    onValueChanged.Raise(now);
}

void ScrollRect::UpdateScrollbars() {
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    if (!bars[0] && !bars[1]) return;
    Bounds view, bounds;
    if (!GetBounds(view, bounds)) return;
    for (int a = 0; a < 2; ++a) {
        if (!bars[a]) continue;
        const float contentLength = At(bounds.max, a) - At(bounds.min, a);
        const float viewLength = At(view.max, a) - At(view.min, a);
        // Short content has been grown to the view by GetBounds, so its share is 1 and the handle
        // fills the bar; 300 of 1000 gives 0.3. The value is set without notifying, or the bar
        // would call back into SetNormalizedAlong.
        bars[a]->SetSize(contentLength > 0 ? viewLength / contentLength : 1);
        bars[a]->SetValueWithoutNotify(NormalizedAlong(a));
    }
}

void ScrollRect::LinkScrollbars() {
    auto link = [this](const Ref<Scrollbar>& wanted, Ref<Scrollbar>& linked, Connection& moved, int axis) {
        // LateUpdate calls this before its idle check, so a bar assigned at any time is picked up.
        // The old subscription is dropped before a new one is made, which leaves one bar driving
        // each axis.
        if (wanted.get() == linked.get()) return;
        linked = wanted;
        moved.Disconnect();
        if (Scrollbar* bar = linked.get())
            moved = bar->onValueChanged.Subscribe([this, axis](float value) {
                if (!isActiveAndEnabled()) {
                    UpdateScrollbars();  // a disabled view does not follow: the handle goes back
                    return;
                }
                StopMovement();
                SetNormalizedAlong(axis, value);
            });
    };
    link(horizontalScrollbar, linkedHorizontal_, horizontalBarMoved_, 0);
    link(verticalScrollbar, linkedVertical_, verticalBarMoved_, 1);
}

void ScrollRect::OnEnable() {
    // Takes the current position as already reported, so that enabling alone raises no
    // onValueChanged.
    reported_ = normalizedPosition();
    settled_ = false;
    LinkScrollbars();
    UpdateScrollbars();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {0, 0};
    settled_ = false;
}

void ScrollRect::OnPointerDown(PointerEventData&) {
    // A touch catches a gliding list.
    if (isActiveAndEnabled()) StopMovement();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    StopMovement();
    onInitializePotentialDrag.Raise(e);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    // The wheel is ignored during a drag because OnDrag places the content from the drag's start
    // and would undo the turn.
    if (!isActiveAndEnabled() || !content || dragging_) return;
    Bounds view, bounds;
    if (!GetBounds(view, bounds)) return;
    const Vec2 n = e.scrollDelta;
    // The wheel away from the user shows what is above (or, in a row, to the left).
    Vec2 delta{-n.x, -n.y};
    if (horizontal && !vertical) {
        if (std::abs(n.y) > std::abs(n.x)) delta.x = n.y;
        delta.y = 0;
    } else if (vertical && !horizontal) {
        if (std::abs(n.x) > std::abs(n.y)) delta.y = n.x;
        delta.x = 0;
    }
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    delta = delta * scrollSensitivity;
    // Trims the step to the edge: with 30 left to go, a step of 80 gets an offset of -50 and
    // becomes 30.
    if (movementType != MovementType::Unrestricted) delta = delta + OffsetFor(view, bounds, delta);
    StopMovement();
    if (!(delta == Vec2{0, 0})) MoveContent(delta);
    settled_ = false;
    ReportIfChanged();
    onScroll.Raise(e);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content || dragging_) return;
    if (!ScreenToContentParent(e.position, pointerStart_)) return;
    // OnDrag adds the pointer's total travel to contentStart_, so rounding does not build up from
    // event to event. previousPosition_ restarts here, or the first speed measured could include
    // movement from before the drag.
    contentStart_ = previousPosition_ = content->transform.anchoredPosition;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    velocity = {0, 0};
    onBeginDrag.Raise(e);
    settled_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !content || !isActiveAndEnabled()) return;
    Vec2 pointer;
    Bounds view, bounds;
    if (!ScreenToContentParent(e.position, pointer) || !GetBounds(view, bounds)) return;
    const Vec2 current = content->transform.anchoredPosition;
    Vec2 target = contentStart_ + (pointer - pointerStart_);
    if (!horizontal) target.x = current.x;
    if (!vertical) target.y = current.y;
    // Work in the viewport's space, where the bounds are.
    const Object* parent = content->parent();
    const Object* vp = ViewportObject();
    Vec2 delta = target - current;
    if (parent != vp) {
        const Vec2 world = parent ? parent->transform.WorldMatrix().ApplyVector(delta) : delta;
        delta = vp->transform.WorldMatrix().Inverse().ApplyVector(world);
    }
    // The delta leads to where the content would be without resistance, so the offset is the whole
    // pull past the edge and the rubber band does not compound between events. In a view of 200, a
    // pull of 100 leaves the content about 43 out.
    const Vec2 offset = OffsetFor(view, bounds, delta);
    for (int a = 0; a < 2; ++a) {
        const float o = At(offset, a);
        if (o == 0) continue;
        At(delta, a) += o;  // back to the edge...
        if (movementType == MovementType::Elastic)
            At(delta, a) -= RubberBand(o, At(view.max, a) - At(view.min, a));  // ...and out a little
    }
    MoveContent(delta);
    ReportIfChanged();
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != dragPointer_ || !dragging_) return;
    dragging_ = false;
    onEndDrag.Raise(e);
}

void ScrollRect::LateUpdate() {
    Object* c = content.get();
    const Object* vp = ViewportObject();
    LinkScrollbars();
    if (!c || !vp) return;
    if (!dragging_ && velocity == Vec2{0, 0} && settled_ && c->transform.anchoredPosition == settledPosition_ &&
        c->transform.size() == settledContentSize_ && vp->transform.size() == settledViewSize_)
        return;
    Bounds view, bounds;
    if (!GetBounds(view, bounds)) return;
    const float dt = Time::unscaledDeltaTime();
    if (dragging_) {
        // The drag events moved the content; its speed is what inertia carries on with.
        if (inertia && dt > 0) {
            const Vec2 now = (c->transform.anchoredPosition - previousPosition_) / dt;
            // Blends the speed over several frames: at 60 frames per second k is about 0.17. A
            // finger held still before release thus lets the speed fall away instead of starting a
            // glide.
            const float k = std::min(1.f, dt * 10);
            velocity = velocity + (now - velocity) * k;
        } else {
            velocity = {0, 0};
        }
    } else if (dt > 0) {
        // Velocity lives in the content's parent space; the bounds in the viewport's.
        const Vec2 unitX = ViewToContentParent({1, 0}), unitY = ViewToContentParent({0, 1});
        // Solves velocity = unitX * v.x + unitY * v.y for v. A det of 0 means the two axes fall on
        // one line, and the speed is then dropped.
        const float det = unitX.x * unitY.y - unitY.x * unitX.y;
        Vec2 v = det != 0 ? Vec2{(velocity.x * unitY.y - velocity.y * unitY.x) / det,
                                 (velocity.y * unitX.x - velocity.x * unitX.y) / det}
                          : Vec2{};
        const Vec2 offset = OffsetFor(view, bounds, {0, 0});
        const bool enabled[2] = {horizontal, vertical};
        Vec2 move;
        for (int a = 0; a < 2; ++a) {
            float& va = At(v, a);
            if (!enabled[a]) {
                va = 0;
            } else if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                // Springing back; the spring's slow tail is cut short once it is a hair away.
                float next = SmoothDamp(0, At(offset, a), va, elasticity, dt);
                // The spring runs from 0 to the offset, so next is this frame's step. From rest
                // with 40 to go, elasticity 0.1 and a frame of 1/60 second, the first step is
                // about 1.8 and the speed becomes about 190.
                if (std::abs(At(offset, a) - next) < kSnap) next = At(offset, a), va = 0;
                At(move, a) = next;
            } else if (inertia) {
                // The power of dt makes the slowing independent of the frame rate: at the default
                // rate, 1000 units per second become 135 after one second. An Elastic glide may
                // cross the edge here; the spring then takes over with the speed it has.
                va *= std::pow(decelerationRate, dt);
                if (std::abs(va) < kStopSpeed) va = 0;
                At(move, a) = va * dt;
            } else {
                va = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Measured with the step included: a step of 30 with 10 left is cut to 10, and the
            // speed on that axis ends at the edge.
            const Vec2 back = OffsetFor(view, bounds, move);
            for (int a = 0; a < 2; ++a)
                if (At(back, a) != 0) At(move, a) += At(back, a), At(v, a) = 0;
        }
        velocity = unitX * v.x + unitY * v.y;
        if (!(move == Vec2{0, 0})) MoveContent(move);
    }
    previousPosition_ = c->transform.anchoredPosition;
    ReportIfChanged();
    UpdateScrollbars();  // the content or the view may have changed size

    settled_ = false;
    // Judged from fresh bounds after the listeners have run, since they may have moved or resized
    // something. Content still outside its edges does not count as settled, so the next frame
    // carries on.
    if (!dragging_ && velocity == Vec2{0, 0} && GetBounds(view, bounds)) {
        const Vec2 left = OffsetFor(view, bounds, {0, 0});
        settled_ = std::abs(left.x) <= kSettled && std::abs(left.y) <= kSettled;
        settledPosition_ = c->transform.anchoredPosition;
        settledContentSize_ = c->transform.size();
        settledViewSize_ = vp->transform.size();
    }
}

}  // namespace engine
