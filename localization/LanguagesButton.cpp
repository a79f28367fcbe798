/*
 * Shows the current country's flag on the button and opens the language picker on top of the
 * running scene. The handle of the last load and a lookup of the scene by name together keep a
 * second picker from being opened.
 */
#include "localization/LanguagesButton.h"

#include "engine/io/Resources.h"
#include "frame/ScreenLoader.h"
#include "localization/FlagCubeController.h"
#include "localization/LanguagesController.h"
#include "localization/LocalizationManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(LanguagesButton);

// A load still in progress counts as open, which covers quick repeated taps. Once it is done the
// scene lookup decides, so the picker can be opened again after its scene is unloaded.
bool LanguagesButton::PickerOpen() const {
    if (opening_ && !opening_->isDone()) return true;
    return engine::SceneManager::GetSceneByName(LanguagesController::kSceneName) != nullptr;
}

void LanguagesButton::Start() {
    const LocalizationManager* manager = LocalizationManager::instance;
    if (!flag || !manager) return;
    const std::string& name = manager->currentCountry.flagAssetName;
    if (engine::SpritePtr picture = engine::Resources::LoadSprite(FlagCubeController::FLAGS_RESOURCES_PATH + name))
        flag->sprite = picture;
    else
        engine::Log::Warning("No flag picture [" + name + "] for the languages button; it keeps its own picture");
}

void LanguagesButton::OnClick() {
    // Every tap of a second picker would reach both.
    if (PickerOpen() || ScreenLoader::IsLoadingScreen) return;
    // Additive loading keeps the present scene in place under the picker.
    opening_ = engine::SceneManager::LoadSceneAsync(LanguagesController::kSceneName, engine::LoadSceneMode::Additive);
}

}  // namespace MeboCore
