// Snaps the row after the finger leaves its scrollbar: on the Scrollbar's own object, it
// stops a pending snap when the bar is pressed and snaps the row when a drag of the bar
// ends, or when a press that jumped the handle comes up without dragging.
#pragma once
#include "characters/ScrollFocusController.h"
#include "engine/ui/EventSystem.h"

namespace SelectTheme {

class FocusedScrollBar : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IEndDragHandler {
    ENGINE_COMPONENT(FocusedScrollBar)
public:
    engine::Ref<ScrollFocusController> focusController;
    template <class V>
    void Fields(V& v) {
        v("focusController", focusController);
    }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace SelectTheme
