// The whisk, the batter's stages and the flavour colours.
#include <sstream>

#include "engine/anim/Tween.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Resources.h"
#include "gameplay/GameFormat.h"
#include "engine/ui/Graphic.h"
#include "gameplay/GameSound.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Whiper.h"

using namespace engine;

namespace {

// Six decimal bytes per flavour: the first colour's red, green, blue, then the second's.
const std::vector<std::string> kColors[CHARACTER_KIND_COUNT] = {
    {"239,137,152,236,114,131", "157,214,243,127,200,236", "66,27,15,35,11,5", "73,34,24,37,13,7",
     "246,228,173,122,84,62", "241,216,152,229,179,82", "234,196,135,216,160,89", "114,48,13,89,32,5",
     "255,228,193,52,32,24", "237,53,80,250,195,198", "255,170,18,255,212,0", "249,207,146,59,21,21"},
    {"95,15,91,205,117,186", "234,187,18,138,72,2", "204,101,1,170,52,0", "251,171,31,255,209,31",
     "236,196,110,249,241,216", "255,174,16,255,129,0", "151,212,53,78,171,0", "191,132,47,111,52,9",
     "161,172,28,115,129,2", "211,52,27,157,17,6", "240,206,123,222,160,57", "249,194,6,203,42,18"},
    {"80,8,76,42,0,41", "79,131,108,32,69,54", "140,0,71,62,0,31", "128,2,40,215,115,48", "81,37,34,155,88,72",
     "32,3,158,95,51,255", "0,115,31,0,33,7", "229,83,2,204,46,0", "45,19,93,47,38,164", "50,1,27,94,4,97",
     "255,173,26,255,83,90", "57,217,159,94,241,225"},
    {"238,214,182,202,146,82", "255,204,22,255,242,36", "255,237,60,255,241,98", "230,44,50,167,31,34",
     "255,231,117,255,255,180", "172,160,12,130,117,3", "179,154,43,85,68,8", "255,235,9,255,175,5",
     "254,156,24,254,125,13", "250,224,141,78,26,13", "243,106,98,226,59,60", "255,246,231,228,195,147"},
    {"43,250,250,175,111,246", "255,240,145,140,87,238", "196,255,110,249,131,207", "225,60,48,187,26,22",
     "255,55,92,121,234,255", "118,83,168,251,201,144", "219,213,194,194,186,161", "212,181,187,158,94,62",
     "216,138,78,116,63,41", "255,251,155,223,194,94"},
};

// Bytes `first`..`first + 2` of a palette entry as an opaque colour; transparent black when the
// entry is missing or malformed.
Color PaletteColor(const std::vector<std::string>& itemsColors, int itemId, int first) {
    if (itemId < 0 || size_t(itemId) >= itemsColors.size()) return {0, 0, 0, 0};
    std::stringstream in(itemsColors[size_t(itemId)]);
    std::string part;
    int bytes[6] = {}, count = 0;
    // Reading stops after six numbers, so further ones are ignored, and a value such as 300 is
    // held to 255. Text that std::stoi cannot read makes it throw, which ends in the transparent
    // result.
    while (count < 6 && std::getline(in, part, ',')) {
        try {
            bytes[count] = std::clamp(std::stoi(part), 0, 255);
        } catch (...) {
            return {0, 0, 0, 0};
        }
        ++count;
    }
    if (count < 6) return {0, 0, 0, 0};
    // `first` must lie between 0 and 3 to stay inside the six bytes. With
    // "239,137,152,236,114,131" and `first` 3 the result is 236/255, 114/255, 131/255, about 0.93,
    // 0.45, 0.51.
    return {bytes[first] / 255.f, bytes[first + 1] / 255.f, bytes[first + 2] / 255.f, 1};
}

TweenOptions Linear(float seconds) { return TweenOptions::Over(seconds, Ease::Linear); }

}  // namespace

const std::vector<std::string>& GamePlayManager::ColorsOf(int kind) {
    // The result is a reference, so the empty list must outlive the call. For an unknown kind
    // every item id is then out of range and its colours come out transparent.
    static const std::vector<std::string> none;
    return kind >= 0 && kind < CHARACTER_KIND_COUNT ? kColors[kind] : none;
}

Color GamePlayManager::GetFirstColor(const std::vector<std::string>& itemsColors, int itemId) {
    return PaletteColor(itemsColors, itemId, 0);
}

Color GamePlayManager::GetSecondColor(const std::vector<std::string>& itemsColors, int itemId) {
    return PaletteColor(itemsColors, itemId, 3);
}

// The whisk can be used only once it has landed at local height -85. The callback looks at its
// reference again because the whisk may be gone before the second is over.
void GamePlayManager::AnimateWhiperIn() {
    if (!item_whiper) return;
    TweenOptions drop = TweenOptions::Over(1, Ease::BounceOut);
    drop.isLocal = true;
    Ref<Object> whisk = item_whiper;
    drop.onComplete = [whisk] {
        if (whisk)
            if (auto* w = whisk->GetComponent<Whiper>()) w->SetInteractable(true);
    };
    const Vec3 p = item_whiper->transform.localPosition();
    Tweens::MoveTo(item_whiper.get(), {p.x, -85, p.z}, drop);
}

void GamePlayManager::AnimateWhiperOut() {
    if (!item_whiper) return;
    // Switched off before the flight starts, so the whisk cannot be used on its way out; it is
    // destroyed on arrival.
    if (auto* w = item_whiper->GetComponent<Whiper>()) w->SetInteractable(false);
    TweenOptions fly = TweenOptions::Over(1, Ease::SinusoidalOut);
    fly.isLocal = true;
    Ref<Object> whisk = item_whiper;
    fly.onComplete = [whisk] {
        if (whisk)
            if (auto* w = whisk->GetComponent<Whiper>()) w->Destroy();
    };
    const Vec3 p = item_whiper->transform.localPosition();
    Tweens::MoveTo(item_whiper.get(), {p.x, 1000, p.z}, fly);
}

// Moves the batter one stage on, from 0 up to 3; calls after that do nothing. The third call also
// ends the mixing and brings in the first panel.
void GamePlayManager::OnChangeMixtureStage() {
    if (currentMix >= 3) return;
    // The test sees the old stage, so the yawn comes only on the step from 0 to 1. Everything
    // below works with the new number.
    if (currentMix++ == 0 && characterAnim) characterAnim->Yawn();
    Object* stage = size_t(currentMix) < mixes.size() ? mixes[size_t(currentMix)].get() : nullptr;
    if (item_whiper && stage) {
        // The whisk has to change parents before the old stage's half second is up, since
        // DisableMixture spares a stage that still holds it.
        item_whiper->SetParent(stage, true);
        item_whiper->SetSiblingIndex(1);
    }
    EnableMixture(currentMix);
    // The old stage stays for 0.5 seconds, as long as the new one takes to fade in, so the bowl
    // does not look empty in between.
    StartRoutine(DisableMixture(currentMix - 1));
    if (currentMix < 3) return;
    if (characterAnim) {
        if (characterKind == int(CharacterKind::Witch)) characterAnim->Talking();
        else if (characterKind == int(CharacterKind::Girl)) characterAnim->Thrilled();
        else characterAnim->Idol();
    }
    HidePlayButton();
    if (screen) PopUpVIcon(screen.get(), screen->transform.position(), 1.5f);
    currentState = State::CakeBeforeOven;
    // The whisk leaves when the table has finished moving, about 1.7 seconds from here: a wait of
    // 1 and a move of 0.7.
    StartRoutine(MoveToPanelMode(1, 0, [this] { AnimateWhiperOut(); }));
}

void GamePlayManager::EnableMixture(int index) {
    if (index < 0 || size_t(index) >= mixes.size() || !mixes[size_t(index)]) return;
    Object* mix = mixes[size_t(index)].get();
    mix->SetActive(true);
    for (const auto& child : mix->children())
        if (child.get() != item_whiper.get()) Tweens::FadeTo(child.get(), 1, Linear(0.5f));
}

Routine GamePlayManager::DisableMixture(int index) {
    co_await Wait(0.5);
    // Looked up after the wait, so a stage that has gone in the meantime is simply passed over.
    if (index >= 0 && size_t(index) < mixes.size() && mixes[size_t(index)]) {
        // The whisk may have moved on to a newer stage; it never goes with an old one.
        if (item_whiper && item_whiper->parent() == mixes[size_t(index)].get()) co_return;
        Object::Destroy(mixes[size_t(index)].get());
    }
}

// Applies a chosen flavour to the batter. An id of -1 means that none has been chosen yet, so the
// play button gets its "next" pictures and appears on the first choice only.
void GamePlayManager::OnNeedToChangeMixture(int itemId) {
    if (cakeMixtureId == -1) {
        if (playButtonAnimator) {
            if (auto* button = playButtonAnimator->object()->GetComponentInChildren<Button>(true)) {
                button->spriteState.highlightedSprite = next_static;
                button->spriteState.selectedSprite = next_static;
                button->spriteState.pressedSprite = next_pressed;
                if (auto* image = button->object()->GetComponent<Image>()) image->sprite = next_static;
            }
        }
        ShowPlayButton();
    }
    // Compared before the id is overwritten below, so choosing the same flavour again does not
    // request its cupcake pictures a second time.
    if (cakeMixtureId != itemId)
        Resources::PrefetchInBackground({GameFormat(cupCakePath, {characterKind, itemId})});
    cakeMixtureId = itemId;
    if (mixes.size() < 5 || !mixes[4]) return;
    // Only the first flavour swaps stage 3 for stage 4; later ones find stage 4 active and just
    // recolour it.
    if (!mixes[4]->activeSelf()) {
        StartRoutine(DisableMixture(3));
        mixes[4]->SetActive(true);
    }
    const std::vector<std::string>& list = ColorsOf(characterKind);
    firstColor = GetFirstColor(list, itemId);
    secondColor = GetSecondColor(list, itemId);
    Object* batter = mixes[4].get();
    // The last two children carry the flavour: with four children, number 2 takes the first colour
    // and number 3 the second.
    const int n = batter->childCount();
    if (n >= 2) {
        Tweens::ColorTo(batter->GetChild(n - 2), firstColor, Linear(0.5f));
        Tweens::ColorTo(batter->GetChild(n - 1), secondColor, Linear(0.5f));
    }
    if (!splashParticles || !bowl) return;
    Object* splash = Object::Instantiate(*splashParticles.root(), bowl.get());
    // The count already includes the new splash. With three children before it the count is 4 and
    // the index 2, which puts the splash just below the last child; the lower bound covers a bowl
    // that was empty.
    splash->SetSiblingIndex(std::max(0, bowl->childCount() - 2));
    if (auto* particles = splash->GetComponent<ParticleSystem>()) {
        // The first colour holds over the first half of the gradient, and only then does it change
        // towards the second.
        particles->SetStartColorGradient({{0, firstColor}, {0.5f, firstColor}, {1, secondColor}});
        particles->Play();
    }
    // Each choice makes its own splash, so quick changes can overlap without cutting one another
    // short.
    Object::Destroy(splash, 1);
}
