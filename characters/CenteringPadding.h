// Pads a row's layout so that its first and last items can come to the middle of the row's
// rectangle: half the rectangle's width less half an item on each side, again whenever the
// screen's size changes.
#pragma once
#include "engine/core/Fields.h"
#include "engine/ui/LayoutGroup.h"

namespace SelectTheme {

class CenteringPadding : public engine::Component {
    ENGINE_COMPONENT(CenteringPadding)
public:
    engine::Ref<engine::HorizontalLayoutGroup> layout;
    float itemWidth = 100;
    template <class V>
    void Fields(V& v) {
        v("layout", layout);
        v("itemWidth", itemWidth);
    }
    void Apply();

protected:
    void Awake() override;

private:
    engine::Connection resized_;
};

}  // namespace SelectTheme
