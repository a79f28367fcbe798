/*
 * Forwards the scrollbar's pointer events to the focus controller, so that moving the bar ends in
 * the same MovementFinished as dragging the row; with no controller set, they do nothing.
 */
#include "characters/FocusedScrollBar.h"

namespace SelectTheme {
ENGINE_REGISTER_COMPONENT(FocusedScrollBar);

void FocusedScrollBar::OnPointerDown(engine::PointerEventData&) {
    if (ScrollFocusController* c = focusController.get()) c->MovementStarted();
}

void FocusedScrollBar::OnPointerUp(engine::PointerEventData& e) {
    if (e.dragging) return;  // the end of the drag snaps
    if (ScrollFocusController* c = focusController.get()) c->MovementFinished();
}

void FocusedScrollBar::OnEndDrag(engine::PointerEventData&) {
    if (ScrollFocusController* c = focusController.get()) c->MovementFinished();
}

}  // namespace SelectTheme
