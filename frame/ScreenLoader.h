// Every scene change after the splash goes through here. The next scene loads in the
// background while the current screen stays visible; then the change is instant or the
// two screens slide. An instant change that carries nothing across holds the new scene
// until its pictures are decoded, draws the old screen one last time, lets go of it and
// then builds the new scene, shown the next frame: the two screens' textures are never
// on the device together. One object of the old screen may be carried across: it lives only as
// long as the old screen root, so a listener of the end event must re-parent it in time.
//
// A target that cannot be loaded (its file missing or broken) replaces nothing, and the old
// screen stays up while the scene it belongs to is built again from its file: whatever that
// scene had switched off for the change (a blocker over its screen, the back key, a carried
// object taken out of its place) starts afresh. When it cannot be built either, "Home" is;
// when neither can, the old screen goes back into its scene as it was. Either way the change
// then ends like any other.
//
// A scene entered or left this way has a top-level object named "Canvas" (its UI root);
// that object's first child is the screen rectangle that slides.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "frame/Singletons.h"

namespace MeboCore {

enum class ScreenTransition : int32_t { None = 0, Slide = 1 };
// Right: the new screen comes in from the right and the old one leaves to the left.
enum class ScreenTransitionDirection : int32_t { Left = 0, Right = 1 };

class ScreenLoader : public engine::Component, public PersistentManager<ScreenLoader> {
    ENGINE_COMPONENT(ScreenLoader)
public:
    // True from the moment a change is accepted until it has fully ended.
    static inline bool IsLoadingScreen = false;
    static inline engine::Event<engine::Object*> OnStartLoadingScreenCallback;
    static inline engine::Event<engine::Object*> OnEndLoadingScreenCallback;

    void MoveToScene(const std::string& sceneName, ScreenTransitionDirection direction, float duration = 0,
                     ScreenTransition screenTransition = ScreenTransition::None,
                     engine::Object* objectToMove = nullptr);
    void MoveToScene(int sceneIndex, float duration = 0, ScreenTransition screenTransition = ScreenTransition::None,
                     engine::Object* objectToMove = nullptr);
    void MoveToSceneInternal(const engine::SceneId& sceneIdentifier, float duration = 0,
                             ScreenTransition screenTransition = ScreenTransition::None,
                             engine::Object* objectToMove = nullptr,
                             ScreenTransitionDirection direction = ScreenTransitionDirection::Right);

    // The background load's progress; 0 when no load was started.
    float Progress() const { return load_ ? load_->progress() : 0.f; }
    engine::Object* objectToMove() const { return objectToMove_.get(); }
    engine::Canvas* currentScreenRoot() const { return currentRoot_.get(); }

protected:
    void Awake() override { Claim(this); }
    void OnDestroy() override;

private:
    engine::Routine InstantRoutine();
    engine::Routine SlideRoutine(float duration, ScreenTransitionDirection direction);
    engine::Routine ReturnRoutine();
    // Once this frame is drawn the old screen goes and the held load may build its scene.
    engine::Routine LetGoOfOldScreen();
    void EndChange();
    static engine::Canvas* FindSceneCanvas(engine::Scene* scene);

    engine::Ref<engine::Canvas> currentRoot_, nextRoot_;
    engine::Ref<engine::Object> objectToMove_;
    std::shared_ptr<engine::AsyncOperation> load_;
    std::string left_, entering_;  // the scenes the running change leaves and enters
};

}  // namespace MeboCore
