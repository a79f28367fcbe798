/*
 * Fits a grid of game banners to the screen and fills it from the catalogue manager. LayoutFor
 * turns a screen size into plain numbers, and ApplyLayout pushes them into the layout groups and
 * rebuilds the mask and frame sprites. CreateBanners hands those sprites and the image scale to
 * each new banner, so a layout must have been applied first. A later size change reshapes the
 * existing banners and creates none.
 */
#include "promo/MoreGames.h"

#include <cfenv>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/platform/Screen.h"
#include "frame/Utils.h"
#include "localization/FlipLayout.h"
#include "promo/MoreGamesManager.h"
#include "promo/WideBanner.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(MoreGames);

namespace {
// Halves go to the even neighbour.
int RoundHalfToEven(float value) {
    // nearbyint follows the thread's rounding mode, so the mode is set for this call and then put
    // back for other code. 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const int out = int(std::nearbyint(value));
    std::fesetround(saved);
    return out;
}
}  // namespace

// The class comes from width over height: 1920x1080 is 1.78 and takes the middle landscape set,
// 1024x768 is 1.33 and takes the last. A square screen counts as portrait.
MoreGames::Layout MoreGames::LayoutFor(int width, int height) {
    Layout l;
    const float aspect = height > 0 ? float(width) / float(height) : 1;
    if (width > height) {
        l.fixedColumns = 2;
        if (aspect >= 2.0f) {
            l.cellSize = {822.204f, 296.838f}, l.padding = {0, 15, 24, 24}, l.spacing = {32, 50};
            l.imageScale = 0.9f, l.maskDensity = 250;
        } else if (aspect >= 1.6f) {
            l.cellSize = {695.1f, 250.95f}, l.padding = {0, 13, 30, 30}, l.spacing = {28, 38};
            l.imageScale = 0.9f, l.maskDensity = 350;
        } else {
            l.cellSize = {575.94f, 207.93f}, l.padding = {0, 11, 36, 36}, l.spacing = {23, 33};
            l.imageScale = 0.6f, l.maskDensity = 400;
        }
    } else {
        l.padding = {0, 0, 30, 30}, l.spacing = {30, 30}, l.imageScale = 0.9f, l.maskDensity = 250;
        l.cellSize = aspect <= 0.5f ? engine::Vec2{830.81f, 299.945f}
                     : aspect <= 0.625f ? engine::Vec2{844.05f, 304.725f}
                                        : engine::Vec2{853.98f, 308.31f};
    }
    const float shortSide = float(std::min(width, height)), longSide = float(std::max(width, height));
    const float r = longSide > 0 ? shortSide / longSide : 1;
    // The top padding falls as the screen nears a square: 1920x1080 has r = 0.5625 and gets 239, a
    // square gets 176. Swapping width and height changes nothing here.
    l.contentTopPadding = RoundHalfToEven(-142.115f * r + 318.585f);
    return l;
}

void MoreGames::Awake() {
    ApplyLayout();
    if (MoreGamesManager::instance) CreateBanners(MoreGamesManager::instance->GetActivePromoGames());
    resized_ = engine::Screen::OnSizeChanged.Subscribe([this](int, int) { ApplyLayout(); });
}

void MoreGames::ApplyLayout() {
    layout_ = LayoutFor(engine::Screen::width(), engine::Screen::height());
    if (auto* grid = bannerGridLayoutGroup.get()) {
        grid->cellSize = layout_.cellSize;
        grid->padding = layout_.padding;
        grid->spacing = layout_.spacing;
        grid->constraint = layout_.fixedColumns > 0 ? engine::GridConstraint::FixedColumnCount
                                                    : engine::GridConstraint::Flexible;
        // Portrait layouts have 0 fixed columns, so the count is held at 1 or more even though the
        // flexible grid sets its own.
        grid->constraintCount = std::max(1, layout_.fixedColumns);
    }
    if (contentLayoutGroup) contentLayoutGroup->padding.top = layout_.contentTopPadding;
    mask_ = AtDensity(maskSprite, layout_.maskDensity);
    frame_ = AtDensity(frameSprite, layout_.maskDensity);
    for (const auto& banner : banners_)
        if (banner) banner->SetShape(mask_, frame_, layout_.imageScale);
}

// Works on a copy, so the sprite assigned to the window keeps its own density and every resize
// starts from it again. A sprite without a texture is returned unchanged.
engine::SpritePtr MoreGames::AtDensity(const engine::SpritePtr& sprite, float pixelsPerUnit) {
    if (!sprite || !sprite->texture) return sprite;
    auto rebuilt = std::make_shared<engine::Sprite>(*sprite);
    rebuilt->rect = {0, 0, float(sprite->texture->width()), float(sprite->texture->height())};
    rebuilt->pivot = {0.5f, 0.5f};
    // The density counts the picture's own pixels (its art is drawn at 100 per unit); a picture
    // rasterised at another size keeps that factor, so its corners look the same at any size.
    rebuilt->pixelsPerUnit = pixelsPerUnit * sprite->pixelsPerUnit / 100.f;
    return rebuilt;
}

void MoreGames::CreateBanners(const std::vector<GameParams>& games) {
    // The old banners go before the template check, so a failure below leaves the window empty.
    for (const auto& banner : banners_)
        if (banner) engine::Object::Destroy(banner->object());
    banners_.clear();
    if (!wideBanner || !bannerGridLayoutGroup) {
        engine::Log::Error("MoreGames: the window has no banner template or grid");
        return;
    }
    for (size_t i = 0; i < games.size() && i < size_t(kMaxBanners); ++i) {
        engine::Object* created = engine::Object::Instantiate(*wideBanner.root(), bannerGridLayoutGroup->object());
        auto* banner = created->GetComponent<WideBanner>();
        if (!banner) {
            engine::Log::Error("MoreGames: the banner template has no WideBanner");
            engine::Object::Destroy(created);
            return;
        }
        created->name = "Banner" + std::to_string(i);
        // Its name tag and badge take each other's side in right-to-left languages, as the panel does.
        if (!created->GetComponent<FlipLayout>()) created->AddComponent<FlipLayout>();
        banner->Instantiate(games[i], mask_, frame_, layout_.imageScale);
        banners_.emplace_back(banner);
    }
}

void MoreGames::StopAnimator() {
    if (scrollRect) scrollRect->movementType = engine::MovementType::Elastic;
    if (auto* animator = object()->GetComponent<engine::Animator>()) animator->SetEnabled(false);
}

void MoreGames::CloseWindow() {
    Window::CloseWindow();
    CloseWindowEnd();
}

bool MoreGames::HandleMessage(std::string_view operation) {
    if (operation == "StopAnimator") {
        StopAnimator();
        return true;
    }
    return Window::HandleMessage(operation);
}

void MoreGames::OnDestroy() {
    // Ends the size subscription, whose callback holds a bare pointer to this window.
    resized_ = {};
    Window::OnDestroy();
}

}  // namespace MeboCore
