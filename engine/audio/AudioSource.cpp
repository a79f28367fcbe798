/*
 * Turns the player's fields into mixer calls, keeping an id for the own voice and an id with its
 * scale for each one-shot. Play() and PlayOneShot() start voices at the current level, and
 * Update() passes later field changes on through Sync(). Disabling, destroying or destructing the
 * player stops what it started. Ids of ended one-shots linger until the next Prune().
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
    // A player that never went live (a template, a detached copy) gets no OnDestroy.
    Mixer::Stop(own_);
    for (const OneShot& shot : oneShots_) Mixer::Stop(shot.voice);
}

float AudioSource::Level() const {
    if (mute || !std::isfinite(volume)) return 0.f;
    return std::clamp(volume, 0.f, 1.f);
}

void AudioSource::Prune() const {
    // Erasing keeps the order, so the oldest shot stays first, but the indices of later shots
    // shift down.
    std::erase_if(oneShots_, [](const OneShot& shot) { return !Mixer::IsPlaying(shot.voice); });
}

void AudioSource::Sync() {
    Prune();
    // One sent set serves every voice, since PlayOneShot() syncs the older ones before it adds
    // another.
    if (volume == sentVolume_ && pitch == sentPitch_ && mute == sentMute_) return;
    sentVolume_ = volume;
    sentPitch_ = pitch;
    sentMute_ = mute;
    const float level = Level();
    Mixer::SetParams(own_, level, pitch);
    // With volume 0.5, a shot of scale 0.8 is sent 0.4.
    for (const OneShot& shot : oneShots_) Mixer::SetParams(shot.voice, level * shot.scale, pitch);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can't play a disabled audio source: object[" + (object() ? object()->name : "") + "]");
        return;
    }
    Sync();
    Mixer::Stop(own_);
    own_ = {};
    if (!clip) {
        Log::Warning("The audio source has no clip to play: object[" + object()->name + "]");
        return;
    }
    own_ = Mixer::Play(clip, Level(), pitch, loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can't play a disabled audio source: object[" + (object() ? object()->name : "") + "]");
        return;
    }
    if (!oneShot) {
        Log::Warning("PlayOneShot was given no clip: object[" + object()->name + "]");
        return;
    }
    Sync();
    // There is no upper limit: a scale of 2 doubles the level. A negative or non-finite one gives
    // a silent shot that still takes a voice.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
    // The id is empty when the mixer is closed or has no free voice, and such a shot isn't kept.
    if (VoiceId voice = Mixer::Play(oneShot, Level() * scale, pitch, false)) oneShots_.push_back({voice, scale});
}

void AudioSource::Stop() {
    Mixer::Stop(own_);
    own_ = {};
    for (const OneShot& shot : oneShots_) Mixer::Stop(shot.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    if (Mixer::IsPlaying(own_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [](const OneShot& shot) { return Mixer::IsPlaying(shot.voice); });
}

// Counted in clip time: at pitch 2 it advances two seconds per second heard.
float AudioSource::time() const { return float(Mixer::Position(own_)); }

int AudioSource::oneShotCount() const {
    Prune();
    return int(oneShots_.size());
}

VoiceId AudioSource::OneShotVoice(int index) const {
    Prune();
    // A bad index gives the empty id, for which the mixer reports gain 0.
    return index >= 0 && index < int(oneShots_.size()) ? oneShots_[size_t(index)].voice : VoiceId{};
}

float AudioSource::EffectiveGain() const { return Mixer::Gain(own_); }
float AudioSource::EffectiveGainOfOneShot(int index) const { return Mixer::Gain(OneShotVoice(index)); }
float AudioSource::EffectivePitch() const { return Mixer::Pitch(own_); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() { Sync(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
