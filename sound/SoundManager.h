// The persistent player of short sounds. Every sound of the game is played by clip name:
// at start-up the manager indexes the clips of "Sound" (the game's) and "MeboCore/Sound"
// (the framework's) by file name and has a worker decode the framework's (the splash's,
// the windows' and the buttons'). The game's own stay compressed in their files until a
// scene that plays them hands their folder to the worker (DecodeAhead) or one is first
// played; a clip asked for before the worker reached it is decoded on the spot (a short
// sound takes a millisecond or two). A channel is one audio player: channel 0 is the manager's own, others
// are made on first use. Audio events play several voices at once, each stepping
// round-robin through its alternatives from a random start.
#pragma once
#include <map>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"
#include "frame/GameSettings.h"
#include "frame/Singletons.h"

namespace MeboCore {

class SoundManager : public engine::Component, public PersistentManager<SoundManager> {
    ENGINE_COMPONENT(SoundManager)
public:
    std::map<int32_t, engine::Ref<engine::AudioSource>> audioSources;
    // Clip name -> resource path, of every clip that may be played.
    std::unordered_map<std::string, std::string> clipPaths;
    Name_AudioEvent soundsEvents;
    std::unordered_map<std::string, int32_t> soundEventIndexes;
    // Raised with the clip's name each time a clip starts (for tests and debugging).
    static inline engine::Event<const std::string&> OnClipPlayed;

    void Play(const std::string& clipName, float volume = 1, float pitch = 1, int32_t channel = 0, bool loop = false);
    void PlayDelayed(const std::string& clipName, float delay, float volume = 1, float pitch = 1, int32_t channel = 0,
                     bool loop = false);
    void Stop(int32_t channel = 0);
    bool IsPlaying(int32_t channel = 0) const;
    float GetSoundLength(const std::string& clipName);
    void PlayEvent(const std::string& eventName, int32_t channel = 0);
    void PlayConfingEvent(const std::string& eventName, int32_t configIndex, int32_t channel);
    void AddAudioEvents(const Name_AudioEvent& audioEvents);
    // Has the worker decode the clips of a sound folder ("Sound") that are not decoded yet,
    // so that their first Play finds them ready. Returns at once.
    void DecodeAhead(const std::string& folder);
    // The clip of that name, decoded (null, logged, when there is none or it can't be decoded).
    engine::AudioClipPtr Clip(const std::string& clipName);
    // The player of a channel, or null when the channel was never used.
    engine::AudioSource* Channel(int32_t channel) const;

protected:
    void Awake() override;
    void Start() override { LoadClips(); }
    void OnApplicationQuit() override { _applicationIsQuitting = true; }
    void OnDestroy() override { Release(this); }

private:
    void LoadClips();
    bool _applicationIsQuitting = false;
    bool clipsLoaded_ = false;
};

// A clip name and volume, played through the sound manager on channel 0.
class SoundClipComponent : public engine::Component {
public:
    std::string clipName;
    float volume = 1;
    template <class V>
    void Fields(V& v) {
        v("clipName", clipName);
        v("volume", volume);
    }

protected:
    void PlayClip() const;
};

// Plays its clip when a pointer goes down on its element.
class ClickSound : public SoundClipComponent, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(ClickSound)
public:
    void OnPointerDown(engine::PointerEventData&) override { PlayClip(); }
};

// Plays its clip when Play() is called by a control's or an animation's action.
class PlaySound : public SoundClipComponent {
    ENGINE_COMPONENT(PlaySound)
public:
    void Play() { PlayClip(); }
    bool HandleMessage(std::string_view operation) override {
        if (operation != "Play") return false;
        Play();
        return true;
    }
};

}  // namespace MeboCore
