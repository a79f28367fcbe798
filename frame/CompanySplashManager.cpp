/*
 * Plays the splash as one coroutine. Awake() creates the sprite stream and starts Timeline(),
 * which shows frames, plays sounds and starts tweens between timed waits, while Update() gives the
 * stream a little time each frame. FrameOrder() has to list the sprites in the order Timeline()
 * shows them. The timeline's end and the tap both leave through Next(), where a hook can take the
 * place of the scene change.
 */
#include "frame/CompanySplashManager.h"

#include <cstdio>

#include "engine/anim/Tween.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Screen.h"
#include "frame/Constants.h"
#include "frame/ScreenLoader.h"
#include "frame/Utils.h"
#include "sound/SoundManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(CompanySplashManager);
ENGINE_REGISTER_COMPONENT(SplashSkipArea);

using engine::Wait;

namespace {
// Frame time given each frame to making textures of the frames decoded ahead.
constexpr double kFrameUploadBudgetMs = 1;
}  // namespace

void CompanySplashManager::Next(const std::function<void()>& action) {
    if (DoThisInsteadOfLoadingNextScene) {
        // The hook is moved out and the static cleared before the call, so a hook that sets a new
        // one does not have it wiped afterwards.
        auto hook = std::move(DoThisInsteadOfLoadingNextScene);
        DoThisInsteadOfLoadingNextScene = nullptr;
        hook();
        return;
    }
    if (action) action();
}

void CompanySplashManager::MoveOn() {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    // The target is the active scene's build index plus one: a splash at index 0 leads to scene 1.
    if (ScreenLoader::instance && active)
        ScreenLoader::instance->MoveToScene(active->buildIndex + 1, 0, ScreenTransition::None);
}

void CompanySplashManager::MoveToTheNextScreen() {
    // Timeline() raises this count at its end, so taps are ignored while it is still 0.
    if (engine::Prefs::GetInt(Constants::PreferenceKeys::APP_LAUNCH, 0) <= 0) return;
    // The voice clip belongs to the action, so a hook replaces it together with the scene change.
    Next([] {
        MoveOn();
        Play("MEBO_Voice_8");
    });
}

void CompanySplashManager::Play(const char* clip) {
    if (SoundManager::instance) SoundManager::instance->Play(clip, 1, 1, 0, false);
}

void CompanySplashManager::ShowFrame(const char* prefix, int frame, bool nativeSize) {
    if (!catImage) return;
    char name[64];
    // The number is padded to four digits: "cat_peaking" and 7 give "cat_peaking0007".
    // FrameOrder() builds its names the same way, and the two must stay alike.
    std::snprintf(name, sizeof name, "%s%04d", prefix, frame);
    catImage->sprite = frames_ ? frames_->Show(name) : nullptr;
    if (nativeSize) catImage->SetNativeSize();
}

void CompanySplashManager::SetPawsSprite(const char* name) {
    if (catPawsImage && frames_) catPawsImage->sprite = frames_->Show(name);
}

std::vector<std::string> CompanySplashManager::FrameOrder() {
    std::vector<std::string> order;
    auto add = [&](const char* prefix, int first, int last) {
        char name[64];
        for (int i = first; i <= last; ++i) {
            std::snprintf(name, sizeof name, "%s%04d", prefix, i);
            order.push_back(name);
        }
    };
    // The single cat_peaking entries are the timeline's returns to that frame before and after the
    // leap. The paw sprites stand between cat_peaks 3 and 4 and between 5 and 6, where the loop in
    // Timeline() sets them.
    add(CAT_PEAKING, 1, 39);
    add(CAT_PEAKING, 1, 1);
    add(CAT_JUMP, 1, 17);
    add(CAT_PEAKING, 1, 1);
    add(CAT_PEAKS, 1, 3);
    order.push_back("cat_Peaks_pawRight");
    add(CAT_PEAKS, 4, 5);
    order.push_back("cat_peaks_paws");
    add(CAT_PEAKS, 6, 26);
    return order;
}

void CompanySplashManager::Awake() {
    // Without an atlas name there is no stream: the timeline still runs with its sounds and
    // tweens, but the cat's sprite is set to null.
    if (!cateAtlas.empty()) frames_ = std::make_unique<engine::SpriteStream>(cateAtlas, FrameOrder(), kFramesAhead);
    StartRoutine(Timeline());
}

void CompanySplashManager::Update() {
    // The stream is gone once the timeline has shown its last frame, hence the check.
    if (frames_) frames_->Pump(kFrameUploadBudgetMs);
}

engine::Routine CompanySplashManager::Timeline() {
    const float frame = FRAMES_PER_SECONDES;
    co_await Wait(0.14);
    Play("01_Cubes");
    co_await Wait(0.76);

    Play("02_Meow");
    Play("02_LogoMusic");
    int i = 1;
    ShowFrame(CAT_PEAKING, i);
    co_await Wait(frame);
    // Frame 1 is already showing, so this runs from 2 to 39. At 0.05 s a frame, the blink sound at
    // frame 15 comes about 0.7 s after the first.
    for (++i; i < 40; ++i) {
        if (i == 15) Play("03_Blink");
        ShowFrame(CAT_PEAKING, i);
        co_await Wait(frame);
    }
    Play("04_Leap");
    ShowFrame(CAT_PEAKING, 1);
    co_await Wait(frame);

    // The leap: the cat springs from its centre and flies half a screen to the left.
    ShowFrame(CAT_JUMP, 1, false);
    if (catImage) {
        engine::Transform& t = catImage->transform();
        t.pivot = {0.5f, 0.5f};
        // The size is still that of the peaking frame, because the jump frame was set without its
        // native size. A width of 200 moves x by 100 + 102 = 202.
        t.anchoredPosition += engine::Vec2{t.size().x / 2 + 102, -35};
        engine::TweenOptions leap;
        // Equals the 17 jump frames at 0.05 s each, so the flight lasts as long as its animation;
        // change both together.
        leap.time = 0.85f;
        engine::Tweens::MoveBy(catImage->object(), {-0.5f * float(engine::Screen::width()), 0, 0}, leap);
    }
    i = 1;
    ShowFrame(CAT_JUMP, i);
    co_await Wait(frame);
    for (++i; i < 18; ++i) {
        ShowFrame(CAT_JUMP, i);
        co_await Wait(frame);
    }
    ShowFrame(CAT_PEAKING, 1, false);
    co_await Wait(frame);

    // The kitten peeks back in beside the letters.
    if (catImage) {
        engine::Transform& t = catImage->transform();
        // Centre anchors and a fixed position place the cat independently of where the leap ended.
        t.anchorMin = t.anchorMax = {0.5f, 0.5f};
        t.anchoredPosition = {204, -35};
    }
    pawsPosition_ = {0, 0, 0};
    if (catPawsImage) catPawsImage->object()->SetActive(true);
    Play("05_KittenPeeks");
    i = 1;
    ShowFrame(CAT_PEAKS, i);
    co_await Wait(frame);
    engine::TweenOptions tint;
    tint.time = 0.15f;
    engine::TweenOptions reach;
    reach.time = 0.1f;
    while (true) {
        // p is the frame now showing and i the one that replaces it, so the cues of case p go with
        // frame p + 1: case 1 rings the bells as frame 2 appears. At p = 26, i becomes 27 and the
        // loop ends with frame 26 left on the image.
        const int p = i;
        ++i;
        if (i == 27) break;
        switch (p) {
            case 1:
                Play("06_LogoBells");
                if (letterMFull) engine::Tweens::ColorTo(letterMFull.get(), engine::Color::White(), tint);
                break;
            case 3:
                SetPawsSprite("cat_Peaks_pawRight");
                if (catPawsImage && pawsTarget) {
                    // Saved before the tween starts, since case 5 needs it to bring the paws back.
                    // The reach takes 0.1 s, the two frames between these cases.
                    pawsPosition_ = catPawsImage->transform().position();
                    engine::Tweens::MoveTo(catPawsImage->object(), pawsTarget->transform.position(), reach);
                }
                break;
            case 4:
                if (letterEFull) engine::Tweens::ColorTo(letterEFull.get(), engine::Color::White(), tint);
                break;
            case 5:
                SetPawsSprite("cat_peaks_paws");
                if (catPawsImage) engine::Tweens::MoveTo(catPawsImage->object(), pawsPosition_, reach);
                Play("MEBO_Voice_8");
                break;
            case 7:
                if (letterBFull) engine::Tweens::ColorTo(letterBFull.get(), engine::Color::White(), tint);
                break;
            case 10:
                if (letterOFull) engine::Tweens::ColorTo(letterOFull.get(), engine::Color::White(), tint);
                break;
            default: break;
        }
        ShowFrame(CAT_PEAKS, i);
        co_await Wait(frame);
    }
    // Every frame has been shown: the images keep the last ones, the stream lets go of the rest.
    frames_.reset();
    co_await Wait(0.9);

    // Counted before Next(), so the launch counts even when a hook replaces the scene change.
    Utils::IncrementPreferenceInt(Constants::PreferenceKeys::APP_LAUNCH);
    Next(MoveOn);
}

}  // namespace MeboCore
