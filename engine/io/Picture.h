// Pictures in memory on any thread: 32-bit RGBA pixels, the PNG and JPEG header check that
// comes before any decode, decoding bytes into pixels and encoding pixels as PNG.
//
// Notes:
// - Decoding reads the header first and refuses a picture whose declared width or height is
//   above the caller's limit, so a small file cannot make a huge surface.
// - Only PNG and JPEG are decoded here: they are what downloaded pictures are.
// - Nothing here touches the graphics device; Texture::FromPicture uploads on the frame thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0, height = 0;
};

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows from the top

    bool empty() const { return width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4; }
    // PNG bytes of the picture. False, with the reason, when it cannot be encoded.
    bool EncodePng(std::string& out, std::string& error) const;
};

// The size a PNG or JPEG declares, from its first bytes only. False, with the reason, for
// anything else or a header cut short.
bool ReadPictureHeader(const uint8_t* data, size_t size, PictureHeader& out, std::string& error);

// Decodes a PNG or JPEG whose declared sides are both at most `maxSide`. False, with the
// reason (too large, not a picture, damaged), otherwise.
bool DecodePicture(const uint8_t* data, size_t size, int maxSide, RgbaPicture& out, std::string& error);

}  // namespace engine
