// The first scene's start-up: creates each persistent manager once from its template, sets
// the device switches, creates the game's extra persistent objects and, in the first
// scene, loads the company splash ("Home" when the splash cannot be loaded). A Loader in any
// other scene only does the creation work, so the game can be started in any scene during
// development.
#pragma once
#include <memory>

#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

namespace MeboCore {

class Loader : public engine::Component {
    ENGINE_COMPONENT(Loader)
public:
    engine::Template settingsManager, fileManager, backgroundMusic, localizationManager, screenLoader, soundManager,
        windowManager, moreGamesManger;
    template <class V>
    void Fields(V& v) {
        v("settingsManager", settingsManager);
        v("fileManager", fileManager);
        v("backgroundMusic", backgroundMusic);
        v("localizationManager", localizationManager);
        v("screenLoader", screenLoader);
        v("soundManager", soundManager);
        v("windowManager", windowManager);
        v("moreGamesManger", moreGamesManger);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine HomeIfTheSplashFails(std::shared_ptr<engine::AsyncOperation> splash);

    // The extra persistent objects are made by the first loader of a run only. A run starts
    // when a loader finds no settings manager: the managers live exactly as long as the run.
    static inline bool persistentObjectsMade_ = false;
};

}  // namespace MeboCore
