#include "frame/Loader.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "frame/Constants.h"
#include "frame/ScreenLoader.h"
#include "frame/SettingsManager.h"
#include "frame/Utils.h"
#include "localization/LocalizationManager.h"
#include "promo/FileManager.h"
#include "promo/MoreGamesManager.h"
#include "sound/BackgroundMusic.h"
#include "frame/WindowManager.h"
#include "sound/SoundManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(Loader);

namespace {
// Creates the manager from its template unless the class already has its instance.
template <class Manager>
void CreateOnce(const engine::Template& from, const char* field) {
    if (Manager::instance) return;
    if (!from) {
        engine::Log::Error(std::string("Loader: no template for ") + field);
        return;
    }
    engine::Object::Instantiate(*from.root());
}
}  // namespace

void Loader::Awake() {
    if (!SettingsManager::instance) {
        persistentObjectsMade_ = false;
        // A developer's forced platform applies from the run's first frame.
        Utils::LoadEditorForcePlatformIfNeeded();
    }
    engine::Screen::SetTargetFrameRate(60);
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    // In this order; each manager makes itself the persistent instance as it is created.
    CreateOnce<SettingsManager>(settingsManager, "settingsManager");
    CreateOnce<FileManager>(fileManager, "fileManager");
    CreateOnce<BackgroundMusic>(backgroundMusic, "backgroundMusic");
    CreateOnce<LocalizationManager>(localizationManager, "localizationManager");
    CreateOnce<ScreenLoader>(screenLoader, "screenLoader");
    CreateOnce<SoundManager>(soundManager, "soundManager");
    CreateOnce<WindowManager>(windowManager, "windowManager");
    // The iOS flavour's native side owns the catalogue.
    if (Utils::IsAndroid()) CreateOnce<MoreGamesManager>(moreGamesManger, "moreGamesManger");
}

void Loader::Start() {
    const SettingsManager* settings = SettingsManager::instance;
    if (settings && !persistentObjectsMade_) {
        persistentObjectsMade_ = true;
        for (const engine::Template& t : settings->ExtraSettings().persistentObjects)
            if (t) engine::Object::Instantiate(*t.root());
    }
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->buildIndex == 0) StartRoutine(HomeIfTheSplashFails(engine::SceneManager::LoadSceneAsync(1)));
}

engine::Routine Loader::HomeIfTheSplashFails(std::shared_ptr<engine::AsyncOperation> splash) {
    // A splash that loads replaces this scene, and this routine goes with it.
    co_await engine::Until([&splash] { return !splash || splash->isDone(); });
    if (splash && !splash->failed()) co_return;
    engine::Log::Warning(std::string("Loader: the splash couldn't be loaded; going on to [") +
                         Constants::ScenesNames::Home + "]");
    engine::SceneManager::LoadScene(Constants::ScenesNames::Home);
}

}  // namespace MeboCore
