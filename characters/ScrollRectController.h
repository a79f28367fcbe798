// The centring arithmetic of a focus-snapping row: which normalised position of the scroll
// view puts a given rectangle's pivot in the middle of the viewport. Sits on the scroll
// view's object (scrollRect defaults to the one there).
//
// The result is the view's current position less the target's offset from the viewport's
// centre, as a share of the content's hidden length, taken in world space (so scaled
// canvases and scaled content work). Along an axis where the content is no larger than
// the viewport there is nothing to scroll and the result is 0. Unless the view moves
// Unrestricted, each component is clamped to 0..1: a row whose first and last items must
// come to the middle needs content padding of half the viewport less half an item.
#pragma once
#include "engine/core/Fields.h"
#include "engine/ui/ScrollRect.h"

namespace SelectTheme {

class ScrollRectController : public engine::Component {
    ENGINE_COMPONENT(ScrollRectController)
public:
    engine::Ref<engine::ScrollRect> scrollRect;
    template <class V>
    void Fields(V& v) {
        v("scrollRect", scrollRect);
    }

    // The normalised position that centres TransformToCenterOn; the current position when
    // the view or the target is missing.
    engine::Vec2 GetCenteredNormalizedPosition(const engine::Object* TransformToCenterOn);
    // Jumps the view there at once.
    void CenterOn(const engine::Object* centerTransform);

protected:
    void Awake() override;

private:
    engine::ScrollRect* View();

    bool initialized = false;
    engine::Ref<engine::Object> m_ContentRect, m_ViewRect;
    engine::Vec3 ViewRectWorldCoordinates[4], ContentRectWorldCoordinates[4];
    engine::Vec2 centerPosition, difference, viewRectWorldSize, contentRectWorldSize, normalizedDifference;
};

}  // namespace SelectTheme
