/*
 * Swaps an image's sprite once, on waking, for the one whose path is spriteFormat filled with the
 * character index; without an Image or a format it leaves things as they are, unlogged.
 */
#include "gameplay/ThemePicture.h"

#include "characters/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Graphic.h"
#include "gameplay/GameFormat.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ThemePicture);

void ThemePicture::Awake() {
    auto* image = object()->GetComponent<Image>();
    if (!image || spriteFormat.empty()) return;
    const std::string path = GameFormat(spriteFormat, {CharacterUtils::CharacterIndex()});
    if (SpritePtr sprite = Resources::LoadSprite(path)) image->sprite = sprite;
    else Log::Warning("ThemePicture: no picture [" + path + "]; the default one is kept");
}
