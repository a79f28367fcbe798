// One item of a focus-snapping row: knows the normalised position of the row's scroll view
// that centres it, and whether it is the focused item.
//
// Put it on the item's own rectangle, anywhere under a scroll view that has a
// ScrollRectController. The centring position is cached: it is recomputed when the point
// is Dirty (at first, after its own rectangle changed size, or when the row marks every
// point dirty), or on every query with _alwaysRecalculatePosition (for items that move
// inside the content by themselves).
//
// Distances are in normalised units of the view: along the one axis the view scrolls they
// are signed (position minus the item's position, so negative while the view is left of or
// below the item); in a view that scrolls both ways they are the plain distance.
//
// IsFocused is true from the end of the glide that brought the item to the middle (or a
// ChangeFocus / CenterAndFocus of the controller) until another item takes the focus.
#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/ScrollRect.h"

namespace SelectTheme {

class ScrollRectController;

class ScrollPoint : public engine::Component {
    ENGINE_COMPONENT(ScrollPoint)
public:
    bool _alwaysRecalculatePosition = false;
    template <class V>
    void Fields(V& v) {
        v("_alwaysRecalculatePosition", _alwaysRecalculatePosition);
    }

    // Raised when the item gains and loses the focus.
    engine::Event<> OnFocus, OnFocusLost;
    // Called whenever Dirty is set, to true or to false.
    std::function<void()> OnDirty;

    // The normalised position that centres this item.
    engine::Vec2 ScrollPosition();
    // Signed distance from `normalizedPosition` to this item's position (see above); also
    // kept as `distance`.
    float DistanceToPosition(engine::Vec2 normalizedPosition);
    float AbsoluteDistanceToPosition(engine::Vec2 normalizedPosition);
    // The absolute distance from where the view is now.
    float DistanceToFocus();
    // Per axis the view scrolls, the absolute difference to where the view is now; 0 on the other.
    engine::Vec2 DifferenceToFocus();
    bool LeftOfFocus();
    bool RightOfFocus();
    bool AboveFocus();
    bool BelowFocus();
    void Focus();
    void Defocus();
    bool Dirty() const { return dirty; }
    void SetDirty(bool value);
    bool IsFocused() const { return isFocused_; }
    // The item's own rectangle.
    engine::Object* Rect() const { return object(); }
    engine::ScrollRect* View();
    float distance = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { sizeWatch_.Disconnect(); }
    // Finds the controller and the view among the parents; true when both are there.
    bool Initialize();

private:
    bool initialized = false;
    engine::Vec2 centeredPosition;
    engine::Ref<ScrollRectController> scrollController;
    engine::Ref<engine::ScrollRect> scrollRect;
    bool dirty = true;
    bool isFocused_ = false;
    engine::Connection sizeWatch_;
};

}  // namespace SelectTheme
