// A picture on the graphics device, and sprites: named rectangles of a texture with a
// pivot, a nine-slice border and a pixels-per-unit scale. A texture goes with its last
// holder; one let go of on another thread is destroyed at the start of the next frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Fields.h"
#include "engine/math/Vec.h"

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

struct RgbaPicture;

class Texture {
public:
    Texture(SDL_Texture* texture, int width, int height, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    SDL_Texture* native() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Makes a texture from decoded pixels (the surface is not taken over). Null when there is no device.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
    // Decodes an encoded picture (PNG, JPEG, SVG...) held in memory. Null, logged, when it is not one.
    static std::shared_ptr<Texture> FromEncodedBytes(const uint8_t* data, size_t size, std::string name);
    // Uploads decoded RGBA pixels (frame thread). Null, logged, when empty or there is no device.
    static std::shared_ptr<Texture> FromPicture(const RgbaPicture& picture, std::string name);
    // Destroys the textures let go of off the frame thread (the renderer calls it each frame).
    static void DestroyDeferred();

private:
    SDL_Texture* texture_;
    int width_, height_;
    std::string name_;
};

struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const Border&) const = default;
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;                // in texture pixels, origin at the texture's top-left
    Vec2 pivot{0.5f, 0.5f};   // normalised, origin bottom-left
    Border border;            // nine-slice insets in pixels
    float pixelsPerUnit = 100;
    std::string name;
    Vec2 size() const { return rect.size(); }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Sprites by name, e.g. every frame of an animation.
struct SpriteAtlas {
    std::string name;
    std::unordered_map<std::string, SpritePtr> sprites;
    SpritePtr GetSprite(const std::string& spriteName) const {
        auto it = sprites.find(spriteName);
        return it == sprites.end() ? nullptr : it->second;
    }
    int spriteCount() const { return int(sprites.size()); }
};
using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;

template <>
struct FieldIO<SpritePtr> {
    static void Read(const Json& j, SpritePtr& value, LoadContext& context);
    static void Remap(SpritePtr&, CloneContext&) {}
    static void Write(Json& out, const SpritePtr& value) { out = value ? Json(value->name) : Json(nullptr); }
};

template <>
struct FieldIO<SpriteAtlasPtr> {
    static void Read(const Json& j, SpriteAtlasPtr& value, LoadContext& context);
    static void Remap(SpriteAtlasPtr&, CloneContext&) {}
    static void Write(Json& out, const SpriteAtlasPtr& value) { out = value ? Json(value->name) : Json(nullptr); }
};

}  // namespace engine
