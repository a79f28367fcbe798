// Pixels in memory, 24-bit RGB, rows from the top: a picture taken of the screen, and the PNG
// codec for it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // The colour at (x, y), origin top-left; opaque black outside the picture.
    Color At(int x, int y) const;

    // PNG bytes of the picture. False, with the reason, when it cannot be encoded.
    bool EncodePng(std::string& out, std::string& error) const;
    // Reads a PNG (or any picture the image library knows) from a file.
    static bool LoadFile(const std::string& path, PixelImage& out, std::string& error);
};

}  // namespace engine
