/*
 * Joins one clip to a ClipPlayback and poses the object after each step.
 */
#include "engine/anim/Animation.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animation);

void Animation::Awake() {
    if (playAutomatically) Play();
}

void Animation::Play() {
    if (clip) playback_.Start(clip, clip->loop, object());
}

void Animation::Stop() { playback_.Stop(); }

bool Animation::HandleMessage(std::string_view operation) {
    if (operation == "Play") Play();
    else if (operation == "Stop") Stop();
    else return false;
    return true;
}

void Animation::Advance(float seconds) {
    if (!playback_.clip()) return;
    playback_.Advance(seconds, 0);
    // An event sent during the step may have stopped the clip; Apply then leaves the pose alone.
    playback_.Apply();
}

}  // namespace engine
