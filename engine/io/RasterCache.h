// SVG pictures rasterised at a pixel size, kept as PNG files in the data folder's
// Cache/Rasters so that a later start decodes a PNG instead of rasterising again.
//
// An entry is named by a 64-bit FNV-1a hash of the SVG file's bytes, their count and the
// raster size asked for (0x0: the SVG's own size), so a changed picture gets a new entry.
// Entries are written under a name of the process's own and renamed into place; the first
// use of a folder in a run deletes the temporary files of processes that have gone.
//
// An entry is trusted only as a PNG of the size its raster has: the asked size, or for the
// SVG's own size the width and height its root element gives in pixels (an SVG that gives
// them otherwise is rasterised every time, not kept). The header is checked before any
// decoding, so an entry of another size or kind, cut short or not a picture at all is
// refused without its pixels being decoded: logged once, deleted and made again. A cache
// folder that cannot be written means no caching (logged once). Any thread.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace engine {

class RasterCache {
public:
    // The SVG file rasterised at w × h (0 × 0: its own size), from the cache when it holds it.
    // Null, with SDL_image's error set, when the file cannot be read or rasterised.
    static SDL_Surface* Rasterise(const std::string& svgFile, int w, int h);
    // The folder in use: "<persistent data>/Cache/Rasters".
    static std::string Folder();
    // Pictures read from the cache and pictures rasterised, since the start.
    static int hits();
    static int misses();
    static uint64_t Hash(const void* data, size_t size);
};

}  // namespace engine
