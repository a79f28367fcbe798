/*
 * Turns a dragged cup, plate or frosting into the matching picture of a cupcake. The begin of the
 * drag loads the large sprite, and the release copies it to the image chosen by Piece and moves
 * that image into place. The subclasses supply the target image, the thumbnail slot and the pivot
 * rule, so the sequence itself lives in CakePiece.
 */
#include "gameplay/CakePiece.h"

#include <cmath>

#include "characters/ImageExtension.h"
#include "engine/anim/Tween.h"
#include "engine/io/Resources.h"
#include "gameplay/GameFormat.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/ThumbnailItem.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Cup);
ENGINE_REGISTER_COMPONENT(Plate);
ENGINE_REGISTER_COMPONENT(Frosting);

void CakePiece::OnBeginDrag(PointerEventData* e) {
    if (Image* picture = ItemImage()) {
        picture->sprite = Resources::LoadSprite(GameFormat(resourcesPath, {GamePlayManager::characterKind, ItemNumber()}));
        if (picture->sprite) picture->SetNativeSize();
    }
    AfterSpriteLoaded();
    ItemUser::OnBeginDrag(e);
}

void Plate::AfterSpriteLoaded() {
    Object* parent = object()->parent();
    const int index = object()->GetSiblingIndex();
    // A plate that comes first has no neighbour to slip into and stays where it is.
    if (!parent || index < 1) return;
    if (Object* before = parent->GetChild(index - 1)) {
        object()->SetParent(before, true);
        object()->SetSiblingIndex(1);
    }
}

void CakePiece::OnPointerUp(PointerEventData* e) {
    CupCake* cake = silhouette ? silhouette->GetComponentInParent<CupCake>() : nullptr;
    if (IsInsideCol() && silhouette && cake && ItemImage()) {
        PlayUseSound();
        const Vec3 p = silhouette->transform.localPosition();
        const Vec2 targetSize = silhouette->transform.size();
        if (Image* piece = Piece(*cake).get()) {
            piece->sprite = ItemImage()->sprite;
            if (piece->sprite) {
                piece->SetNativeSize();
                if (UsesSpritePivot()) ImageExtension::SetNativePivot(*piece);
            }
            piece->SetEnabled(true);
            Transform& t = piece->transform();
            t.SetPosition(transform().position());
            if (UsesSpritePivot()) {
                const Vec2 size = t.size();
                // SetPosition put the pivot on the item's position; this puts the centre there. A
                // pivot of (0.5, 0) on an 80 high piece shifts it by 40 in y.
                t.anchoredPosition = t.anchoredPosition - Vec2{(0.5f - t.pivot.x) * size.x, (0.5f - t.pivot.y) * size.y};
            }
            const Vec3 now = t.localPosition();
            // Within half the target's size on both axes the piece is placed directly, otherwise
            // it slides. For a target 200 wide, 80 off in x jumps and 120 slides.
            if (std::abs(now.x - p.x) > targetSize.x / 2 || std::abs(now.y - p.y) > targetSize.y / 2) {
                TweenOptions snap = TweenOptions::Over(1, Ease::Linear);
                snap.isLocal = true;
                snap.speed = snapSpeed;
                Tweens::MoveTo(piece->object(), p, snap);
            } else {
                t.SetLocalPosition(p);
            }
        }
        HandBack(LastUsed());
    }
    ItemUser::OnPointerUp(e);
}
