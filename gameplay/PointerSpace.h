// Where a pointer is, in the space the gameplay objects live in: the world space of the root
// canvas above an object (screen pixels with y up on an overlay canvas).
#pragma once
#include "engine/core/Object.h"

namespace PointerSpace {
// The world point under `screen` (window pixels, origin top-left) for objects under `o`'s canvas.
engine::Vec3 ToWorld(const engine::Object& o, engine::Vec2 screen);
// The same point in the local space of `space`.
engine::Vec2 ToLocal(const engine::Object& space, engine::Vec2 screen);
// The point of `o`'s rectangle under `screen`, normalised to the rectangle (0..1, clamped).
engine::Vec2 NormalisedInRect(const engine::Object& o, engine::Vec2 screen);
}  // namespace PointerSpace
