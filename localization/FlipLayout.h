// Mirrors a UI container once, when it is created, if the current language is written right to
// left: a grid starts from the other side, a row runs the other way, a layout group's child
// alignment swaps left and right; a container without a layout group mirrors each direct
// child's anchors, pivot and position about its centre line. FlipParams on a child tunes that.
// A change of language reloads the scene; a container that is not reloaded (one that survives
// scene changes) follows the new direction through FollowLanguage().
#pragma once
#include "engine/core/Fields.h"

namespace MeboCore {

struct FlipParam {
    bool dontFlip = false;  // leave this child as it is
    bool dontChangeAnchor = false;
    bool dontChangePivot = false;
    bool dontChangePosition = false;
    // Also turn the child over (its x scale negated): for arrows and pictures that point a way.
    bool mirror = false;
    template <class V>
    void Fields(V& v) {
        v("dontFlip", dontFlip);
        v("dontChangeAnchor", dontChangeAnchor);
        v("dontChangePivot", dontChangePivot);
        v("dontChangePosition", dontChangePosition);
        v("mirror", mirror);
    }
};

// On a direct child of a FlipLayout container that has no layout group.
class FlipParams : public engine::Component {
    ENGINE_COMPONENT(FlipParams)
public:
    FlipParam param;
    template <class V>
    void Fields(V& v) {
        v("param", param);
    }
};

class FlipLayout : public engine::Component {
    ENGINE_COMPONENT(FlipLayout)
public:
    bool gridChildAlignment = false;  // a grid also mirrors its child alignment
    template <class V>
    void Fields(V& v) {
        v("gridChildAlignment", gridChildAlignment);
    }
    // Mirrors the container now, whatever the language. Mirroring twice gives it back as it was.
    void Flip();
    // Flips the container when it does not match the current language's direction; for
    // containers that outlive a change of language (the window manager's own overlays).
    void FollowLanguage();
    bool flipped() const { return flipped_; }

protected:
    void Awake() override;

private:
    bool flipped_ = false;
};

}  // namespace MeboCore
