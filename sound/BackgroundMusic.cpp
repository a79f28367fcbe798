/*
 * Ties the music to scene loading: Awake finds or adds the audio source and subscribes to
 * sceneLoaded, and each load then runs LoadBackgroundMusic against the table filled through
 * AddAudio.
 */
#include "sound/BackgroundMusic.h"

#include "engine/core/Scene.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(BackgroundMusic);

void BackgroundMusic::Awake() {
    // An instance whose claim fails never subscribes, so it cannot start music of its own.
    if (!Claim(this)) return;
    engine::AudioSource* own = object()->GetComponent<engine::AudioSource>();
    if (!own) {
        own = object()->AddComponent<engine::AudioSource>();
        own->loop = true;
    }
    audioSource = own;
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene* scene, engine::LoadSceneMode) { LoadBackgroundMusic(scene); });
}

void BackgroundMusic::OnDestroy() {
    sceneLoaded_.Disconnect();
    Release(this);
}

void BackgroundMusic::AddAudio(const Name_Audio& audios) {
    for (const auto& [scene, config] : audios) bgMusics.Set(scene, config);
}

void BackgroundMusic::LoadBackgroundMusic(engine::Scene* scene) {
    const BackgroundMusicConfig* entry = scene ? bgMusics.Find(scene->name) : nullptr;
    if (!entry || !audioSource) return;
    engine::AudioClipPtr clip = engine::AudioClip::LoadStreamed(entry->audioClip);
    // This return comes before volume and pitch are set, so a piece that plays on keeps those it
    // started with.
    if (!clip || clip == audioSource->clip) return;
    audioSource->clip = clip;
    audioSource->volume = entry->volume;
    audioSource->pitch = entry->pitch;
    audioSource->Play();
}

}  // namespace MeboCore
