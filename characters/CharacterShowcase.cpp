/*
 * Works from Update: the first call sets the characters below this object idling, and each call
 * lets Arrange compare the container's size with the last one it handled, so a resize places the
 * boxes anew. A click takes a separate path: it walks up from the object hit to its Character,
 * saves that character's index and asks for the game scene.
 */
#include "characters/CharacterShowcase.h"

#include <algorithm>

#include "characters/Character.h"
#include "characters/CharacterUtils.h"
#include "engine/io/Prefs.h"
#include "frame/Constants.h"
#include "frame/ScreenLoader.h"
#include "sound/SoundManager.h"
#include "engine/core/Object.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CharacterShowcase);

void CharacterShowcase::Update() {
    // In Update rather than Start: every character has run its own Start by now.
    if (!idling_) {
        idling_ = true;
        for (Character* c : object()->GetComponentsInChildren<Character>()) c->Idol();
    }
    Arrange();
}

void CharacterShowcase::Arrange() {
    const Vec2 size = transform().size();
    if (size.x == arrangedFor_.x && size.y == arrangedFor_.y) return;
    arrangedFor_ = size;
    const auto& boxes = object()->children();
    const int count = int(boxes.size());
    if (count == 0 || boxSize.x <= 0 || boxSize.y <= 0) return;

    // Five boxes put (5 + 1) / 2 = 3 in the top row. In a 1080 × 1920 container with 320 × 480
    // boxes, one row allows min(0.675, 4) = 0.675 and two rows min(1.125, 2) = 1.125, so two rows
    // win; a tie keeps one row.
    const int perTopRow = (count + 1) / 2;
    const float oneRow = std::min(size.x / float(count) / boxSize.x, size.y / boxSize.y);
    const float twoRows = std::min(size.x / float(perTopRow) / boxSize.x, size.y / 2 / boxSize.y);
    rows_ = count > 1 && twoRows > oneRow ? 2 : 1;
    const float scale = std::min(rows_ == 2 ? twoRows : oneRow, maxScale);

    for (int i = 0; i < count; ++i) {
        Transform& box = boxes[size_t(i)]->transform;
        Vec2 anchor;
        if (rows_ == 1) {
            anchor = {(float(i) + 0.5f) / float(count), 0.5f};
        } else {
            const bool top = i < perTopRow;
            const int inRow = top ? perTopRow : count - perTopRow;
            const int column = top ? i : i - perTopRow;
            anchor = {(float(column) + 0.5f) / float(inRow), top ? 0.75f : 0.25f};
        }
        // Both anchors meet at the centre of the box's cell, so sizeDelta is the box's own size
        // and the scale alone fits it.
        box.anchorMin = box.anchorMax = anchor;
        box.pivot = {0.5f, 0.5f};
        box.anchoredPosition = {0, 0};
        box.sizeDelta = boxSize;
        box.localScale = {scale, scale, 1};
    }
}

void CharacterShowcase::OnPointerClick(PointerEventData& e) {
    Object* hit = e.hit.get();
    Character* character = hit ? hit->GetComponentInParent<Character>() : nullptr;
    // A tap during a load is dropped, so it neither changes the stored choice nor asks for a
    // second scene change.
    if (!character || MeboCore::ScreenLoader::IsLoadingScreen) return;
    character->Talking();
    engine::Prefs::SetInt(CharacterUtils::CHARACTER_INDEX_KEY, character->characterIndex);
    MeboCore::SoundManager* sounds = MeboCore::SoundManager::instance;
    if (sounds) sounds->Play("Select_" + std::to_string(character->characterIndex));
    if (MeboCore::ScreenLoader::instance)
        MeboCore::ScreenLoader::instance->MoveToScene(MeboCore::GameScenes::GamePlay,
                                                      MeboCore::ScreenTransitionDirection::Right, 0.5f,
                                                      MeboCore::ScreenTransition::Slide);
}
