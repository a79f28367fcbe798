// The pop of a popup's panel: it grows from nothing to its size with a small overshoot, and
// shrinks back to nothing the same way, each over half a second.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace MeboCore {

// Sets the panel's scale to zero and starts it growing to `scale`.
void PopIn(engine::Object* panel, engine::Vec3 scale);
// Shrinks the panel to (0, 0, 1) and ends when it has; ends at once without a panel.
engine::Routine PopOut(engine::Object* panel);

}  // namespace MeboCore
