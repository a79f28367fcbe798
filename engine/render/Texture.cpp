#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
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
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        Log::Error("The picture [" + name + "] couldn't be decoded: " + IMG_GetError());
        return nullptr;
    }
    auto texture = FromSurface(surface, std::move(name));
    SDL_FreeSurface(surface);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPicture(const RgbaPicture& picture, std::string name) {
    if (picture.empty()) {
        Log::Error("The picture [" + name + "] holds no pixels");
        return nullptr;
    }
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

namespace {
// Greyscale by luminance, pulled towards a light grey so that the picture reads as faded.
void FadeToGrey(SDL_Surface* s) {
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = px + y * s->pitch + x * 4;
            const float lum = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
            const Uint8 g = Uint8(std::clamp(70.f + lum * 0.62f, 0.f, 255.f));
            p[0] = p[1] = p[2] = g;
        }
}
}  // namespace

const Texture* Texture::Greyscale() const {
    if (greyscale_) return greyscale_.get();
    Renderer* r = Renderer::Current();
    if (greyscaleFailed_ || !texture_ || !r || !Renderer::OnFrameThread()) return this;
    greyscaleFailed_ = true;  // until it is made, so a device without render targets tries once
    SDL_Renderer* device = r->device();
    SDL_Texture* target = SDL_CreateTexture(device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = target && surface;
    if (ok) {
        // Geometry queued for the screen goes out first, to the screen.
        r->Flush();
        SDL_Texture* previous = SDL_GetRenderTarget(device);
        Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_GetTextureColorMod(texture_, &cr, &cg, &cb);
        SDL_GetTextureAlphaMod(texture_, &ca);
        SDL_GetTextureBlendMode(texture_, &blend);
        SDL_SetTextureColorMod(texture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture_, 255);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        ok = SDL_SetRenderTarget(device, target) == 0 && SDL_RenderCopy(device, texture_, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(device, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
        SDL_SetRenderTarget(device, previous);
        SDL_SetTextureColorMod(texture_, cr, cg, cb);
        SDL_SetTextureAlphaMod(texture_, ca);
        SDL_SetTextureBlendMode(texture_, blend);
    }
    if (ok) {
        FadeToGrey(surface);
        SDL_Texture* grey = SDL_CreateTextureFromSurface(device, surface);
        if ((ok = grey != nullptr)) {
            SDL_SetTextureBlendMode(grey, SDL_BLENDMODE_BLEND);
            greyscale_ = std::make_unique<Texture>(grey, width_, height_, name_ + "#grey");
            greyscaleFailed_ = false;
        }
    }
    if (!ok) Log::Warning("No greyscale copy of [" + name_ + "]: " + SDL_GetError() + "; it is drawn in colour");
    if (target) SDL_DestroyTexture(target);
    if (surface) SDL_FreeSurface(surface);
    return greyscale_ ? greyscale_.get() : this;
}

void FieldIO<SpritePtr>::Read(const Json& j, SpritePtr& value, LoadContext& context) {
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
