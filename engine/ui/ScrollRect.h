// A view that a finger drags around a larger content rectangle.
//
// `content` is the rectangle that moves (usually a child of the viewport, with its pivot
// at the top for a vertical list); `viewport` is the window it is seen through, the scroll
// view's own object when unset. Dragging moves the content with the pointer along the
// enabled axes. Past the content's edges:
//   Unrestricted  it goes wherever it is dragged;
//   Elastic       it follows ever more reluctantly, and springs back within about
//                 `elasticity` seconds once released;
//   Clamped       it stops at the edge.
// With `inertia` the content keeps gliding after release, its velocity multiplied by
// `decelerationRate` every second, until under 1 unit per second. Motion runs on unscaled
// time. Between gestures nothing is done per frame unless the content is moving or the
// content, the viewport or their sizes changed.
//
// The normalised position is 0..1 on each axis: horizontally 0 shows the content's left
// edge and 1 its right edge; vertically 1 shows its top and 0 its bottom. Along an axis
// where the content is not larger than the viewport it reads 0, and setting it does nothing.
//
// A press on a button inside the content still clicks it; a drag that starts there scrolls
// the view instead (the event system hands the drag to the scroll view and the button gets
// no click). Any press inside the view, on a button or not, stops a glide.
//
// The mouse wheel moves the content `scrollSensitivity` units per notch, never past its
// edges: a view that scrolls one way only takes either wheel axis for it (turning the wheel
// towards the user goes down a list, or right along a row).
//
// A Scrollbar linked as horizontalScrollbar / verticalScrollbar shows the position and the
// visible share of the content, and dragging its handle scrolls the view (not while the view
// is disabled).
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IPointerDownHandler,
                   public IInitializePotentialDragHandler,
                   public IScrollHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    Ref<Object> content;
    Ref<Object> viewport;
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 80;     // units per wheel notch; pointer drags follow the pointer
    Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;
    template <class V>
    void Fields(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("movementType", movementType);
        v("elasticity", elasticity);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("scrollSensitivity", scrollSensitivity);
        v("horizontalScrollbar", horizontalScrollbar);
        v("verticalScrollbar", verticalScrollbar);
    }

    // Raised with normalizedPosition() whenever it changes, whatever moved the content.
    Event<Vec2> onValueChanged;
    // Raised when a drag of the content begins and when it ends (components beside the view
    // that take over a swipe, or snap the row afterwards, hook these).
    Event<PointerEventData&> onBeginDrag, onEndDrag;
    // Raised when a press lands anywhere in the view (a drag may follow), and after the view
    // has moved for a wheel turn.
    Event<PointerEventData&> onInitializePotentialDrag, onScroll;
    // Units per second in the content's parent space, while gliding or springing back.
    Vec2 velocity{0, 0};

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 value);
    float horizontalNormalizedPosition() const { return NormalizedAlong(0); }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetVerticalNormalizedPosition(float value);
    // Ends any gliding or springing back where the content is now.
    void StopMovement() { velocity = {0, 0}; }
    bool dragging() const { return dragging_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;  // in the viewport's space
    };
    Object* ViewportObject() const;
    // The content's rectangle in the viewport's space, grown to the viewport's size (about
    // its pivot) along an axis where it is smaller; and the viewport's own rectangle.
    bool GetBounds(Bounds& view, Bounds& contentBounds) const;
    // How far the content, moved by `delta` (viewport space), would have to go to be in bounds.
    Vec2 OffsetFor(const Bounds& view, const Bounds& contentBounds, Vec2 delta) const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float value);
    // Moves the content by `delta` given in the viewport's space.
    void MoveContent(Vec2 viewDelta);
    Vec2 ViewToContentParent(Vec2 viewVector) const;
    bool ScreenToContentParent(Vec2 screen, Vec2& out) const;
    void ReportIfChanged();
    // Shows the position and the visible share on the linked bars; follows their handles.
    void UpdateScrollbars();
    void LinkScrollbars();

    bool dragging_ = false;
    int dragPointer_ = 0;
    Vec2 pointerStart_, contentStart_;  // content parent space, at the drag's start
    Vec2 previousPosition_;
    // What the content looked like the last time it was settled, to notice outside changes.
    Vec2 settledPosition_, settledContentSize_, settledViewSize_;
    bool settled_ = false;
    Vec2 reported_{-1e9f, -1e9f};
    Connection horizontalBarMoved_, verticalBarMoved_;
    Ref<Scrollbar> linkedHorizontal_, linkedVertical_;
};

}  // namespace engine
