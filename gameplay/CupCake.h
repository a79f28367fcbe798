// The cupcake being made: four pictures (plate, cake, cup, frosting) and the puff of smoke of
// the oven. It records where its pieces stood when the cake came out, which is where the
// decorations' targets go, and where it stood on the screen when the game ended, which is
// where the next scene puts it.
#pragma once
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

class CupCake : public engine::Component {
    ENGINE_COMPONENT(CupCake)
public:
    engine::Ref<engine::Image> plate, cake, cup, frosting;
    engine::Ref<engine::Object> smoke;
    template <class V>
    void Fields(V& v) {
        v("plate", plate);
        v("cake", cake);
        v("cup", cup);
        v("frosting", frosting);
        v("smoke", smoke);
    }
    engine::Vec2 PlateStartAnchoredPosition{0, 0};
    engine::Vec2 CupStartAnchoredPosition{0, 0};
    engine::Vec2 FrostingStartAnchoredPosition{0, 0};
    engine::Vec2 LocalPositionRelateToScreen{0, 0};

    void SetStartAnchoredPositions(engine::Transform* screenTransform);
    void SetLocalPositionRelateToScreen();
    // A sprinkle or topping let go over the cupcake: when its centre is above the visible top
    // (the frosting, else the cake, taken as the upper half of an ellipse inside its picture's
    // rectangle) or beside it, it slides down onto that top, so nothing stays in the air. Where it
    // ends up, in world space: its own place when it is already on the cake.
    engine::Vec3 SettleOnTop(engine::Object& decoration) const;
    static constexpr float kSettleSeconds = 0.2f;

private:
    engine::Ref<engine::Object> screen_;
};
