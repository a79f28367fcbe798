/*
 * Encodes a surface as PNG straight into a string, through an SDL_RWops whose callbacks append to
 * it, so no file is involved.
 */
#include "engine/io/SurfacePng.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace engine::detail {

bool EncodeSurfacePng(SDL_Surface* surface, std::string& out, std::string& error) {
    SDL_RWops* memory = surface ? SDL_AllocRW() : nullptr;
    if (!memory) {
        error = SDL_GetError();
        return false;
    }
    out.clear();
    memory->hidden.unknown.data1 = &out;
    memory->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    // The buffer only grows at its end: a seek ignores its arguments and answers the current
    // length.
    memory->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
        return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    memory->size = [](SDL_RWops* rw) -> Sint64 {
        return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    memory->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    memory->close = [](SDL_RWops*) { return 0; };
    // The 0 stops the library from closing the stream, leaving SDL_FreeRW below to release it on
    // both outcomes.
    const bool ok = IMG_SavePNG_RW(surface, memory, 0) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeRW(memory);
    return ok;
}

}  // namespace engine::detail
