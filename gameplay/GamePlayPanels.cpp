// The table's layouts, the drawer of thumbnails and the panels it shows.
#include <algorithm>

#include "characters/ImageExtension.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/ui/LayoutGroup.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"
#include "gameplay/GameFormat.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/ThumbnailItem.h"

using namespace engine;

namespace {

TweenOptions LinearLocal(float seconds) {
    TweenOptions o = TweenOptions::Over(seconds, Ease::Linear);
    o.isLocal = true;
    return o;
}

// A card of the drawer's row, in content units: its height, and its least width, 0.6 of it.
constexpr float kCardHeight = 290, kMinCardWidth = 0.6f * kCardHeight;

// Units of a sprite's size in canvas units.
Vec2 SpriteUnits(const Sprite& sprite) { return sprite.size() * (100.f / sprite.pixelsPerUnit); }

}  // namespace

// Portrait screens use the tray's designed heights. A landscape table is scaled up, so its
// tray (its bottom 125 table units below the table's origin) is lifted clear of the edge.
float GamePlayManager::PanelTableHeight(float aspect, float tableScale) {
    if (aspect > 1) return 125.f * tableScale + 40.f;
    return aspect <= 0.5f ? 270.f : aspect <= 0.625f ? 220.f : 120.f;
}

// The mixing work in table units: the ingredient row standing on the worktop's front edge up
// to the top of the character behind the bowl, and its widest span (the row).
namespace {
constexpr float kWorkBottom = 530, kWorkTop = 1094, kWorkWidth = 930;
// At most this much of a screen's height goes to the work, so the counter stays in sight under
// it; a landscape is short, and its table grows until this share (or the width) is used.
constexpr float kWorkShareOfHeight = 0.62f;
constexpr float kMaxMixingScale = 2.3f;
// The work's middle sits this share of the screen's height above the screen's centre: under the
// buttons, with the counter's doors and the floor below it.
constexpr float kWorkMiddleAboveCentre = 0.06f;
}  // namespace

float GamePlayManager::MixingTableScale(Vec2 screenSize) {
    const float byWidth = screenSize.x * 0.98f / kWorkWidth;
    const float byHeight = screenSize.y * kWorkShareOfHeight / (kWorkTop - kWorkBottom);
    return std::max(0.1f, std::min({byWidth, byHeight, kMaxMixingScale}));
}

float GamePlayManager::MixingTableY(Vec2 screenSize, float tableScale) {
    return kWorkMiddleAboveCentre * screenSize.y - 0.5f * (kWorkBottom + kWorkTop) * tableScale;
}

void GamePlayManager::FitMixingLayout() {
    if (characterPos) characterStartX = characterPos->transform.localPosition().x;
    if (!table || !screen) return;
    const Vec2 size = screen->transform.size();
    const float s = MixingTableScale(size);
    table->transform.localScale = {s, s, tableStartScale.z};
    const Vec3 p = table->transform.localPosition();
    table->transform.SetLocalPosition({p.x, MixingTableY(size, s), p.z});
}

// The tray and its scroller span the table's width; a table scaled beyond the screen would
// put the first thumbnails out of sight, so they are narrowed to the screen's width.
void GamePlayManager::FitDrawerToScreen() {
    if (!drawer || !table) return;
    const float halfSpan = 2.f / std::max(1.f, tableStartScale.x);
    for (const char* part : {"Tray", "Scroller"})
        if (Object* child = drawer->Find(part)) {
            child->transform.anchorMin.x = 0.5f - halfSpan;
            child->transform.anchorMax.x = 0.5f + halfSpan;
        }
}

Routine GamePlayManager::MoveToPanelMode(float tableDelay, float drawerDelay, std::function<void()> afterMoveTable) {
    co_await Wait(tableDelay);
    const float height = PanelTableHeight(MeboCore::Utils::GetScreenAspectRatio(), tableStartScale.x);
    FitDrawerToScreen();
    if (table && screen) {
        Tweens::MoveTo(table.get(), {tableStartX, height - 0.5f * screen->transform.size().y, 0}, LinearLocal(0.7f));
        Tweens::ScaleTo(table.get(), tableStartScale, LinearLocal(0.7f));
    }
    if (characterPos) {
        const Vec3 c = characterPos->transform.localPosition();
        if (c.x != characterStartX) Tweens::MoveTo(characterPos.get(), {characterStartX, c.y, c.z}, LinearLocal(0.7f));
    }
    co_await Wait(0.7);
    if (afterMoveTable) afterMoveTable();
    co_await Wait(drawerDelay);
    StartRoutine(AnimateScrollerIn());
}

Routine GamePlayManager::AnimateScrollerIn() {
    StartRoutine(PreparePanel());
    co_await Wait(1);
    if (!drawer) co_return;
    const Vec3 p = drawer->transform.localPosition();
    Tweens::MoveTo(drawer.get(), {p.x, -275, p.z}, LinearLocal(0.3f));
    const Vec3 s = drawer->transform.localScale;
    Tweens::ScaleTo(drawer.get(), {4, s.y, s.z}, LinearLocal(0.3f));
}

Routine GamePlayManager::AnimateScrollerOut(std::function<void()> afterAnimateOut) {
    if (drawer) {
        const Vec3 p = drawer->transform.localPosition();
        Tweens::MoveTo(drawer.get(), {p.x, 9, p.z}, LinearLocal(0.5f));
        const Vec3 s = drawer->transform.localScale;
        Tweens::ScaleTo(drawer.get(), {2, s.y, s.z}, LinearLocal(0.5f));
    }
    co_await Wait(0.5);
    if (afterAnimateOut) afterAnimateOut();
}

Routine GamePlayManager::PreparePanel() {
    stopScroll = true;
    if (itemsContent)
        for (const auto& child : itemsContent->children()) Object::Destroy(child.get());
    BuildPanel(currentPanelIndex_);
    co_await Wait(0.15);
    ScrollRect* scroll = scrollPanel ? scrollPanel->GetComponent<ScrollRect>() : nullptr;
    if (scroll && itemsContent && itemsContent->transform.size().x > 0)
        scroll->SetHorizontalNormalizedPosition(3000.f / itemsContent->transform.size().x);
    co_await Wait(0.7);
    if (IsLastPanel()) {
        if (MeboCore::WindowManager::instance) MeboCore::WindowManager::instance->IsBackButtonEnable = false;
        if (homeButton) {
            if (auto* button = homeButton->GetComponent<Button>()) button->SetInteractable(false);
            if (Object* holder = homeButton->parent()) {
                TweenOptions shrink = TweenOptions::Over(0.5f, Ease::ElasticOut);
                shrink.isLocal = true;
                Tweens::ScaleTo(holder, {0, 0, 1}, shrink);
            }
        }
    }
    StartRoutine(SmoothScrollToStart(scroll));
}

Routine GamePlayManager::SmoothScrollToStart(Ref<ScrollRect> scrollRect) {
    stopScroll = false;
    bool atStart = false;
    rowGliding_ = true;
    for (;;) {
        if (stopScroll || !scrollRect || !itemsContent || atStart || scrollRect->horizontalNormalizedPosition() <= 0) {
            rowGliding_ = false;
            if (IsLastPanel()) currentState = State::Finish;
            // The flavour row's button is shown by the first flavour; a row left without a
            // single card shows it here instead, so the game can go on.
            if ((currentPanelIndex_ >= 1 || panelCards_ == 0) && !stopScroll) ShowPlayButton();
            co_return;
        }
        // The step is per second (snapScrollRelativeSpeed per frame at 60 frames a second), so the
        // glide lasts as long at any frame rate.
        const float width = std::max(1.f, itemsContent->transform.size().x);
        const float step = snapScrollRelativeSpeed * 60.f * Time::deltaTime() / width;
        scrollRect->StopMovement();
        const float next = std::max(0.f, scrollRect->horizontalNormalizedPosition() - step);
        scrollRect->SetHorizontalNormalizedPosition(next);
        // Sent to the start, the row may still read a hair above it (the scroll view skips a
        // move too small to make); the glide is over all the same, or it would go on holding
        // the row at its start and a swipe could never scroll it.
        atStart = next <= 0;
        co_await NextFrame();
    }
}

void GamePlayManager::BuildPanel(int panelIndex) {
    panelCards_ = 0;
    if (panelIndex < 0 || panelIndex >= int(panelParams.size())) return;
    const PanelParams& panel = panelParams[size_t(panelIndex)];
    const std::string atlasPath = GameFormat(panel.thumbsAtlasPath, {characterKind});
    SpriteAtlasPtr atlas = Resources::LoadAtlas(atlasPath);
    const PanelThemeParams* theme = panel.ThemeFor(CharacterKind(characterKind));
    if (!theme) {
        Log::Error("GamePlay: panel [" + std::to_string(panelIndex) + "] needs exactly one entry for character kind [" +
                   std::to_string(characterKind) + "]");
        return;
    }
    if (itemsContent)
        if (auto* layout = itemsContent->GetComponent<HorizontalLayoutGroup>()) {
            layout->padding = {panel.spaceingX, panel.spaceingX, 0, 0};
            layout->spacing = float(panel.spaceingX);
        }
    for (int n = 0; n < theme->thumbnailsCount; ++n) {
        const std::string name = GameFormat(panel.thumbsNamesPrefix, {n, characterKind});
        SpritePtr sprite = atlas ? atlas->GetSprite(name) : nullptr;
        if (!sprite) {
            // An empty card would be a hole in the row that gives nothing when pulled: the row
            // goes without it, and every card left works. A missing atlas is logged by its load.
            if (atlas)
                Log::Error("GamePlay: the thumbnail picture [" + atlasPath.substr(0, atlasPath.rfind('/') + 1) + name +
                           "] is missing; its card is left out of the row");
            continue;
        }
        ++panelCards_;
        const Vec2 drop = size_t(n) < theme->witchDropsOffset.size() ? theme->witchDropsOffset[size_t(n)] : Vec2{0, 0};
        const int variants = size_t(n) < theme->itemsAmount.size() ? theme->itemsAmount[size_t(n)] : 1;
        CreateScrollerItem(sprite, atlas, n, panel.addingItem, theme->itemScale, drop, variants);
    }
}

void GamePlayManager::CreateScrollerItem(SpritePtr sprite, SpriteAtlasPtr atlas, int itemNumber,
                                         const Template& itemUserTemplate, float itemScale, Vec2 witchDropsOffset,
                                         int itemsAmount) {
    if (!sprite || !firstItemTemplate || !itemsContent) return;
    Object* copy = Object::Instantiate(*firstItemTemplate.root(), itemsContent.get());
    auto* thumbnail = copy->GetComponent<ThumbnailItem>();
    if (!thumbnail) return;
    thumbnail->Instantiate(itemNumber, itemUserTemplate, atlas, witchDropsOffset, itemsAmount);
    Image* picture = thumbnail->image.get();
    if (!picture) return;
    picture->sprite = sprite;
    const Vec2 size = SpriteUnits(*sprite) * itemScale;
    // A card never narrower than a fingertip, however slim its picture.
    copy->transform.SetSize({std::max(size.x, kMinCardWidth), kCardHeight});
    ImageExtension::SetNativePivot(*picture);
    picture->transform().SetSize(size);
}
