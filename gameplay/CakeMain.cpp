/*
 * Applies a flavour to the batter when its item is released over the target. The begin of the drag
 * copies the thumbnail's sprite and remembers its clean name. On release a zero drop offset raises
 * the mixture event at once; any other offset spawns a WitchDropAnimator, which plays a timed pour
 * and raises the same event itself. Both paths end in the static event, so listeners need not know
 * which one ran.
 */
#include "gameplay/CakeMain.h"

#include "engine/anim/Tween.h"
#include "gameplay/ThumbnailItem.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CakeMain);
ENGINE_REGISTER_COMPONENT(WitchDropAnimator);

namespace {

void ShowAtNativeSize(Image& image, SpritePtr sprite) {
    // A null sprite is still assigned, but the image then keeps its previous size.
    image.sprite = std::move(sprite);
    if (image.sprite) image.SetNativeSize();
}

std::string WithoutClone(std::string name) {
    // Removes each copy of the seven-character suffix, so "Mint(Clone)(Clone)" becomes "Mint". The
    // result serves as the base of the atlas lookups in WitchDropAnimator.
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
    return name;
}

}  // namespace

void CakeMain::TriggerNeedToChangeMixture(int itemId) {
    if (OnNeedToChangeMixture.HasListeners()) OnNeedToChangeMixture.Raise(itemId);
}

void CakeMain::OnBeginDrag(PointerEventData* e) {
    if (ItemImage() && thumbnailItem && thumbnailItem->image) {
        SpritePtr sprite = thumbnailItem->image->sprite;
        thumbnailName = sprite ? WithoutClone(sprite->name) : std::string();
        ShowAtNativeSize(*ItemImage(), sprite);
    }
    ItemUser::OnBeginDrag(e);
}

void CakeMain::OnPointerUp(PointerEventData* e) {
    if (IsInsideCol() && thumbnailItem) {
        PlayUseSound();
        const Vec2 offset = thumbnailItem->WitchDropsOffset();
        if (offset.x == 0 && offset.y == 0) {
            TriggerNeedToChangeMixture(ItemNumber());
        } else if (dropAnimatorTemplate && silhouetteTrasform) {
            // The bottle becomes a sibling of the dragged item, not its child, so it does not
            // follow what happens to the item after release.
            Object* drop = Object::Instantiate(*dropAnimatorTemplate.root(), object()->parent());
            drop->transform.SetPosition(silhouetteTrasform->transform.position());
            drop->transform.localRotation = 0;
            const Vec2 pivot = drop->transform.pivot, size = silhouetteTrasform->transform.size();
            const Vec3 p = drop->transform.localPosition();
            // Shifts the bottle by its pivot, measured in target sizes. A pivot of (0.5, 1) gives
            // no shift; (1, 1) on a target 100 wide moves it 100 along x.
            drop->transform.SetLocalPosition(
                p + Vec3{(pivot.x - 0.5f) * 2 * size.x, (pivot.y - 1) * 2 * size.y, 0});
            if (auto* animator = drop->GetComponent<WitchDropAnimator>())
                animator->Initialize(ItemNumber(), thumbnailName, thumbnailItem->Atlas(), offset);
        }
        // The slot is static, so all CakeMain items share one record of the last used thumbnail.
        HandBack(lastUsedThumbnailItem);
    }
    ItemUser::OnPointerUp(e);
}

void WitchDropAnimator::Initialize(int id, const std::string& name, SpriteAtlasPtr atlas, Vec2 dropsOffset) {
    itemId = id;
    thumbnailName = name;
    thumbnailAtlas = std::move(atlas);
    witchDropsOffset = dropsOffset;
}

void WitchDropAnimator::Start() {
    image = object()->GetComponent<Image>();
    // Relies on Initialize having stored the atlas and the name before Start runs.
    if (image && thumbnailAtlas) ShowAtNativeSize(*image, thumbnailAtlas->GetSprite(thumbnailName));
    StartRoutine(AnimateWitchDrop());
}

Routine WitchDropAnimator::AnimateWitchDrop() {
    // Measured before the sprite is swapped, because the correction below needs the old height.
    const float height = image ? image->transform().size().y : 0;
    TweenOptions turn = TweenOptions::Over(0.3f, Ease::Linear);
    turn.isLocal = true;
    Tweens::RotateTo(object(), 90, turn);
    co_await Wait(0.3);

    if (image && thumbnailAtlas)
        if (SpritePtr pouring = thumbnailAtlas->GetSprite(thumbnailName + "_01")) {
            ShowAtNativeSize(*image, pouring);
            // Holds old height minus new: going from 200 to 170 moves the bottle 30 along x,
            // making up for the shorter picture.
            const float grown = height - image->transform().size().y;
            transform().SetLocalPosition(transform().localPosition() + Vec3{grown, 0, 0});
        }
    co_await Wait(0.1);

    Ref<Object> drop;
    if (dropTemplate) {
        drop = Object::Instantiate(*dropTemplate.root(), object());
        drop->transform.localRotation = -90;  // upright on screen while the bottle lies turned
        // At the bottle's mouth, which the offset gives in the upright bottle's own frame.
        drop->transform.SetLocalPosition({witchDropsOffset.x, witchDropsOffset.y, 0});
        if (auto* picture = drop->GetComponent<Image>(); picture && thumbnailAtlas)
            ShowAtNativeSize(*picture, thumbnailAtlas->GetSprite(thumbnailName + "_drop1"));
        TweenOptions stretch = TweenOptions::Over(0.3f, Ease::Linear);
        stretch.isLocal = true;
        const Vec3 s = drop->transform.localScale;
        Tweens::ScaleTo(drop.get(), {s.x, 2, s.z}, stretch);
        TweenOptions fall = TweenOptions::Over(0.3f, Ease::Linear);
        // The fall starts at 0.2 s and takes 0.3 s, so it ends with the 0.5 s wait below, and
        // overlaps the last 0.1 s of the stretch.
        fall.delay = 0.2f;
        fall.isLocal = true;
        // Down on screen is along -x of the bottle, which lies turned by 90 degrees.
        Tweens::MoveBy(drop.get(), {-170, 0, 0}, fall);
    }
    co_await Wait(0.5);
    if (drop) Object::Destroy(drop.get(), 0.1f);
    // The waits put the recolouring about 0.9 s after the start, and the bottle goes 0.5 s later.
    // The timing is the same without a drop template.
    CakeMain::TriggerNeedToChangeMixture(itemId);
    co_await Wait(0.5);
    Object::Destroy(object());
}
