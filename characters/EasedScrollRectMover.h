// Glides a scroll view's normalised position to a target with an eased tween (the
// framework's tween runner), then runs an action.
//
// With blockInputDuringScroll (the default) the view is disabled during a glide (no drag, no
// inertia, no wheel) and canvasGroup lets touches through, so a glide always reaches its end;
// both come back when it ends or is aborted. Without it, a press or drag on the view aborts
// the glide and the finger takes over.
//
// Each step sets the view's position, which raises the view's value-changed event, so the
// row's DynamicScrollPoints and their effects follow the glide. A new glide replaces the one
// running, which stops without its action. The glide's length and curve are `settings`, read
// when a glide starts.
#pragma once
#include <functional>

#include "characters/ScrollRectController.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/UniqueRoutine.h"

namespace SelectTheme {

class EasedScrollRectMover : public engine::Component {
    ENGINE_COMPONENT(EasedScrollRectMover)
public:
    engine::Ref<ScrollRectController> scrollController;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool blockInputDuringScroll = true;
    MeboCore::TweenSettings settings;
    MeboCore::UniqueRoutine scrollRoutine;
    bool Moving = false;
    template <class V>
    void Fields(V& v) {
        v("scrollController", scrollController);
        v("scrollRect", scrollRect);
        v("canvasGroup", canvasGroup);
        v("blockInputDuringScroll", blockInputDuringScroll);
        v("settings", settings);
    }

    // Glides to a normalised position, then runs onEndAnimation (if given).
    void MoveTo(engine::Vec2 scrollPosition, std::function<void()> onEndAnimation = {});
    // Glides to the position that centres `rect` (ScrollRectController::GetCenteredNormalizedPosition).
    void MoveTo(const engine::Object* rect, std::function<void()> onEndAnimation = {});
    // Glide one axis only; the other stays where it is.
    void MoveToHorizontal(float horizontalPosition, std::function<void()> onEndAnimation = {});
    void MoveToVertical(float verticalPosition, std::function<void()> onEndAnimation = {});
    // Stops the running glide where it is, without its action; input comes back.
    void AbortScrollMovement();

protected:
    void Awake() override;
    void OnDestroy() override { AbortScrollMovement(); }

private:
    void FindParts();
    void BeginGlide();
    // The end of a glide: Moving off, input back, then the caller's action.
    std::function<void()> Ending(std::function<void()> onEndAnimation);
    void RestoreInput();

    bool blocking_ = false;  // this mover switched the input off
    engine::Connection pressed_, dragBegun_;
};

}  // namespace SelectTheme
