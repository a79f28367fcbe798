// Shared by the drawing tests: the frame read back from a screenshot, colour comparison, and
// pictures made in memory.
#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"

namespace rendertest {

using namespace engine;

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1};

// Owns the pixels and frees them with SDL_FreeSurface, so a picture can be moved but not copied.
// The surface stays null when the screenshot could not be read, so check it before calling At.
struct Picture {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    Color At(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than width * 4, so At(2, 1) reads at pitch
        // + 8. The point must lie inside the picture.
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
    }
};

// Runs a frame and reads it back.
inline Picture Shoot(Harness& h) {
    h.Frames(1);
    const std::string path = h.dataDir() + "/frame.png";
    EXPECT_TRUE(h.Screenshot(path));
    Picture pic;
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        // RGBA32 puts the bytes in the order R, G, B, A on any machine, which is what At indexes
        // by.
        pic.surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
    }
    EXPECT_TRUE(pic.surface);
    return pic;
}

inline ::testing::AssertionResult Looks(Color got, Color want) {
    // The three channel differences are summed and alpha is left out; 0.1 in total is about 25
    // steps of 255.
    const float d = std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b);
    if (d < 0.1f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ")";
}

// A `width` x `height` pixel sprite: `left` on its left half, `right` on its right half.
inline SpritePtr HalvesSprite(int width, int height, Color left, Color right, float pixelsPerUnit = 100) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!pixels) return nullptr;
    auto to8 = [](float f) { return Uint8(f * 255); };
    // The right half takes the odd column: a width of 5 gives 2 and 3.
    const SDL_Rect l{0, 0, width / 2, height}, r{width / 2, 0, width - width / 2, height};
    SDL_FillRect(pixels, &l, SDL_MapRGBA(pixels->format, to8(left.r), to8(left.g), to8(left.b), 255));
    SDL_FillRect(pixels, &r, SDL_MapRGBA(pixels->format, to8(right.r), to8(right.g), to8(right.b), 255));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::FromSurface(pixels, "halves");
    // The surface still belongs to this function after the texture is made, so it is freed whether
    // or not that worked.
    SDL_FreeSurface(pixels);
    sprite->rect = {0, 0, float(width), float(height)};
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = "halves";
    return sprite->texture ? sprite : nullptr;
}

}  // namespace rendertest
