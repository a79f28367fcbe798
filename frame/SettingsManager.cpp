/*
 * Serves the game's settings records to their readers and, at start-up, passes parts of the extra
 * record to the screen and to the window, music, sound and localization managers. Awake settles
 * which instance stays; Start then does the hand-over on that one, reading through the same getter
 * as other callers.
 */
#include "frame/SettingsManager.h"

#include "engine/platform/Screen.h"
#include "frame/WindowManager.h"
#include "localization/LocalizationManager.h"
#include "sound/BackgroundMusic.h"
#include "sound/SoundManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(SettingsManager);

namespace {
// Returned by the getters while a record is not set, so their references are valid even then and
// Start can go on after logging the error.
const GameSettings kNoSettings{};
const GameExtraSettings kNoExtraSettings{};
}  // namespace

const GameSettings& SettingsManager::MainSettings() const { return _settings ? *_settings : kNoSettings; }
const GameExtraSettings& SettingsManager::ExtraSettings() const {
    return _extraSettings ? *_extraSettings : kNoExtraSettings;
}

void SettingsManager::Awake() {
    if (instance && instance != this) {
        engine::Log::Warning("A second SettingsManager on [" + object()->name + "] destroys itself");
    }
    Claim(this);
}

void SettingsManager::Start() {
    // The hand-over runs once, on the first instance only.
    if (instance != this || handedOver_) return;
    // Set before the work: a manager whose instance is null below is passed over and not tried
    // again.
    handedOver_ = true;
    if (!_settings) engine::Log::Error("SettingsManager has no GameSettings");
    if (!_extraSettings) engine::Log::Error("SettingsManager has no GameExtraSettings");
    const GameExtraSettings& extra = ExtraSettings();
    engine::Screen::SetMultiTouchEnabled(extra.multiTouchEnabled);
    if (WindowManager::instance) WindowManager::instance->AddNameBackScene(extra.nameBackScene);
    if (BackgroundMusic::instance) BackgroundMusic::instance->AddAudio(extra.backgroundMusics);
    if (SoundManager::instance) SoundManager::instance->AddAudioEvents(extra.audioEvents);
    if (LocalizationManager::instance) LocalizationManager::instance->InitSettings(extra.localizationSettings);
}

}  // namespace MeboCore
