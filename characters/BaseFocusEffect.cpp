/*
 * Start resolves the easing function and the scroll point, then subscribes to the point's focus
 * distance. From then on each SetValue on that distance runs ApplyDistance, which gets a strength
 * from StrengthAt and passes it to the derived class's SetEffect.
 */
#include "characters/BaseFocusEffect.h"

#include <stdexcept>
#include <string>

namespace SelectTheme {

void BaseFocusEffect::Start() {
    try {
        interpolationFunction = MeboCore::EasingFunctions::Function(interpolation);
    } catch (const std::out_of_range&) {
        engine::Log::Error("The interpolation [" + std::to_string(int(interpolation)) + "] was not found!");
        interpolationFunction = &MeboCore::EasingFunctions::Linear;
    }
    if (!dynamicScrollPoint) dynamicScrollPoint = object()->GetComponentInParent<DynamicScrollPoint>();
    DynamicScrollPoint* point = dynamicScrollPoint.get();
    if (!point) {
        engine::Log::Error("dynamicScrollPoint is null for [" + object()->name + "]");
        return;
    }
    listening_ = point->OnFocusDistanceChanged.AddListener([this](const float& d) { ApplyDistance(d); });
    // Subscribing calls no listener, so the current distance is applied here; otherwise the item
    // would keep its old look until the distance is next set.
    ApplyDistance(point->OnFocusDistanceChanged.Value());
}

float BaseFocusEffect::StrengthAt(float d) const {
    if (minEffectDistance <= 0) return d <= 0 ? maxEffectValue : minEffectValue;
    if (d > minEffectDistance) return minEffectValue;
    // With the default fields, d = 0.15 gives t = 0.5 and a linear strength of 0.75.
    const float t = 1 - d / minEffectDistance;
    return interpolationFunction ? interpolationFunction(minEffectValue, maxEffectValue, t)
                                 : MeboCore::EasingFunctions::Linear(minEffectValue, maxEffectValue, t);
}

void BaseFocusEffect::ApplyDistance(float d) {
    effectStrength = StrengthAt(d);
    SetEffect(effectStrength);
}

}  // namespace SelectTheme
