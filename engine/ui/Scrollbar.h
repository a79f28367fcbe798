// A bar with a handle the finger drags along it, for a scroll view's position.
//
// The bar is this object's rectangle; `handleRect` is a child whose anchors the bar sets so
// that it covers `size` (0..1) of the bar's length, placed by `value` (0..1): at 0 it sits
// at the start of `direction`, at 1 at its end. Keep the handle's size delta and anchored
// position along the bar's axis at 0 so that the anchors alone place it.
//
// Pressing the handle and dragging moves it with the finger; pressing the bar beside the
// handle brings the handle's middle under the finger at once (a child need not find the
// handle first), and the drag goes on from there. Every change of value by the finger raises
// onValueChanged; SetValueWithoutNotify is for the owner that mirrors a position (the scroll
// view) and must not hear its own change back.
//
// A scroll view links a bar through its horizontalScrollbar / verticalScrollbar fields.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Scrollbar : public Component,
                  public IPointerDownHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
    ENGINE_COMPONENT(Scrollbar)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    Ref<Object> handleRect;
    Direction direction = Direction::LeftToRight;
    bool interactable = true;
    template <class V>
    void Fields(V& v) {
        v("handleRect", handleRect);
        v("direction", direction);
        v("value", value_);
        v("size", size_);
        v("interactable", interactable);
    }

    float value() const { return value_; }
    void SetValue(float value);  // clamped to 0..1; raises onValueChanged when it changed
    void SetValueWithoutNotify(float value);
    float size() const { return size_; }
    void SetSize(float size);  // the handle's share of the bar, clamped to 0..1

    // The value, each time the finger (or SetValue) changes it.
    Event<float> onValueChanged;
    // When a drag of the handle begins and ends.
    Event<PointerEventData&> onBeginDrag, onEndDrag;
    bool dragging() const { return dragging_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void OnEnable() override { UpdateHandle(); }
    void OnDisable() override { dragging_ = false; }

private:
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    bool Usable() const;
    // Where a screen point lies along the bar, 0 at its start and 1 at its end (unclamped).
    bool AlongBar(Vec2 screen, float& out) const;
    // The value that puts the handle's middle at `along` on the bar.
    float ValueCentredAt(float along) const;
    void Set(float value, bool notify);
    void UpdateHandle();

    float value_ = 0, size_ = 0.2f;
    bool dragging_ = false;
    int dragPointer_ = 0;
    float grabOffset_ = 0;  // where along the bar the finger holds the handle, from its middle
};

}  // namespace engine
