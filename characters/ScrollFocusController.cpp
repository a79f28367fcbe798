/*
 * Turns the scroll view's press, drag and wheel events into a choice of item, then has the mover
 * bring the row onto it. Drag ends, the wheel timer in Update and the velocity watch all arrive at
 * MovementFinished, which decides between changing focus only, gliding now, or watching the
 * inertia and being called again. The focused item lives in two places that change at different
 * moments: CurrentFocusPoint here and the focused flag inside each ScrollPoint. A resize marks the
 * cached item positions dirty before anything reads them again.
 */
#include "characters/ScrollFocusController.h"

#include <cmath>

#include "characters/DynamicScrollPoint.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectSizeNotice.h"

namespace SelectTheme {
ENGINE_REGISTER_COMPONENT(ScrollFocusController);

using engine::Ref;

void ScrollFocusController::Awake() {
    if (!scrollRect) scrollRect = object()->GetComponent<engine::ScrollRect>();
    if (!scrollMover) scrollMover = object()->GetComponent<EasedScrollRectMover>();
    if (engine::ScrollRect* view = scrollRect.get()) {
        pressed_ = view->onInitializePotentialDrag.Subscribe([this](engine::PointerEventData&) {
            // Must be read before MovementStarted, which stops the watch and would make this false
            // every time.
            caughtCoasting_ = inertiaWatchRoutine.IsRunning();
            MovementStarted();
        });
        dragBegun_ = view->onBeginDrag.Subscribe([this](engine::PointerEventData&) {
            // A real drag ends with its own onEndDrag, so Update must not finish the movement a
            // second time.
            caughtCoasting_ = false;
            MovementStarted();
        });
        dragEnded_ = view->onEndDrag.Subscribe([this](engine::PointerEventData&) { MovementFinished(); });
        wheeled_ = view->onScroll.Subscribe([this](engine::PointerEventData&) { OnScrollMove(); });
    } else {
        engine::Log::Error("scrollRect is null for ScrollFocusController[" + object()->name + "]");
    }
    resized_ = engine::RectSizeNotice::Watch(object(), [this](engine::Vec2) { OnRowResized(); });
}

void ScrollFocusController::Start() {
    if (focusPoints.empty() && scrollRect && scrollRect->content)
        for (ScrollPoint* p : scrollRect->content->GetComponentsInChildren<ScrollPoint>()) focusPoints.emplace_back(p);
    if (first) StartRoutine(FocusFirst());
}

engine::Routine ScrollFocusController::FocusFirst() {
    co_await engine::NextFrame();
    ScrollPoint* point = first.get();
    if (!point) co_return;
    // Set without notifying, so listeners of CurrentFocusPoint don't hear the initial item, though
    // the item's own Focus still runs.
    CurrentFocusPoint.SetValueWithoutNotify(point);
    point->Focus();
    if (scrollMover && scrollMover->scrollController)
        scrollMover->scrollController->CenterOn(point->Rect());
    else if (auto* controller = object()->GetComponent<ScrollRectController>())
        controller->CenterOn(point->Rect());
}

void ScrollFocusController::Update() {
    // A finger that caught the coasting row and let go without dragging: the row still has
    // to come to rest on an item (a tap that started a glide of its own is left to it).
    if (caughtCoasting_ && !engine::Input::PointerHeld()) {
        caughtCoasting_ = false;
        const bool gliding = scrollMover && scrollMover->Moving;
        if (!gliding && !(scrollRect && scrollRect->dragging())) MovementFinished();
    }
    if (!scrolling) return;
    // The test comes before the addition, so the snap falls one Update after the limit is passed.
    // With a limit of 0.5 and frames of 0.2 s, the time reads 0.2, 0.4, 0.6 and the fourth Update
    // snaps.
    if (scrollPauseTime > scrollTimeOut) {
        scrolling = false;
        MovementFinished();
    } else {
        scrollPauseTime += engine::Time::deltaTime();
    }
}

bool ScrollFocusController::HandleMessage(std::string_view operation) {
    if (operation == "OnScrollMove") OnScrollMove();
    else if (operation == "MovementStarted") MovementStarted();
    else if (operation == "MovementFinished") MovementFinished();
    else return false;
    return true;
}

void ScrollFocusController::OnScrollMove() {
    scrollPauseTime = 0;
    scrolling = true;
    MovementStarted();
}

// Leaves `scrolling` alone, because OnScrollMove sets it just before calling this.
void ScrollFocusController::MovementStarted() { inertiaWatchRoutine.StopRoutine(); }

bool ScrollFocusController::VelocityBelowMinimum() const {
    const engine::ScrollRect* view = scrollRect.get();
    // A missing view counts as slow, so WatchVelocity ends instead of looping forever.
    return !view || view->velocity.Length() < minVelocityForSnap;
}

engine::Routine ScrollFocusController::WatchVelocity() {
    do {
        co_await engine::NextFrame();
    } while (!VelocityBelowMinimum());
    MovementFinished();
}

// With a minimum of 150, a release at 400 units per second glides to the next item ahead if
// flingToNext is set; otherwise, with inertia on, it starts the watch, which calls back here once
// the speed is below 150. A release at 120, or one without inertia and flingToNext, snaps to the
// nearest item at once.
void ScrollFocusController::MovementFinished() {
    inertiaWatchRoutine.StopRoutine();
    if (!snap) {
        ChangeFocus(FindNearest());
        return;
    }
    if (flingToNext && !VelocityBelowMinimum()) {
        MoveTo(FindNextAhead());
        return;
    }
    if (scrollRect && scrollRect->inertia && !VelocityBelowMinimum()) {
        inertiaWatchRoutine.ReplaceOrStartRoutine(this, WatchVelocity());
        return;
    }
    MoveTo(FindNearest());
}

ScrollPoint* ScrollFocusController::FindNearest() {
    if (focusPoints.empty() || !scrollRect) return nullptr;
    const engine::Vec2 p = scrollRect->normalizedPosition();
    ScrollPoint* nearest = nullptr;
    float best = 0;
    for (const Ref<ScrollPoint>& ref : focusPoints) {
        ScrollPoint* point = ref.get();
        if (!point) continue;
        const float d = point->AbsoluteDistanceToPosition(p);
        // The strict comparison keeps the earlier point on a tie.
        if (!nearest || d < best) nearest = point, best = d;
    }
    return nearest;
}

ScrollPoint* ScrollFocusController::FindNextAhead() {
    if (focusPoints.empty() || !scrollRect) return nullptr;
    const engine::ScrollRect* view = scrollRect.get();
    // Content moving left scrolls towards higher horizontal positions; moving up, towards lower
    // vertical ones (1 is the top).
    const bool horizontal = view->horizontal && std::abs(view->velocity.x) >= std::abs(view->velocity.y);
    const float speed = horizontal ? view->velocity.x : view->velocity.y;
    if (speed == 0) return FindNearest();
    // Makes `ahead` positive for items the row is travelling towards. At x = 0.4 with velocity
    // -600, direction is 1, so an item at 0.5 is 0.1 ahead and one at 0.25 is -0.15, behind.
    const float direction = horizontal ? (speed < 0 ? 1.f : -1.f) : (speed > 0 ? -1.f : 1.f);
    const engine::Vec2 p = view->normalizedPosition();
    const float at = horizontal ? p.x : p.y;
    // Keeps rounding from making the item the row already rests on count as the next one.
    constexpr float kOnItem = 1e-4f;
    ScrollPoint* next = nullptr;
    float best = 0;
    for (const Ref<ScrollPoint>& ref : focusPoints) {
        ScrollPoint* point = ref.get();
        if (!point) continue;
        const engine::Vec2 q = point->ScrollPosition();
        const float ahead = ((horizontal ? q.x : q.y) - at) * direction;
        if (ahead > kOnItem && (!next || ahead < best)) next = point, best = ahead;
    }
    return next ? next : FindNearest();
}

// `point` must not be null. Without a mover, onEnd runs before this returns rather than after a
// glide.
void ScrollFocusController::Glide(ScrollPoint* point, std::function<void()> onEnd) {
    EasedScrollRectMover* mover = scrollMover.get();
    if (!mover) {
        engine::Log::Error("scrollMover is null for ScrollFocusController[" + object()->name + "]");
        // Without a mover the row jumps instead of gliding.
        if (scrollRect) scrollRect->SetNormalizedPosition(point->ScrollPosition());
        if (onEnd) onEnd();
        return;
    }
    mover->MoveTo(point->ScrollPosition(), std::move(onEnd));
}

// The old item loses focus at once and the new one gains it in the end action, so during a glide
// neither is focused. A glide that is replaced or aborted drops that action, leaving its target
// current but unfocused.
void ScrollFocusController::MoveTo(ScrollPoint* point) {
    if (!point) return;
    ScrollPoint* current = CurrentFocusPoint.Value().get();
    Ref<ScrollPoint> target = point;
    if (current != point) {
        if (current) current->Defocus();
        Glide(point, [target] {
            if (ScrollPoint* p = target.get()) p->Focus();
        });
        CurrentFocusPoint.SetValue(target);
        return;
    }
    // Already focused means there is only a position to restore. Otherwise an earlier glide here
    // was cut short, and this one has to deliver the missing Focus.
    if (point->IsFocused())
        Glide(point, {});
    else
        Glide(point, [target] {
            if (ScrollPoint* p = target.get()) p->Focus();
        });
}

void ScrollFocusController::ChangeFocus(ScrollPoint* point) {
    ScrollPoint* current = CurrentFocusPoint.Value().get();
    if (current == point || !point) return;
    if (current) current->Defocus();
    point->Focus();
    // Notified last, so listeners find the new item already focused, unlike those called at the
    // start of a glide.
    CurrentFocusPoint.SetValue(Ref<ScrollPoint>(point));
}

void ScrollFocusController::CenterAndFocus(ScrollPoint* point) {
    if (!point) return;
    ScrollPoint* current = CurrentFocusPoint.Value().get();
    auto* controller = scrollMover && scrollMover->scrollController ? scrollMover->scrollController.get()
                                                                     : object()->GetComponent<ScrollRectController>();
    // Recentring the current item touches neither its focus nor the property, which lets
    // OnRowResized call this without raising focus events.
    if (current == point) {
        if (controller) controller->CenterOn(point->Rect());
        return;
    }
    if (current) current->Defocus();
    if (controller) controller->CenterOn(point->Rect());
    point->Focus();
    CurrentFocusPoint.SetValue(Ref<ScrollPoint>(point));
}

void ScrollFocusController::SetPointsDirty() {
    for (const Ref<ScrollPoint>& p : focusPoints)
        if (ScrollPoint* point = p.get()) point->SetDirty(true);
}

void ScrollFocusController::OnRowResized() {
    SetPointsDirty();
    // A row at rest stays centred on its item: the items' places moved with the new size.
    ScrollPoint* current = CurrentFocusPoint.Value().get();
    const engine::ScrollRect* view = scrollRect.get();
    // A row in motion is left alone, since jumping it to the old item would cut across the drag,
    // glide or coasting.
    if (!current || !view || view->dragging() || scrolling || inertiaWatchRoutine.IsRunning() ||
        (scrollMover && scrollMover->Moving))
        return;
    CenterAndFocus(current);
    // Items can shift while the view's normalised position stays the same, so the distances are
    // refreshed here rather than left to a position change.
    for (const Ref<ScrollPoint>& p : focusPoints)
        if (auto* dynamic = dynamic_cast<DynamicScrollPoint*>(p.get())) dynamic->RefreshDistance();
}

}  // namespace SelectTheme
