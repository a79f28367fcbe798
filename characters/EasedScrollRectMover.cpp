/*
 * Turns each move request into one tween that writes the view's normalised position. The moves
 * share a path: FindParts fills unset references, the start position is read, BeginGlide stops
 * inertia and may switch input off, and scrollRoutine runs the tween. What BeginGlide sets, Moving
 * and blocking_, is undone by the callback from Ending or by AbortScrollMovement, so code that
 * starts a glide must lead to one of the two.
 */
#include "characters/EasedScrollRectMover.h"

#include <utility>

namespace SelectTheme {
ENGINE_REGISTER_COMPONENT(EasedScrollRectMover);

using MeboCore::Tween;
using engine::Vec2;

void EasedScrollRectMover::FindParts() {
    if (!scrollRect) scrollRect = object()->GetComponent<engine::ScrollRect>();
    if (!scrollController) scrollController = object()->GetComponent<ScrollRectController>();
}

void EasedScrollRectMover::Awake() {
    FindParts();
    if (engine::ScrollRect* view = scrollRect.get()) {
        // Only reached when the view takes input during a glide: the finger takes over.
        auto takeOver = [this](engine::PointerEventData&) {
            if (!blockInputDuringScroll) AbortScrollMovement();
        };
        pressed_ = view->onInitializePotentialDrag.Subscribe(takeOver);
        dragBegun_ = view->onBeginDrag.Subscribe(takeOver);
    }
}

void EasedScrollRectMover::BeginGlide() {
    FindParts();
    if (blockInputDuringScroll) {
        if (engine::ScrollRect* view = scrollRect.get()) view->SetEnabled(false);
        if (engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = false;
        // Remembered apart from the setting, so input still comes back if blockInputDuringScroll
        // is changed during the glide.
        blocking_ = true;
    }
    // Inertia must not fight the glide.
    if (engine::ScrollRect* view = scrollRect.get()) view->StopMovement();
    Moving = true;
}

void EasedScrollRectMover::RestoreInput() {
    // Without a block of its own the mover touches neither part, so an abort with no glide running
    // can't enable a view that something else disabled.
    if (!blocking_) return;
    blocking_ = false;
    if (engine::ScrollRect* view = scrollRect.get()) view->SetEnabled(true);
    if (engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = true;
}

std::function<void()> EasedScrollRectMover::Ending(std::function<void()> onEndAnimation) {
    // Held as a Ref, so a callback that outlives the mover does nothing and skips the caller's
    // action too.
    engine::Ref<EasedScrollRectMover> self = this;
    return [self, onEndAnimation = std::move(onEndAnimation)] {
        EasedScrollRectMover* mover = self.get();
        if (!mover) return;
        // The flag and the input are reset before the action runs, so the action may start another
        // glide without having its state undone here.
        mover->Moving = false;
        mover->RestoreInput();
        if (onEndAnimation) onEndAnimation();
    };
}

void EasedScrollRectMover::MoveTo(Vec2 scrollPosition, std::function<void()> onEndAnimation) {
    FindParts();
    engine::ScrollRect* view = scrollRect.get();
    if (!view) {
        engine::Log::Error("scrollRect is null for EasedScrollRectMover[" + object()->name + "]");
        return;
    }
    const Vec2 from = view->normalizedPosition();
    BeginGlide();
    // The steps hold a Ref as well: if the view goes away during the glide, they do nothing.
    engine::Ref<engine::ScrollRect> target = view;
    scrollRoutine.ReplaceOrStartTween(Tween::Get(
        [target](Vec2 p) {
            if (engine::ScrollRect* v = target.get()) v->SetNormalizedPosition(p);
        },
        from, scrollPosition, settings, Ending(std::move(onEndAnimation))));
}

void EasedScrollRectMover::MoveTo(const engine::Object* rect, std::function<void()> onEndAnimation) {
    FindParts();
    if (!scrollController || !rect) {
        engine::Log::Error("Nothing to glide to for EasedScrollRectMover[" + object()->name + "]");
        return;
    }
    MoveTo(scrollController->GetCenteredNormalizedPosition(rect), std::move(onEndAnimation));
}

void EasedScrollRectMover::MoveToHorizontal(float x, std::function<void()> onEndAnimation) {
    FindParts();
    engine::ScrollRect* view = scrollRect.get();
    // Returns before any input is blocked, and the caller's action isn't run.
    if (!view) return;
    const float from = view->horizontalNormalizedPosition();
    BeginGlide();
    engine::Ref<engine::ScrollRect> target = view;
    scrollRoutine.ReplaceOrStartTween(Tween::Get(
        [target](float p) {
            if (engine::ScrollRect* v = target.get()) v->SetHorizontalNormalizedPosition(p);
        },
        from, x, settings, Ending(std::move(onEndAnimation))));
}

void EasedScrollRectMover::MoveToVertical(float y, std::function<void()> onEndAnimation) {
    FindParts();
    engine::ScrollRect* view = scrollRect.get();
    if (!view) return;
    const float from = view->verticalNormalizedPosition();
    BeginGlide();
    engine::Ref<engine::ScrollRect> target = view;
    scrollRoutine.ReplaceOrStartTween(Tween::Get(
        [target](float p) {
            if (engine::ScrollRect* v = target.get()) v->SetVerticalNormalizedPosition(p);
        },
        from, y, settings, Ending(std::move(onEndAnimation))));
}

void EasedScrollRectMover::AbortScrollMovement() {
    scrollRoutine.StopRoutine();
    // A stopped tween doesn't run its ending callback, so the state is cleared here.
    Moving = false;
    RestoreInput();
}

}  // namespace SelectTheme
