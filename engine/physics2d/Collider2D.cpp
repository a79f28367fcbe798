/*
 * Enters and removes colliders in Physics2D as they are enabled, disabled or destroyed, and turns
 * their offset and size into a world-space Shape2D on each call.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/physics2d/Physics2D.h"

namespace engine {
namespace {

uint64_t g_nextSerial = 1;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

ENGINE_REGISTER_COMPONENT(BoxCollider2D);
ENGINE_REGISTER_COMPONENT(CapsuleCollider2D);

Collider2D::Collider2D() : serial_(g_nextSerial++) {}

// Forget rather than Remove: no callback may be handed a collider that is being destroyed.
Collider2D::~Collider2D() { Physics2D::Forget(this); }

void Collider2D::OnEnable() { Physics2D::Add(this); }

void Collider2D::OnDisable() { Physics2D::Remove(this); }

Shape2D BoxCollider2D::WorldShape() const {
    const Affine m = transform().WorldMatrix();
    return {m.Apply(offset), m.ApplyVector({size.x / 2, 0}), m.ApplyVector({0, size.y / 2}), 0};
}

Shape2D CapsuleCollider2D::WorldShape() const {
    const Affine m = transform().WorldMatrix();
    const bool vertical = direction == CapsuleDirection2D::Vertical;
    const Vec2 along = vertical ? m.ApplyVector({0, size.y / 2}) : m.ApplyVector({size.x / 2, 0});
    const Vec2 across = vertical ? m.ApplyVector({size.x / 2, 0}) : m.ApplyVector({0, size.y / 2});
    const float length = along.Length();
    Shape2D s{m.Apply(offset), {}, {}, 0};
    if (length == 0) {
        s.radius = across.Length();
        return s;
    }
    // The half width measured square to the capsule's length (they differ only under shear).
    s.radius = std::abs(Cross(across, along)) / length;
    // The core stops one radius short of each end: half length 3 with radius 1 leaves a core half
    // of 2, and the caps reach 3 again. Otherwise it stays a point, a circle.
    if (length > s.radius) s.axisY = along * ((length - s.radius) / length);
    return s;
}

}  // namespace engine
