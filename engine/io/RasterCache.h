// SVG pictures rasterised at a pixel size, kept as PNG files in the data folder's
// Cache/Rasters so that a later start decodes a PNG instead of rasterising again.
//
// An entry is named by a 64-bit FNV-1a hash of the SVG file's bytes, their count and the
// raster size, so a changed picture gets a new entry. Entries are written under a name of
// the process's own and renamed into place; the first use of a folder in a run deletes the
// temporary files of processes that have gone. An entry that does not decode to its size is
// logged, removed and made again; a cache folder that cannot be written means no caching
// (logged once). Any thread.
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
