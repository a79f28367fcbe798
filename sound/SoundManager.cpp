/*
 * Turns a clip name into a playing sound: LoadClips maps names to paths, Clip turns a path into a
 * decoded clip, and Play hands that to the channel's player, adding a player on first use. Delayed
 * sounds, audio events and the click components all end in Play, so they share its lookup, logging
 * and OnClipPlayed event. The index is built once, by Start or by the first call that needs it,
 * whichever comes first.
 */
#include "sound/SoundManager.h"

#include "engine/core/Random.h"
#include "frame/Utils.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(SoundManager);
ENGINE_REGISTER_COMPONENT(ClickSound);
ENGINE_REGISTER_COMPONENT(PlaySound);

namespace Log = engine::Log;

void SoundManager::Awake() {
    // Without the claim no player is set up for channel 0.
    if (!Claim(this)) return;
    engine::AudioSource* own = object()->GetComponent<engine::AudioSource>();
    if (!own) own = object()->AddComponent<engine::AudioSource>();
    own->playOnAwake = false;
    audioSources[0] = own;
}

void SoundManager::LoadClips() {
    // Start, Clip and DecodeAhead all call this, so the work is guarded by a flag. As the index is
    // never rebuilt, a name that Clip has erased stays out.
    if (clipsLoaded_) return;
    clipsLoaded_ = true;
    std::vector<std::string> decodeNow;
    for (const char* folder : {"Sound", "MeboCore/Sound"}) {
        const bool framework = std::string_view(folder) == "MeboCore/Sound";
        for (const std::string& path : engine::AudioClip::ListFolder(folder)) {
            const std::string name = path.substr(path.rfind('/') + 1);
            // The folder order decides who wins: emplace leaves an existing entry alone, so with
            // "Sound/click" and "MeboCore/Sound/click" the name "click" keeps the game's path, and
            // the framework's file is not decoded ahead either.
            auto [it, added] = clipPaths.emplace(name, path);
            if (!added) Log::Warning("The clipName [" + name + "] is in both sound folders; the first is kept");
            // The company splash plays the framework's sounds at once; the game's wait for their scenes.
            if (added && framework) decodeNow.push_back(path);
        }
    }
    engine::AudioClip::LoadInBackground(decodeNow);
}

void SoundManager::DecodeAhead(const std::string& folder) {
    // The index must exist before the loop, which compares each listed path with the one kept for
    // its name.
    LoadClips();
    std::vector<std::string> paths;
    for (const std::string& path : engine::AudioClip::ListFolder(folder)) {
        // A name kept from the other folder plays that folder's clip: this one is never asked for.
        auto it = clipPaths.find(path.substr(path.rfind('/') + 1));
        if (it != clipPaths.end() && it->second == path) paths.push_back(path);
    }
    engine::AudioClip::LoadInBackground(paths);
}

engine::AudioClipPtr SoundManager::Clip(const std::string& clipName) {
    LoadClips();
    auto path = clipPaths.find(clipName);
    if (path == clipPaths.end()) {
        Log::Error("The clipName [" + clipName + "] was not found!");
        return nullptr;
    }
    // Ready when the worker has been there; otherwise decoded now, or waited for when the
    // worker is at it (a short sound takes a millisecond or two).
    engine::AudioClipPtr clip = engine::AudioClip::Load(path->second);
    // A file that can't be decoded is logged by the loader once, then left out like a missing one.
    if (!clip) clipPaths.erase(path);
    return clip;
}

engine::AudioSource* SoundManager::Channel(int32_t channel) const {
    auto it = audioSources.find(channel);
    return it == audioSources.end() ? nullptr : it->second.get();
}

void SoundManager::Play(const std::string& clipName, float volume, float pitch, int32_t channel, bool loop) {
    const engine::AudioClipPtr clip = Clip(clipName);
    // The clip is resolved before the channel, so an unknown name neither creates a player nor
    // changes the settings of an existing one.
    if (!clip) return;
    engine::AudioSource* player = Channel(channel);
    if (!player) {
        player = object()->AddComponent<engine::AudioSource>();
        player->playOnAwake = false;
        audioSources[channel] = player;
    }
    player->volume = volume;
    player->pitch = pitch;
    player->loop = loop;
    if (OnClipPlayed.HasListeners()) OnClipPlayed.Raise(clipName);
    Log::Info("Sound played: " + clipName);
    // A loop occupies the player's own clip slot, while a one-shot is passed in beside it and
    // leaves that slot as it was.
    if (loop) {
        player->clip = clip;
        player->Play();
    } else {
        player->PlayOneShot(clip, volume);
    }
}

void SoundManager::PlayDelayed(const std::string& clipName, float delay, float volume, float pitch, int32_t channel,
                               bool loop) {
    // The name is captured by value because the caller's string may be gone when the timer fires.
    // The clip is looked up only then, so an unknown name is logged after the delay, not at the
    // call.
    Utils::SetTimer(this, delay, [this, clipName, volume, pitch, channel, loop] {
        Play(clipName, volume, pitch, channel, loop);
    });
}

void SoundManager::Stop(int32_t channel) {
    // During quitting this returns before any player is touched; IsPlaying does the same and
    // answers false.
    if (_applicationIsQuitting) return;
    engine::AudioSource* player = Channel(channel);
    if (!player) {
        Log::Error("The channel [" + std::to_string(channel) + "] does not exist!");
        return;
    }
    if (player->isPlaying()) player->Stop();
}

bool SoundManager::IsPlaying(int32_t channel) const {
    if (_applicationIsQuitting) return false;
    const engine::AudioSource* player = Channel(channel);
    return player && player->isPlaying();
}

float SoundManager::GetSoundLength(const std::string& clipName) {
    // Asking for a length goes through Clip, so it may decode the sound on the spot; a clip that
    // is missing or can't be decoded counts as 0 seconds.
    const engine::AudioClipPtr clip = Clip(clipName);
    return clip ? clip->length() : 0.f;
}

void SoundManager::PlayEvent(const std::string& eventName, int32_t channel) {
    const AudioSimultaneousConfigCollection* event = soundsEvents.Find(eventName);
    if (!event) {
        Log::Error("The eventName [" + eventName + "] was not found!");
        return;
    }
    // All voices go to the same channel, which works because PlayConfingEvent plays them as
    // one-shots, not loops.
    for (int32_t k = 0; k < int32_t(event->simultaneousConfigs.size()); ++k) PlayConfingEvent(eventName, k, channel);
}

void SoundManager::PlayConfingEvent(const std::string& eventName, int32_t configIndex, int32_t channel) {
    const AudioSimultaneousConfigCollection* event = soundsEvents.Find(eventName);
    const bool valid = event && configIndex >= 0 && configIndex < int32_t(event->simultaneousConfigs.size());
    // An unknown event, an index out of range and an empty step list all end in the same error,
    // and nothing plays.
    const std::vector<AudioConfig>* steps = valid ? &event->simultaneousConfigs[configIndex].stepConfigs : nullptr;
    if (!steps || steps->empty()) {
        Log::Error("configs list is empty for eventName [" + eventName + "]");
        return;
    }
    // Each voice has its own position, so voices 0 and 1 of "tap" step separately under "tap_0"
    // and "tap_1".
    const std::string key = eventName + "_" + std::to_string(configIndex);
    const int32_t count = int32_t(steps->size());
    auto it = soundEventIndexes.find(key);
    if (it == soundEventIndexes.end()) it = soundEventIndexes.emplace(key, engine::Random::Range(0, count)).first;
    const int32_t i = it->second;
    const AudioConfig& choice = (*steps)[i];
    Play(choice.audioClipId, choice.volume, choice.pitch, channel, false);
    // With three steps and a random start of 2, this call plays step 2 and stores 0, and the next
    // calls play 0, 1 and 2 again.
    it->second = i + 1 == count ? 0 : i + 1;
}

void SoundManager::AddAudioEvents(const Name_AudioEvent& audioEvents) {
    // Adding events sets no positions; PlayConfingEvent draws one when a voice is first played.
    for (const auto& [name, event] : audioEvents) soundsEvents.Set(name, event);
}

void SoundClipComponent::PlayClip() const {
    // Without a manager the component stays silent.
    if (SoundManager::instance) SoundManager::instance->Play(clipName, volume, 1, 0, false);
}

}  // namespace MeboCore
