/*
 * Carries a piece from the first press to its place in the bowl. The pointer handlers show the
 * target and move the piece, and a miss slides it back to the position recorded in Start. A
 * contact with the right tag ends the drag: OnTriggerEnter2D sets the shared isDoingAnimation,
 * Animate glides the piece onto its target, and Open plays the clip or goes straight on to
 * AddToBowl. CompleteAddToBowl releases the flag, tells the listeners and destroys the piece. The
 * subclasses vary the tag, the pictures and how the contents appear.
 */
#include "gameplay/Ingredient.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Graphic.h"
#include "gameplay/GameSound.h"
#include "gameplay/PointerSpace.h"
#include "gameplay/SizeFactor.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Ingredient);
ENGINE_REGISTER_COMPONENT(Egg);
ENGINE_REGISTER_COMPONENT(Butter);
ENGINE_REGISTER_COMPONENT(Sugar);
ENGINE_REGISTER_COMPONENT(Flour);
ENGINE_REGISTER_COMPONENT(Milk);

void Ingredient::Awake() {
    Selectable::Awake();
    // The flag is static and would otherwise stay set if a piece went away in the middle of its
    // animation, leaving the next pieces blocked.
    isDoingAnimation = false;
}

// Records the resting state that the drag code later returns to or scales from, so it has to run
// before the first press.
void Ingredient::Start() {
    if (Collider2D* c = SilhouetteCollider()) baseColiderSize_ = c->size;
    baseLocalPosition_ = transform().localPosition();
    basePivot_ = transform().pivot;
}

// A box is preferred to a capsule; the result is null when the silhouette is missing or has
// neither, so callers check it.
Collider2D* Ingredient::SilhouetteCollider() const {
    if (!silhouette) return nullptr;
    if (auto* box = silhouette->GetComponent<BoxCollider2D>()) return box;
    return silhouette->GetComponent<CapsuleCollider2D>();
}

void Ingredient::ShowSilhouette(bool shown) {
    if (silhouette) silhouette->SetActive(shown);
}

// Measured in the x-y plane, ignoring depth. A result of 0 can mean a missing silhouette as well
// as an exact overlap.
float Ingredient::DistanceFromSilhouette() const {
    if (!silhouette) return 0;
    const Vec3 a = transform().position(), b = silhouette->transform.position();
    return std::hypot(a.x - b.x, a.y - b.y);
}

void Ingredient::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (Blocked()) return;
    ShowSilhouette(true);
    // Scaled from the recorded size and not the current one, so repeated presses do not compound:
    // a width of 100 at factor 4 is 400 however often the piece is pressed.
    if (Collider2D* c = SilhouetteCollider()) c->size = baseColiderSize_ * float(coliderScaleByWrongAnswers);
}

void Ingredient::OnBeginDrag(PointerEventData& e) {
    if (Blocked()) return;
    if (silhouette && !silhouette->activeSelf()) ShowSilhouette(true);
    Transform& t = transform();
    // The pivot moves to the grabbed point, so placing the piece at the pointer keeps that point
    // under the finger. The collider offset then makes up for the moved pivot: grabbed at 0.25 of
    // a width of 200, it becomes (0.5 - 0.25) * 200 = 50, the middle of the piece.
    t.pivot = PointerSpace::NormalisedInRect(*object(), e.position);
    const Vec2 size = t.size();
    if (auto* own = object()->GetComponent<BoxCollider2D>())
        own->offset = {(0.5f - t.pivot.x) * size.x, (0.5f - t.pivot.y) * size.y};
    t.SetPosition(PointerSpace::ToWorld(*object(), e.position));
}

void Ingredient::OnDrag(PointerEventData& e) {
    if (Blocked()) return;
    transform().SetPosition(PointerSpace::ToWorld(*object(), e.position));
}

void Ingredient::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    // After a contact this returns early, so the silhouette stays visible during the glide until
    // Open hides it.
    if (Blocked()) return;
    GameSound::Play("BackToScroll", 0.3f, 1.4f);
    ShowSilhouette(false);
}

void Ingredient::OnEndDrag(PointerEventData&) {
    if (Blocked()) return;
    // A drag that ended in a contact is blocked above and does not count as a miss. Successive
    // misses take the factor from 1 to 2, 4 and 8, where it stays.
    coliderScaleByWrongAnswers = SizeFactor::AfterMiss(coliderScaleByWrongAnswers, MAX_SIZE_FACTOR);
    // Back on the resting pivot without a visible jump, so the slide ends exactly where the piece
    // rests, whatever its scale does on the way (the pan grows again as it comes down).
    Transform& t = transform();
    const Vec2 size = t.size();
    const Vec2 rest = basePivot_;
    // Changing the pivot from 0.25 to 0.5 on a piece 200 wide at scale 1 needs a shift of 50 to
    // keep it in place.
    t.SetLocalPosition(t.localPosition() + Vec3{(rest.x - t.pivot.x) * size.x * t.localScale.x,
                                                (rest.y - t.pivot.y) * size.y * t.localScale.y, 0});
    t.pivot = rest;
    if (auto* own = object()->GetComponent<BoxCollider2D>())
        own->offset = {(0.5f - rest.x) * size.x, (0.5f - rest.y) * size.y};
    TweenOptions slide = TweenOptions::Over(RETURN_TIME, Ease::Linear);
    slide.isLocal = true;
    Tweens::MoveTo(object(), baseLocalPosition_, slide);
}

void Ingredient::OnTriggerEnter2D(Collider2D& other) {
    const std::string_view tag = SilhouetteTag();
    // The flag is tested and set before Animate, so a second contact during the glide cannot start
    // it again, and the finger's remaining events are ignored.
    if (tag.empty() || isDoingAnimation || other.object()->tag != tag) return;
    isDoingAnimation = true;
    Animate();
}

void Ingredient::Animate() {
    // A hit halves the shared factor, 8 to 4 for example, and leaves 1 at 1.
    coliderScaleByWrongAnswers = SizeFactor::AfterHit(coliderScaleByWrongAnswers);
    if (!silhouette) return;
    Transform& t = transform();
    t.anchoredPosition += Vec2{(0.5f - t.pivot.x) * t.size().x, (0.5f - t.pivot.y) * t.size().y};
    t.pivot = silhouette->transform.pivot;
    TweenOptions turn = TweenOptions::Over(1, Ease::Linear);
    turn.isLocal = true;
    // The speed is divided by the piece's scale, giving 2000 at scale 0.5; the test for zero
    // avoids a division by zero.
    turn.speed = t.localScale.x != 0 ? 1000 / std::abs(t.localScale.x) : 1000;
    Tweens::RotateTo(object(), silhouette->transform.localRotation, turn);
    TweenOptions glide = TweenOptions::Over(1, Ease::Linear);
    glide.speed = SNAP_SPEED;
    // The piece may be gone by the time the glide ends, so the callback holds a Ref and tests it.
    Ref<Ingredient> self(this);
    glide.onComplete = [self] {
        if (self) self->Open();
    };
    Tweens::MoveTo(object(), silhouette->transform.position(), glide);
}

// With a clip, nothing here goes on to the bowl: the AddToBowl or CompleteAddToBowl message has to
// arrive through HandleMessage, or isDoingAnimation stays set and input stays blocked.
void Ingredient::Open() {
    GameSound::Play(openSound);
    ShowSilhouette(false);
    if (ingredientAnimation && ingredientAnimation->clip)
        ingredientAnimation->Play();
    else
        OpenedWithoutAnimation();
}

// Completion waits for the 0.2 second fade, so the piece stays and input remains blocked until the
// contents are fully visible. Without a bowl picture it completes at once.
void Ingredient::AddToBowl() {
    if (!bowlIngredient) return CompleteAddToBowl();
    bowlIngredient->SetActive(true);
    TweenOptions fade = TweenOptions::Over(0.2f, Ease::Linear);
    Ref<Ingredient> self(this);
    fade.onComplete = [self] {
        if (self) self->CompleteAddToBowl();
    };
    Tweens::FadeTo(bowlIngredient.get(), 1, fade);
}

void Ingredient::CompleteAddToBowl() {
    // Cleared before the event is raised, so listeners already find input unblocked; the piece
    // itself is destroyed last.
    isDoingAnimation = false;
    CallOnAddIngredient();
    Object::Destroy(object());
}

void Ingredient::CallOnAddIngredient() {
    if (OnAddIngredient.HasListeners()) OnAddIngredient.Raise();
}

// Each call returns nothing, so the comma supplies the true that marks the message as handled.
// AddToBowl is virtual, so the message reaches a subclass's own version.
bool Ingredient::HandleMessage(std::string_view operation) {
    if (operation == "Open") return Open(), true;
    if (operation == "AddToBowl") return AddToBowl(), true;
    if (operation == "CompleteAddToBowl") return CompleteAddToBowl(), true;
    return false;
}

namespace {

// A missing image or sprite leaves the present picture and size untouched.
void ShowSprite(Object* o, const SpritePtr& sprite) {
    auto* image = o->GetComponent<Image>();
    if (!image || !sprite) return;
    image->sprite = sprite;
    image->SetNativeSize();
}

}  // namespace

void Egg::Awake() {
    Ingredient::Awake();
    // The count is shared and every waking egg resets it, so all eggs must be awake before the
    // first one is added.
    addedEggsCount = 0;
}

void Egg::BreakEgg() { ShowSprite(object(), item_eggBreak); }

void Egg::AddToBowl() {
    // The first egg shows bowlIngredient; the second and later ones show bowlIngredient2 in its
    // place. There is no fade, so completion follows at once.
    if (++addedEggsCount == 1) {
        if (bowlIngredient) bowlIngredient->SetActive(true);
    } else {
        if (bowlIngredient2) bowlIngredient2->SetActive(true);
        if (bowlIngredient) bowlIngredient->SetActive(false);
    }
    CompleteAddToBowl();
}

bool Egg::HandleMessage(std::string_view operation) {
    if (operation == "BreakEgg") return BreakEgg(), true;
    return Ingredient::HandleMessage(operation);
}

void Butter::SetButterHolder() { ShowSprite(object(), item_butterHolder); }

void Butter::AddToBowl() {
    if (bowlIngredient) bowlIngredient->SetActive(true);
    CompleteAddToBowl();
}

bool Butter::HandleMessage(std::string_view operation) {
    if (operation == "SetButterHolder") return SetButterHolder(), true;
    return Ingredient::HandleMessage(operation);
}

void FramedIngredient::SetFrame(int index) {
    // With three frames, 0 to 2 change the picture while -1 and 3 are ignored. The sign is tested
    // before the cast, which would turn a negative index into a huge one.
    if (index >= 0 && size_t(index) < frames.size()) ShowSprite(object(), frames[size_t(index)]);
}

bool FramedIngredient::HandleMessage(std::string_view operation) {
    if (int index = 0; ReadOperation(operation, "SetFrame", index)) return SetFrame(index), true;
    return Ingredient::HandleMessage(operation);
}
