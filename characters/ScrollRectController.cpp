/*
 * Measures viewport, content and target in world space and turns the target's offset into a scroll
 * position. The result is relative to where the view stands at the call, so the rectangles read
 * must match its current position. CenterOn applies the result at once, while ScrollPoint only
 * asks for it and caches it. The intermediate values live in members that later calls overwrite.
 */
#include "characters/ScrollRectController.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace SelectTheme {
ENGINE_REGISTER_COMPONENT(ScrollRectController);

using engine::Vec2;
using engine::Vec3;

namespace {
float Distance(Vec3 a, Vec3 b) { return (a - b).xy().Length(); }
}  // namespace

void ScrollRectController::Awake() {
    if (!scrollRect) scrollRect = object()->GetComponent<engine::ScrollRect>();
}

engine::ScrollRect* ScrollRectController::View() {
    if (!scrollRect) scrollRect = object()->GetComponent<engine::ScrollRect>();
    return scrollRect.get();
}

Vec2 ScrollRectController::GetCenteredNormalizedPosition(const engine::Object* target) {
    engine::ScrollRect* view = View();
    if (!view) return {0, 0};
    const Vec2 current = view->normalizedPosition();
    if (!target) return current;
    // Content and viewport are remembered, and the layout is settled only when they are looked up;
    // later calls read the rectangles as they stand.
    if (!initialized || !m_ContentRect || !m_ViewRect) {
        m_ContentRect = view->content;
        m_ViewRect = view->viewport ? view->viewport.get() : view->object();
        // Positions are read from the laid-out rectangles: settle the layout first.
        engine::Canvas::LayoutAll();
        engine::LayoutGroup::LayoutAll();
        initialized = true;
    }
    if (!m_ContentRect || !m_ViewRect) return current;
    m_ViewRect->transform.GetWorldCorners(ViewRectWorldCoordinates);
    m_ContentRect->transform.GetWorldCorners(ContentRectWorldCoordinates);
    const Vec3* v = ViewRectWorldCoordinates;
    const Vec3* c = ContentRectWorldCoordinates;
    centerPosition = ((v[0] + v[2]) * 0.5f).xy();
    difference = centerPosition - target->transform.position().xy();
    // Corners run from bottom left through top left and top right to bottom right, so 0 to 3 is
    // the width and 0 to 1 the height.
    viewRectWorldSize = {Distance(v[0], v[3]), Distance(v[0], v[1])};
    contentRectWorldSize = {Distance(c[0], c[3]), Distance(c[0], c[1])};
    const Vec2 hidden = contentRectWorldSize - viewRectWorldSize;
    // Nothing to scroll along an axis (or a degenerate rectangle): that component is 0.
    constexpr float kNothingHidden = 1e-3f;
    normalizedDifference = {hidden.x > kNothingHidden ? difference.x / hidden.x : 0,
                            hidden.y > kNothingHidden ? difference.y / hidden.y : 0};
    // With a viewport 400 wide and content 1400 wide, 1000 is hidden. A target 200 right of the
    // centre gives a difference of -200, a share of -0.2, and moves a current 0.3 to 0.5.
    Vec2 result = current - normalizedDifference;
    // The negated comparison also catches a NaN size, which a plain "less than" would let through.
    if (!(hidden.x > kNothingHidden) || !std::isfinite(result.x)) result.x = 0;
    if (!(hidden.y > kNothingHidden) || !std::isfinite(result.y)) result.y = 0;
    if (view->movementType != engine::MovementType::Unrestricted) {
        result.x = std::clamp(result.x, 0.f, 1.f);
        result.y = std::clamp(result.y, 0.f, 1.f);
    }
    return result;
}

void ScrollRectController::CenterOn(const engine::Object* centerTransform) {
    if (engine::ScrollRect* view = View()) view->SetNormalizedPosition(GetCenteredNormalizedPosition(centerTransform));
}

}  // namespace SelectTheme
