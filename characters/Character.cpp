/*
 * Registers Character as a component; its behaviour comes from CharacterFace.
 */
#include "characters/Character.h"

ENGINE_REGISTER_COMPONENT(Character);
