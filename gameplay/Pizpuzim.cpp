/*
 * Dresses the pulled item in a picture, lifts it above the finger and, on release over the drop
 * area, leaves a copy behind. OnBeginDrag picks the sprite, and contact with the target supplies
 * dropArea, which OnPointerUp needs besides the contact flag. The pulled item serves as the
 * template for the copy, so the base class handles the release last.
 */
#include "gameplay/Pizpuzim.h"

#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "gameplay/CupCake.h"
#include "gameplay/DragDropItem.h"
#include "gameplay/GameFormat.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/ThumbnailItem.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Pizpuzim);

void Pizpuzim::OnBeginDrag(PointerEventData* e) {
    SpriteAtlasPtr atlas = Resources::LoadAtlas(GameFormat(resourcesPath, {GamePlayManager::characterKind}));
    const int amount = thumbnailItem ? thumbnailItem->ItemsAmount() : 1;
    SpritePtr sprite;
    if (amount <= 1) {
        if (atlas) sprite = atlas->GetSprite(GameFormat(oneItemName, {ItemNumber()}));
        // An item with a single picture gets its variety from being mirrored about half the time.
        // When the atlas or sprite is missing, the item keeps the picture it has.
        if (Random::Range(0, 100) < 50) transform().localEulerY = 180;
    } else if (atlas) {
        sprite = atlas->GetSprite(GameFormat(manyItemName, {ItemNumber(), Random::Range(0, amount)}));
    }
    if (Image* picture = ItemImage(); picture && sprite) {
        picture->sprite = sprite;
        picture->SetNativeSize();
    }
    ItemUser::OnBeginDrag(e);
}

void Pizpuzim::SetPosition() {
    ItemUser::SetPosition();
    // Seen above the finger rather than under it.
    transform().SetLocalPosition(transform().localPosition() + Vec3{0, 200, 0});
}

void Pizpuzim::OnPointerUp(PointerEventData* e) {
    if (IsInsideCol() && dropArea && dropArea->parent()) {
        PlayUseSound();
        // The copy becomes a sibling of the drop area and takes the item's world position, so it
        // stays where it was let go.
        Object* copy = Object::Instantiate(*object(), dropArea->parent());
        copy->transform.SetPosition(transform().position());
        copy->transform.localRotation = transform().localRotation;
        copy->transform.localEulerY = transform().localEulerY;
        copy->transform.localScale = {1, 1, 1};
        copy->transform.pivot = transform().pivot;
        // Without this the copy would still carry the pulled item's behaviour beside the
        // DragDropItem added below.
        if (auto* own = copy->GetComponent<Pizpuzim>()) Object::Destroy(own);
        if (auto* cake = dropArea->parent()->GetComponent<CupCake>()) cake->SettleOnTop(*copy);
        auto* movable = copy->AddComponent<DragDropItem>();
        movable->transition = Transition::None;
        if (auto* picture = copy->GetComponent<Image>()) picture->raycastTarget = true;
        // Using a different thumbnail brings the previous one back if it is hidden; using the same
        // one again leaves it alone.
        if (lastUsedThumbnailItem && lastUsedThumbnailItem.get() != thumbnailItem.get() &&
            !lastUsedThumbnailItem->IsShown())
            lastUsedThumbnailItem->Appear();
        lastUsedThumbnailItem = thumbnailItem;
    }
    ItemUser::OnPointerUp(e);
}
