// The persistent manager of popup windows. Windows open by name from templates under
// "MeboCore/Windows/" as children of the manager's own UI root, above every scene, and are
// kept as a stack. The manager also owns three fixed overlays: the parental gate, a short
// notification and the exit dialog. Each frame it gives the back key its one meaning:
// close what is on top, or, with nothing open, go to the active scene's back target.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "frame/AndroidDialog.h"
#include "frame/GameSettings.h"
#include "frame/Singletons.h"
#include "frame/Window.h"
#include "parents/ParentalControl.h"

namespace MeboCore {

class WindowManager : public engine::Component, public PersistentManager<WindowManager> {
    ENGINE_COMPONENT(WindowManager)
public:
    // The back-scene value that asks whether to leave the app instead of naming a scene.
    static constexpr const char* kAndroidDialog = "AndroidDialog";

    Name_Back_Scene nameBackScene;
    engine::Ref<engine::Object> notification;
    engine::Ref<ParentalControl> parentalControl;
    engine::Ref<AndroidDialog> androidDialog;
    std::string prentelControlPopUpSoundName, prentelControlHideSoundName;
    template <class V>
    void Fields(V& v) {
        v("nameBackScene", nameBackScene);
        v("notification", notification);
        v("parentalControl", parentalControl);
        v("androidDialog", androidDialog);
        v("prentelControlPopUpSoundName", prentelControlPopUpSoundName);
        v("prentelControlHideSoundName", prentelControlHideSoundName);
    }

    bool IsBackButtonEnable = true;
    // Asked when the back key finds no open window; returning true consumes the key.
    static inline std::function<bool()> OnBackButtonAction;

    // The opened window, or null: no template, already open, or nothing to show ("MoreGames"
    // opens only while the catalogue has games to show).
    Window* OpenWindow(const std::string& windowName);
    Window* OpenWindowFromPath(const std::string& path);
    // The window opens only after the parental gate is answered right.
    void OpenWindowWithPerentalControl(const std::string& windowName);
    void OpenWindowWithPerentalControlFromPath(const std::string& path);
    void OpenPerentalControlWithAction(std::function<void()> onRightAnswer,
                                       std::function<void()> onWrongAnswer = nullptr);
    void OpenNotification(const std::string& massage);
    void PlayHideSound();
    void ShowAndroidDialog();

    // What the back key would close: the notification, the gate or the top window.
    engine::Component* GetActiveWindow();
    void OnWindowDestroyed(Window* window);
    void AddNameBackScene(const Name_Back_Scene& table);
    int openWindowCount() const { return static_cast<int>(windows_.size()); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { Release(this); }

private:
    void SetUpScaler();
    void OnBackButton();
    void PlayPopUpSound();
    std::vector<engine::Ref<Window>> windows_;
    engine::Connection resized_;
};

}  // namespace MeboCore
