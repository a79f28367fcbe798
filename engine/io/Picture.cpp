/*
 * Reads the size a PNG or JPEG declares, decodes such bytes into tightly packed RGBA rows, and
 * encodes those rows as PNG. DecodePicture goes through ReadPictureHeader first, so the side limit
 * is applied before SDL_image allocates anything, and it compares the decoded size with the header
 * afterwards. The functions keep no state between calls; failures come back as false with a text
 * in `error`.
 */
#include "engine/io/Picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace engine {

namespace {

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t BigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// The caller has already matched the 8 signature bytes. The 24 bytes needed are those 8, then 4
// each for chunk length, type, width and height, which puts the type at 12, the width at 16 and
// the height at 20.
bool ReadPngHeader(const uint8_t* data, size_t size, PictureHeader& out, std::string& error) {
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "PNG header cut short or damaged";
        return false;
    }
    const uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
    // The upper bound is PNG's own limit and also keeps the casts to int below from turning
    // negative.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        error = "PNG header declares an impossible size";
        return false;
    }
    out = {PictureHeader::Format::Png, int(w), int(h)};
    return true;
}

// Walks the marker segments from just after the two-byte start marker until a frame header gives
// the size. Every path through the loop moves `at` forward or leaves, so damaged data cannot make
// it spin.
bool ReadJpegHeader(const uint8_t* data, size_t size, PictureHeader& out, std::string& error) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) break;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // These markers stand alone with no length field; reading one would take the next marker's
        // bytes for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, hence the minimum of 2 here and
        // the `2 + length` step below: a segment at 2 with length 16 puts the next marker at 20.
        const uint32_t length = BigEndian16(data + at + 2);
        if (length < 2) break;
        // C4, C8 and CC lie inside the frame range but are tables or reserved, so they carry no
        // picture size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The loop guarantees only 4 bytes. Marker, length and one precision byte take 5, then
            // height and width take 2 each, which makes 9; height comes before width.
            if (at + 9 > size) break;
            const int h = int(BigEndian16(data + at + 5)), w = int(BigEndian16(data + at + 7));
            if (w == 0 || h == 0) {
                error = "JPEG header declares an impossible size";
                return false;
            }
            out = {PictureHeader::Format::Jpeg, w, h};
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // end or scan data before any frame header
        // A length that runs past the end is not read: the loop condition fails and the header
        // counts as cut short.
        at += 2 + length;
    }
    error = "JPEG header cut short or damaged";
    return false;
}

}  // namespace

bool ReadPictureHeader(const uint8_t* data, size_t size, PictureHeader& out, std::string& error) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return ReadPngHeader(data, size, out, error);
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ReadJpegHeader(data, size, out, error);
    error = size == 0 ? "no bytes" : "not a PNG or JPEG picture";
    return false;
}

bool DecodePicture(const uint8_t* data, size_t size, int maxSide, RgbaPicture& out, std::string& error) {
    // Cleared first, so every failure below leaves the caller with an empty picture.
    out = {};
    PictureHeader header;
    if (!ReadPictureHeader(data, size, header, error)) return false;
    if (header.width > maxSide || header.height > maxSide) {
        error = "picture of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                " is too large (at most " + std::to_string(maxSide) + " on a side)";
        return false;
    }
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (size > size_t(INT32_MAX)) {
        error = "picture file too large";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    // The 1 hands `rw` over to SDL_image, which closes it on failure too. The RWops only points at
    // `data`, which must stay valid until this call returns.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = std::string("damaged picture: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    // The limit was checked against the header alone, so pixels of another size must not get past
    // it.
    if (rgba->w != header.width || rgba->h != header.height) {
        SDL_FreeSurface(rgba);
        error = "picture decoded to another size than its header declares";
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t row = size_t(rgba->w) * 4;
    out.rgba.resize(row * size_t(rgba->h));
    // Copied row by row because a surface's pitch may be wider than its pixels: 3 pixels need 12
    // bytes, whatever the pitch is.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * row, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    return true;
}

bool RgbaPicture::EncodePng(std::string& out, std::string& error) const {
    if (empty()) {
        error = "the picture holds no pixels";
        return false;
    }
    // The surface borrows the pixels of `rgba` without copying or owning them; saving only reads
    // them, which is why the const_cast is acceptable.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* memory = SDL_AllocRW();
    bool ok = false;
    if (surface && memory) {
        // A growing buffer behind the RWops: SDL_image writes the PNG through it.
        out.clear();
        memory->hidden.unknown.data1 = &out;
        memory->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
            static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
            return count;
        };
        // The buffer only grows at its end, so each seek ignores its arguments and reports the
        // current size as the position.
        memory->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
            return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
        };
        memory->size = [](SDL_RWops* rw) -> Sint64 {
            return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
        };
        memory->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        memory->close = [](SDL_RWops*) { return 0; };
        // The 0 leaves `memory` open, so the SDL_FreeRW below is the one place that releases it.
        // After a failure `out` may hold part of a PNG.
        ok = IMG_SavePNG_RW(surface, memory, 0) == 0;
        if (!ok) error = IMG_GetError();
    } else {
        error = SDL_GetError();
    }
    if (memory) SDL_FreeRW(memory);
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
