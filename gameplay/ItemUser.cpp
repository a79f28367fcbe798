/*
 * Makes a dragged item follow the pointer and tells its thumbnail whether to reappear. OnBeginDrag
 * starts a routine that moves the item every frame until OnEndDrag stops it, which is why OnDrag
 * is empty. The trigger callbacks keep track of contact with the target, and release ends the
 * item's life.
 */
#include "gameplay/ItemUser.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Input.h"
#include "gameplay/GameSound.h"
#include "gameplay/PointerSpace.h"
#include "gameplay/ThumbnailItem.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ItemUser);

void ItemUser::Awake() { itemImage_ = object()->GetComponent<Image>(); }

int ItemUser::ItemNumber() const { return thumbnailItem ? thumbnailItem->ItemNumber() : 0; }

void ItemUser::OnBeginDrag(PointerEventData*) {
    SetPosition();
    PlaySelectSound();
    sync_ = StartRoutine(SyncPosition());
    if (OnSuccsessItemPulling.HasListeners()) OnSuccsessItemPulling.Raise(*this);
}

void ItemUser::PlaySelectSound() { GameSound::Play(selectSoundName); }

void ItemUser::OnDrag(PointerEventData*) {}

void ItemUser::OnEndDrag(PointerEventData*) { sync_.Stop(); }

void ItemUser::SetPosition() { transform().SetPosition(PointerSpace::ToWorld(*object(), Input::pointerPosition())); }

void ItemUser::OnPointerUp(PointerEventData*) {
    // Listeners are told first, while the item still exists.
    if (OnItemReleasing.HasListeners()) OnItemReleasing.Raise(*this);
    Object::Destroy(object());
}

Routine ItemUser::SyncPosition() {
    for (;;) {
        SetPosition();
        co_await EndOfFrame();
    }
}

void ItemUser::SetImageAlpha(Image& image, float alpha) { image.color.a = std::clamp(alpha, 0.f, 1.f); }

void ItemUser::PlayUseSound() {
    if (useSoundsNames.empty()) return;
    const size_t pick = useSoundsNames.size() == 1 ? 0 : size_t(Random::Range(0, int(useSoundsNames.size())));
    GameSound::Play(useSoundsNames[pick]);
}

void ItemUser::HandBack(Ref<ThumbnailItem>& lastUsed) {
    // The thumbnail used before comes back unless it is this item's own; then this one is
    // remembered in its place.
    if (lastUsed && lastUsed.get() != thumbnailItem.get()) lastUsed->Appear();
    lastUsed = thumbnailItem;
}

void ItemUser::OnTriggerStay2D(Collider2D& other) {
    const std::string_view tag = TargetTag();
    // Stay events repeat during a contact, so the flag lets TargetTouched run once per entry.
    if (isInsideCol_ || tag.empty() || other.object()->tag != tag) return;
    isInsideCol_ = true;
    TargetTouched(*other.object());
    if (thumbnailItem && KeepsThumbnailEmpty()) thumbnailItem->needToAppearAfterRelease = false;
}

void ItemUser::OnTriggerExit2D(Collider2D& other) {
    const std::string_view tag = TargetTag();
    if (tag.empty() || other.object()->tag != tag) return;
    // Leaving the target allows a new touch and lets the thumbnail reappear after release.
    isInsideCol_ = false;
    if (thumbnailItem && KeepsThumbnailEmpty()) thumbnailItem->needToAppearAfterRelease = true;
}
