// A ScrollPoint that publishes its distance to the middle of the row as the row moves, for
// the focus effects: OnFocusDistanceChanged holds the absolute distance (normalised units)
// and is set before the first frame and at every change of the view's position, including
// each step of a glide.
#pragma once
#include "characters/BoundProperty.h"
#include "characters/ScrollPoint.h"

namespace SelectTheme {

class DynamicScrollPoint : public ScrollPoint {
    ENGINE_COMPONENT(DynamicScrollPoint)
public:
    BoundFloat OnFocusDistanceChanged{1.0f};
    // Sets the distance from where the view is now (after the row was laid out afresh).
    void RefreshDistance();

protected:
    void Awake() override;
    void Start() override { RefreshDistance(); }

private:
    engine::Connection moved_;
};

}  // namespace SelectTheme
