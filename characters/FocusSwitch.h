// An on/off state of an item by its distance to the middle of the row: OnSwitchState is true
// while the distance is under switchDistance, and its listeners hear each change only.
#pragma once
#include "characters/DynamicScrollPoint.h"

namespace SelectTheme {

class FocusSwitch : public engine::Component {
    ENGINE_COMPONENT(FocusSwitch)
public:
    engine::Ref<DynamicScrollPoint> scrollPoint;  // the item's own point when unset
    float switchDistance = 0.1f;
    BoundBool OnSwitchState{false};
    template <class V>
    void Fields(V& v) {
        v("scrollPoint", scrollPoint);
        v("switchDistance", switchDistance);
    }

protected:
    void Start() override;

private:
    void Apply(float distance);
    engine::Connection listening_;
};

}  // namespace SelectTheme
