#include "characters/ExpandBg.h"

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "frame/Utils.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ExpandBgBySizeDelta);
ENGINE_REGISTER_COMPONENT(ExpandBgByScale);

namespace {

// Stretches the image over its parent, then grows it to the picture's shape. Returns false
// (and leaves the image alone) without a sprite. `grownAlongX` tells which side was grown.
bool Cover(Image& image, bool& grownAlongX, float& grown) {
    if (!image.sprite || image.sprite->size().y <= 0) return false;
    Transform& t = image.transform();
    t.pivot = {0.5f, 0.5f};
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.anchoredPosition = {0, 0};
    t.sizeDelta = {0, 0};
    const Vec2 size = t.size();
    const float a = MeboCore::Utils::GetScreenAspectRatio();
    const float s = image.sprite->size().x / image.sprite->size().y;
    grownAlongX = a < s;
    if (grownAlongX) {
        t.sizeDelta.x += (s / a - 1) * size.x;
        grown = t.size().x;
    } else {
        t.sizeDelta.y += (a / s - 1) * size.y;
        grown = t.size().y;
    }
    return true;
}

}  // namespace

void ExpandBgBySizeDelta::Start() {
    // The canvas takes the new size first: the cover rule reads the parent's rectangle.
    resized_ = Screen::OnSizeChanged.Subscribe([this](int, int) {
        Canvas::LayoutAll();
        Apply();
    });
    Apply();
}

void ExpandBgBySizeDelta::Apply() {
    Image* image = object()->GetComponent<Image>();
    bool alongX = false;
    float grown = 0;
    if (!image || !Cover(*image, alongX, grown)) return;
    // A background turned over (a right-to-left layout) stays turned over.
    transform().localScale = {transform().localScale.x < 0 ? -1.f : 1.f, 1, 1};
}

void ExpandBgByScale::Start() {
    resized_ = Screen::OnSizeChanged.Subscribe([this](int, int) {
        Canvas::LayoutAll();
        Apply();
    });
    Apply();
}

void ExpandBgByScale::Apply() {
    Image* image = object()->GetComponent<Image>();
    bool alongX = false;
    float grown = 0;
    if (!image || !Cover(*image, alongX, grown)) return;
    Transform& t = transform();
    t.anchorMin = t.anchorMax = {0.5f, 0.5f};
    image->SetNativeSize();
    const float native = alongX ? t.size().x : t.size().y;
    if (native <= 0) return;
    const float k = grown / native;
    t.localScale = {t.localScale.x < 0 ? -k : k, k, 1};  // a turned-over background stays so
}
