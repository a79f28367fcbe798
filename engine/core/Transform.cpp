/*
 * Works out where an object lies from its own values and its chain of parents. A rectangle's size
 * and local position are derived on demand from the parent's rectangle, so a change to a parent
 * shows at the next call and nothing needs refreshing. Local matrices are multiplied up the chain
 * into a world matrix, and the world position, corners and bounding box come from that.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Transform::CopyValuesFrom(const Transform& o) {
    localScale = o.localScale;
    localRotation = o.localRotation;
    localEulerY = o.localEulerY;
    isRect = o.isRect;
    anchorMin = o.anchorMin;
    anchorMax = o.anchorMax;
    pivot = o.pivot;
    anchoredPosition = o.anchoredPosition;
    sizeDelta = o.sizeDelta;
    localPos_ = o.localPos_;
}

Vec2 Transform::ParentSize() const {
    const Object* p = owner_->parent();
    if (!p || !p->transform.isRect) return {0, 0};
    return p->transform.size();
}

Vec2 Transform::AnchorReference() const {
    const Object* p = owner_->parent();
    if (!p || !p->transform.isRect) return {0, 0};
    const Rect pr = p->transform.rect();
    // With anchors 0 and 1 and a pivot of 0.5, this gives 0.5; in a parent 200 wide whose x starts
    // at -100, the reference is x = 0.
    const Vec2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                 anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Rect Transform::rect() const {
    if (!isRect) return {};
    const Vec2 ps = ParentSize();
    // Stretched anchors take a share of the parent: parent width 200, anchors 0 to 1 and sizeDelta
    // -20 give 180. Equal anchors leave sizeDelta alone as the size.
    const Vec2 s{ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void Transform::SetSize(Vec2 s) {
    const Vec2 ps = ParentSize();
    sizeDelta = {s.x - ps.x * (anchorMax.x - anchorMin.x), s.y - ps.y * (anchorMax.y - anchorMin.y)};
}

Vec3 Transform::localPosition() const {
    if (!isRect) return localPos_;
    const Vec2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localPos_.z};
}

void Transform::SetLocalPosition(Vec3 p) {
    if (!isRect) {
        localPos_ = p;
        return;
    }
    // The reverse of localPosition: taking off the same reference point makes a later read return
    // p, as long as the parent and anchors stay put.
    anchoredPosition = p.xy() - AnchorReference();
    localPos_.z = p.z;
}

Affine Transform::LocalMatrix() const {
    Affine m = Affine::TRS(localPosition().xy(), localRotation, {localScale.x, localScale.y});
    if (localEulerY != 0) {
        // The y rotation comes after the z one: it scales the rows' x parts, not the columns.
        const float c = std::cos(localEulerY * 3.14159265358979f / 180.f);
        m.a *= c;
        m.c *= c;
    }
    return m;
}

Affine Transform::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each parent goes on the left, so the object's own matrix is applied to a point first and the
    // root's last.
    for (const Object* p = owner_->parent(); p; p = p->parent()) m = p->transform.LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    const Object* p = owner_->parent();
    const Vec2 local = localPosition().xy();
    const Vec2 w = p ? p->transform.WorldMatrix().Apply(local) : local;
    // Depth is the object's own local z; parents add nothing to it, and SetPosition stores it the
    // same way.
    return {w.x, w.y, localPosition().z};
}

void Transform::SetPosition(Vec3 world) {
    const Object* p = owner_->parent();
    const Vec2 local = p ? p->transform.WorldMatrix().Inverse().Apply(world.xy()) : world.xy();
    SetLocalPosition({local.x, local.y, world.z});
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    // A plain product per axis; rotations along the chain play no part.
    for (const Object* p = owner_->parent(); p; p = p->parent())
        s = {s.x * p->transform.localScale.x, s.y * p->transform.localScale.y, s.z * p->transform.localScale.z};
    return s;
}

void Transform::GetWorldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    const Affine m = WorldMatrix();
    const Vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(c[i]);
}

Rect Transform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    // All four corners count because rotation can make any of them the extreme: a 100 by 100
    // square turned 45 degrees has a box about 141 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
