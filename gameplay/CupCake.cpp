/*
 * Keeps the places of the cupcake's pieces and slides loose decorations onto its top.
 * SetStartAnchoredPositions stores the screen object and the anchored places at which the panels'
 * targets are later put. SetLocalPositionRelateToScreen depends on that stored screen and does
 * nothing without it. SettleOnTop needs neither: it measures the pictures' world boxes at the
 * moment of the call.
 */
#include "gameplay/CupCake.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"

using namespace engine;

namespace {
struct WorldBox {
    float minX, minY, maxX, maxY;
};
WorldBox BoxOf(const Transform& t) {
    Vec3 c[4];
    t.GetWorldCorners(c);
    WorldBox b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec3& p : c) {
        b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}
bool Shows(const Ref<Image>& image) { return image && image->enabled() && image->sprite && image->object()->activeInHierarchy(); }
}  // namespace

ENGINE_REGISTER_COMPONENT(CupCake);

void CupCake::SetStartAnchoredPositions(Transform* screenTransform) {
    screen_ = screenTransform ? screenTransform->object() : nullptr;
    if (plate) PlateStartAnchoredPosition = plate->transform().anchoredPosition;
    // The frosting is stood at the cake picture's height before its place is saved below, so the
    // cake must already have its sprite and native size.
    if (frosting && cake) frosting->transform().anchoredPosition = {0, cake->transform().size().y};
    if (cup) CupStartAnchoredPosition = cup->transform().anchoredPosition;
    if (frosting) FrostingStartAnchoredPosition = frosting->transform().anchoredPosition;
}

void CupCake::SetLocalPositionRelateToScreen() {
    if (!screen_) return;
    const Vec3 world = transform().position();
    LocalPositionRelateToScreen = screen_->transform.WorldToLocal({world.x, world.y});
}

Vec3 CupCake::SettleOnTop(Object& decoration) const {
    const Vec3 at = decoration.transform.position();
    const Image* top = Shows(frosting) ? frosting.get() : Shows(cake) ? cake.get() : nullptr;
    if (!top) return at;
    // The centre of the decoration as drawn, whatever its pivot.
    const WorldBox own = BoxOf(decoration.transform);
    const float cx = (own.minX + own.maxX) / 2, cy = (own.minY + own.maxY) / 2;
    // The top's dome: the upper half of an ellipse a little inside the picture's rectangle.
    constexpr float kInside = 0.8f;
    const WorldBox box = BoxOf(top->transform());
    const float midX = (box.minX + box.maxX) / 2, midY = (box.minY + box.maxY) / 2;
    const float rx = (box.maxX - box.minX) / 2 * kInside, ry = (box.maxY - box.minY) / 2 * kInside;
    if (rx <= 0 || ry <= 0) return at;
    const float x = std::clamp(cx, midX - rx, midX + rx);
    // A picture 200 by 100 centred on the origin gives rx 80 and ry 40. A decoration centred at
    // (48, 60) then has u 0.6 and highest 32, and slides down by 28.
    const float u = (x - midX) / rx;
    const float highest = midY + ry * std::sqrt(std::max(0.f, 1 - u * u));
    const float y = std::min(cy, highest);
    if (x == cx && y == cy) return at;
    // The centre's shift is added to the object's position, since its pivot may lie away from the
    // drawn centre.
    const Vec3 to{at.x + (x - cx), at.y + (y - cy), at.z};
    Tweens::MoveTo(&decoration, to, TweenOptions::Over(kSettleSeconds, Ease::QuadraticOut));
    return to;
}
