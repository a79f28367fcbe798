/*
 * Wraps SDL textures in shared objects, and reads sprite and atlas fields by path. Encoded bytes
 * and raw RGBA pictures both become an SDL surface first and then go through FromSurface, where
 * the device texture is made. Release has two ways: at once on the frame thread, or through a
 * mutex-guarded list that DestroyDeferred empties.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <mutex>
#include <vector>

#include "engine/io/Picture.h"
#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"

namespace engine {

Texture::Texture(SDL_Texture* texture, int width, int height, std::string name)
    : texture_(texture), width_(width), height_(height), name_(std::move(name)) {}

namespace {
std::mutex g_deferredMutex;
std::vector<SDL_Texture*> g_deferred;
}  // namespace

Texture::~Texture() {
    if (!texture_) return;
    // SDL render calls belong on the renderer's own thread, so a last reference dropped elsewhere
    // only queues the handle.
    if (Renderer::OnFrameThread()) {
        SDL_DestroyTexture(texture_);
        return;
    }
    std::lock_guard lock(g_deferredMutex);
    g_deferred.push_back(texture_);
}

void Texture::DestroyDeferred() {
    std::vector<SDL_Texture*> gone;
    {
        // The swap keeps the lock short: destruction runs unlocked, and a handle queued meanwhile
        // waits for the next call.
        std::lock_guard lock(g_deferredMutex);
        gone.swap(g_deferred);
    }
    for (SDL_Texture* t : gone) SDL_DestroyTexture(t);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    Renderer* r = Renderer::Current();
    if (!surface || !r) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r->device(), surface);
    if (!t) {
        Log::Error("Cannot make a texture of [" + name + "]: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(t, surface->w, surface->h, std::move(name));
}

std::shared_ptr<Texture> Texture::FromEncodedBytes(const uint8_t* data, size_t size, std::string name) {
    // The 1 makes IMG_Load_RW close `rw` itself, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        Log::Error("The picture [" + name + "] couldn't be decoded: " + IMG_GetError());
        return nullptr;
    }
    auto texture = FromSurface(surface, std::move(name));
    // The texture has its own copy of the pixels, so the surface goes whether or not FromSurface
    // succeeded.
    SDL_FreeSurface(surface);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPicture(const RgbaPicture& picture, std::string name) {
    if (picture.empty()) {
        Log::Error("The picture [" + name + "] holds no pixels");
        return nullptr;
    }
    // The surface borrows the picture's pixels, so `picture` must outlive it; freeing the surface
    // leaves them alone. A row is 4 bytes a pixel, 400 for a width of 100.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                              picture.height, 32, picture.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("The picture [" + name + "] couldn't be wrapped: " + SDL_GetError());
        return nullptr;
    }
    auto texture = FromSurface(surface, std::move(name));
    SDL_FreeSurface(surface);
    return texture;
}

void FieldIO<SpritePtr>::Read(const Json& j, SpritePtr& value, LoadContext& context) {
    // Cleared first, so a null or a value of the wrong type doesn't leave the old sprite in place.
    value = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "a sprite path", j);
    value = Resources::LoadSprite(j.get<std::string>());
}

void FieldIO<SpriteAtlasPtr>::Read(const Json& j, SpriteAtlasPtr& value, LoadContext& context) {
    value = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "an atlas path", j);
    value = Resources::LoadAtlas(j.get<std::string>());
}

}  // namespace engine
