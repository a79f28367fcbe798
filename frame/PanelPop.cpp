/*
 * Runs the two scale tweens of a popup; PopIn returns at once, while PopOut can be awaited.
 */
#include "frame/PanelPop.h"

#include "engine/anim/Tween.h"

namespace MeboCore {

namespace {
constexpr float kPopSeconds = 0.5f;
}

void PopIn(engine::Object* panel, engine::Vec3 scale) {
    if (!panel) return;
    panel->transform.localScale = engine::Vec3{0, 0, 0};
    engine::Tweens::ScaleTo(panel, scale, engine::TweenOptions::Over(kPopSeconds, engine::Ease::BackOut));
}

engine::Routine PopOut(engine::Object* panel) {
    if (!panel) co_return;
    engine::Tweens::ScaleTo(panel, engine::Vec3{0, 0, 1}, engine::TweenOptions::Over(kPopSeconds, engine::Ease::BackIn));
    // Holds the awaiting routine until the shrink ends, so MeboNotification deactivates its object
    // only afterwards.
    co_await engine::While([panel] { return engine::Tweens::IsTweening(panel); });
}

}  // namespace MeboCore
