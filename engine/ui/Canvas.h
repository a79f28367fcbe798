// A UI root. The top canvas of a hierarchy takes the whole screen: its rectangle is the
// screen size divided by the scale factor of a CanvasScaler on the same object.
//   ScreenSpaceOverlay: drawn over everything, world units are screen pixels (y up).
//   ScreenSpaceCamera:  drawn by `worldCamera`, fitted to its view (overlay when it has none).
//   WorldSpace:         an ordinary rectangle in the world, drawn by the main camera.
#pragma once
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // for a nested canvas: draw as its own layer
    Ref<Camera> worldCamera;
    template <class V>
    void Fields(V& v) {
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("overrideSorting", overrideSorting);
        v("worldCamera", worldCamera);
    }

    bool isRootCanvas() const;
    float scaleFactor() const { return scaleFactor_; }
    // Places a top canvas on the screen; the frame loop calls it before Update and before drawing.
    void UpdateLayout();
    // World point -> screen pixel (origin top-left), and back.
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // The camera that draws this canvas, or null when it is drawn as an overlay.
    Camera* drawingCamera() const;

    // Every top canvas among live objects, laid out.
    static void LayoutAll();

protected:
    void Awake() override { UpdateLayout(); }

private:
    float scaleFactor_ = 1;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{945, 2048};
    float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
    float scaleFactor = 1;         // ConstantPixelSize
    template <class V>
    void Fields(V& v) {
        v("uiScaleMode", uiScaleMode);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("scaleFactor", scaleFactor);
    }
    float ComputeScale(float screenWidth, float screenHeight) const;
    // The scale with which a screen of this size shows a canvas of `reference` units, matching
    // its width (0) or height (1) or between; 1 when either size is not positive.
    static float ScaleWithScreenSize(Vec2 reference, float match, float screenWidth, float screenHeight);
};

}  // namespace engine
