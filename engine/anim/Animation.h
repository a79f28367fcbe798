// A plain clip player: plays one clip (the format in AnimationClip.h) on its object, with its
// tracks and events, by scaled time while the object is active. A clip's hold parameter has no
// animator to read here, so it holds for 0 s.
#pragma once
#include "engine/anim/AnimationClip.h"

namespace engine {

class Animation : public ClipDriver {
    ENGINE_COMPONENT(Animation)
public:
    AnimationClipPtr clip;
    bool playAutomatically = true;  // starts when the object first becomes active
    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("playAutomatically", playAutomatically);
    }

    // Plays the clip from its start (again, when it already plays); nothing without a clip.
    void Play();
    // Stops where it is; the pose stays.
    void Stop();
    // True from Play until Stop or the end of a clip that does not loop.
    bool IsPlaying() const { return playback_.clip() && !playback_.ended(); }
    // The clip's length in seconds, 0 without one.
    float ClipLength() const { return clip ? clip->length : 0; }

    // "Play" and "Stop".
    bool HandleMessage(std::string_view operation) override;
    void Advance(float seconds) override;

protected:
    void Awake() override;

private:
    ClipPlayback playback_;
};

}  // namespace engine
