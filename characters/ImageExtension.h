// Helpers for UI images.
#pragma once

namespace engine {
class Image;
}

class ImageExtension {
public:
    // Puts the image's pivot where its sprite's own pivot is, normalised to the sprite's
    // rectangle, so a part resized to native size stays anchored where its artwork expects.
    // An image without a sprite is logged and left as it was.
    static void SetNativePivot(engine::Image& image);
};
