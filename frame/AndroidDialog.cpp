#include "frame/AndroidDialog.h"

#include "engine/platform/Device.h"
#include "frame/SettingsManager.h"
#include "frame/Utils.h"
#include "localization/LocalizationManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(AndroidDialog);

namespace {
std::string Localized(const char* key) {
    return LocalizationManager::instance ? LocalizationManager::instance->GetLocalizedSentence(key).sentence
                                         : std::string(key);
}
}  // namespace

void AndroidDialog::Start() {
    mTitle = Localized("android_dialog_title");
    const std::string product = SettingsManager::instance ? SettingsManager::instance->MainSettings().productName : "";
    mMessage = Utils::FormatText(Localized("android_dialog_message"), {product});
    mYes = Localized("yes");
    mNo = Localized("no");
}

void AndroidDialog::ShowDialog() {
    if (Utils::IsEditor()) {
        engine::Log::Info("AndroidDialog.ShowDialog called in editor.");
        return;
    }
    if (engine::Device::AskYesNo(mTitle, mMessage, mYes, mNo) == engine::DialogAnswer::Yes) engine::Device::Quit();
}

}  // namespace MeboCore
