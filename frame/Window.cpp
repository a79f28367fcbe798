#include "frame/Window.h"

#include "engine/core/Time.h"
#include "frame/SettingsManager.h"
#include "frame/WindowManager.h"
#include "localization/RTLUtils.h"
#include "sound/SoundManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(Message);

namespace {
// No sound manager or an empty clip name simply means silence.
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
    // An empty name takes the configured default, which is kept in the field. Listeners of the
    // close event have already run by then.
    if (closeWindowSoundName.empty() && SettingsManager::instance)
        closeWindowSoundName = SettingsManager::instance->ExtraSettings().defaultCloseWindowSound;
    PlayClip(closeWindowSoundName);
}

void Window::CloseWindowEnd() { engine::Object::Destroy(object()); }

bool Window::HandleMessage(std::string_view operation) {
    if (operation != "CloseWindow") return false;
    // The call is virtual, so a subclass closes in its own way.
    CloseWindow();
    return true;
}

void Window::OnDestroy() {
    if (WindowManager::instance) WindowManager::instance->OnWindowDestroyed(this);
}

void ShowWhenTextIsReady::Begin(engine::Object* content) {
    End();
    if (!content || engine::GlyphAtlas::waitsForGlyphs()) return;
    engine::CanvasGroup* group = content->GetComponent<engine::CanvasGroup>();
    if (!group) group = content->AddComponent<engine::CanvasGroup>();
    group_ = group;
    alpha_ = group->alpha;
    group->alpha = 0;
    frame_ = engine::Time::frameCount();
    since_ = engine::Time::unscaledTime();
    atlas_ = engine::GlyphAtlas::Acquire();
}

void ShowWhenTextIsReady::Update() {
    if (!group_) return;
    // Glyphs that arrived are copied in now rather than as the texts draw, so they count this frame.
    atlas_->Pump();
    // The texts ask for their glyphs as they are drawn: a whole frame after the one Begin came
    // in (before or after its drawing) has drawn them.
    const bool asked = engine::Time::frameCount() >= frame_ + 2;
    if ((asked && !atlas_->PendingAskedSince(frame_)) || engine::Time::unscaledTime() - since_ >= kMaxSeconds) End();
}

void ShowWhenTextIsReady::End() {
    if (group_) group_->alpha = alpha_;
    group_ = nullptr;
    atlas_.reset();
}

void Message::Awake() {
    if (noButton) noButton->SetActive(false);
    shown_.Begin(object());
}

namespace {
// Texts come in reading order; right-to-left ones are turned into the order the element draws.
// Only the message itself is wrapped into lines: titles and button labels are one line each.
void Show(const engine::Ref<engine::Text>& element, const std::string& value, bool wrap) {
    // A template may leave an element out; its text is then skipped.
    if (!element) return;
    RTLData options;
    options.lines = wrap;
    element->text = RTLUtils::GetRTLText(value, options, engine::Ref<engine::Graphic>(element.get()));
}
}  // namespace

void Message::SetMessage(const std::string& titleText, const std::string& messageText, const std::string& button) {
    Show(title, titleText, false);
    Show(text, messageText, true);
    Show(buttonText, button, false);
}

void Message::SetQuestion(const std::string& titleText, const std::string& messageText, const std::string& yes,
                          const std::string& no, std::function<void()> onYes) {
    SetMessage(titleText, messageText, yes);
    Show(noButtonText, no, false);
    if (noButton) noButton->SetActive(true);
    onYes_ = std::move(onYes);
}

void Message::GotIt() {
    // Taken first: closing may destroy this window before the answer runs.
    std::function<void()> answer = std::move(onYes_);
    // A moved-from std::function has no defined content, so it is cleared to keep the answer from
    // running twice.
    onYes_ = nullptr;
    CloseWindow();
    if (answer) answer();
}

void Message::CloseWindow() {
    Window::CloseWindow();
    // There is no closing animation to wait for, so the window ends here.
    CloseWindowEnd();
}

bool Message::HandleMessage(std::string_view operation) {
    if (operation == "GotIt")
        GotIt();
    else if (operation == "No")
        CloseWindow();
    else
        return Window::HandleMessage(operation);
    return true;
}

}  // namespace MeboCore
