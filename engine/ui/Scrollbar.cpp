/*
 * Turns presses and drags on a bar into a value from 0 to 1 and places the handle to match.
 * AlongBar maps the screen point to a fraction of the bar, ValueCentredAt turns that into a value,
 * and Set clamps it, moves the handle and raises the event.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(Scrollbar);

namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

bool Scrollbar::Usable() const { return interactable && isActiveAndEnabled() && object()->transform.isRect; }

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::SetSize(float size) {
    if (!std::isfinite(size)) return;
    size_ = std::clamp(size, 0.f, 1.f);
    UpdateHandle();
}

void Scrollbar::Set(float value, bool notify) {
    // Clamping would let a NaN through, so values that are not finite are ignored.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.f, 1.f);
    const bool changed = value != value_;
    value_ = value;
    UpdateHandle();
    if (changed && notify) onValueChanged.Raise(value_);
}

void Scrollbar::UpdateHandle() {
    Object* handle = handleRect.get();
    if (!handle || !handle->transform.isRect) return;
    const int a = Axis();
    // Anchors run from left or bottom, so a reversed bar mirrors the value: value 0 with size 0.2
    // gives anchors 0.8 to 1.
    const float v = Reversed() ? 1 - value_ : value_;
    const float start = v * (1 - size_);
    Vec2 lo = handle->transform.anchorMin, hi = handle->transform.anchorMax;
    At(lo, a) = start;
    At(hi, a) = start + size_;
    At(lo, 1 - a) = 0;
    At(hi, 1 - a) = 1;
    handle->transform.anchorMin = lo;
    handle->transform.anchorMax = hi;
}

bool Scrollbar::AlongBar(Vec2 screen, float& out) const {
    const Canvas* canvas = object()->GetComponentInParent<Canvas>();
    if (!canvas) return false;
    const Vec2 local = object()->transform.WorldToLocal(canvas->ScreenToWorld(screen));
    const Rect r = object()->transform.rect();
    const int a = Axis();
    const float length = At(r.size(), a);
    if (length <= 0) return false;
    float t = (At(local, a) - At(r.min(), a)) / length;
    if (Reversed()) t = 1 - t;
    out = t;
    return true;
}

float Scrollbar::ValueCentredAt(float along) const {
    // The handle's middle travels only this much. With size 0.2, along 0.5 gives (0.5 - 0.1) / 0.8
    // = 0.5. A handle that fills the bar has no travel, so the value stays.
    const float free = 1 - size_;
    if (free <= 0) return value_;
    return (along - size_ / 2) / free;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    float along = 0;
    if (!Usable() || !AlongBar(e.position, along)) return;
    const float start = value_ * (1 - size_);
    if (along >= start && along <= start + size_) {
        // Keeps the handle from jumping when grabbed off its middle: with its middle at 0.5 and a
        // press at 0.45 the offset is -0.05, and dragging to 0.55 puts the middle at 0.6.
        grabOffset_ = along - (start + size_ / 2);
    } else {
        grabOffset_ = 0;
        SetValue(ValueCentredAt(along));
    }
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    if (!Usable() || dragging_) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    onBeginDrag.Raise(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    float along = 0;
    if (!dragging_ || e.pointerId != dragPointer_ || !Usable() || !AlongBar(e.position, along)) return;
    SetValue(ValueCentredAt(along - grabOffset_));
}

void Scrollbar::OnEndDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_) return;
    dragging_ = false;
    onEndDrag.Raise(e);
}

}  // namespace engine
