// The base of the row's focus effects: turns an item's distance to the middle of the row
// into a strength, and hands it to SetEffect.
//
// At distance d (normalised units, from the item's DynamicScrollPoint):
//   d <= minEffectDistance:  interpolation(minEffectValue, maxEffectValue, 1 - d / minEffectDistance)
//   otherwise:               minEffectValue
// so an item in the middle shows maxEffectValue and from minEffectDistance outwards
// minEffectValue. The strength is applied once before the first frame and then at every
// change of the distance (each step of a drag or a glide).
//
// A derived effect lists BaseFocusEffect::Fields(v) in its own Fields.
#pragma once
#include "characters/DynamicScrollPoint.h"
#include "frame/EasingFunctions.h"

namespace SelectTheme {

class BaseFocusEffect : public engine::Component {
public:
    engine::Ref<DynamicScrollPoint> dynamicScrollPoint;  // the item's own point when unset
    float minEffectDistance = 0.3f;
    float minEffectValue = 0.5f;
    float maxEffectValue = 1.0f;
    MeboCore::EasingTypes interpolation = MeboCore::EasingTypes::Linear;
    MeboCore::EasingFunction interpolationFunction;
    float effectStrength = 0;  // the last strength applied
    template <class V>
    void Fields(V& v) {
        v("dynamicScrollPoint", dynamicScrollPoint);
        v("minEffectDistance", minEffectDistance);
        v("minEffectValue", minEffectValue);
        v("maxEffectValue", maxEffectValue);
        v("interpolation", interpolation);
    }

    // The strength at distance d (above).
    float StrengthAt(float d) const;
    // Applies the strength at distance d.
    void ApplyDistance(float d);
    virtual void SetEffect(float /*strength*/) {}

protected:
    void Start() override;

private:
    engine::Connection listening_;
};

}  // namespace SelectTheme
