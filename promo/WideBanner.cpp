/*
 * Fills a promo banner from one game's data and keeps its button, name tag and tap in step with
 * that game. Instantiate sets the title before it hands over to SetShape, which scales the button
 * and only then fits the name tag, because the fit depends on both. Later refreshes and taps start
 * from the stored id and ask MoreGamesManager for the rest. Any part left unset is skipped.
 */
#include "promo/WideBanner.h"

#include <algorithm>
#include <cmath>

#include "frame/Utils.h"
#include "parents/GateOpener.h"
#include "promo/MoreGamesManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(WideBanner);

void WideBanner::Awake() {
    // SetShape multiplies this saved scale, not the current one, so repeated layouts don't
    // compound: 0.5 at an imageScale of 1.2 gives 0.6 each time.
    if (btnGetFreeImage) buttonScale_ = btnGetFreeImage->transform().localScale;
}

void WideBanner::Instantiate(const GameParams& game, engine::SpritePtr mask, engine::SpritePtr frame,
                             float imageScale) {
    _gameId = game.gameId;
    if (bannerImage) {
        bannerImage->sprite = game.GetBannerSprite();
        // A picture of another shape than the cell covers it, cut at the sides or the top and bottom.
        const engine::SpritePtr& picture = bannerImage->sprite;
        auto* fitter = bannerImage->object()->GetComponent<engine::AspectRatioFitter>();
        // The height check keeps the division below from dividing by zero; a 600 by 300 picture
        // gives a ratio of 2.
        if (fitter && picture && picture->rect.height > 0) {
            fitter->aspectRatio = picture->rect.width / picture->rect.height;
            fitter->Apply();
        }
    }
    if (gameTitle) gameTitle->text = game.gameTitle;
    SetInstalledLook(game.isInstalled);
    SetShape(std::move(mask), std::move(frame), imageScale);
}

void WideBanner::SetShape(engine::SpritePtr mask, engine::SpritePtr frame, float imageScale) {
    if (btnGetFreeImage)
        btnGetFreeImage->transform().localScale = {buttonScale_.x * imageScale, buttonScale_.y * imageScale,
                                                   buttonScale_.z};
    if (maskImage && mask) maskImage->sprite = mask;
    if (shadowImage && mask) shadowImage->sprite = mask;
    if (frameImage && frame) frameImage->sprite = frame;
    FitNameTag();  // the title is measured as drawn, at the window's new scale
}

void WideBanner::SetInstalledLook(bool installed) {
    const size_t look = installed ? 1 : 0;
    if (btnGetFreeImage && look < btnGetFreeSprites.size()) btnGetFreeImage->sprite = btnGetFreeSprites[look];
    // An installed game starts without the gate, so only the others show its rest.
    if (auto* opener = object()->GetComponent<GateOpener>()) opener->SetGuarding(!installed);
}

void WideBanner::FitNameTag() {
    if (!gameTitle || !bannerNameTag) return;
    fittedTitle_ = gameTitle->text;
    engine::Transform& tag = bannerNameTag->transform;
    float width = gameTitle->preferredWidth() * gameTitle->transform().localScale.x + kNameTagMargin;
    // The tag ends short of the badge; a longer title is drawn smaller inside it (best fit).
    float room = object()->transform.size().x - std::abs(tag.anchoredPosition.x) - kNameTagGap;
    if (btnGetFreeImage) {
        const engine::Transform& badge = btnGetFreeImage->transform();
        room -= badge.size().x * std::abs(badge.localScale.x) + std::abs(badge.anchoredPosition.x);
    }
    // With a banner 400 wide, the tag at x 10 and a 100 wide badge at scale 0.8 and x 20, room is
    // 400 - 10 - 12 - 100 = 278. A title of 200 needs 258 and gets it; one of 300 needs 358 and is
    // held to 278. Room no wider than the margin could hold no text, so it sets no limit.
    if (room > kNameTagMargin) width = std::min(width, room);
    tag.SetSize({width, tag.size().y});
}

void WideBanner::LateUpdate() {
    if (gameTitle && gameTitle->text != fittedTitle_) FitNameTag();
}

void WideBanner::OnApplicationPause(bool) {
    Utils::SetTimer(this, kRefreshDelay, [this] {
        // Checked when the timer fires, as the manager may have gone since; a game it no longer
        // finds leaves the button as it was.
        if (!MoreGamesManager::instance) return;
        if (const GameParams* game = MoreGamesManager::instance->GetActivePromoGameWithID(_gameId))
            SetInstalledLook(game->isInstalled);
    });
}

void WideBanner::TapOnBanner() {
    const GateOpener* opener = object()->GetComponent<GateOpener>();
    // Without a GateOpener, or while it isn't guarding, the gate is not consulted and the game
    // opens at once.
    if (opener && opener->guarding() && GateOpener::ShutFor(object())) return;
    if (MoreGamesManager::instance)
        MoreGamesManager::instance->OpenGame(_gameId, true);
    else
        engine::Log::Error("TapOnBanner: there is no catalogue to open game [" + std::to_string(_gameId) + "] from");
}

bool WideBanner::HandleMessage(std::string_view operation) {
    if (operation != "TapOnBanner") return false;
    TapOnBanner();
    return true;
}

void WideBanner::OnDestroy() {
    if (bannerImage) bannerImage->sprite = nullptr;
    if (btnGetFreeImage) btnGetFreeImage->sprite = nullptr;
    if (maskImage) maskImage->sprite = nullptr;
}

}  // namespace MeboCore
