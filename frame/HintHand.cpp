/*
 * Shows a hand that acts out the next step after the player has left the screen alone for a while.
 * Update() asks the provider for the current step each frame without touch input, counts idle time
 * while there is one, and hands it to Begin(), which stores it in showing_ and starts the Show()
 * coroutine. Show() moves the hand through tweens and timed waits, while FollowHand() keeps a
 * faded copy of the dragged picture at the fingertip. A touch, a busy framework or a changed step
 * ends the showing through Stop(), which also restarts the idle count.
 */
#include "frame/HintHand.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "frame/ScreenLoader.h"
#include "frame/WindowManager.h"

using namespace engine;

namespace MeboCore {

ENGINE_REGISTER_COMPONENT(HintHand);

namespace {

constexpr float kFadeIn = 0.25f, kFadeOut = 0.15f;
constexpr float kPressedScale = 0.82f;

TweenOptions Eased(float seconds, Ease ease = Ease::SinusoidalInOut) { return TweenOptions::Over(seconds, ease); }

}  // namespace

// Returns null when the template cannot be loaded or its instance carries no HintHand, so callers
// must check the result.
HintHand* HintHand::Create(Provider provider) {
    const Template hintTemplate = Template::Load(TEMPLATE_PATH);
    if (!hintTemplate) return nullptr;
    Object* copy = Object::Instantiate(*hintTemplate.root());
    auto* hint = copy->GetComponent<HintHand>();
    if (hint) hint->SetProvider(std::move(provider));
    return hint;
}

// Gives pixels with y growing downwards. A rect is measured at its centre, wherever its pivot
// lies. A parent canvas takes precedence over the main camera; with neither, world units count as
// pixels and only y is flipped: on a screen 1080 high, y 200 becomes 880.
Vec2 HintHand::ScreenPointOf(const Object& object) {
    const Transform& t = object.transform;
    const Vec2 world = t.isRect ? t.WorldMatrix().Apply(t.rect().center()) : t.position().xy();
    if (const Canvas* canvas = object.GetComponentInParent<Canvas>()) return canvas->WorldToScreen(world);
    if (const Camera* camera = Camera::main()) return camera->WorldToScreen(world);
    return {world.x, float(Screen::height()) - world.y};
}

// The hand's position, that is its pivot, counts as the fingertip. Without a hand the result is
// {-1, -1}, a point off the screen.
Vec2 HintHand::FingertipOnScreen() const {
    if (!hand) return {-1, -1};
    const Canvas* canvas = object()->GetComponent<Canvas>();
    const Vec2 world = hand->transform.position().xy();
    return canvas ? canvas->WorldToScreen(world) : world;
}

Vec3 HintHand::WorldOf(Vec2 screen) const {
    const Canvas* canvas = object()->GetComponent<Canvas>();
    const Vec2 world = canvas ? canvas->ScreenToWorld(screen) : screen;
    return {world.x, world.y, 0};
}

void HintHand::PlaceAt(Vec2 screen) {
    if (hand) hand->transform.SetPosition(WorldOf(screen));
}

// The old ghost goes first, so at most one exists, and a piece without a picture leaves none.
void HintHand::MakeGhost(const Object& piece) {
    DropGhost();
    const Image* picture = piece.GetComponent<Image>();
    if (!picture || !picture->HasPicture() || !hand) return;
    const Canvas* own = object()->GetComponent<Canvas>();
    const Canvas* theirs = piece.GetComponentInParent<Canvas>();
    if (!own || !theirs || own->scaleFactor() <= 0) return;
    Vec3 corners[4];
    piece.transform.GetWorldCorners(corners);
    const Vec2 a = theirs->WorldToScreen(corners[0].xy()), c = theirs->WorldToScreen(corners[2].xy());
    Object* ghost = Object::Create("Ghost", object());
    ghost->transform.isRect = true;
    // The two opposite corners are measured in pixels through the piece's own canvas, then divided
    // by this canvas's scale, so the ghost matches the piece on screen even when the canvases
    // scale differently: 300 pixels at scale 1.5 give 200 units.
    ghost->transform.sizeDelta = {std::abs(c.x - a.x) / own->scaleFactor(), std::abs(c.y - a.y) / own->scaleFactor()};
    ghost->SetSiblingIndex(0);  // under the hand
    auto* image = ghost->AddComponent<Image>();
    image->sprite = picture->sprite;
    image->preserveAspect = true;
    image->raycastTarget = false;
    image->color = {1, 1, 1, GHOST_ALPHA};
    ghost_ = ghost;
    FollowHand();
}

void HintHand::FollowHand() {
    if (!ghost_ || !hand) return;
    // Held at the fingertip, a little out past it, so the finger does not hide it.
    const float side = hand->transform.localRotation == 0 ? 1.f : -1.f;
    // The offset is 30% of the ghost's world height: 60 up for a height of 200, or 60 down when
    // the hand is turned over.
    const Vec3 tip = hand->transform.position();
    const float lift = 0.3f * ghost_->transform.size().y * ghost_->transform.lossyScale().y;
    ghost_->transform.SetPosition({tip.x, tip.y + side * lift, tip.z});
}

void HintHand::DropGhost() {
    if (ghost_) Object::Destroy(ghost_.get());
    ghost_.reset();
}

bool HintHand::FrameworkBusy() {
    if (ScreenLoader::IsLoadingScreen) return true;
    // A window, the parental gate or a notification over the scene.
    return WindowManager::instance && WindowManager::instance->GetActiveWindow() != nullptr;
}

void HintHand::Update() {
    if (Input::PointerDownThisFrame() || Input::PointerHeld()) {
        idle_ = 0;
        if (showing_) Stop();
        return;
    }
    FollowHand();
    std::optional<HintStep> next;
    // The provider is not asked while the framework is busy; next then stays empty, which ends a
    // running showing below.
    if (!FrameworkBusy() && provider_) next = provider_();
    if (showing_) {
        // The scene turned busy, or moved on to another step: this showing is out of date.
        if (!next || next->piece != showing_->piece || next->gesture != showing_->gesture) Stop();
        return;
    }
    // With no step to suggest, idle time does not build up, so the full wait starts once a step
    // appears.
    if (!next || !next->piece) {
        idle_ = 0;  // watching an animation is not being left alone
        return;
    }
    idle_ += Time::deltaTime();
    if (idle_ >= IDLE_SECONDS) Begin(std::move(*next));
}

void HintHand::Begin(HintStep step) {
    // Must be set before the routine starts, because Show() reads its step from here.
    showing_ = std::move(step);
    idle_ = 0;
    routine_ = StartRoutine(Show());
}

// Ends the routine before clearing what it works on, then fades the hand out from its current
// look. The completion callback holds its own Ref and checks it, since the hand may be gone by
// then.
void HintHand::Stop() {
    routine_.Stop();
    DropGhost();
    showing_.reset();
    idle_ = 0;
    if (!hand) return;
    Tweens::Stop(hand.get());
    TweenOptions fade = Eased(kFadeOut, Ease::Linear);
    Ref<Object> picture = hand;
    fade.onComplete = [picture] {
        if (picture) picture->SetActive(false);
    };
    Tweens::FadeTo(hand.get(), 0, fade);
}

void HintHand::Hide() {
    Stop();
    if (!hand) return;
    // Cancels the fade that Stop() has just started, so the hand disappears at once.
    Tweens::Stop(hand.get());
    hand->SetActive(false);
}

Routine HintHand::Glide(Vec2 screen, float seconds) {
    if (hand) Tweens::MoveTo(hand.get(), WorldOf(screen), Eased(seconds));
    co_await Wait(seconds);
}

// One press takes 0.43 s: each wait outlasts its 0.12 s tween, so the hand rests briefly both down
// and up. The hand is checked again after the wait because it can be destroyed meanwhile.
Routine HintHand::Press(int times) {
    for (int n = 0; n < times && hand; ++n) {
        Tweens::ScaleTo(hand.get(), {kPressedScale, kPressedScale, 1}, Eased(0.12f, Ease::QuadraticInOut));
        co_await Wait(0.18);
        if (hand) Tweens::ScaleTo(hand.get(), {1, 1, 1}, Eased(0.12f, Ease::QuadraticInOut));
        co_await Wait(0.25);
    }
}

Routine HintHand::Show() {
    if (!hand || !showing_ || !showing_->piece) co_return;
    const HintStep step = *showing_;
    hand->SetActive(true);
    // An earlier showing may have left a fade-out running or the hand at its pressed scale; both
    // are reset before fading in.
    Tweens::Stop(hand.get());
    hand->transform.localScale = {1, 1, 1};
    // The glove hangs below its fingertip; where that would take it off the bottom of the
    // screen (buttons and the drawer low on a wide screen) it points down from above instead.
    const Vec2 start = ScreenPointOf(*step.piece);
    // The lower of start and target decides, as the rotation is chosen once for the whole showing.
    float lowest = start.y;
    if (step.target) lowest = std::max(lowest, ScreenPointOf(*step.target).y);
    const Canvas* canvas = object()->GetComponent<Canvas>();
    const float unit = canvas ? canvas->scaleFactor() : 1.f;  // screen pixels per canvas unit
    const float reachDown = hand->transform.size().y * hand->transform.pivot.y * unit;
    // Example: a fingertip at 1000 with a reach of 200 pixels ends at 1200, past a screen height
    // of 1080, so the hand is turned by 180 degrees.
    hand->transform.localRotation = lowest + reachDown > float(Screen::height()) ? 180.f : 0.f;
    PlaceAt(start);
    Tweens::FadeTo(hand.get(), 1, Eased(kFadeIn, Ease::Linear));
    co_await Wait(kFadeIn + 0.15f);
    switch (step.gesture) {
    case HintStep::Gesture::Drag:
        if (hand) Tweens::ScaleTo(hand.get(), {kPressedScale, kPressedScale, 1}, Eased(0.15f));
        co_await Wait(0.2);
        // The ghost appears only once the hand has pressed down, and shows the piece itself unless
        // the step names something else to carry.
        if (Object* carried = step.carried ? step.carried.get() : step.piece.get()) MakeGhost(*carried);
        if (step.piece && step.target) co_await Glide(ScreenPointOf(*step.target), 1.2f);
        co_await Wait(0.2);
        if (ghost_) Tweens::FadeTo(ghost_.get(), 0, Eased(0.3f, Ease::Linear));
        if (hand) Tweens::ScaleTo(hand.get(), {1, 1, 1}, Eased(0.15f));
        co_await Wait(0.3);
        DropGhost();
        break;
    case HintStep::Gesture::Wiggle: {
        if (hand) Tweens::ScaleTo(hand.get(), {kPressedScale, kPressedScale, 1}, Eased(0.15f));
        co_await Wait(0.2);
        const float reach = 110.f * unit;
        for (int n = 0; n < 3 && step.piece; ++n) {
            // Read anew on each pass, so the wiggle stays centred on a piece that moves.
            const Vec2 middle = ScreenPointOf(*step.piece);
            co_await Glide(middle + Vec2{-reach, 0}, 0.35f);
            co_await Glide(middle + Vec2{reach, 0}, 0.5f);
        }
        if (step.piece) co_await Glide(ScreenPointOf(*step.piece), 0.3f);
        if (hand) Tweens::ScaleTo(hand.get(), {1, 1, 1}, Eased(0.15f));
        co_await Wait(0.2);
        break;
    }
    case HintStep::Gesture::Tap:
        co_await Press(2);
        if (step.target) {
            co_await Glide(ScreenPointOf(*step.target), 0.7f);
            co_await Press(2);
        }
        break;
    }
    if (hand) Tweens::FadeTo(hand.get(), 0, Eased(0.3f, Ease::Linear));
    co_await Wait(0.3);
    if (hand) hand->SetActive(false);
    // Clearing both lets Update() count afresh, so the hint repeats after another full idle period
    // if nothing is touched.
    showing_.reset();
    idle_ = 0;
}

}  // namespace MeboCore
