// Fades the item with its distance to the middle of the row: the group's opacity is the strength.
#pragma once
#include "characters/BaseFocusEffect.h"
#include "engine/ui/CanvasGroup.h"

namespace SelectTheme {

class CanvasGroupFocusEffect : public BaseFocusEffect {
    ENGINE_COMPONENT(CanvasGroupFocusEffect)
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;  // the one on this object when unset
    template <class V>
    void Fields(V& v) {
        BaseFocusEffect::Fields(v);
        v("canvasGroup", canvasGroup);
    }
    void SetEffect(float strength) override;
};

}  // namespace SelectTheme
