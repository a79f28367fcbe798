/*
 * Turns a forwarded gesture into one live item: a pull empties the thumbnail and makes the item,
 * moves are passed on to it, and the release fills the thumbnail and then lets the item finish.
 * The item reference is static, so all thumbnails share it and a pull made while an item is out
 * goes to that item. Instantiate has to supply the template before a pull can make anything.
 */
#include "gameplay/ThumbnailItem.h"

#include "gameplay/GameSound.h"
#include "gameplay/ItemUser.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ThumbnailItem);

void ThumbnailItem::Instantiate(int itemNumber, const Template& itemUserTemplate, SpriteAtlasPtr atlas,
                                Vec2 witchDropsOffset, int itemsAmount) {
    itemNumber_ = itemNumber;
    itemUserTemplate_ = itemUserTemplate;
    atlas_ = std::move(atlas);
    witchDropsOffset_ = witchDropsOffset;
    itemsAmount_ = itemsAmount;
}

void ThumbnailItem::Start() { FindParts(); }

// Looks up only what is still unset, so it can be called repeatedly; the drag and Appear do so in
// case they run before Start. The nearest ancestor tagged "Table" is taken.
void ThumbnailItem::FindParts() {
    if (!graphic_) graphic_ = object()->GetComponent<Graphic>();
    if (!animator_) animator_ = object()->GetComponent<engine::Animator>();
    if (!gameScreen_)
        for (Object* o = object()->parent(); o; o = o->parent())
            if (o->tag == "Table") {
                gameScreen_ = o;
                break;
            }
}

void ThumbnailItem::OnBeginDrag(PointerEventData* e) {
    FindParts();
    isDragged = true;
    if (graphic_) graphic_->SetEnabled(false);
    if (image) image->SetEnabled(false);
    if (!itemUser && itemUserTemplate_ && gameScreen_) {
        Object* copy = Object::Instantiate(*itemUserTemplate_.root(), gameScreen_.get());
        copy->transform.SetPosition(object()->transform.position());
        itemUser = copy->GetComponent<ItemUser>();
        // Set before OnBeginDrag is forwarded, because an item reads its number and variant count
        // from its thumbnail there.
        if (itemUser) itemUser->thumbnailItem = this;
    }
    if (itemUser) itemUser->OnBeginDrag(e);
}

void ThumbnailItem::OnDrag(PointerEventData* e) {
    if (itemUser) itemUser->OnDrag(e);
}

void ThumbnailItem::OnEndDrag(PointerEventData* e) {
    if (itemUser) itemUser->OnEndDrag(e);
}

void ThumbnailItem::OnPointerUp(PointerEventData* e) {
    // A release without a preceding OnBeginDrag is a tap and only plays the click.
    if (isDragged) {
        GameSound::Stop(0);
        if (itemUser) {
            // The thumbnail is filled before the item handles its release, so the item's code
            // already finds it shown. The appear sound is kept for an item let go away from its
            // target.
            if (needToAppearAfterRelease) {
                if (!itemUser->IsInsideCol()) GameSound::Play(appearSoundName, 0.3f, 1.4f);
                Appear();
            }
            ItemUser* user = itemUser.get();
            user->OnPointerUp(e);
        }
    } else {
        GameSound::Play(clickSoundName);
        if (animator_) animator_->SetTrigger("click");
    }
    isDragged = false;
}

void ThumbnailItem::Appear() {
    FindParts();
    if (graphic_) graphic_->SetEnabled(true);
    // An image without a sprite stays disabled.
    if (image && image->sprite) image->SetEnabled(true);
    if (animator_) animator_->SetTrigger("appear");
}
