/*
 * Answers which scroll position centres one item and how far the view stands from it. The distance
 * and side queries go through View and ScrollPosition, which look up the parent components on
 * demand, so they need no earlier call. The ScrollRectController does the arithmetic, and its
 * result is kept until the dirty flag asks for a new one. Focus and Defocus only record the state
 * and raise the events; choosing the item is the caller's part.
 */
#include "characters/ScrollPoint.h"

#include <cmath>

#include "characters/ScrollRectController.h"
#include "engine/ui/RectSizeNotice.h"

namespace SelectTheme {
ENGINE_REGISTER_COMPONENT(ScrollPoint);

using engine::Vec2;

bool ScrollPoint::Initialize() {
    // The search is repeated while either parent is missing, so a point placed under its row late
    // still finds it.
    if (!initialized || !scrollController || !scrollRect) {
        scrollController = object()->GetComponentInParent<ScrollRectController>();
        scrollRect = object()->GetComponentInParent<engine::ScrollRect>();
        initialized = true;
    }
    return scrollController && scrollRect;
}

void ScrollPoint::Awake() { Initialize(); }

void ScrollPoint::OnEnable() {
    sizeWatch_ = engine::RectSizeNotice::Watch(object(), [this](Vec2) { SetDirty(true); });
}

engine::ScrollRect* ScrollPoint::View() {
    Initialize();
    return scrollRect.get();
}

void ScrollPoint::SetDirty(bool value) {
    dirty = value;
    if (OnDirty) OnDirty();
}

Vec2 ScrollPoint::ScrollPosition() {
    // Without both parents the last known position is returned and the point stays dirty, so it is
    // computed once they are there.
    if (!Initialize()) return centeredPosition;
    if (dirty || _alwaysRecalculatePosition) {
        centeredPosition = scrollController->GetCenteredNormalizedPosition(Rect());
        // Going through SetDirty also calls OnDirty, so a handler there hears each recomputation
        // as well as each invalidation.
        SetDirty(false);
    }
    return centeredPosition;
}

float ScrollPoint::DistanceToPosition(Vec2 p) {
    const engine::ScrollRect* view = View();
    const Vec2 mine = ScrollPosition();
    // On a horizontal row with the view at 0.25 and the item at 0.75, the result is -0.5.
    if (view && view->vertical && !view->horizontal)
        distance = p.y - mine.y;
    else if (view && view->horizontal && !view->vertical)
        distance = p.x - mine.x;
    else
        distance = (p - mine).Length();
    return distance;
}

float ScrollPoint::AbsoluteDistanceToPosition(Vec2 p) { return std::abs(DistanceToPosition(p)); }

float ScrollPoint::DistanceToFocus() {
    const engine::ScrollRect* view = View();
    return view ? AbsoluteDistanceToPosition(view->normalizedPosition()) : 0;
}

Vec2 ScrollPoint::DifferenceToFocus() {
    const engine::ScrollRect* view = View();
    if (!view) return {0, 0};
    const Vec2 here = view->normalizedPosition(), mine = ScrollPosition();
    return {view->horizontal ? std::abs(here.x - mine.x) : 0, view->vertical ? std::abs(here.y - mine.y) : 0};
}

bool ScrollPoint::LeftOfFocus() {
    const engine::ScrollRect* view = View();
    return view && ScrollPosition().x < view->horizontalNormalizedPosition();
}
bool ScrollPoint::RightOfFocus() {
    const engine::ScrollRect* view = View();
    return view && ScrollPosition().x > view->horizontalNormalizedPosition();
}
bool ScrollPoint::AboveFocus() {
    const engine::ScrollRect* view = View();
    return view && ScrollPosition().y > view->verticalNormalizedPosition();
}
bool ScrollPoint::BelowFocus() {
    const engine::ScrollRect* view = View();
    return view && ScrollPosition().y < view->verticalNormalizedPosition();
}

void ScrollPoint::Focus() {
    isFocused_ = true;
    OnFocus.Raise();
}

void ScrollPoint::Defocus() {
    isFocused_ = false;
    OnFocusLost.Raise();
}

}  // namespace SelectTheme
