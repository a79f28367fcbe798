// A character's face and head, for a character drawn with UI images (Character) or with
// sprite renderers (CharacterSpriteRenderer): picks its reactions on the animator, swaps its
// eye and mouth frames (the clips call SetMouthFrame, SetEyesFrame and NodeHead by name),
// blinks at a random interval and wiggles by a fixed rotation sequence. A UI part also takes
// its new frame's native size and pivot; a sprite renderer only changes its sprite.
//
// Frames are looked up in characterAnimationAtlas as "{index:02}_eyes_{n:02}.png" and
// "{index:02}_mouth_{n:02}.png". A frame the atlas lacks is logged and the part keeps its picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Fields.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

template <class Part>
class CharacterFace : public engine::Component {
public:
    engine::Ref<Part> mouth;
    engine::Ref<Part> eyes;
    engine::SpriteAtlasPtr characterAnimationAtlas;
    int32_t characterIndex = 0;
    engine::Ref<engine::Animator> animator;  // taken from this object at start
    std::vector<int16_t> tintScaleSequence{-1, 1, 0, -1, 1, 0};
    int32_t tilt = 0;  // degrees of the current wiggle
    template <class V>
    void Fields(V& v) {
        v("mouth", mouth);
        v("eyes", eyes);
        v("characterAnimationAtlas", characterAnimationAtlas);
        v("characterIndex", characterIndex);
        v("animator", animator);
        v("tintScaleSequence", tintScaleSequence);
        v("tilt", tilt);
    }

    // Reactions: each sets its trigger and returns the length in seconds of the reaction it
    // starts (the clip of the state the trigger leads to from the current one, at its speed),
    // so a caller can wait for it to be seen; 0 when the trigger starts no clip.
    float Talking();
    float Unique();  // the Girl also wiggles by 1 degree
    float Yuck();
    float Thrilled();  // wiggles by 4 degrees
    float Yawn();

    // At rest: a random smile, then blinking.
    void Idol();
    void Smile();
    void StartBlinking();

    // Rotates the character (world z) to tilt × tintScaleSequence[index] over 0.1 s, then
    // goes on with index + 1; past the sequence's end it does nothing.
    void RotateAnim(int index);
    // Starts a wiggle of amplitude `tilt` degrees: -tilt, tilt, 0, -tilt, tilt, 0.
    void NodeHead(int tilt);
    void SetMouthFrame(int frame);
    void SetEyesFrame(int frame);

    // The frame names above, for a kind and a frame number.
    static std::string EyesFrameName(int characterIndex, int frame);
    static std::string MouthFrameName(int characterIndex, int frame);
    // The smile mouth frames of a kind, as two-digit texts; empty for an unknown kind.
    static std::vector<std::string> SmileFrames(int characterIndex);

    // "Talking", "Unique", "Yuck", "Thrilled", "Yawn", "Idol", "Smile", "StartBlinking",
    // and "RotateAnim(n)", "NodeHead(n)", "SetMouthFrame(n)", "SetEyesFrame(n)".
    bool HandleMessage(std::string_view operation) override;

protected:
    void Start() override;

private:
    // The animator of this object, also before Start.
    engine::Animator* FindAnimator();
    float React(const char* trigger);
    static float ReactionLength(engine::Animator& animator, const char* trigger);
    // Shows the named frame of the atlas on `part`, at its native size and pivot.
    void ShowFrame(engine::Ref<Part>& part, const char* partName, const std::string& frameName);

    engine::TweenHandle rotation_;
};
