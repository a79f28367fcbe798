// A character drawn with sprite renderers (see CharacterFace.h): frame swaps only change the
// part's sprite.
#pragma once
#include "characters/CharacterFace.h"

class CharacterSpriteRenderer : public CharacterFace<engine::SpriteRenderer> {
    ENGINE_COMPONENT(CharacterSpriteRenderer)
};
