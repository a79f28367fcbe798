#include "frame/Window.h"

#include "frame/SettingsManager.h"
#include "frame/WindowManager.h"
#include "sound/SoundManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(Message);

namespace {
void PlayClip(const std::string& clipName) {
    if (SoundManager::instance && !clipName.empty()) SoundManager::instance->Play(clipName);
}
}  // namespace

void Window::OnWindowOpen() {
    PlayClip(openWindowSoundName);
    OnWindowOpenEvent.Raise(this);
}

void Window::CloseWindow() {
    OnWindowCloseEvent.Raise(this);
    if (closeWindowSoundName.empty() && SettingsManager::instance)
        closeWindowSoundName = SettingsManager::instance->ExtraSettings().defaultCloseWindowSound;
    PlayClip(closeWindowSoundName);
}

void Window::CloseWindowEnd() { engine::Object::Destroy(object()); }

bool Window::HandleMessage(std::string_view operation) {
    if (operation != "CloseWindow") return false;
    CloseWindow();
    return true;
}

void Window::OnDestroy() {
    if (WindowManager::instance) WindowManager::instance->OnWindowDestroyed(this);
}

void Message::SetMessage(const std::string& titleText, const std::string& messageText, const std::string& button) {
    if (title) title->text = titleText;
    if (text) text->text = messageText;
    if (buttonText) buttonText->text = button;
}

void Message::CloseWindow() {
    Window::CloseWindow();
    CloseWindowEnd();
}

bool Message::HandleMessage(std::string_view operation) {
    if (operation != "GotIt") return Window::HandleMessage(operation);
    GotIt();
    return true;
}

}  // namespace MeboCore
