// The more-games window: the studio's other games as wide banners in a grid that scrolls.
// Opened by the window manager as "MoreGames" (only while the catalogue has games).
//
// At creation it lays itself out by the screen's class and creates one banner per listed game
// (at most kMaxBanners), in the catalogue's order; it lays itself out again whenever the
// screen's size changes. The mask sprite is rebuilt from its texture at the class's density
// (pixels per unit), keeping its border, so the rounded corners keep their look on every
// screen. The scroll view stays clamped until the opening animation ends (StopAnimator).
#pragma once
#include "engine/core/Template.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "frame/Window.h"

namespace MeboCore {

class WideBanner;
struct GameParams;

class MoreGames : public Window {
    ENGINE_COMPONENT(MoreGames)
public:
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Template wideBanner;
    engine::Ref<engine::VerticalLayoutGroup> contentLayoutGroup;
    engine::Ref<engine::GridLayoutGroup> bannerGridLayoutGroup;
    engine::SpritePtr maskSprite;
    // The outline over each banner's cut edge: rebuilt at the mask's density like the mask.
    engine::SpritePtr frameSprite;
    template <class V>
    void Fields(V& v) {
        Window::Fields(v);
        v("scrollRect", scrollRect);
        v("wideBanner", wideBanner);
        v("contentLayoutGroup", contentLayoutGroup);
        v("bannerGridLayoutGroup", bannerGridLayoutGroup);
        v("maskSprite", maskSprite);
        v("frameSprite", frameSprite);
    }
    static constexpr int kMaxBanners = 15;

    // The layout of one screen class.
    struct Layout {
        engine::Vec2 cellSize;
        engine::RectOffset padding;
        engine::Vec2 spacing;
        int fixedColumns = 0;  // 0: as many as fit
        float imageScale = 0.9f;
        float maskDensity = 250;
        int contentTopPadding = 0;
    };
    static Layout LayoutFor(int width, int height);

    void CloseWindow() override;
    // The end of the opening animation: the scroll view gets its elastic edges and the
    // animator is switched off.
    void StopAnimator();
    bool HandleMessage(std::string_view operation) override;

    // Replaces the banners by one per game of `games`, in order, at most kMaxBanners (the
    // window does this once, at creation, with the catalogue's list).
    void CreateBanners(const std::vector<GameParams>& games);
    const Layout& layout() const { return layout_; }
    int bannerCount() const { return int(banners_.size()); }
    const engine::SpritePtr& currentMask() const { return mask_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyLayout();
    static engine::SpritePtr AtDensity(const engine::SpritePtr& sprite, float pixelsPerUnit);
    Layout layout_;
    engine::SpritePtr mask_, frame_;
    std::vector<engine::Ref<WideBanner>> banners_;
    engine::Connection resized_;
};

}  // namespace MeboCore
