// Grows the item towards the middle of the row: the strength times referenceSize, on the
// axes chosen by useX / useY (the other keeps referenceSize). With _effectScale (the
// default) the rectangle keeps its size and is scaled to look that size, which leaves the
// row's layout alone; otherwise its size is set. A scaled item is scaled again when its
// rectangle changes size.
#pragma once
#include "characters/BaseFocusEffect.h"

namespace SelectTheme {

class SizeDeltaFocusEffect : public BaseFocusEffect {
    ENGINE_COMPONENT(SizeDeltaFocusEffect)
public:
    engine::Ref<engine::Object> rectTransform;  // this object when unset
    bool useX = true, useY = true;
    engine::Vec2 effectVector;
    engine::Vec2 referenceSize{100, 100};
    bool _effectScale = true;
    template <class V>
    void Fields(V& v) {
        BaseFocusEffect::Fields(v);
        v("rectTransform", rectTransform);
        v("useX", useX);
        v("useY", useY);
        v("referenceSize", referenceSize);
        v("_effectScale", _effectScale);
    }
    void SetEffect(float strength) override;

protected:
    void Start() override;

private:
    engine::Connection resized_;
};

}  // namespace SelectTheme
