#include "characters/ImageExtension.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

void ImageExtension::SetNativePivot(engine::Image& image) {
    if (!image.sprite) {
        engine::Log::Error("SetNativePivot: no sprite on image [" + image.object()->name + "]");
        return;
    }
    // Sprites keep their pivot already divided by the size of their rectangle.
    image.transform().pivot = image.sprite->pivot;
}
