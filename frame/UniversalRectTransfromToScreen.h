// Places an element by the screen's class: for each of portrait, tall, very tall, landscape,
// wide and very wide a scale (0 keeps the scale) and an anchored position. Applies when it
// starts and again when the screen's size changes, raising OnApplyCompleted each time (also on
// a square screen, which chooses no class).
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

namespace MeboCore {

class UniversalRectTransfromToScreen : public engine::Component {
    ENGINE_COMPONENT(UniversalRectTransfromToScreen)
public:
    float _scalePortrait = 0;
    engine::Vec2 _positionPortrait{0, 0};
    float _scaleTall = 0;
    engine::Vec2 _positionTall{0, 0};
    float _scaleVeryTall = 0;
    engine::Vec2 _positionVeryTall{0, 0};
    float _scaleLandscape = 0;
    engine::Vec2 _positionLandscape{0, 0};
    float _scaleWide = 0;
    engine::Vec2 _positionWide{0, 0};
    float _scaleVeryWide = 0;
    engine::Vec2 _positionVeryWide{0, 0};
    template <class V>
    void Fields(V& v) {
        v("_scalePortrait", _scalePortrait);
        v("_positionPortrait", _positionPortrait);
        v("_scaleTall", _scaleTall);
        v("_positionTall", _positionTall);
        v("_scaleVeryTall", _scaleVeryTall);
        v("_positionVeryTall", _positionVeryTall);
        v("_scaleLandscape", _scaleLandscape);
        v("_positionLandscape", _positionLandscape);
        v("_scaleWide", _scaleWide);
        v("_positionWide", _positionWide);
        v("_scaleVeryWide", _scaleVeryWide);
        v("_positionVeryWide", _positionVeryWide);
    }
    engine::Event<> OnApplyCompleted;

    void ApplyValuesForCurrentScreen();
    // Authoring helpers: one frame later, store the element's current horizontal scale and
    // anchored position into the current class's fields, or apply that class's values.
    void Editor_SaveValuesForCurrentScreen();
    void Editor_ApplyValuesForCurrentScreen();

protected:
    void Start() override;

private:
    // The current class's scale and position fields, or null on a square screen.
    std::pair<float*, engine::Vec2*> CurrentClass();
    engine::Vec3 baseScale_{1, 1, 1};
    engine::Connection resized_;
};

}  // namespace MeboCore
