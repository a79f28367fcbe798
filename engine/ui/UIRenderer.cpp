/*
 * Each frame, gathers canvases and loose world renderers into layers, sorts them, and walks each
 * canvas's object tree to emit, cut and draw quads in paint order. Fading and masking travel down
 * that walk: the group alpha sits in the shared draw list and is restored on the way out, while
 * the clip is copied wherever a mask narrows it. The walk also records which graphics catch
 * pointers; reversed, that list answers raycasts until the next Render replaces it. The clipping
 * functions at the end cut quads first to rectangles and then, for shape masks, to convex
 * outlines, carrying texture coordinates along.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/PolygonClip.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

// Topmost first, as the last Render left it. A graphic may be destroyed between frames, so readers
// go through get() and test for null.
std::vector<Ref<Graphic>> g_hitOrder;
int g_drawn = 0;

// A canvas, or a world renderer outside every canvas (drawn by the main camera).
struct Layer {
    // Exactly one of canvas and world is set; Render tells the two kinds of layer apart by testing
    // world.
    Canvas* canvas;
    const WorldRenderer* world;
    int order;
    bool overlay;
    int sequence;
};

// Depth first, parent before children, so layers come out in hierarchy order. An inactive object
// hides its whole subtree. A disabled canvas counts as absent: world renderers below it go to the
// main camera unless another canvas encloses them.
void FindLayers(Object* o, std::vector<Layer>& out, int& seq, bool inCanvas) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    Canvas* c = o->GetComponent<Canvas>();
    if (c && !c->enabled()) c = nullptr;
    // A nested canvas without overrideSorting gets no layer here; DrawTree paints it as part of
    // the canvas above it.
    if (c && (c->isRootCanvas() || c->overrideSorting))
        out.push_back({c, nullptr, c->sortingOrder, c->drawingCamera() == nullptr, seq++});
    inCanvas = inCanvas || c;
    if (!inCanvas)
        for (const WorldRenderer* w : o->GetComponents<WorldRenderer>())
            if (w->enabled()) out.push_back({nullptr, w, w->sortingOrder, false, seq++});
    for (const auto& child : o->children()) FindLayers(child.get(), out, seq, inCanvas);
}

std::vector<DrawList::Quad> g_clipped;  // scratch for one graphic's cut quads

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// What masks above a graphic leave visible: an upright rectangle, and within it a convex
// outline when a shape mask is among them. Pointers are tested against the rectangle only.
struct Clip {
    Rect rect;
    std::vector<Vec2> outline;  // empty: the rectangle alone
    // A partition of an upright outline's box (Mask::ScreenPartition): upright quads are cut
    // by rectangles inside it and only their corners by the outline. Empty: cut by the outline.
    std::vector<Rect> plain, edged;
};

const Mask* ShapeMaskOf(const Object* o) {
    for (const Mask* m : o->GetComponents<Mask>())
        if (m->enabled()) return m;
    return nullptr;
}

// `points` must not be empty, since the first one seeds both corners.
Rect BoundsOf(const std::vector<Vec2>& points) {
    Vec2 lo = points.front(), hi = lo;
    for (const Vec2& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Narrows `clip` by the object's masks, if it has enabled ones. False when nothing changed.
bool ApplyMask(const Object* o, const Canvas* canvas, bool clipped, Clip& clip) {
    if (!canvas) return false;
    bool changed = false;
    for (const RectMask2D* m : o->GetComponents<RectMask2D>())
        if (m->enabled()) {
            const Rect r = m->ScreenRect(*canvas);
            // Until something has clipped, clip.rect holds no real bounds, so the first mask sets
            // it and later ones intersect with it.
            clip.rect = clipped ? Intersect(clip.rect, r) : r;
            clipped = changed = true;
            break;
        }
    if (const Mask* m = ShapeMaskOf(o)) {
        std::vector<Vec2> outline;
        m->ScreenOutline(*canvas, outline);
        // A mask that yields fewer than three points has no area to cut by and is passed over,
        // leaving the clip as it was.
        if (outline.size() >= 3) {
            const bool nested = !clip.outline.empty();
            // An outline from further up is convex, so cutting this one by it leaves just the area
            // both shapes show.
            if (nested) {
                std::vector<Vec2> inner;
                ClipPolygonToOutline(outline, clip.outline, inner);
                outline.swap(inner);
            }
            // Inside another shape the outline is no longer the mask's own: no partition.
            if (nested || !m->ScreenPartition(*canvas, clip.plain, clip.edged)) clip.plain.clear(), clip.edged.clear();
            // Three equal points keep the outline non-empty, because an empty one means "rectangle
            // alone" and BoundsOf needs a point. Their bounds have zero size, and it is that empty
            // rectangle which removes everything below.
            if (outline.size() < 3) outline = {{0, 0}, {0, 0}, {0, 0}};  // nothing left visible
            const Rect r = BoundsOf(outline);
            clip.rect = clipped ? Intersect(clip.rect, r) : r;
            clip.outline = std::move(outline);
            changed = true;
        }
    }
    return changed;
}

// True for sides parallel to the axes with corners 0 and 1 on one vertical side. Mirrored quads
// pass; one turned by 90 degrees does not and takes the general path.
bool Upright(const DrawList::Quad& q) {
    const Vec2* c = q.corners;
    auto near = [](float a, float b) { return std::abs(a - b) < 0.001f; };
    return near(c[0].x, c[1].x) && near(c[2].x, c[3].x) && near(c[1].y, c[2].y) && near(c[0].y, c[3].y);
}

std::vector<DrawList::Quad> g_corner;  // scratch for a quad's corner pieces

// Cuts the quads in `list` to the clip, in place.
void CutToClip(std::vector<DrawList::Quad>& quads, const Clip& clip) {
    // The rectangle goes first: it is the cheap cut, and it alone empties the list when nothing is
    // visible. Swapping the two vectors keeps their storage for the next graphic.
    g_clipped.clear();
    for (const auto& q : quads) ClipQuad(q, clip.rect, g_clipped);
    quads.swap(g_clipped);
    if (clip.outline.empty()) return;
    g_clipped.clear();
    for (const auto& q : quads) {
        // The partition is made of upright rectangles, so only upright quads can use it; others
        // are cut by the outline directly.
        if (clip.plain.empty() || !Upright(q)) {
            ClipQuadToOutline(q, clip.outline, g_clipped);
            continue;
        }
        // These rectangles lie wholly inside the shape, so no outline test is needed. Each is
        // narrowed by clip.rect again because that may be smaller than the mask's own box.
        for (const Rect& r : clip.plain) ClipQuad(q, Intersect(r, clip.rect), g_clipped);
        for (const Rect& r : clip.edged) {
            g_corner.clear();
            ClipQuad(q, Intersect(r, clip.rect), g_corner);
            for (const auto& piece : g_corner) ClipQuadToOutline(piece, clip.outline, g_clipped);
        }
    }
    quads.swap(g_clipped);
}

// Quads of a world renderer under a canvas: in canvas units, faded and cut like graphics.
class CanvasSink : public QuadSink {
public:
    CanvasSink(DrawList& list, Renderer& r, const Clip* clip) : list_(list), r_(r), clip_(clip) {}
    void Add(const Texture* texture, const Vec2 worldCorners[4], const Vec2 uvs[4], Color color,
             bool batched) override {
        // The list's quads serve as scratch for one incoming quad; anything left from the previous
        // call would be drawn a second time.
        list_.quads.clear();
        list_.Add(texture, worldCorners, uvs, color);
        if (clip_) CutToClip(list_.quads, *clip_);
        for (const auto& q : list_.quads) {
            if (batched)
                r_.DrawQuadInBatch(q.texture, q.corners, q.uvs, q.color);
            else
                r_.DrawQuad(q.texture, q.corners, q.uvs, q.color);
        }
    }

private:
    DrawList& list_;
    Renderer& r_;
    const Clip* clip_;
};

// Quads of a world renderer in the world pass.
class CameraSink : public QuadSink {
public:
    CameraSink(const Camera& camera, Renderer& r) : camera_(camera), r_(r) {}
    void Add(const Texture* texture, const Vec2 worldCorners[4], const Vec2 uvs[4], Color color,
             bool batched) override {
        Vec2 screen[4];
        // There is no canvas here, so corners go through the camera and neither group alpha nor
        // masks apply.
        for (int i = 0; i < 4; ++i) screen[i] = camera_.WorldToScreen(worldCorners[i]);
        if (batched)
            r_.DrawQuadInBatch(texture, screen, uvs, color);
        else
            r_.DrawQuad(texture, screen, uvs, color);
    }

private:
    const Camera& camera_;
    Renderer& r_;
};

// An object's components draw before its children, so children paint over it and `hits` fills in
// paint order. `clip` is null when no mask applies; `top` marks the object the layer starts from.
void DrawTree(Object* o, DrawList& list, Renderer& r, std::vector<Ref<Graphic>>& hits, bool top, const Clip* clip) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    // Such a canvas has its own layer from FindLayers, so drawing it here too would paint it
    // twice. The layer's own starting canvas must not be skipped, hence `top`.
    if (!top)
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    // The list is shared by the whole recursion, so the value is put back at the end for the
    // siblings. Groups multiply: 0.5 inside 0.5 draws at 0.25.
    const float savedAlpha = list.alpha;
    bool blocks = true;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->enabled()) {
            list.alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    const Mask* shape = ShapeMaskOf(o);
    const Graphic* hiddenMaskGraphic = shape && !shape->showMaskGraphic ? shape->image() : nullptr;
    for (const auto& comp : o->components()) {
        // World renderers take their turn in component order among the graphics, but are neither
        // counted in g_drawn nor added to `hits`.
        if (auto* w = dynamic_cast<WorldRenderer*>(comp.get())) {
            if (!w->enabled()) continue;
            CanvasSink sink(list, r, clip);
            w->Draw(sink);
            continue;
        }
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->enabled()) continue;
        list.quads.clear();
        g->Emit(list);
        if (clip) CutToClip(list.quads, *clip);
        // A mask's own image that is not shown still catches pointers where it would be.
        const bool hidden = g == hiddenMaskGraphic;
        // Decided after the cut and before hidden quads are dropped: a graphic wholly masked away
        // counts as undrawn, while a hidden mask image still counts as drawn.
        const bool drawn = !list.quads.empty() || g->CatchesPointersUndrawn();
        if (hidden) list.quads.clear();
        if (drawn) {
            // Pointers hit the whole rectangle, whatever the picture leaves transparent.
            Vec3 corners[4];
            g->transform().GetWorldCorners(corners);
            Vec2 screen[4];
            for (int i = 0; i < 4; ++i) screen[i] = list.canvas->WorldToScreen(corners[i].xy());
            g->MarkDrawn(true, screen, clip ? &clip->rect : nullptr);
        } else {
            g->MarkDrawn(false, nullptr);
        }
        for (const auto& q : list.quads) r.DrawQuad(q.texture, q.corners, q.uvs, q.color);
        ++g_drawn;
        // A graphic faded to zero alpha catches nothing, though its quads were still handed to the
        // renderer.
        if (g->raycastTarget && drawn && blocks && list.alpha > 0) hits.emplace_back(g);
    }
    // The object's own mask is applied only after its components have drawn, so it cuts the
    // children and not itself. The copy keeps siblings unaffected and must outlive the recursion,
    // which holds a pointer to it.
    Clip inner = clip ? *clip : Clip{};
    const Clip* childClip = ApplyMask(o, list.canvas, clip != nullptr, inner) ? &inner : clip;
    if (!blocks) {
        // Children of a group that lets pointers through do not catch them either.
        std::vector<Ref<Graphic>> ignored;
        // A nested group that blocks raycasts cannot undo this: its subtree still writes to
        // `ignored`, which is thrown away.
        for (const auto& child : o->children()) DrawTree(child.get(), list, r, ignored, false, childClip);
    } else {
        for (const auto& child : o->children()) DrawTree(child.get(), list, r, hits, false, childClip);
    }
    list.alpha = savedAlpha;
}

// The clip a canvas drawn as its own layer takes over from masks above it.
bool InheritedClip(const Canvas* canvas, Clip& clip) {
    std::vector<const Object*> masked;  // outermost first, as their children are drawn
    // Walking up finds the innermost first, so each goes in at the front. The order matters:
    // ApplyMask keeps a shape's partition only if no other shape encloses it.
    for (const Object* p = canvas->object()->parent(); p; p = p->parent())
        if (p->activeSelf()) masked.insert(masked.begin(), p);
    bool clipped = false;
    for (const Object* p : masked) clipped |= ApplyMask(p, p->GetComponentInParent<Canvas>(), clipped, clip);
    return clipped;
}

bool Near(float a, float b) { return std::abs(a - b) < 0.001f; }

}  // namespace

void UIRenderer::Render(Renderer& renderer) {
    std::vector<Layer> layers;
    int seq = 0;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (Object* root : SceneManager::GetSceneAt(i)->GetRootObjects()) FindLayers(root, layers, seq, false);
    for (Object* root : SceneManager::PersistentScene()->GetRootObjects()) FindLayers(root, layers, seq, false);
    // Overlay layers come after all others whatever their order: an overlay canvas at -5 still
    // paints over a camera canvas at 10. The stable sort leaves ties in hierarchy order.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        return a.order < b.order;
    });
    std::vector<Ref<Graphic>> hits;
    g_drawn = 0;
    const Camera* camera = Camera::main();
    for (const Layer& layer : layers) {
        if (layer.world) {
            // Without a main camera, world renderers outside canvases are skipped, but canvases
            // still draw.
            if (!camera) continue;
            CameraSink sink(*camera, renderer);
            layer.world->Draw(sink);
            continue;
        }
        DrawList list;
        list.canvas = layer.canvas;
        float alpha = 1;
        // Starts at the parent because DrawTree multiplies in the groups on the canvas object
        // itself; starting there would fade it twice.
        for (const Object* p = layer.canvas->object()->parent(); p; p = p->parent())
            for (CanvasGroup* g : p->GetComponents<CanvasGroup>())
                if (g->enabled()) alpha *= g->alpha;
        list.alpha = alpha;
        Clip clip;
        const bool clipped = InheritedClip(layer.canvas, clip);
        DrawTree(layer.canvas->object(), list, renderer, hits, true, clipped ? &clip : nullptr);
    }
    // What was painted last lies on top and must be asked first.
    std::reverse(hits.begin(), hits.end());
    g_hitOrder = std::move(hits);
}

const std::vector<Ref<Graphic>>& UIRenderer::HitOrder() { return g_hitOrder; }
int UIRenderer::graphicsDrawnLastFrame() { return g_drawn; }

// The first match wins, being topmost. The enabled state is tested now, since a graphic may have
// been switched off after it was drawn.
Graphic* UIRenderer::Raycast(Vec2 p) {
    for (const Ref<Graphic>& g : g_hitOrder)
        if (Graphic* graphic = g.get(); graphic && graphic->isActiveAndEnabled() && graphic->HitLastFrame(p))
            return graphic;
    return nullptr;
}

std::vector<Graphic*> UIRenderer::RaycastAll(Vec2 p) {
    std::vector<Graphic*> hits;
    for (const Ref<Graphic>& g : g_hitOrder)
        if (Graphic* graphic = g.get(); graphic && graphic->isActiveAndEnabled() && graphic->HitLastFrame(p))
            hits.push_back(graphic);
    return hits;
}

// Appends to `out`: the quad itself if it lies wholly inside, nothing if outside, one quad if
// upright, otherwise a fan of pieces.
void ClipQuad(const DrawList::Quad& q, const Rect& clip, std::vector<DrawList::Quad>& out) {
    const Vec2* c = q.corners;
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    const float cx1 = clip.x + clip.width, cy1 = clip.y + clip.height;
    if (x0 >= clip.x && x1 <= cx1 && y0 >= clip.y && y1 <= cy1) {
        out.push_back(q);
        return;
    }
    // Merely touching an edge counts as outside, so no zero-width slivers come from there.
    if (x1 <= clip.x || x0 >= cx1 || y1 <= clip.y || y0 >= cy1 || clip.width <= 0 || clip.height <= 0) return;

    const bool upright = Near(c[0].x, c[1].x) && Near(c[2].x, c[3].x) && Near(c[1].y, c[2].y) && Near(c[0].y, c[3].y);
    if (upright) {
        // Corner i sits at (s, t) = (0,0), (0,1), (1,1), (1,0): s runs from corner 0 to 3, t from 0 to 1.
        auto range = [](float from, float to, float lo, float hi, float& s0, float& s1) {
            const float a = (lo - from) / (to - from), b = (hi - from) / (to - from);
            s0 = std::max(0.f, std::min(a, b));
            s1 = std::min(1.f, std::max(a, b));
            return s0 < s1;
        };
        float s0, s1, t0, t1;
        if (!range(c[0].x, c[3].x, clip.x, cx1, s0, s1) || !range(c[0].y, c[1].y, clip.y, cy1, t0, t1)) return;
        // Blends the four corners' texture coordinates with weights that sum to 1: at s = 0.25, t
        // = 0 it takes three quarters of corner 0 and a quarter of corner 3.
        auto uvAt = [&](float s, float t) {
            const Vec2* uv = q.uvs;
            return uv[0] * ((1 - s) * (1 - t)) + uv[3] * (s * (1 - t)) + uv[1] * ((1 - s) * t) + uv[2] * (s * t);
        };
        auto at = [&](float s, float t) { return Vec2{c[0].x + (c[3].x - c[0].x) * s, c[0].y + (c[1].y - c[0].y) * t}; };
        DrawList::Quad cut = q;
        const float st[4][2] = {{s0, t0}, {s0, t1}, {s1, t1}, {s1, t0}};
        for (int i = 0; i < 4; ++i) {
            cut.corners[i] = at(st[i][0], st[i][1]);
            cut.uvs[i] = uvAt(st[i][0], st[i][1]);
        }
        out.push_back(cut);
        return;
    }
    // Each of the four cuts adds at most one vertex to a convex polygon, so 4 + 4 = 8 fit in 12.
    // The buffers alternate, and after an even number of passes the result is back in `a`.
    ClipVertex a[12], b[12];
    for (int i = 0; i < 4; ++i) a[i] = {c[i], q.uvs[i]};
    int n = ClipAgainst(a, 4, b, 0, clip.x, false);
    n = ClipAgainst(b, n, a, 0, cx1, true);
    n = ClipAgainst(a, n, b, 1, clip.y, false);
    n = ClipAgainst(b, n, a, 1, cy1, true);
    // A fan of quads from the first vertex; each is convex, being cut from a convex polygon.
    for (int i = 1; i + 1 < n; i += 2) {
        DrawList::Quad piece = q;
        const int idx[4] = {0, i, i + 1, std::min(i + 2, n - 1)};
        for (int k = 0; k < 4; ++k) {
            piece.corners[k] = a[idx[k]].p;
            piece.uvs[k] = a[idx[k]].uv;
        }
        out.push_back(piece);
    }
}

namespace {

// +1 when the outline turns clockwise on screen (y down), -1 otherwise.
float Winding(const std::vector<Vec2>& outline) {
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area >= 0 ? 1.f : -1.f;
}

// Sutherland-Hodgman against every edge of a convex outline.
void ClipToOutline(std::vector<ClipVertex>& poly, const std::vector<Vec2>& outline) {
    // Multiplying by the winding makes the inside positive for either direction of outline, so
    // callers need not order their points.
    const float w = Winding(outline);
    std::vector<ClipVertex> next;
    for (size_t e = 0; e < outline.size() && !poly.empty(); ++e) {
        const Vec2 a = outline[e], b = outline[(e + 1) % outline.size()];
        const Vec2 edge = b - a;
        // An edge of no length has no direction and cuts nothing. The three equal points ApplyMask
        // uses for an empty shape therefore leave a polygon whole here; the empty rectangle does
        // the removing.
        if (edge.x == 0 && edge.y == 0) continue;
        auto side = [&](Vec2 p) { return w * (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)); };
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const ClipVertex& p = poly[i];
            const ClipVertex& q = poly[(i + 1) % poly.size()];
            const float sp = side(p.p), sq = side(q.p);
            if (sp >= 0) next.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                // The signs differ, so the divisor cannot be zero. With sp = 30 and sq = -20, t =
                // 0.6 of the way from p to q; the texture coordinate moves by the same fraction.
                const float t = sp / (sp - sq);
                next.push_back({p.p + (q.p - p.p) * t, p.uv + (q.uv - p.uv) * t});
            }
        }
        poly.swap(next);
    }
}

}  // namespace

// Appends like ClipQuad, and adds nothing when the outline has fewer than three points or the quad
// lies outside it. The outline must be convex.
void ClipQuadToOutline(const DrawList::Quad& q, const std::vector<Vec2>& outline, std::vector<DrawList::Quad>& out) {
    if (outline.size() < 3) return;
    std::vector<ClipVertex> poly(4);
    for (int i = 0; i < 4; ++i) poly[size_t(i)] = {q.corners[i], q.uvs[i]};
    ClipToOutline(poly, outline);
    const int n = int(poly.size());
    if (n < 3) return;
    // A fan of quads from the first vertex, as ClipQuad hands on a cut polygon.
    for (int i = 1; i + 1 < n; i += 2) {
        DrawList::Quad piece = q;
        const int idx[4] = {0, i, i + 1, std::min(i + 2, n - 1)};
        for (int k = 0; k < 4; ++k) {
            piece.corners[k] = poly[size_t(idx[k])].p;
            piece.uvs[k] = poly[size_t(idx[k])].uv;
        }
        out.push_back(piece);
    }
}

// Replaces `out` instead of appending. The result can be empty or have fewer than three points,
// which ApplyMask checks for; the texture coordinates are only filler for the shared clipper.
void ClipPolygonToOutline(const std::vector<Vec2>& polygon, const std::vector<Vec2>& outline, std::vector<Vec2>& out) {
    std::vector<ClipVertex> poly;
    for (const Vec2& p : polygon) poly.push_back({p, {0, 0}});
    ClipToOutline(poly, outline);
    out.clear();
    for (const ClipVertex& v : poly) out.push_back(v.p);
}

}  // namespace engine
