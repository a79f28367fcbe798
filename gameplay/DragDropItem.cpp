/*
 * Lets a decoration be picked up again, and either settles it back on the cupcake or drops it. A
 * drag takes it out of the cupcake to the screen object, the trigger callbacks keep isInsideCol up
 * to date meanwhile, and the end of the drag reads that flag. Start must have found the parents
 * first, as both ends of the drag use them.
 */
#include "gameplay/DragDropItem.h"

#include "engine/anim/Tween.h"
#include "engine/physics2d/Collider2D.h"
#include "gameplay/CupCake.h"
#include "gameplay/GameSound.h"
#include "gameplay/PointerSpace.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DragDropItem);

void DragDropItem::Start() {
    character_ = object()->parent();
    screen_ = character_ ? character_->parent() : nullptr;
}

void DragDropItem::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    Transform& t = transform();
    const Vec3 keep = t.position();
    t.pivot = PointerSpace::NormalisedInRect(*object(), e.position);
    t.SetPosition(keep);
    // The box is centred under the finger on the picture's lower edge: with height 100 and pivot y
    // 0.75 the offset is -75.
    if (auto* box = object()->GetComponent<BoxCollider2D>()) box->offset = {0, -(t.size().y * t.pivot.y)};
    t.SetPosition(PointerSpace::ToWorld(*object(), e.position));
    // Read before the change of parent, which would lose the old drawing order.
    siblingIndex = object()->GetSiblingIndex();
    if (screen_) object()->SetParent(screen_.get(), true);
}

void DragDropItem::OnDrag(PointerEventData& e) { transform().SetPosition(PointerSpace::ToWorld(*object(), e.position)); }

void DragDropItem::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (isInsideCol && character_) {
        object()->SetParent(character_.get(), true);
        object()->SetSiblingIndex(siblingIndex);
        if (auto* cake = character_->GetComponent<CupCake>()) cake->SettleOnTop(*object());
    } else {
        DropDown();
    }
}

void DragDropItem::OnPointerClick(PointerEventData&) {
    // A click that arrives while the drag is still on must not drop the item.
    if (!dragging_) DropDown();
}

void DragDropItem::DropDown() {
    TweenOptions fall = TweenOptions::Over(1, Ease::BackIn);
    fall.speed = speed;
    Tweens::MoveBy(object(), {0, -4000, 0}, fall);
    GameSound::Play("ItemDraggedOutofScreen");
    Object::Destroy(object(), 1);
    // The component goes at once, so the falling picture can't be dragged or tapped again; the
    // tween belongs to the object and carries on.
    Object::Destroy(this);
}

void DragDropItem::OnTriggerStay2D(Collider2D& other) {
    if (other.object()->tag == "DropArea") isInsideCol = true;
}

void DragDropItem::OnTriggerExit2D(Collider2D& other) {
    if (other.object()->tag == "DropArea") isInsideCol = false;
}
