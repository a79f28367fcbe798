/*
 * Sets the row's side padding in Awake and again after each change of the screen's size.
 */
#include "characters/CenteringPadding.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace SelectTheme {

ENGINE_REGISTER_COMPONENT(CenteringPadding);

void CenteringPadding::Awake() {
    resized_ = Screen::OnSizeChanged.Subscribe([this](int, int) {
        // The rectangle needs its new size before Apply reads it.
        Canvas::LayoutAll();
        Apply();
    });
    Apply();
}

void CenteringPadding::Apply() {
    if (!layout) return;
    // Width 472 with items of 100 gives 186 a side.
    const int pad = int(std::lround(std::max(0.f, (transform().size().x - itemWidth) / 2)));
    layout->padding.left = layout->padding.right = pad;
}

}  // namespace SelectTheme
