// An audio player on an object: its own clip on its own voice, plus any number of
// overlapping one-shots. The player's volume, pitch and mute apply, live, to everything
// it plays: a one-shot sounds at volume x its scale, at the player's current pitch.
// Disabling or destroying the player stops all of it.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioClipPtr clip;
    float volume = 1;          // 0..1
    float pitch = 1;           // playback speed, 0..8; the clip lasts 1/pitch as long
    bool loop = false;         // whether Play() repeats the clip; taken when Play() starts it
    bool playOnAwake = false;  // Play() whenever the player becomes enabled and active
    bool mute = false;

    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("mute", mute);
    }

    ~AudioSource() override;

    // Plays `clip` from the start on the player's own voice, replacing what that voice was
    // playing; one-shots go on. Only on an enabled player on an active object.
    void Play();
    // Plays `oneShot` once over whatever is sounding, at volume x `volumeScale`.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    // Stops the own clip and every one-shot.
    void Stop();
    // The own clip or any one-shot is still sounding.
    bool isPlaying() const;
    // Seconds into the own clip (0 when it isn't playing).
    float time() const;

    // One-shots still sounding, oldest first.
    int oneShotCount() const;
    // The gain the mixer was given for the own clip, or for one-shot `index` (0 when there is none).
    float EffectiveGain() const;
    float EffectiveGainOfOneShot(int index) const;
    // The pitch the mixer was given for the own clip (0 when it isn't playing).
    float EffectivePitch() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale = 1;
    };
    float Level() const;
    // Sends volume, pitch and mute to every voice when they changed since last sent.
    void Sync();
    void Prune() const;
    VoiceId OneShotVoice(int index) const;

    VoiceId own_;
    mutable std::vector<OneShot> oneShots_;
    float sentVolume_ = 1, sentPitch_ = 1;
    bool sentMute_ = false;
};

}  // namespace engine
