// PNG bytes of an SDL surface, written by the image library into a growing buffer. Shared by
// the engine's picture types; game code never sees it.
#pragma once
#include <string>

struct SDL_Surface;

namespace engine::detail {

// False, with the reason, when the surface is null or cannot be encoded.
bool EncodeSurfacePng(SDL_Surface* surface, std::string& out, std::string& error);

}  // namespace engine::detail
