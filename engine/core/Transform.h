// Position, rotation and scale of an object, and — for UI objects — its rectangle:
// anchors, pivot, anchored position and size delta, laid out inside the parent's rectangle.
//
// For a rectangle, the local position is the pivot's place in the parent's space (whose
// origin is the parent's pivot); the anchored position is the pivot's offset from the
// anchor reference point, the point between the anchors chosen by the pivot.
#pragma once
#include "engine/math/Vec.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    // Copies the values (not the owner).
    void CopyValuesFrom(const Transform& other);

    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    Vec3 localScale = Vec3::One();
    float localRotation = 0;  // degrees, counter-clockwise about z
    // Degrees about y, seen orthographically: the local x axis is scaled by cos(localEulerY)
    // after the z rotation, so 180 draws (and hits) as a horizontal mirror.
    float localEulerY = 0;

    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec2 WorldToLocal(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vec3 lossyScale() const;

    // Rectangle part. An object without `isRect` behaves as a plain point transform.
    bool isRect = false;
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle in local space (its origin is the pivot).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Makes the rectangle this size whatever the anchors (keeps anchors, adjusts sizeDelta).
    void SetSize(Vec2 size);
    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    Rect WorldRect() const;  // the bounding box of the corners

    Object* object() const { return owner_; }

private:
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;
    Object* owner_;
    Vec3 localPos_{0, 0, 0};  // plain transforms only; rectangles derive xy from anchoredPosition
};

}  // namespace engine
