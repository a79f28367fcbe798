// An orthographic camera: `orthographicSize` is half the height of its view in world units.
#pragma once
#include "engine/core/Fields.h"

namespace engine {

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float orthographicSize = 5;
    Color backgroundColor{0.96f, 0.9f, 0.85f, 1};
    int depth = 0;
    template <class V>
    void Fields(V& v) {
        v("orthographicSize", orthographicSize);
        v("backgroundColor", backgroundColor);
        v("depth", depth);
    }

    // The camera tagged "MainCamera" (or else the first one) among live objects.
    static Camera* main();
    float pixelsPerUnit() const;  // screen pixels per world unit
    // Screen pixels have their origin at the top-left.
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
