// Elements that shrink or move on thin portrait screens (the camera's aspect, width / height, at
// most 0.625; "very thin" at most 0.5). Each applies when it is created and again when the
// screen's size changes, always from the values it had when it was created.
#pragma once
#include "engine/core/Fields.h"

class TallScreenScaler : public engine::Component {
    ENGINE_COMPONENT(TallScreenScaler)
public:
    float scaleThin = 0.94f;
    float scaleVaryThin = 0.84f;
    bool changeAnchoredPosition = true;
    template <class V>
    void Fields(V& v) {
        v("scaleThin", scaleThin);
        v("scaleVaryThin", scaleVaryThin);
        v("changeAnchoredPosition", changeAnchoredPosition);
    }
    void Apply();

protected:
    void Awake() override;

private:
    engine::Vec2 baseAnchoredPosition_{0, 0};
    engine::Vec3 baseScale_{1, 1, 1};
    engine::Connection resized_;
};

class TallScreenPositioner : public engine::Component {
    ENGINE_COMPONENT(TallScreenPositioner)
public:
    engine::Vec2 positionThin{0, 0}, positionVaryThin{0, 0};
    template <class V>
    void Fields(V& v) {
        v("positionThin", positionThin);
        v("positionVaryThin", positionVaryThin);
    }
    void Apply();

protected:
    void Awake() override;

private:
    engine::Vec3 basePosition_{0, 0, 0};
    engine::Connection resized_;
};
