// Scales an element by the screen's class: a default scale for each orientation, then a factor
// for wide or very wide landscapes and tall or very tall portraits (a value of 0 leaves the
// scale as it is). Applies when created and again when the screen's size changes.
#pragma once
#include "engine/core/Fields.h"

namespace MeboCore {

class TransformScaler : public engine::Component {
    ENGINE_COMPONENT(TransformScaler)
public:
    float _scaleWide = 0, _scaleVeryWide = 0, _scaleTall = 0, _scaleVeryTall = 0;
    float _scaleDefaultLandscape = 1, _scaleDefaultPortrait = 1;
    template <class V>
    void Fields(V& v) {
        v("_scaleWide", _scaleWide);
        v("_scaleVeryWide", _scaleVeryWide);
        v("_scaleTall", _scaleTall);
        v("_scaleVeryTall", _scaleVeryTall);
        v("_scaleDefaultLandscape", _scaleDefaultLandscape);
        v("_scaleDefaultPortrait", _scaleDefaultPortrait);
    }
    void FixScale();
    void SetScale(float s);
    void ScaleBy(float s);

protected:
    void Awake() override;

private:
    engine::Vec3 baseScale_{1, 1, 1};
    engine::Connection resized_;
};

}  // namespace MeboCore
