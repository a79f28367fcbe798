/*
 * Writes each strength it receives to a CanvasGroup's alpha, looking the group up while the
 * reference is empty.
 */
#include "characters/CanvasGroupFocusEffect.h"

namespace SelectTheme {
ENGINE_REGISTER_COMPONENT(CanvasGroupFocusEffect);

void CanvasGroupFocusEffect::SetEffect(float v) {
    if (!canvasGroup) canvasGroup = object()->GetComponent<engine::CanvasGroup>();
    if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = v;
}

}  // namespace SelectTheme
