#include "frame/CompanySplashManager.h"

#include "engine/core/SceneManager.h"
#include "frame/ScreenLoader.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(CompanySplashManager);

void CompanySplashManager::Next(const std::function<void()>& action) {
    if (DoThisInsteadOfLoadingNextScene) {
        auto hook = std::move(DoThisInsteadOfLoadingNextScene);
        DoThisInsteadOfLoadingNextScene = nullptr;
        hook();
        return;
    }
    if (action) action();
}

void CompanySplashManager::Awake() { StartRoutine(Timeline()); }

engine::Routine CompanySplashManager::Timeline() {
    co_await engine::Wait(SPLASH_SECONDS);
    Next([] {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        if (ScreenLoader::instance && active)
            ScreenLoader::instance->MoveToScene(active->buildIndex + 1, 0, ScreenTransition::None);
    });
}

}  // namespace MeboCore
