// An image whose picture depends on the theme being played: `spriteFormat` names it with {0}
// for the theme's character kind (e.g. "Art/GamePlay/kitchen_{0}"). Set when the object awakes;
// a theme without its picture keeps the one the image was made with, and says so in the log.
#pragma once
#include <string>

#include "engine/core/Fields.h"

class ThemePicture : public engine::Component {
    ENGINE_COMPONENT(ThemePicture)
public:
    std::string spriteFormat;
    template <class V>
    void Fields(V& v) {
        v("spriteFormat", spriteFormat);
    }

protected:
    void Awake() override;
};
