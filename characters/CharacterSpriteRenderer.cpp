/*
 * Registers the sprite-renderer character, whose behaviour comes from the CharacterFace template.
 */
#include "characters/CharacterSpriteRenderer.h"

ENGINE_REGISTER_COMPONENT(CharacterSpriteRenderer);
