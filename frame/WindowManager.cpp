/*
 * Builds popup windows from templates, tracks the open ones in windows_ and decides what a
 * back-key press does. Opening by name prefixes the windows folder and joins the path route, which
 * copies the template under this object, runs the window's open hook and then stacks it. The gated
 * variants wrap the same calls in a callback handed to the parental gate. A back press runs from
 * Update through OnBackButton, which asks GetActiveWindow what is on top and otherwise tries the
 * static hook, then the scene table.
 */
#include "frame/WindowManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "frame/AndroidDialog.h"
#include "frame/Constants.h"
#include "frame/MeboNotification.h"
#include "frame/ScreenLoader.h"
#include "localization/RTLUtils.h"
#include "parents/ParentalControl.h"
#include "promo/MoreGamesManager.h"
#include "sound/SoundManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(WindowManager);

namespace {
const std::string kWindowsFolder = "MeboCore/Windows/";
}

void WindowManager::Awake() {
    // When the claim is refused nothing below runs, so this object holds no resize subscription
    // and requests no prefetch.
    if (!Claim(this)) return;
    SetUpScaler();
    // A desktop window turned from portrait to landscape takes the other reference resolution.
    resized_ = engine::Screen::OnSizeChanged.Subscribe([this](int, int) { SetUpScaler(); });
    // Any window may open over any scene: its pictures load with each scene.
    engine::Resources::PrefetchWithEveryScene(kWindowsFolder.substr(0, kWindowsFolder.size() - 1));
}

void WindowManager::SetUpScaler() {
    auto* scaler = object()->GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    // The comparison is strict, so a square screen takes the portrait values.
    const bool landscape = engine::Screen::width() > engine::Screen::height();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = landscape ? engine::Vec2{2048, 945} : engine::Vec2{945, 2048};
    scaler->matchWidthOrHeight = landscape ? 0.95f : 0.05f;
    if (auto* canvas = object()->GetComponent<engine::Canvas>()) canvas->UpdateLayout();
}

Window* WindowManager::OpenWindow(const std::string& windowName) {
    // A missing MoreGamesManager counts as an empty catalogue. The check belongs to opening by
    // name; OpenWindowFromPath does not make it.
    if (windowName == Constants::WindowsNames::MoreGames &&
        (!MoreGamesManager::instance || MoreGamesManager::instance->GetActivePromoGames().empty())) {
        engine::Log::Info("Window [" + windowName + "] stays closed: there are no games to show");
        return nullptr;
    }
    return OpenWindowFromPath(kWindowsFolder + windowName);
}

Window* WindowManager::OpenWindowFromPath(const std::string& path) {
    const engine::Template from = engine::Template::Load(path);
    if (!from) {
        engine::Log::Error("Window is null for path[" + path + "]");
        return nullptr;
    }
    // The name is a reference into the template, so it stays valid as long as the local handle
    // above does.
    const std::string& name = from.root()->name;
    // Being open is judged by the names of the direct children. A child already marked for
    // destruction does not count, so a window can be reopened while its closed copy is still
    // waiting to go.
    for (const auto& child : object()->children())
        if (child->name == name && !child->IsPendingDestroy()) return nullptr;

    engine::Object* created = engine::Object::Instantiate(*from.root(), object());
    // The duplicate check above compares child names with the template's name, so the copy has to
    // carry exactly that name.
    created->name = name;
    // Above the earlier windows, below the gate (and what follows it), which move up one place.
    if (parentalControl) created->SetSiblingIndex(parentalControl->object()->GetSiblingIndex());
    auto* window = created->GetComponent<Window>();
    if (!window) {
        engine::Log::Error("Window template [" + path + "] has no window component");
        engine::Object::Destroy(created);
        return nullptr;
    }
    engine::Log::Info("Window opened: " + name);
    // The hook runs before the window enters windows_, so inside it GetActiveWindow and
    // openWindowCount do not yet know about this window.
    window->OnWindowOpen();
    windows_.emplace_back(window);
    return window;
}

void WindowManager::PlayPopUpSound() {
    if (SoundManager::instance) SoundManager::instance->Play(prentelControlPopUpSoundName);
}

void WindowManager::PlayHideSound() {
    if (SoundManager::instance) SoundManager::instance->Play(prentelControlHideSoundName);
}

void WindowManager::OpenWindowWithPerentalControl(const std::string& windowName) {
    // The name is captured by value because the answer may come after this call has returned. The
    // callback looks up the instance again at that moment instead of holding on to this object.
    OpenPerentalControlWithAction([windowName] {
        if (instance) instance->OpenWindow(windowName);
    });
}

void WindowManager::OpenWindowWithPerentalControlFromPath(const std::string& path) {
    OpenPerentalControlWithAction([path] {
        if (instance) instance->OpenWindowFromPath(path);
    });
}

void WindowManager::OpenPerentalControlWithAction(std::function<void()> onRightAnswer,
                                                  std::function<void()> onWrongAnswer) {
    // The sound plays whether or not a gate is set. Without a gate neither callback is run, so the
    // guarded action stays undone.
    PlayPopUpSound();
    if (parentalControl)
        parentalControl->Init(std::move(onRightAnswer), std::move(onWrongAnswer));
    else
        engine::Log::Error("WindowManager has no parental gate");
}

void WindowManager::OpenNotification(const std::string& massage) {
    PlayPopUpSound();
    if (!notification) return;
    // Switching a visible notification off first makes the activation below a real change, so a
    // second message arriving during the first one activates the object anew.
    if (notification->activeSelf()) notification->SetActive(false);
    notification->SetActive(true);
    // In reading order; a right-to-left text is turned into the order the element draws.
    if (auto* n = notification->GetComponent<MeboNotification>(); n && n->massage)
        n->massage->text = RTLUtils::GetRTLText(massage, {}, engine::Ref<engine::Graphic>(n->massage.get()));
}

void WindowManager::ShowAndroidDialog() {
    if (androidDialog) androidDialog->ShowDialog();
}

engine::Component* WindowManager::GetActiveWindow() {
    // The order of the checks is the order of closing: notification, gate, then windows. An active
    // notification object without its component falls through to the gate.
    if (notification && notification->activeInHierarchy())
        if (auto* n = notification->GetComponent<MeboNotification>()) return n;
    if (parentalControl && parentalControl->IsShowing()) return parentalControl.get();
    // Dead and dying windows are dropped first, so back() is a live window and two quick presses
    // close two different ones.
    std::erase_if(windows_, [](const engine::Ref<Window>& w) { return !w || w->object()->IsPendingDestroy(); });
    return windows_.empty() ? nullptr : windows_.back().get();
}

void WindowManager::OnWindowDestroyed(Window* window) {
    // The window may sit anywhere in the stack, not just on top. References that have already died
    // are swept out in the same pass.
    std::erase_if(windows_, [window](const engine::Ref<Window>& w) { return !w || w.get() == window; });
}

void WindowManager::AddNameBackScene(const Name_Back_Scene& table) {
    for (const auto& [scene, config] : table) nameBackScene.Set(scene, config);
}

void WindowManager::Update() {
    // A press that arrives during loading or while the button is disabled is dropped, not kept for
    // later.
    if (!engine::Input::BackKeyDown() || ScreenLoader::IsLoadingScreen || !IsBackButtonEnable) return;
    OnBackButton();
}

void WindowManager::OnBackButton() {
    if (engine::Component* active = GetActiveWindow()) {
        if (auto* window = dynamic_cast<Window*>(active))
            window->CloseWindow();
        else if (auto* gate = dynamic_cast<ParentalControl*>(active))
            gate->Hide(-1);
        else if (auto* note = dynamic_cast<MeboNotification*>(active))
            note->CloseWindow();
        else
            engine::Log::Error("No case found for a window " + std::string(active->TypeName()));
        // The key counts as used even when the type was not recognised, so the scene is not left
        // while something is still open over it.
        return;
    }
    if (OnBackButtonAction && OnBackButtonAction()) return;

    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return;
    const BackSceneLoadConfig* found = nameBackScene.Find(scene->name);
    if (!found) return;
    // Working on a copy keeps the target name valid even if the table changes during the calls
    // below.
    const BackSceneLoadConfig config = *found;
    // The dialog marker is tested first because it is not a scene name. A target that asks for
    // animation still loads directly when there is no ScreenLoader.
    if (config.backScene == kAndroidDialog)
        ShowAndroidDialog();
    else if (config.withAnimation && ScreenLoader::instance)
        ScreenLoader::instance->MoveToSceneInternal(config.backScene, 0.5f, ScreenTransition::Slide,
                                                    nullptr, ScreenTransitionDirection::Left);
    else
        engine::SceneManager::LoadScene(config.backScene);
}

}  // namespace MeboCore
