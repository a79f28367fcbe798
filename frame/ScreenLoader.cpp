/*
 * Carries out one scene change at a time. MoveToSceneInternal checks the request, keeps the old
 * screen alive across the load and hands over to a routine: InstantRoutine for a plain swap,
 * SlideRoutine for a slide. Both wait on the shared load_ and finish through EndChange, which
 * makes the new canvas the current root; if the load fails they go to ReturnRoutine instead.
 * IsLoadingScreen guards the whole span, so the shared roots, load and carried object belong to a
 * single change.
 */
#include "frame/ScreenLoader.h"

#include <vector>

#include "engine/anim/Tween.h"
#include "frame/Constants.h"
#include "frame/WindowManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(ScreenLoader);

using engine::Object;
using engine::SceneManager;

// Roots already marked for destruction are passed over, so a dying canvas is not taken for the
// scene's own. Gives null for a null scene or when no root fits.
engine::Canvas* ScreenLoader::FindSceneCanvas(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (Object* root : scene->GetRootObjects())
        if (root->name == "Canvas" && !root->IsPendingDestroy())
            if (auto* canvas = root->GetComponentInChildren<engine::Canvas>(true)) return canvas;
    return nullptr;
}

void ScreenLoader::MoveToScene(const std::string& sceneName, ScreenTransitionDirection direction, float duration,
                               ScreenTransition screenTransition, Object* objectToMove) {
    MoveToSceneInternal(sceneName, duration, screenTransition, objectToMove, direction);
}

// The direction passed on is only a filler: a slide to a build index works out its own.
void ScreenLoader::MoveToScene(int sceneIndex, float duration, ScreenTransition screenTransition,
                               Object* objectToMove) {
    MoveToSceneInternal(sceneIndex, duration, screenTransition, objectToMove, ScreenTransitionDirection::Right);
}

void ScreenLoader::MoveToSceneInternal(const engine::SceneId& target, float duration,
                                       ScreenTransition screenTransition, Object* objectToMove,
                                       ScreenTransitionDirection direction) {
    // A request made during a change is dropped, not queued.
    if (IsLoadingScreen) return;
    // After an earlier change the root is already known from EndChange; the search is for the
    // first change, or when the last one left no root.
    if (!currentRoot_) {
        currentRoot_ = FindSceneCanvas(SceneManager::GetActiveScene());
        if (!currentRoot_) return;
    }
    // A target that is not in the build list would leave the old screen up for good.
    const int* index = std::get_if<int>(&target);
    const bool known = index ? !SceneManager::NameOfBuildIndex(*index).empty()
                             : SceneManager::BuildIndexOf(std::get<std::string>(target)) >= 0;
    if (!known) {
        engine::Log::Error(index ? "ScreenLoader: no scene with build index [" + std::to_string(*index) + "]"
                                 : "ScreenLoader: no scene named [" + std::get<std::string>(target) + "]");
        return;
    }
    // Loading the next scene would otherwise take the old screen down with the scene it belongs
    // to.
    Object::DontDestroyOnLoad(currentRoot_->object());
    // Set only after the last early return, since from here on a routine has to clear it.
    IsLoadingScreen = true;
    const engine::Scene* from = SceneManager::GetActiveScene();
    // Both names are noted now for ReturnRoutine, which needs them once the load has failed.
    left_ = from ? from->name : std::string();
    entering_ = index ? SceneManager::NameOfBuildIndex(*index) : std::get<std::string>(target);
    load_ = SceneManager::LoadSceneAsync(target);
    objectToMove_ = objectToMove;
    if (screenTransition == ScreenTransition::Slide) {
        // An index overrides the caller's direction: going from scene 2 to 5 slides Right, from 5
        // to 2 slides Left. A target given by name keeps the direction passed in.
        if (index) {
            const engine::Scene* active = SceneManager::GetActiveScene();
            direction = active && active->buildIndex < *index ? ScreenTransitionDirection::Right
                                                              : ScreenTransitionDirection::Left;
        }
        StartRoutine(SlideRoutine(duration, direction));
    } else {
        // Holding the load lets the old screen be destroyed before the new scene is built. With a
        // carried object that would destroy the object too, as it lives under the old root, so
        // such a load is not held.
        if (load_ && !objectToMove_) load_->SetAllowSceneActivation(false);
        StartRoutine(InstantRoutine());
    }
}

engine::Routine ScreenLoader::LetGoOfOldScreen() {
    // This frame still shows the old screen; it goes once drawn, and the new scene is built
    // at the start of the next frame.
    co_await engine::EndOfFrame();
    if (currentRoot_) Object::Destroy(currentRoot_->object());
    // The cleared reference tells EndChange there is nothing left to destroy, and ReturnRoutine
    // that the old screen is gone.
    currentRoot_.reset();
    if (load_) load_->SetAllowSceneActivation(true);
}

engine::Routine ScreenLoader::InstantRoutine() {
    // Activation is off only if MoveToSceneInternal held this load; an unheld one goes straight to
    // the wait below.
    if (load_ && !load_->allowSceneActivation()) {
        co_await engine::Until([this] { return !load_ || load_->readyToActivate(); });
        // A load that failed is done before it is ready to build: the old screen stays.
        if (!load_ || !load_->failed()) co_await LetGoOfOldScreen();
    }
    co_await engine::Until([this] { return !load_ || load_->isDone(); });
    if (load_ && load_->failed()) {
        co_await ReturnRoutine();
        co_return;
    }
    nextRoot_ = FindSceneCanvas(SceneManager::GetActiveScene());
    EndChange();
    // Cleared after EndChange, so a listener of the end event that asks for another change is
    // still refused.
    IsLoadingScreen = false;
}

engine::Routine ScreenLoader::SlideRoutine(float duration, ScreenTransitionDirection direction) {
    // Held as a reference because the object may be destroyed during the wait; it is tested again
    // afterwards.
    engine::Ref<Object> oldScreen = currentRoot_ ? currentRoot_->object()->GetChild(0) : nullptr;
    const engine::RenderMode oldMode = currentRoot_ ? currentRoot_->renderMode : engine::RenderMode::ScreenSpaceOverlay;
    co_await engine::Until([this] { return !load_ || load_->isDone(); });
    if (load_ && load_->failed()) {
        co_await ReturnRoutine();
        co_return;
    }

    // The camera the old root was drawn by went away with its scene.
    if (oldMode != engine::RenderMode::ScreenSpaceOverlay && currentRoot_)
        currentRoot_->worldCamera = engine::Camera::main();
    nextRoot_ = FindSceneCanvas(SceneManager::GetActiveScene());
    Object* newScreen = nextRoot_ ? nextRoot_->object()->GetChild(0) : nullptr;
    if (!newScreen || !oldScreen || !currentRoot_) {
        // Nothing to slide: finish the change rather than leave the loader stuck.
        EndChange();
        IsLoadingScreen = false;
        co_return;
    }
    // Puts the new screen one above the old during the slide. EndChange takes the one off again:
    // old 0, new 1, then 0.
    nextRoot_->sortingOrder = currentRoot_->sortingOrder + 1;
    // The widths read next are only right once the new canvas has been laid out.
    engine::Canvas::LayoutAll();
    const float wn = newScreen->transform.size().x, wo = oldScreen->transform.size().x;
    const bool right = direction == ScreenTransitionDirection::Right;
    newScreen->transform.SetLocalPosition({right ? wn : -wn, 0, 0});
    // With both screens 1000 wide and direction Right, the new one starts at 1000 and moves to 0
    // while the old one goes from 0 to -1000.
    const float oldTarget = right ? -wo : wo;

    if (OnStartLoadingScreenCallback.HasListeners()) OnStartLoadingScreenCallback.Raise(objectToMove_.get());

    engine::TweenOptions oldMove;
    oldMove.time = duration;
    oldMove.isLocal = true;
    engine::Tweens::MoveXTo(oldScreen.get(), oldTarget, oldMove);
    engine::TweenOptions newMove = oldMove;
    // The loader may be destroyed before the slide ends; the callback then finds the reference
    // empty and does nothing.
    engine::Ref<ScreenLoader> self(this);
    newMove.onComplete = [self] {
        if (!self) return;
        self->EndChange();
        IsLoadingScreen = false;
    };
    engine::Tweens::MoveXTo(newScreen, 0, newMove);
}

engine::Routine ScreenLoader::ReturnRoutine() {
    // The carried object stays in the old screen and goes with it.
    objectToMove_.reset();
    std::string failed = entering_;
    std::vector<std::string> places;
    // Leaving "Forest" gives Forest, then Home; leaving Home gives Home alone, so no scene is
    // tried twice.
    if (!left_.empty()) places.push_back(left_);
    if (left_ != Constants::ScenesNames::Home) places.push_back(Constants::ScenesNames::Home);
    for (const std::string& place : places) {
        if (!SceneManager::IsLoadableByName(place)) continue;
        engine::Log::Warning("ScreenLoader: scene [" + failed + "] couldn't be loaded; back to [" + place + "]");
        failed = place;
        load_ = SceneManager::LoadSceneAsync(place);
        if (!load_) continue;
        // Held so that the old screen is let go only once this scene is ready; a failure before
        // that moves on to the next place with the old screen intact.
        load_->SetAllowSceneActivation(false);
        co_await engine::Until([this] { return !load_ || load_->readyToActivate(); });
        if (!load_ || load_->failed()) continue;
        co_await LetGoOfOldScreen();
        co_await engine::Until([this] { return !load_ || load_->isDone(); });
        break;
    }
    // A back key switched off in the scene left belonged to that scene.
    if (WindowManager::instance) WindowManager::instance->IsBackButtonEnable = true;
    // Still set only if no place got as far as LetGoOfOldScreen.
    if (currentRoot_) {
        // Nothing could be built: the old screen goes back into its scene, which is still loaded.
        engine::Log::Warning("ScreenLoader: scene [" + failed + "] couldn't be loaded; the screen stays as it was");
        // Undoes the DontDestroyOnLoad made when the change began, so the screen again ends with
        // its scene.
        SceneManager::MoveObjectToScene(currentRoot_->object(), SceneManager::GetActiveScene());
        if (OnEndLoadingScreenCallback.HasListeners()) OnEndLoadingScreenCallback.Raise(nullptr);
    } else {
        nextRoot_ = FindSceneCanvas(SceneManager::GetActiveScene());
        EndChange();
    }
    IsLoadingScreen = false;
}

void ScreenLoader::EndChange() {
    if (currentRoot_) Object::Destroy(currentRoot_->object());
    // The new root is kept as the starting point of the next change.
    currentRoot_ = nextRoot_;
    nextRoot_.reset();
    if (currentRoot_) currentRoot_->sortingOrder -= 1;
    if (OnEndLoadingScreenCallback.HasListeners()) {
        OnEndLoadingScreenCallback.Raise(objectToMove_.get());
        objectToMove_.reset();
    }
}

void ScreenLoader::OnDestroy() {
    // A load held for the old screen's release must not wait for good.
    if (load_ && !load_->isDone()) load_->SetAllowSceneActivation(true);
    // Only the registered instance clears the shared flag; another loader being destroyed must not
    // end a change it does not run.
    if (instance == this) IsLoadingScreen = false;
    Release(this);
}

}  // namespace MeboCore
