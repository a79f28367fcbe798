// The visual target of a dragged decoration, and what a hit or a miss does to the next one.
#include "characters/ImageExtension.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Graphic.h"
#include "gameplay/CupCake.h"
#include "gameplay/GameSound.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/ItemUser.h"
#include "gameplay/SizeFactor.h"
#include "gameplay/ThumbnailItem.h"

using namespace engine;

// Makes the target that the pulled item has to be released over: a copy of the silhouette template
// that takes the item's sprite, the panel's tag and a place chosen by panel. Without a valid
// panel, a template or a parent no target is made.
void GamePlayManager::OnSuccsessItemPulling(ItemUser& itemUser) {
    const int panel = currentPanelIndex_;
    if (panel < 0 || size_t(panel) >= panelParams.size() || !silhouetteTemplate) return;
    const PanelParams& params = panelParams[size_t(panel)];
    if (!params.setVisualSilhouette) return;

    Object* parent = nullptr;
    int index = -1;  // -1: after every child
    if (currentState != State::CakeBeforeOven) {
        parent = cupCake.get();
        // The plate's target goes in after the first child, so the rest of the cupcake is drawn
        // over it.
        if (panel == 2) index = 1;
    } else if (mixes.size() >= 5 && mixes[4] && mixes[4]->activeSelf()) {
        parent = mixes[4].get();
        index = 0;
    } else if (mixes.size() >= 4 && mixes[3]) {
        parent = mixes[3].get();
        index = 1;
    }
    if (!parent) return;
    // ThemeFor may give null, in which case the offset below stays zero.
    const PanelThemeParams* theme = params.ThemeFor(CharacterKind(characterKind));
    CupCake* cake = cupCake ? cupCake->GetComponent<CupCake>() : nullptr;

    Object* target = Object::Instantiate(*silhouetteTemplate.root(), parent);
    silhouetteClone = target;
    target->tag = params.categoryTag;
    if (index >= 0) target->SetSiblingIndex(index);
    Image* picture = target->GetComponent<Image>();
    if (picture && itemUser.ItemImage()) {
        picture->sprite = itemUser.ItemImage()->sprite;
        // The size has to be native before the pivot and the box are worked out, as the box is
        // measured from it.
        if (picture->sprite) picture->SetNativeSize();
    }
    // An item without a thumbnail counts as number 0; a number outside itemsOffset gets no offset.
    const int item = itemUser.thumbnailItem ? itemUser.thumbnailItem->ItemNumber() : 0;
    const Vec2 offset = theme && item >= 0 && size_t(item) < theme->itemsOffset.size() ? theme->itemsOffset[size_t(item)]
                                                                                         : Vec2{0, 0};
    Transform& t = target->transform;
    switch (panel) {
    case 0:
        // Hung by its top edge, so the offset says where the top of the picture goes.
        t.pivot = {0.5f, 1};
        t.anchoredPosition = offset;
        break;
    case 1:
    case 2:
        if (picture && picture->sprite) ImageExtension::SetNativePivot(*picture);
        if (cake) t.anchoredPosition = panel == 1 ? cake->CupStartAnchoredPosition : cake->PlateStartAnchoredPosition;
        break;
    case 3:
        // The frosting's own pivot, so the outline stands where the frosting will.
        t.pivot = cake && cake->frosting ? cake->frosting->transform().pivot : Vec2{0.5f, 0.5f};
        if (cake) t.anchoredPosition = cake->FrostingStartAnchoredPosition + offset;
        break;
    // Later panels keep the template's own pivot and position.
    default:
        break;
    }
    // The box grows about the picture's middle whatever the pivot. A picture 200 by 100 with pivot
    // (0.5, 1) and scale 1.5 gets a box of 300 by 150 at offset (0, -50).
    if (auto* box = target->GetComponent<BoxCollider2D>()) {
        const Vec2 size = t.size();
        box->size = size * float(coliderScaleByWrongAnswers);
        box->offset = {(0.5f - t.pivot.x) * size.x, (0.5f - t.pivot.y) * size.y};
    }
}

// Ends one pull: a hit marks the panel as used, and hit or miss sets the scale for the next
// target's box. The present target keeps the box it was made with.
void GamePlayManager::OnItemReleasing(ItemUser& itemUser) {
    const int panel = currentPanelIndex_;
    if (itemUser.IsInsideCol()) {
        // NextHint compares this with the current panel to decide when to point at the play
        // button.
        usedPanel_ = panel;
        coliderScaleByWrongAnswers = SizeFactor::AfterHit(coliderScaleByWrongAnswers);
        if (panel == 0) {
            GameSound::Play(GameSound::ForKind("MixtureReady_"));
            if (characterAnim) {
                if (characterKind == int(CharacterKind::Witch)) {
                    characterAnim->Talking();
                } else {
                    characterAnim->tilt = 4;
                    characterAnim->RotateAnim(0);
                    characterAnim->Smile();
                }
            }
        } else if (characterAnim) {
            characterAnim->Idol();
        }
    } else {
        coliderScaleByWrongAnswers = SizeFactor::AfterMiss(coliderScaleByWrongAnswers, MAX_COLIDER_SCALE);
    }
    // The target goes after a hit and a miss alike, since each pull makes a new one.
    if (panel >= 0 && size_t(panel) < panelParams.size() && panelParams[size_t(panel)].setVisualSilhouette &&
        silhouetteClone)
        Object::Destroy(silhouetteClone.get());
}
