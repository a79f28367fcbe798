/*
 * Publishes the point's distance on each value change of the view and on request; without a view
 * the property keeps its value, which starts at 1.
 */
#include "characters/DynamicScrollPoint.h"

namespace SelectTheme {
ENGINE_REGISTER_COMPONENT(DynamicScrollPoint);

void DynamicScrollPoint::Awake() {
    ScrollPoint::Awake();
    if (engine::ScrollRect* view = View())
        moved_ = view->onValueChanged.Subscribe(
            [this](engine::Vec2 p) { OnFocusDistanceChanged.SetValue(AbsoluteDistanceToPosition(p)); });
}

void DynamicScrollPoint::RefreshDistance() {
    if (engine::ScrollRect* view = View()) OnFocusDistanceChanged.SetValue(AbsoluteDistanceToPosition(view->normalizedPosition()));
}

}  // namespace SelectTheme
