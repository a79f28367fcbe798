/*
 * Takes two snapshots of position: the first call also keeps the screen object, and the second,
 * which measures against that object, does nothing without it.
 */
#include "gameplay/CupCake.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CupCake);

void CupCake::SetStartAnchoredPositions(Transform* screenTransform) {
    screen_ = screenTransform ? screenTransform->object() : nullptr;
    if (plate) PlateStartAnchoredPosition = plate->transform().anchoredPosition;
    // Moved before it is recorded below, so the cake needs its final size by now.
    if (frosting && cake) frosting->transform().anchoredPosition = {0, cake->transform().size().y};
    if (cup) CupStartAnchoredPosition = cup->transform().anchoredPosition;
    if (frosting) FrostingStartAnchoredPosition = frosting->transform().anchoredPosition;
}

void CupCake::SetLocalPositionRelateToScreen() {
    if (!screen_) return;
    const Vec3 world = transform().position();
    LocalPositionRelateToScreen = screen_->transform.WorldToLocal({world.x, world.y});
}
