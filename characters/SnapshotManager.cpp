/*
 * Receives the cupcake from the loading screen, fits it onto its spot, and runs the snapshot and
 * the more-games offer. The cupcake arrives through the callback subscribed in Awake, while Start
 * sets up the sound, the character and the hint. A snapshot goes from PressSnapshotButton through
 * TakeSnapshot to Flash: parts are hidden, a frame is captured and saved, and the parts return
 * whether or not that worked. Two members steer this: taking_ blocks a second press and the hint
 * during a capture, and lastResult_ closes the button for good once a picture is saved.
 */
#include "characters/SnapshotManager.h"

#include <algorithm>

#include "characters/CharacterUtils.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "frame/Constants.h"
#include "frame/HomeLayout.h"
#include "frame/IOSMeboAPI.h"
#include "frame/ScreenLoader.h"
#include "frame/SettingsManager.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"
#include "gameplay/CupCake.h"
#include "gameplay/GameSound.h"
#include "gameplay/DragDropItem.h"
#include "gameplay/GameFormat.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SnapshotManager);

namespace {
// Scene references may be unset, so callers can pass them here without checking each one.
void SetActive(const Ref<Object>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

void SnapshotManager::Awake() {
    arrival_ = MeboCore::ScreenLoader::OnEndLoadingScreenCallback.Subscribe(
        [this](Object* moved) { OnEndLoadingScreen(moved); });
}

void SnapshotManager::Start() {
    if (MeboCore::WindowManager::instance) MeboCore::WindowManager::instance->IsBackButtonEnable = true;
    MeboCore::Utils::IncrementPreferenceInt(MeboCore::Constants::PreferenceKeys::FINISH_GAME);
    if (particles) particles->Play();
    MoreGamesRule();
    if (!EndSessionSoundNames.empty())
        GameSound::Play(EndSessionSoundNames[size_t(Random::Range(0, int(EndSessionSoundNames.size())))]);
    // The index fills the {0} of characterPath: 2 gives "Prefabs/Characters/characterBox_2".
    // Without a template or a characterPos no character is placed, and the rest of Start goes on.
    if (Template character = Template::Load(GameFormat(characterPath, {CharacterUtils::CharacterIndex()}));
        character && characterPos)
        Object::Instantiate(*character.root(), characterPos.get());
    Ref<SnapshotManager> self(this);
    hint_ = MeboCore::HintHand::Create([self]() -> std::optional<MeboCore::HintStep> {
        return self ? self->NextHint() : std::nullopt;
    });
}

std::optional<MeboCore::HintStep> SnapshotManager::NextHint() const {
    // An object already marked for destruction can still be referenced, so a non-null reference
    // alone does not make a button a valid target.
    auto live = [](const Ref<Object>& o) { return o && !o->IsPendingDestroy() && o->activeInHierarchy(); };
    if (taking_ || !live(playAginButton)) return std::nullopt;
    const auto* camera = live(snapshotButton) ? snapshotButton->GetComponent<Button>() : nullptr;
    // Flash turns interactable off after a saved picture, which moves the hint on to the play
    // button even before the camera button has shrunk away.
    if (camera && camera->interactable)
        return MeboCore::HintStep{MeboCore::HintStep::Gesture::Tap, snapshotButton, playAginButton, nullptr};
    return MeboCore::HintStep{MeboCore::HintStep::Gesture::Tap, playAginButton, nullptr, nullptr};
}

void SnapshotManager::MoreGamesRule() {
    // One cycle is eight sessions: the offer follows the 2nd, the 5th and the 8th. A count
    // from outside the cycle (an older game's, a hand-edited file) starts a new cycle.
    int played = Prefs::GetInt(SESSIONS_PLAYED_KEY, 0);
    // played is the count before this session, 0 to 7. A stored 4 means this is the fifth: 5 is
    // stored and the offer opens. A stored 7 opens it too and wraps to 0.
    if (played < 0 || played > 7) played = 0;
    Prefs::SetInt(SESSIONS_PLAYED_KEY, played == 7 ? 0 : played + 1);
    if (played == 1 || played == 4 || played == 7) ShowMoreGamesOffer();
}

void SnapshotManager::ShowMoreGamesOffer() {
    MeboCore::Utils::SetTimer(this, MORE_GAMES_DELAY, [] {
        if (MeboCore::Utils::IsIOS())
            MeboCore::IOSMeboAPI::OpenMoreGames();
        else if (MeboCore::WindowManager::instance)
            MeboCore::WindowManager::instance->OpenWindow(MeboCore::Constants::WindowsNames::MoreGames);
    });
}

void SnapshotManager::OnEndLoadingScreen(Object* movedObject) {
    if (!movedObject || !screen) return;
    movedObject->SetParent(screen.get(), false);
    // Over the spot's branch (the counter), else third among the screen's children.
    int index = 2;
    // Climbs from the spot to the ancestor that is a direct child of the screen, since sibling
    // indices compare only under one parent. A branch at index 3 puts the cupcake at 4; a spot
    // outside the screen leaves the default.
    for (Object* o = cupcakeSpot.get(); o; o = o->parent())
        if (o->parent() == screen.get()) index = o->GetSiblingIndex() + 1;
    movedObject->SetSiblingIndex(index);
    const auto* cake = movedObject->GetComponent<CupCake>();
    const Vec2 at = cake ? cake->LocalPositionRelateToScreen : Vec2{0, 0};
    movedObject->transform.SetLocalPosition({at.x, at.y, 0});
    if (canvas) {
        // Drawn by the camera from now on, so the flash (a sprite in the world) can cover it.
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        if (!canvas->worldCamera) canvas->worldCamera = Camera::main();
        // StandOnSpot measures world corners, so the layout has to match the new render mode
        // before it runs.
        canvas->UpdateLayout();
    }
    StandOnSpot(*movedObject);
    for (DragDropItem* item : movedObject->GetComponentsInChildren<DragDropItem>(true)) Object::Destroy(item);
}

void SnapshotManager::StandOnSpot(Object& cupcake) {
    const auto* cake = cupcake.GetComponent<CupCake>();
    if (!cupcakeSpot || !cake || !screen) return;
    // Boxes in the screen's space (y up) of the spot and of the cupcake's shown pictures.
    const Transform& space = screen->transform;
    struct Box {
        // Starts inside out, so the first corner sets all four sides. A box that received nothing
        // keeps a negative width and height, which the size check below catches.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        void Add(const Transform& t, const Transform& space) {
            Vec3 corners[4];
            t.GetWorldCorners(corners);
            for (const Vec3& c : corners) {
                const Vec2 p = space.WorldToLocal({c.x, c.y});
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        }
        float Width() const { return maxX - minX; }
        float Height() const { return maxY - minY; }
    } spot, pictures;
    spot.Add(cupcakeSpot->transform, space);
    // Only pictures that are really visible count; a hidden or empty part would otherwise enlarge
    // the box and shrink the cupcake.
    for (const Ref<Image>* part : {&cake->plate, &cake->cup, &cake->cake, &cake->frosting})
        if (*part && (*part)->enabled() && (*part)->sprite && (*part)->object()->activeInHierarchy())
            pictures.Add((*part)->object()->transform, space);
    if (pictures.Width() <= 0 || pictures.Height() <= 0 || spot.Width() <= 0 || spot.Height() <= 0) return;
    // The smaller ratio keeps the proportions and fits both ways: pictures of 400 by 300 in a spot
    // of 200 by 300 give min(0.5, 1) = 0.5.
    const float scale = std::min(spot.Width() / pictures.Width(), spot.Height() / pictures.Height());
    // Scaled about its own position p, the pictures' bottom middle b goes to p + (b - p) * scale;
    // that point is put on the middle of the spot's bottom edge.
    const Vec3 p = cupcake.transform.localPosition();
    const Vec2 b{(pictures.minX + pictures.maxX) / 2, pictures.minY};
    const Vec2 target{(spot.minX + spot.maxX) / 2, spot.minY};
    cupcake.transform.localScale = cupcake.transform.localScale * scale;
    // With scale 0.5, p = (0, 0), b = (50, 20) and target = (0, -50), the position becomes (-25,
    // -60). The scaled offset (25, 10) then brings the bottom middle back to (0, -50).
    cupcake.transform.SetLocalPosition({target.x - (b.x - p.x) * scale, target.y - (b.y - p.y) * scale, p.z});
    if (canvas) canvas->UpdateLayout();
}

void SnapshotManager::PressPlayAginButton() {
    if (MeboCore::ScreenLoader::instance)
        MeboCore::ScreenLoader::instance->MoveToScene(MeboCore::Constants::ScenesNames::Home,
                                                      MeboCore::ScreenTransitionDirection::Left, 0.5f,
                                                      MeboCore::ScreenTransition::Slide);
}

void SnapshotManager::PressMoreGamesButton() {
    if (MeboCore::WindowManager::instance)
        MeboCore::WindowManager::instance->OpenWindow(MeboCore::Constants::WindowsNames::MoreGames);
}

void SnapshotManager::PressSnapshotButton() {
    // One picture per visit: after a saved one the button is gone.
    if (taking_ || lastResult_ == GalleryPermission::Granted) return;
    taking_ = true;
    SetPartsShown(false);
    // Remembers whether they were playing, so that TakeSnapshot does not start particles that had
    // already stopped.
    pausedParticles_ = particles && particles->isPlaying();
    if (pausedParticles_) particles->Pause();
    StartRoutine(TakeSnapshot());
}

void SnapshotManager::SetPartsShown(bool shown) {
    SetActive(snapshotButton, shown);
    SetActive(playAginButton, shown);
    SetActive(moreGamesButton, shown);
    SetActive(characterPos, shown);
    if (hint_ && !shown) hint_->Hide();
    if (MeboCore::EndSessionLayout::Instance) {
        if (shown)
            MeboCore::EndSessionLayout::Instance->Show();
        else
            MeboCore::EndSessionLayout::Instance->Hide();
    }
}

Routine SnapshotManager::TakeSnapshot() {
    // This frame is drawn without the hidden parts; the picture is taken before it is shown.
    const auto shot = FrameCapture::Request();
    co_await EndOfFrame();

    // Denied also stands for a frame that could not be read, so after either failure the button
    // can be pressed again.
    GalleryPermission result = GalleryPermission::Denied;
    if (shot->ok) {
        const std::string album =
            MeboCore::SettingsManager::instance ? MeboCore::SettingsManager::instance->MainSettings().productName : "";
        result = Device::SaveImageToGallery(shot->image, album, std::to_string(Time::LocalDateTimeTicks()));
    } else {
        Log::Error("Snapshot: the screen could not be read [" + shot->error + "]");
    }

    if (pausedParticles_ && particles) particles->Play();
    pausedParticles_ = false;
    // Has to come before Flash, which animates the snapshot button's container and needs it
    // visible again.
    SetPartsShown(true);
    lastResult_ = result;
    taking_ = false;
    if (result == GalleryPermission::Granted) Flash();
}

void SnapshotManager::Flash() {
    if (snapshotButton)
        if (auto* button = snapshotButton->GetComponent<Button>()) button->interactable = false;
    if (vIcon && screen) Object::Destroy(Object::Instantiate(*vIcon.root(), screen.get()), 3);
    GameSound::Play(vSoundName);
    if (!whiteScreen) return;
    auto* sprite = whiteScreen->GetComponent<SpriteRenderer>();
    if (!sprite) return;
    // The sprite's own alpha is the peak of the flash. It is read before being set to 0, and set
    // to 0 before the object is activated, so the screen does not start at full white.
    const float opacity = sprite->color.a;
    Ref<SpriteRenderer> flash(sprite);
    auto setAlpha = [flash](float a) {
        if (flash) flash->color.a = a;
    };
    setAlpha(0);
    whiteScreen->SetActive(true);
    Tweens::ValueTo(whiteScreen.get(), 0, opacity, setAlpha, TweenOptions::Over(0.1f, Ease::Linear));
    Ref<SnapshotManager> self(this);
    // The flash rises for 0.1 s, holds until 0.3 s and fades by 0.4 s; only then does the button's
    // container shrink, over another 0.5 s. The references are checked again at each stage because
    // the objects may be gone by then.
    MeboCore::Utils::SetTimer(this, 0.3f, [self, setAlpha, flash] {
        if (!self || !self->whiteScreen || !flash) return;
        TweenOptions out = TweenOptions::Over(0.1f, Ease::Linear);
        out.onComplete = [self, flash] {
            if (!self) return;
            SetActive(self->whiteScreen, false);
            if (flash) flash->color = Color::White();
            if (self->snapshotButton && self->snapshotButton->parent())
                Tweens::ScaleTo(self->snapshotButton->parent(), {0, 0, 1}, TweenOptions::Over(0.5f, Ease::ElasticOut));
        };
        Tweens::ValueTo(self->whiteScreen.get(), flash->color.a, 0, setAlpha, out);
    });
}

bool SnapshotManager::HandleMessage(std::string_view operation) {
    if (operation == "PressSnapshotButton") return PressSnapshotButton(), true;
    if (operation == "PressPlayAginButton") return PressPlayAginButton(), true;
    if (operation == "PressMoreGamesButton") return PressMoreGamesButton(), true;
    return false;
}
