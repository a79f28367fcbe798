/*
 * Copies SDL's base path into a string, frees SDL's buffer and trims trailing slashes, keeping a
 * lone "/".
 */
#include "engine/platform/BasePath.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

namespace engine {

std::string ExecutableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir = base;
    SDL_free(base);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace engine
