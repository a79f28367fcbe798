// A character drawn with UI images (see CharacterFace.h): frame swaps resize the part to its
// sprite and move its pivot to the sprite's.
#pragma once
#include "characters/CharacterFace.h"

class Character : public CharacterFace<engine::Image> {
    ENGINE_COMPONENT(Character)
};
