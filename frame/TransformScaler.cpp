#include "frame/TransformScaler.h"

#include "engine/platform/Screen.h"
#include "frame/Utils.h"

namespace MeboCore {

ENGINE_REGISTER_COMPONENT(TransformScaler);

void TransformScaler::Awake() {
    baseScale_ = transform().localScale;
    resized_ = engine::Screen::OnSizeChanged.Subscribe([this](int, int) { FixScale(); });
    FixScale();
}

void TransformScaler::FixScale() {
    // Each pass starts from the scale the element was made with, so a resized window never
    // compounds the factors.
    transform().localScale = baseScale_;
    if (Utils::IsLandscape()) {
        SetScale(_scaleDefaultLandscape);
        if (Utils::IsVeryWideScreen()) ScaleBy(_scaleVeryWide);
        else if (Utils::IsWideScreen()) ScaleBy(_scaleWide);
    } else if (Utils::IsPortrait()) {
        SetScale(_scaleDefaultPortrait);
        if (Utils::IsVeryTallScreen()) ScaleBy(_scaleVeryTall);
        else if (Utils::IsTallScreen()) ScaleBy(_scaleTall);
    }
}

void TransformScaler::SetScale(float s) {
    if (s > 0) transform().localScale = {s, s, s};
}

void TransformScaler::ScaleBy(float s) {
    if (s > 0) transform().localScale = transform().localScale * s;
}

}  // namespace MeboCore
