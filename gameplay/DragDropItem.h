// A sprinkle or topping left on the cupcake. Dragged within the drop area it stays where it is
// let go, in its old drawing order; dragged off the cupcake, or tapped, it falls out of the
// screen and is gone a second later.
#pragma once
#include "engine/ui/Button.h"

class DragDropItem : public engine::Selectable,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IPointerClickHandler {
    ENGINE_COMPONENT(DragDropItem)
public:
    float speed = 7000;
    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("speed", speed);
    }
    bool isInsideCol = false;
    int siblingIndex = 0;

    void DropDown();
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Start() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Ref<engine::Object> screen_, character_;
    bool dragging_ = false;
};
