/*
 * Adapts an element's transform to thin screens, one component by scaling it and the other by
 * shifting it. Both record the starting values in Awake before their first Apply, which would
 * otherwise have changed them already.
 */
#include "characters/TallScreenScaler.h"

#include "engine/platform/Screen.h"
#include "frame/Utils.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(TallScreenScaler);
ENGINE_REGISTER_COMPONENT(TallScreenPositioner);

void TallScreenScaler::Awake() {
    baseAnchoredPosition_ = transform().anchoredPosition;
    baseScale_ = transform().localScale;
    resized_ = Screen::OnSizeChanged.Subscribe([this](int, int) { Apply(); });
    Apply();
}

void TallScreenScaler::Apply() {
    const float a = MeboCore::Utils::GetScreenAspectRatio();
    Transform& t = transform();
    // Going back to the recorded values first keeps repeated size changes from adding up, and
    // restores them on a wide screen.
    t.anchoredPosition = baseAnchoredPosition_;
    t.localScale = baseScale_;
    if (a > 0.625f) return;
    // The position takes the thin factor on both thin classes; only the scale knows very thin.
    if (changeAnchoredPosition) t.anchoredPosition = baseAnchoredPosition_ * scaleThin;
    // At an aspect of 0.46 the default scale is 0.84, while a position of 100 becomes 94.
    t.localScale = baseScale_ * (a <= 0.5f ? scaleVaryThin : scaleThin);
}

void TallScreenPositioner::Awake() {
    basePosition_ = transform().localPosition();
    resized_ = Screen::OnSizeChanged.Subscribe([this](int, int) { Apply(); });
    Apply();
}

void TallScreenPositioner::Apply() {
    const float a = MeboCore::Utils::GetScreenAspectRatio();
    // Very thin is tested first, since 0.46 would also pass the 0.625 test.
    const Vec2 offset = a <= 0.5f ? positionVaryThin : a <= 0.625f ? positionThin : Vec2{0, 0};
    transform().SetLocalPosition(basePosition_ + Vec3{offset.x, offset.y, 0});
}
