/*
 * Decides at the start of a drag whether it belongs to a thumbnail or to the scroll view, and
 * forwards the pulling gestures. A press finds the thumbnail, OnBeginDrag sets canDrag for the
 * rest of the gesture, and the release restores it.
 */
#include "gameplay/ContentTouchManager.h"

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/ui/UIRenderer.h"
#include "gameplay/ThumbnailItem.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ContentTouchManager);

void ContentTouchManager::Awake() { scrollRect_ = object()->GetComponent<ScrollRect>(); }

bool ContentTouchManager::PullsItem(Vec2 pressPosition, Vec2 position) {
    const float up = pressPosition.y - position.y;  // screen y grows downwards
    // Moving from (100, 500) to (110, 480) is 20 up and 10 sideways, so it pulls. An exact
    // diagonal pulls too.
    return up > 0 && up >= std::abs(position.x - pressPosition.x);
}

void ContentTouchManager::OnPointerDown(PointerEventData& e) {
    touchThumbnail.reset();
    isPointerDown = true;
    for (Graphic* g : UIRenderer::RaycastAll(e.position))
        if (auto* thumbnail = g->object()->GetComponentInParent<ThumbnailItem>()) {
            touchThumbnail = thumbnail;
            break;
        }
}

void ContentTouchManager::OnBeginDrag(PointerEventData& e) {
    if (!touchThumbnail || !PullsItem(e.pressPosition, e.position)) {
        // Keeps the later drag events away from the thumbnail until PointerUp sets the flag again.
        canDrag = false;
        return;
    }
    if (scrollRect_) scrollRect_->SetEnabled(false);
    touchThumbnail->OnBeginDrag(&e);
}

void ContentTouchManager::OnDrag(PointerEventData& e) {
    if (touchThumbnail && canDrag) touchThumbnail->OnDrag(&e);
}

void ContentTouchManager::OnEndDrag(PointerEventData& e) { EndDrag(&e); }

void ContentTouchManager::EndDrag(PointerEventData* e) {
    if (touchThumbnail && canDrag) touchThumbnail->OnEndDrag(e);
}

void ContentTouchManager::OnPointerUp(PointerEventData& e) { PointerUp(&e); }

void ContentTouchManager::PointerUp(PointerEventData* e) {
    isPointerDown = false;
    if (touchThumbnail && canDrag) {
        if (scrollRect_) scrollRect_->SetEnabled(true);
        touchThumbnail->OnPointerUp(e);
    } else {
        canDrag = true;
    }
}

void ContentTouchManager::Update() {
    // A release the event system never delivered here still ends the gesture.
    if (isPointerDown && !Input::PointerHeld()) {
        // PointerUp clears isPointerDown, so this runs once per press. The thumbnail receives a
        // null event here.
        PointerUp(nullptr);
        EndDrag(nullptr);
    }
}
