// Sits on a panel's scroll view and splits its gestures: one that starts upwards (at least as
// much up as sideways, from the press point) on a thumbnail pulls that thumbnail's item; any
// other scrolls the row. Put it before the ScrollRect on the object, so a pull can switch the
// scroll view off before it hears the drag.
#pragma once
#include "engine/ui/ScrollRect.h"

class ThumbnailItem;

class ContentTouchManager : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
    ENGINE_COMPONENT(ContentTouchManager)
public:
    bool canDrag = true;
    engine::Ref<ThumbnailItem> touchThumbnail;
    bool isPointerDown = false;

    // True when a drag that began with this motion (screen pixels, y down) pulls an item.
    static bool PullsItem(engine::Vec2 pressPosition, engine::Vec2 position);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void PointerUp(engine::PointerEventData* e);
    void EndDrag(engine::PointerEventData* e);
    engine::Ref<engine::ScrollRect> scrollRect_;
};
