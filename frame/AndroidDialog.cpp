/*
 * Asks whether to leave the app and quits on yes. Start() fetches the four texts once;
 * ShowDialog() hands them to the native box or, where that is unavailable, to the game's message
 * window, so both ask the same question. Start() has to run before ShowDialog(), or the texts are
 * still empty.
 */
#include "frame/AndroidDialog.h"

#include "engine/platform/Device.h"
#include "frame/Constants.h"
#include "frame/SettingsManager.h"
#include "frame/WindowManager.h"
#include "frame/Utils.h"
#include "localization/LocalizationManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(AndroidDialog);

namespace {
std::string Localized(const char* key) {
    // With no localization manager the key itself becomes the text, so the dialog still has
    // something to show.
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
    switch (engine::Device::AskYesNo(mTitle, mMessage, mYes, mNo)) {
        case engine::DialogAnswer::Yes: engine::Device::Quit(); break;
        case engine::DialogAnswer::Unavailable: AskInTheGame(); break;
        case engine::DialogAnswer::No:
        case engine::DialogAnswer::Dismissed: break;
    }
}

void AndroidDialog::AskInTheGame() {
    WindowManager* windows = WindowManager::instance;
    Window* window = windows ? windows->OpenWindow(Constants::WindowsNames::Message) : nullptr;
    // None when a message is already showing (the back key closes it first) or its template is missing.
    auto* message = dynamic_cast<Message*>(window);
    // The cast also gives null when there is no window manager; the question is then dropped and
    // the app keeps running.
    if (!message) return;
    message->SetQuestion(mTitle, mMessage, mYes, mNo, [] { engine::Device::Quit(); });
}

}  // namespace MeboCore
