// Something a canvas draws: a colour, and whether pointers hit it.
#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Texture.h"

namespace engine {

class Canvas;
class Texture;

// What a graphic hands the renderer: screen-space quads (origin top-left).
struct DrawList {
    struct Quad {
        const Texture* texture;
        Vec2 corners[4];  // bottom-left, top-left, top-right, bottom-right
        Vec2 uvs[4];
        Color color;
    };
    std::vector<Quad> quads;
    const Canvas* canvas = nullptr;
    float alpha = 1;  // the product of the canvas groups above
    void Add(const Texture* texture, const Vec2 worldCorners[4], const Vec2 uvs[4], Color color);
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }
    virtual void Emit(DrawList& list) const = 0;
    // True when pointers hit the rectangle even where Emit gave no quads (an invisible hit area).
    virtual bool CatchesPointersUndrawn() const { return false; }
    // The screen quad that pointers hit, as drawn in the last frame, limited to the clip
    // rectangle it was drawn with.
    bool HitLastFrame(Vec2 screenPoint) const;

    // Set by the UI renderer as it draws; `clip` (screen pixels, origin top-left) is the
    // rectangle masks left visible, null when none applies.
    void MarkDrawn(bool drawn, const Vec2 screenCorners[4], const Rect* clip = nullptr) {
        drawn_ = drawn;
        clipped_ = drawn && clip;
        if (clipped_) clip_ = *clip;
        if (drawn)
            for (int i = 0; i < 4; ++i) screenCorners_[i] = screenCorners[i];
    }

private:
    Vec2 screenCorners_[4]{};
    Rect clip_;
    bool drawn_ = false, clipped_ = false;
};

enum class ImageType { Simple = 0, Sliced = 1 };

// How an image's picture is drawn. None: as it is. Inactive: greyscale, faded and dimmed, for
// something that cannot be chosen yet. Named in templates ("material": "Inactive"; null or ""
// for none).
enum class Material { None = 0, Inactive = 1 };

template <>
struct FieldIO<Material> {
    static void Read(const Json& j, Material& value, LoadContext& context);
    static void Remap(Material&, CloneContext&) {}
    static void Write(Json& out, const Material& value);
};

// An image draws its sprite, tinted by its colour. Without a sprite (one not set yet, or one
// that failed to load) it draws nothing, unless `plainRect` asks for a rectangle of its colour;
// either way its rectangle still catches pointers when it is a raycast target, so a sprite-less
// image is an invisible hit area.
class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    bool plainRect = false;  // without a sprite, draw the rectangle in `color`
    Material material = Material::None;
    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", sprite);
        v("imageType", type);
        v("preserveAspect", preserveAspect);
        v("fillCenter", fillCenter);
        v("plainRect", plainRect);
        v("material", material);
    }
    // Makes the rectangle the sprite's own size (in canvas units).
    void SetNativeSize();
    void Emit(DrawList& list) const override;
    bool CatchesPointersUndrawn() const override { return !HasPicture(); }
    bool HasPicture() const { return sprite && sprite->texture; }
};

// Keeps a rectangle at an aspect ratio, e.g. a background that covers its parent.
enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

class AspectRatioFitter : public Component {
    ENGINE_COMPONENT(AspectRatioFitter)
public:
    AspectMode aspectMode = AspectMode::EnvelopeParent;
    float aspectRatio = 1;  // width / height
    template <class V>
    void Fields(V& v) {
        v("aspectMode", aspectMode);
        v("aspectRatio", aspectRatio);
    }
    void Apply();

protected:
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

}  // namespace engine
