/*
 * Turns the focus strength into a target size for the item and reaches it by scaling or by
 * resizing the rectangle.
 */
#include "characters/SizeDeltaFocusEffect.h"

#include "engine/ui/RectSizeNotice.h"

namespace SelectTheme {
ENGINE_REGISTER_COMPONENT(SizeDeltaFocusEffect);

void SizeDeltaFocusEffect::Start() {
    if (!rectTransform) rectTransform = object();
    BaseFocusEffect::Start();
    resized_ = engine::RectSizeNotice::Watch(rectTransform.get(), [this](engine::Vec2) {
        // Only the scaled mode reacts here; in the other mode SetEffect sets the size itself and
        // would answer its own change.
        if (_effectScale) SetEffect(effectStrength);
    });
}

void SizeDeltaFocusEffect::SetEffect(float v) {
    engine::Object* target = rectTransform ? rectTransform.get() : object();
    effectVector = {useX ? referenceSize.x * v : referenceSize.x, useY ? referenceSize.y * v : referenceSize.y};
    if (!_effectScale) {
        target->transform.SetSize(effectVector);
        return;
    }
    // A rectangle of no size cannot be scaled to a size: that axis keeps its scale.
    const engine::Vec2 size = target->transform.size();
    // A reference of 100 at strength 0.6 asks for 60, so a rectangle 120 wide gets scale 0.5.
    engine::Vec3& scale = target->transform.localScale;
    if (size.x > 0) scale.x = effectVector.x / size.x;
    if (size.y > 0) scale.y = effectVector.y / size.y;
    scale.z = 1;
}

}  // namespace SelectTheme
