#include "engine/ui/UIRenderer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

std::vector<Ref<Graphic>> g_hitOrder;
int g_drawn = 0;

struct Layer {
    Canvas* canvas;
    int order;
    bool overlay;
    int sequence;
};

void FindLayers(Object* o, std::vector<Layer>& out, int& seq) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled() && (c->isRootCanvas() || c->overrideSorting)) {
        out.push_back({c, c->sortingOrder, c->drawingCamera() == nullptr, seq++});
    }
    for (const auto& child : o->children()) FindLayers(child.get(), out, seq);
}

void DrawTree(Object* o, DrawList& list, Renderer& r, std::vector<Ref<Graphic>>& hits, bool top) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    if (!top)
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    const float savedAlpha = list.alpha;
    bool blocks = true;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->enabled()) {
            list.alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    for (const auto& comp : o->components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->enabled()) continue;
        list.quads.clear();
        g->Emit(list);
        const bool drawn = !list.quads.empty();
        if (drawn) {
            // Pointers hit the whole rectangle, whatever the picture leaves transparent.
            Vec3 corners[4];
            g->transform().GetWorldCorners(corners);
            Vec2 screen[4];
            for (int i = 0; i < 4; ++i) screen[i] = list.canvas->WorldToScreen(corners[i].xy());
            g->MarkDrawn(true, screen);
        } else {
            g->MarkDrawn(false, nullptr);
        }
        for (const auto& q : list.quads) r.DrawQuad(q.texture, q.corners, q.uvs, q.color);
        ++g_drawn;
        if (g->raycastTarget && drawn && blocks && list.alpha > 0) hits.emplace_back(g);
    }
    if (!blocks) {
        // Children of a group that lets pointers through do not catch them either.
        std::vector<Ref<Graphic>> ignored;
        for (const auto& child : o->children()) DrawTree(child.get(), list, r, ignored, false);
    } else {
        for (const auto& child : o->children()) DrawTree(child.get(), list, r, hits, false);
    }
    list.alpha = savedAlpha;
}

}  // namespace

void UIRenderer::Render(Renderer& renderer) {
    std::vector<Layer> layers;
    int seq = 0;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (Object* root : SceneManager::GetSceneAt(i)->GetRootObjects()) FindLayers(root, layers, seq);
    for (Object* root : SceneManager::PersistentScene()->GetRootObjects()) FindLayers(root, layers, seq);
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        return a.order < b.order;
    });
    std::vector<Ref<Graphic>> hits;
    g_drawn = 0;
    for (const Layer& layer : layers) {
        DrawList list;
        list.canvas = layer.canvas;
        float alpha = 1;
        for (const Object* p = layer.canvas->object()->parent(); p; p = p->parent())
            for (CanvasGroup* g : p->GetComponents<CanvasGroup>())
                if (g->enabled()) alpha *= g->alpha;
        list.alpha = alpha;
        DrawTree(layer.canvas->object(), list, renderer, hits, true);
    }
    std::reverse(hits.begin(), hits.end());
    g_hitOrder = std::move(hits);
}

const std::vector<Ref<Graphic>>& UIRenderer::HitOrder() { return g_hitOrder; }
int UIRenderer::graphicsDrawnLastFrame() { return g_drawn; }

Graphic* UIRenderer::Raycast(Vec2 p) {
    for (const Ref<Graphic>& g : g_hitOrder)
        if (Graphic* graphic = g.get(); graphic && graphic->isActiveAndEnabled() && graphic->HitLastFrame(p))
            return graphic;
    return nullptr;
}

bool ScreenCentreOf(const Object* object, Vec2& out) {
    if (!object || !object->transform.isRect) return false;
    const Canvas* canvas = object->GetComponentInParent<Canvas>();
    if (!canvas) return false;
    const Rect r = object->transform.rect();
    const Vec2 world = object->transform.WorldMatrix().Apply(r.center());
    out = canvas->WorldToScreen(world);
    return true;
}

}  // namespace engine
