/*
 * Drives a character's eyes and mouth by swapping atlas sprites, and its reactions by setting
 * animator triggers. Callers use the methods directly or send text operations, which HandleMessage
 * turns into the same calls. Every sprite change ends in ShowFrame, which looks up a name built
 * from the character index, the part and the frame. Reactions go through React, which returns the
 * length of the clip it expects to play. Head nods run as a chain of short tweens, each of which
 * names the next step as its completion operation.
 */
#include "characters/CharacterFace.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "characters/CharacterKind.h"
#include "characters/ImageExtension.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

using namespace engine;


namespace {

// Index 2, part "eyes" and frame "03" give "02_eyes_03.png". The result must match the atlas's
// sprite name exactly, zero padding included.
std::string FrameName(int characterIndex, const char* part, const std::string& frame) {
    char kind[16];
    std::snprintf(kind, sizeof kind, "%02d", characterIndex);
    return std::string(kind) + "_" + part + "_" + frame + ".png";
}

std::string TwoDigits(int frame) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", frame);
    return text;
}

// The world rotation of an object's parent: what its local rotation is measured from.
float ParentWorldRotation(const Object& object) {
    float degrees = 0;
    for (const Object* p = object.parent(); p; p = p->parent()) degrees += p->transform.localRotation;
    return degrees;
}

}  // namespace

template <class Part>
std::string CharacterFace<Part>::EyesFrameName(int characterIndex, int frame) {
    return FrameName(characterIndex, "eyes", TwoDigits(frame));
}

template <class Part>
std::string CharacterFace<Part>::MouthFrameName(int characterIndex, int frame) {
    return FrameName(characterIndex, "mouth", TwoDigits(frame));
}

// Splits the character's comma-separated list and keeps duplicates, since Smile draws evenly over
// the entries: the last row gives 00 three times in five and 01 twice. The rows are indexed by
// character index, so their order must follow it. An index outside the table gives an empty list.
template <class Part>
std::vector<std::string> CharacterFace<Part>::SmileFrames(int characterIndex) {
    static const char* const kSmiles[CHARACTER_KIND_COUNT] = {
        "00,03,04,05,11,20",  // Girl
        "00,04,15",           // Cow
        "00,03,05,12",        // Witch
        "00,01,09,14",        // Boy
        "00,00,01,01,00",     // Panda: repeats weight the pick towards 00
    };
    std::vector<std::string> frames;
    if (characterIndex < 0 || characterIndex >= CHARACTER_KIND_COUNT) return frames;
    std::string_view list = kSmiles[characterIndex];
    for (size_t start = 0;;) {
        const size_t comma = list.find(',', start);
        // For the last entry comma is npos, and substr cuts the oversized count at the end of the
        // list.
        frames.emplace_back(list.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return frames;
}

template <class Part>
void CharacterFace<Part>::Start() {
    animator = object()->template GetComponent<Animator>();
    ShowFrame(eyes, "eyes", EyesFrameName(characterIndex, 0));
    ShowFrame(mouth, "mouth", MouthFrameName(characterIndex, 0));
}

// Looks the animator up again while the reference is empty, so a reaction requested before Start
// still finds it.
template <class Part>
Animator* CharacterFace<Part>::FindAnimator() {
    if (!animator) animator = object()->template GetComponent<Animator>();
    return animator.get();
}

// Returns the expected length in seconds, or 0 when there is no animator or no clip length can be
// worked out.
template <class Part>
float CharacterFace<Part>::React(const char* trigger) {
    if (!FindAnimator()) {
        Log::Error(std::string("No animator on character [") + object()->name + "] for [" + trigger + "]");
        return 0;
    }
    animator->SetTrigger(trigger);
    return ReactionLength(*animator, trigger);
}

template <class Part>
float CharacterFace<Part>::ReactionLength(Animator& animator, const char* trigger) {
    const AnimatorController* controller = animator.controller.get();
    if (!controller) return 0;
    const int t = controller->FindTrigger(trigger);
    const int current = controller->FindState(animator.CurrentStateName());
    // The first transition the trigger takes from here, as the animator picks it.
    for (const AnimatorTransition& transition : controller->transitions) {
        // A negative from matches whatever state is current.
        if (transition.trigger != t || (transition.from >= 0 && transition.from != current)) continue;
        if (transition.to < 0 || size_t(transition.to) >= controller->states.size()) return 0;
        const AnimatorState& state = controller->states[size_t(transition.to)];
        // A 3 s clip at state speed 1.5 and animator speed 2 lasts 1 s. A negative animator speed
        // counts as 0, and a speed of 0 returns 0 instead of dividing by it.
        const float speed = state.speed * std::max(animator.speed, 0.f);
        return state.clip && speed > 0 ? state.clip->length / speed : 0;
    }
    return 0;
}

template <class Part>
float CharacterFace<Part>::Talking() { return React("Talking"); }

template <class Part>
float CharacterFace<Part>::Unique() {
    if (characterIndex == int(CharacterKind::Girl)) NodeHead(1);
    return React("Unique");
}

template <class Part>
float CharacterFace<Part>::Yuck() { return React("Yuck"); }

template <class Part>
float CharacterFace<Part>::Thrilled() {
    NodeHead(4);
    return React("Thrilled");
}

template <class Part>
float CharacterFace<Part>::Yawn() { return React("Yawn"); }

template <class Part>
void CharacterFace<Part>::Idol() {
    Smile();
    StartBlinking();
}

template <class Part>
void CharacterFace<Part>::Smile() {
    const std::vector<std::string> frames = SmileFrames(characterIndex);
    // An empty list leaves the frame part empty, so an index of -1 asks for "-1_mouth_.png".
    const std::string picked = frames.empty() ? "" : frames[size_t(Random::Range(0, int(frames.size())))];
    ShowFrame(mouth, "mouth", FrameName(characterIndex, "mouth", picked));
}

template <class Part>
void CharacterFace<Part>::StartBlinking() {
    if (!FindAnimator()) return;
    // The interval is drawn in whole tenths, from 2.2 up, and set before the trigger so that it is
    // in place when blinking starts.
    animator->SetFloat("BlinkingInterval", float(Random::Range(22, 32)) / 10.f);
    animator->SetTrigger("Blinking");
}

// Plays one step of the nod, 0.1 s long. On completion "RotateAnim(index + 1)" goes to this
// object, where HandleMessage calls back here, until the index passes the end of tintScaleSequence
// and the chain stops.
template <class Part>
void CharacterFace<Part>::RotateAnim(int index) {
    if (index < 0 || index >= int(tintScaleSequence.size())) return;
    // Stops the step in progress, so a new nod replaces the old one and two tweens don't turn the
    // same object.
    rotation_.Stop();
    const int degrees = tilt * tintScaleSequence[size_t(index)];
    TweenOptions options = TweenOptions::Over(0.1f, Ease::Linear);
    options.onCompleteOperation = "RotateAnim(" + std::to_string(index + 1) + ")";
    options.onCompleteTarget = object();
    // The step's angle is a world angle: with tilt 4, an entry of 2 and parents turned by 10
    // degrees, the target is 8 - 10 = -2.
    rotation_ = Tweens::RotateTo(object(), float(degrees) - ParentWorldRotation(*object()), std::move(options));
}

template <class Part>
void CharacterFace<Part>::NodeHead(int newTilt) {
    tilt = newTilt;
    RotateAnim(0);
}

template <class Part>
void CharacterFace<Part>::SetMouthFrame(int frame) { ShowFrame(mouth, "mouth", MouthFrameName(characterIndex, frame)); }

template <class Part>
void CharacterFace<Part>::SetEyesFrame(int frame) { ShowFrame(eyes, "eyes", EyesFrameName(characterIndex, frame)); }

// A missing part or sprite is logged and leaves the picture as it was.
template <class Part>
void CharacterFace<Part>::ShowFrame(Ref<Part>& part, const char* partName, const std::string& frameName) {
    constexpr bool kImage = std::is_same_v<Part, Image>;
    if (!part) {
        Log::Error(std::string("No ") + partName + (kImage ? " image" : " sprite renderer") + " on character [" +
                   object()->name + "]");
        return;
    }
    SpritePtr sprite = characterAnimationAtlas ? FindAtlasSprite(*characterAnimationAtlas, frameName) : nullptr;
    if (!sprite) {
        Log::Error("The frame [" + frameName + "] was not found in atlas [" +
                   (characterAnimationAtlas ? characterAnimationAtlas->name : std::string("none")) + "]!");
        return;
    }
    part->sprite = std::move(sprite);
    // Size and pivot are read from the sprite, so this must follow its assignment. The branch is
    // compiled for Image only.
    if constexpr (kImage) {
        part->SetNativeSize();
        ImageExtension::SetNativePivot(*part);
    }
}

// Returns true once the operation is recognised, even if the call itself could do nothing; the
// reactions' lengths are dropped. Names must match exactly, and an operation that is not listed
// returns false.
template <class Part>
bool CharacterFace<Part>::HandleMessage(std::string_view operation) {
    int argument = 0;
    if (ReadOperation(operation, "SetMouthFrame", argument)) return SetMouthFrame(argument), true;
    if (ReadOperation(operation, "SetEyesFrame", argument)) return SetEyesFrame(argument), true;
    if (ReadOperation(operation, "NodeHead", argument)) return NodeHead(argument), true;
    if (ReadOperation(operation, "RotateAnim", argument)) return RotateAnim(argument), true;
    if (operation == "Talking") return Talking(), true;
    if (operation == "Unique") return Unique(), true;
    if (operation == "Yuck") return Yuck(), true;
    if (operation == "Thrilled") return Thrilled(), true;
    if (operation == "Yawn") return Yawn(), true;
    if (operation == "Idol") return Idol(), true;
    if (operation == "Smile") return Smile(), true;
    if (operation == "StartBlinking") return StartBlinking(), true;
    return false;
}

// The member bodies live in this source file, so a part type needs its instantiation here to link.
template class CharacterFace<Image>;
template class CharacterFace<SpriteRenderer>;
