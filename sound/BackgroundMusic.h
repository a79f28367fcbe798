// The persistent music player. Whenever a scene is loaded (added on top included) it looks
// the scene's name up in its table and switches only when the table names another piece,
// so one piece plays on through scenes without an entry or with the same entry. Music is
// streamed from its file; a damaged file is logged and its scenes stay quiet.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "frame/GameSettings.h"
#include "frame/Singletons.h"

namespace MeboCore {

class BackgroundMusic : public engine::Component, public PersistentManager<BackgroundMusic> {
    ENGINE_COMPONENT(BackgroundMusic)
public:
    engine::Ref<engine::AudioSource> audioSource;
    Name_Audio bgMusics;

    void AddAudio(const Name_Audio& audios);
    void LoadBackgroundMusic(engine::Scene* scene);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Connection sceneLoaded_;
};

}  // namespace MeboCore
