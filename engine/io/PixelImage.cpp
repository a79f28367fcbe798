/*
 * Moves tightly packed RGB bytes to and from SDL surfaces. Encoding wraps the existing buffer in a
 * surface and hands it to the PNG encoder, while loading converts the decoded file to RGB24 and
 * copies it out.
 */
#include "engine/io/PixelImage.h"
#include "engine/io/SurfacePng.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace engine {

Color PixelImage::At(int x, int y) const {
    // The size check also covers a buffer shorter than the dimensions claim, so the index below
    // stays in range: at width 4, pixel (2, 1) starts at byte (4 + 2) * 3 = 18.
    if (x < 0 || y < 0 || x >= width || y >= height || rgb.size() < size_t(width) * size_t(height) * 3)
        return {0, 0, 0, 1};
    const uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
}

bool PixelImage::EncodePng(std::string& out, std::string& error) const {
    if (empty() || rgb.size() != size_t(width) * size_t(height) * 3) {
        error = "the picture holds no pixels";
        return false;
    }
    // The surface borrows `rgb` without copying, so freeing it leaves the vector intact.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), width, height, 24,
                                                              width * 3, SDL_PIXELFORMAT_RGB24);
    const bool ok = detail::EncodeSurfacePng(surface, out, error);
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

bool PixelImage::LoadFile(const std::string& path, PixelImage& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgb->w;
    out.height = rgb->h;
    out.rgb.resize(size_t(rgb->w) * size_t(rgb->h) * 3);
    const size_t row = size_t(rgb->w) * 3;
    // Copied row by row because SDL may pad rows.
    for (int y = 0; y < rgb->h; ++y)
        std::memcpy(out.rgb.data() + size_t(y) * row, static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch, row);
    SDL_FreeSurface(rgb);
    return true;
}

}  // namespace engine
