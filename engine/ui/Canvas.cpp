/*
 * Fits top canvases to the screen and converts points between world space and screen pixels.
 * LayoutAll() walks the live scenes down to the first enabled canvas on each branch and calls
 * UpdateLayout(), which takes a scale from the CanvasScaler, sizes the rectangle and places it at
 * the camera or in pixel space. The point conversions ask drawingCamera() too, so they match that
 * placement.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(CanvasScaler);
ENGINE_REGISTER_COMPONENT(CanvasGroup);

float CanvasScaler::ComputeScale(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return ScaleWithScreenSize(referenceResolution, matchWidthOrHeight, w, h);
}

float CanvasScaler::ScaleWithScreenSize(Vec2 reference, float match, float w, float h) {
    if (reference.x <= 0 || reference.y <= 0 || w <= 0 || h <= 0) return 1;
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 with
    // match 0.5 give 1 and -1, so the scale is 1, where a plain average would give 1.25.
    const float lw = std::log2(w / reference.x), lh = std::log2(h / reference.y);
    return std::pow(2.f, lw + (lh - lw) * match);
}

bool Canvas::isRootCanvas() const {
    for (const Object* p = object()->parent(); p; p = p->parent())
        if (const Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Camera* Canvas::drawingCamera() const {
    // The walk goes to the very top, so the outermost canvas decides and a nested canvas's own
    // render mode is ignored.
    const Canvas* top = this;
    for (const Object* p = object()->parent(); p; p = p->parent())
        if (const Canvas* c = p->GetComponent<Canvas>()) top = c;
    if (top->renderMode == RenderMode::ScreenSpaceCamera) return top->worldCamera.get();
    if (top->renderMode == RenderMode::WorldSpace) return Camera::main();
    return nullptr;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    const float w = float(Screen::width()), h = float(Screen::height());
    const CanvasScaler* scaler = object()->GetComponent<CanvasScaler>();
    scaleFactor_ = scaler ? scaler->ComputeScale(w, h) : 1;
    Transform& t = transform();
    t.isRect = true;
    t.anchorMin = t.anchorMax = {0, 0};
    t.pivot = {0.5f, 0.5f};
    // A 1080 x 2340 screen matched by width to 945 x 2048 has scale 1.143 and gets a 945 x 2047.5
    // rectangle.
    t.sizeDelta = {w / scaleFactor_, h / scaleFactor_};
    t.localRotation = 0;
    if (Camera* cam = drawingCamera()) {
        // World units per canvas unit: scale 2 at 100 pixels per unit gives 0.02.
        const float s = scaleFactor_ / cam->pixelsPerUnit();
        const Vec3 cp = cam->transform().position();
        t.localScale = {s, s, s};
        t.SetPosition({cp.x, cp.y, 0});
    } else {
        t.localScale = {scaleFactor_, scaleFactor_, scaleFactor_};
        t.SetPosition({w / 2, h / 2, 0});
    }
}

Vec2 Canvas::WorldToScreen(Vec2 world) const {
    if (Camera* cam = drawingCamera()) return cam->WorldToScreen(world);
    // World y runs up from the bottom edge and screen y down from the top; the same subtraction
    // undoes itself in ScreenToWorld().
    return {world.x, float(Screen::height()) - world.y};
}

Vec2 Canvas::ScreenToWorld(Vec2 screen) const {
    if (Camera* cam = drawingCamera()) return cam->ScreenToWorld(screen);
    return {screen.x, float(Screen::height()) - screen.y};
}

namespace {
void Layout(Object* o) {
    // An inactive object hides its whole subtree, while a disabled canvas is merely passed
    // through.
    if (!o->activeSelf()) return;
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) {
        c->UpdateLayout();
        return;  // nested canvases follow their parent
    }
    for (const auto& child : o->children()) Layout(child.get());
}
}  // namespace

void Canvas::LayoutAll() {
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (Object* r : SceneManager::GetSceneAt(i)->GetRootObjects()) Layout(r);
    for (Object* r : SceneManager::PersistentScene()->GetRootObjects()) Layout(r);
}

}  // namespace engine
