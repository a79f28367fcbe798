// Trigger colliders: a box or a capsule placed on an object, in the object's own frame
// (its world transform; for a rectangle the origin is its pivot and the units are its local
// units). `offset` moves the shape's centre, `size` is its full width and height. The shape
// is read afresh every physics step, so a collider resized or moved at run time is tested with
// its new shape at the next step. A collider takes part while it is enabled and its object is
// active; see Physics2D.h for the contacts it reports.
#pragma once
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/physics2d/Shape2D.h"

namespace engine {

class Collider2D : public Component {
public:
    Vec2 offset{0, 0};
    Vec2 size{1, 1};
    // Contacts are reported for pairs in which at least one collider is a trigger.
    bool isTrigger = true;
    template <class V>
    void Fields(V& v) {
        v("offset", offset);
        v("size", size);
        v("isTrigger", isTrigger);
    }

    // The shape in world space, from the object's current world transform.
    virtual Shape2D WorldShape() const = 0;
    // Creation order: earlier colliders have smaller serials.
    uint64_t serial() const { return serial_; }

    ~Collider2D() override;

protected:
    Collider2D();
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    uint64_t serial_;
};

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    Shape2D WorldShape() const override;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A stadium: the two ends along `direction` are half circles as wide as the capsule across.
// When the capsule is wider across than it is long, it is a circle of that width.
class CapsuleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CapsuleCollider2D)
public:
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    template <class V>
    void Fields(V& v) {
        Collider2D::Fields(v);
        v("direction", direction);
    }
    Shape2D WorldShape() const override;
};

}  // namespace engine
