/*
 * Places a button out of view, waits until a picture can be had, then slides it to its resting
 * place and shows the picture. BeginSetUp is the single entry: Start calls it, or a placer on the
 * same object does each time it finishes placing. SetUp then runs as a routine through
 * WaitIfNeeded and SetPicture. On iOS the picture is a shared file found by name; elsewhere it
 * comes from the catalogue's active games.
 */
#include "promo/MoreGamesButton.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Random.h"
#include "frame/Constants.h"
#include "frame/IOSMeboAPI.h"
#include "frame/UniversalRectTransfromToScreen.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"
#include "promo/FileManager.h"
#include "promo/MoreGamesManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(MoreGamesButton);

void MoreGamesButton::Awake() {
    if (auto* placer = object()->GetComponent<UniversalRectTransfromToScreen>()) {
        // Overrides the configured value before Start reads it; otherwise Start would begin a
        // set-up from a position the placer has yet to correct.
        _initOnStart = false;
        placed_ = placer->OnApplyCompleted.Subscribe([this] { BeginSetUp(); });
    }
    ButtonBase::Awake();
}

void MoreGamesButton::Start() {
    if (_initOnStart) BeginSetUp();
}

void MoreGamesButton::BeginSetUp() {
    // Placed anew (the screen changed shape): a set-up under way starts over from the new place.
    setUp_.Stop();
    // A slide still running would go on pulling the button to its old place.
    slide_.Stop();
    setUp_ = StartRoutine(SetUp());
}

engine::Routine MoreGamesButton::SetUp() {
    // Drawn now rather than when the catalogue is ready, so a seeded run draws the same
    // numbers whenever the pictures arrive.
    pick_ = engine::Random::Value();
    engine::Transform& t = transform();
    // The resting place has to be read before the offset is applied, as it is the target of the
    // slide.
    const engine::Vec3 place = t.localPosition();
    // It comes in from the edge it stands at, so a button a right-to-left layout has moved to
    // the left edge slides in from the left.
    const bool atLeft = t.isRect && t.anchorMin.x + t.anchorMax.x < 1;
    // The sign of the configured x is ignored: 300 and -300 both start 300 to the left of a
    // left-anchored button and 300 to the right of another. Anchors that sum to exactly 1, as for
    // a centred button, count as right.
    const float dx = atLeft ? -std::abs(animateInOffset.x) : std::abs(animateInOffset.x);
    t.SetLocalPosition({place.x + dx, place.y + animateInOffset.y, place.z});
    if (Utils::IsIOS()) {
        _sharedImageName = IOSMeboAPI::GetImageNameForMoreGamesButton(type == Type::Icon).value_or("");
        if (_sharedImageName.empty()) {
            engine::Log::Error("_sharedImageName is null or empty!");
            co_return;
        }
    }
    co_await WaitIfNeeded();
    engine::TweenOptions slide = engine::TweenOptions::Over(kSlideTime, engine::Ease::ExponentialOut);
    slide.delay = kSlideDelay;
    slide.isLocal = true;
    // The slide starts only after its delay, so SetPicture, called right after, sets the picture
    // before the button moves. It comes to rest 0.75 seconds after this point.
    slide_ = engine::Tweens::MoveTo(object(), place, slide);
    SetPicture();
}

engine::Routine MoreGamesButton::WaitIfNeeded() {
    if (!Utils::IsIOS()) {
        auto ready = [] { return MoreGamesManager::instance && MoreGamesManager::instance->IsReady(); };
        if (!ready()) co_await engine::Until(ready);
        co_return;
    }
    // Six checks with five waits of 3 seconds between them, so it gives up after about 15 seconds.
    // Giving up returns normally, and the caller still slides the button in.
    for (int check = 1;; ++check) {
        const std::string path =
            FileManager::instance ? FileManager::instance->CreateSharedTexturePathFromName(_sharedImageName) : "";
        // With an error code, exists reports a failure as false instead of throwing out of the
        // routine.
        std::error_code error;
        if (!path.empty() && std::filesystem::exists(path, error)) co_return;
        if (check == kSharedPictureChecks) {
            engine::Log::Error("WaitIfNeeded: Waiting for too long!");
            co_return;
        }
        co_await engine::Wait(kSharedPictureRetry);
    }
}

void MoreGamesButton::SetPicture() {
    if (!moreGamesImage) return;
    if (Utils::IsIOS()) {
        std::shared_ptr<engine::Texture> texture;
        if (!FileManager::instance || !FileManager::instance->TryLoadSharedTexture(_sharedImageName, texture)) {
            engine::Log::Error("Failed to load shared texture with name[" + _sharedImageName + "]");
            return;
        }
        moreGamesImage->sprite = Utils::CreateSprite(texture);
        hasGamePicture_ = true;
        return;
    }
    if (!MoreGamesManager::instance) return;
    const std::vector<GameParams> games = MoreGamesManager::instance->GetActivePromoGames();
    // Must come before the index is worked out: size() - 1 would wrap round on an empty list.
    if (games.empty()) return;
    // pick_ may be exactly 1, which would index one past the end. With 4 games, 0.6 gives 2.4 and
    // so index 2, while 1 gives 4, brought down to 3.
    const size_t index = std::min(games.size() - 1, size_t(pick_ * float(games.size())));
    const GameParams& game = games[index];
    // A null picture leaves the image and the flag as they were.
    if (engine::SpritePtr picture = type == Type::Icon ? game.GetIconSprite() : game.GetBannerSprite()) {
        moreGamesImage->sprite = std::move(picture);
        hasGamePicture_ = true;
    }
}

void MoreGamesButton::OnClick() {
    if (Utils::IsIOS())
        IOSMeboAPI::OpenMoreGames();
    else if (WindowManager::instance)
        WindowManager::instance->OpenWindow(Constants::WindowsNames::MoreGames);
}

}  // namespace MeboCore
