/*
 * Reduces a point's distance to a boolean, from the value held at start and then on each change.
 */
#include "characters/FocusSwitch.h"

namespace SelectTheme {
ENGINE_REGISTER_COMPONENT(FocusSwitch);

void FocusSwitch::Start() {
    if (!scrollPoint) scrollPoint = object()->GetComponentInParent<DynamicScrollPoint>();
    DynamicScrollPoint* point = scrollPoint.get();
    if (!point) {
        engine::Log::Error("scrollPoint is null for [" + object()->name + "]");
        return;
    }
    listening_ = point->OnFocusDistanceChanged.AddListener([this](const float& d) { Apply(d); });
    Apply(point->OnFocusDistanceChanged.Value());
}

void FocusSwitch::Apply(float d) {
    // The limit itself counts as off: with 0.1, a distance of 0.09 is on and 0.1 is off.
    const bool on = d < switchDistance;
    if (on != OnSwitchState.Value()) OnSwitchState.SetValue(on);
}

}  // namespace SelectTheme
