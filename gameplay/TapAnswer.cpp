/*
 * Answers a click with a sound, an optional wiggle and a reaction from the character. Add attaches
 * or updates the component and makes chosen pictures tappable, and Remove undoes that.
 * OnPointerClick starts the wiggle by setting wiggleTime_ to 0, Update advances it, and StopWiggle
 * restores the resting rotation. Busy gives way to presses and ingredient animations.
 */
#include "gameplay/TapAnswer.h"


#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "frame/Utils.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/GameSound.h"
#include "gameplay/Ingredient.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(TapAnswer);

TapAnswer* TapAnswer::Add(Object* target, std::string sound, float wiggleDegrees, Look look,
                          std::vector<Graphic*> hits) {
    if (!target) return nullptr;
    // A second Add on the same target updates the existing answer instead of stacking another.
    auto* answer = target->GetComponent<TapAnswer>();
    if (!answer) answer = target->AddComponent<TapAnswer>();
    answer->sound = std::move(sound);
    answer->wiggleDegrees = wiggleDegrees;
    answer->look = int32_t(look);
    for (Graphic* g : hits)
        if (g && !g->raycastTarget) {
            g->raycastTarget = true;
            // Pictures that already took taps are not recorded, so Remove does not switch them
            // off.
            answer->madeHittable_.emplace_back(g);
        }
    return answer;
}

void TapAnswer::Remove(Object* target) {
    if (!target) return;
    if (auto* answer = target->GetComponent<TapAnswer>()) {
        // The wiggle stops first, or the piece would stay tilted. The list is emptied so that
        // OnDestroy does not switch the same pictures off a second time.
        answer->StopWiggle();
        for (const auto& g : answer->madeHittable_)
            if (g) g->raycastTarget = false;
        answer->madeHittable_.clear();
        Object::Destroy(answer);
    }
}

void TapAnswer::AddToKitchen(GamePlayManager& manager) {
    // The character talks back in its own voice.
    if (manager.characterAnim)
        if (Object* box = manager.characterPos ? manager.characterPos.get() : nullptr)
            Add(box, GameSound::ForKind("Select_"), 0, Look::Talk);
    if (manager.bowl) Add(manager.bowl.get(), "IngredientToBowl", 8, Look::Glance);
    if (manager.bakingPan) Add(manager.bakingPan.get(), "ItemUse2", 8, Look::Glance);
    if (Object* cake = manager.cupCake.get()) {
        // The cupcake's pictures show one by one as it is baked and dressed; each takes a tap
        // once it shows. Decorations on it keep their own taps: they are drawn above it.
        std::vector<Graphic*> pieces;
        // Pieces that are missing or have no Graphic are skipped.
        for (const char* name : {"Plate", "Cake", "Cup", "Frosting"})
            if (Object* piece = cake->Find(name))
                if (auto* g = piece->GetComponent<Graphic>()) pieces.push_back(g);
        Add(cake, "ItemUse3", 5, Look::Smile, std::move(pieces));
    }
    if (Object* table = manager.table.get())
        for (const auto& child : table->children())
            if (child->name.starts_with("Worktop"))
                if (auto* g = child->GetComponent<Graphic>()) Add(child.get(), "ThumbnailClick", 0, Look::Glance, {g});
}

bool TapAnswer::Busy() const {
    // The flag is shared, so while one ingredient animates, every piece with an Ingredient
    // component counts as busy. A piece with neither component is never busy.
    if (auto* ingredient = object()->GetComponent<Ingredient>(); ingredient && Ingredient::isDoingAnimation)
        return true;
    if (auto* selectable = object()->GetComponent<Selectable>())
        return selectable->state() == SelectionState::Pressed;
    return false;
}

void TapAnswer::OnPointerClick(PointerEventData&) {
    if (Busy()) return;
    ++answers_;
    GameSound::Play(sound);
    if (wiggleDegrees != 0) {
        // The rest angle is taken only when the piece is still. A tap in mid-wiggle would
        // otherwise record a tilted angle as the rest; it just restarts the timer.
        if (!wiggling()) restRotation_ = transform().localRotation;
        wiggleTime_ = 0;
    }
    GamePlayManager* manager = GamePlayManager::instance();
    Character* character = manager ? manager->characterAnim.get() : nullptr;
    // The sound and the wiggle do not depend on the character, so they happen without one too.
    if (!character) return;
    switch (Look(look)) {
    case Look::Glance: character->NodeHead(5); break;
    case Look::Talk: character->Talking(); break;
    case Look::Smile: character->Smile(); character->NodeHead(4); break;
    case Look::None: break;
    }
}

void TapAnswer::Update() {
    if (!wiggling()) return;
    if (Busy()) return StopWiggle();
    wiggleTime_ += Time::deltaTime();
    if (wiggleTime_ >= kWiggleSeconds) return StopWiggle();
    // Computed from the rest angle each frame, so no error builds up. At 0.175 of 0.35 seconds the
    // swing is read at 0.5 and multiplied by wiggleDegrees.
    transform().localRotation = restRotation_ + wiggleDegrees * MeboCore::Utils::RockSwing(wiggleTime_ / kWiggleSeconds);
}

void TapAnswer::StopWiggle() {
    // Needed because OnDisable calls this on still pieces too: without the check their rotation
    // would be overwritten with an old or unset restRotation_.
    if (!wiggling()) return;
    wiggleTime_ = -1;
    transform().localRotation = restRotation_;
}

// Covers an answer destroyed along with its object and not through Remove; a picture may already
// be gone, so each reference is tested.
void TapAnswer::OnDestroy() {
    for (const auto& g : madeHittable_)
        if (g) g->raycastTarget = false;
}
