// The runner of the framework's eased tweens: one component that survives scene changes,
// made on first use (TweenManager::instance()). Tween::Play() starts a tween's routine here;
// stopping the routine (Tween::StopAndRelease) ends it without its completion action.
#pragma once
#include "engine/core/Fields.h"
#include "frame/Singletons.h"
#include "frame/Tween.h"

namespace MeboCore {

class TweenManager : public LazySingleton<TweenManager> {
    ENGINE_COMPONENT(TweenManager)
public:
    engine::RoutineHandle Run(const Tween::Ptr& tween);

protected:
    void Awake() override;

private:
    static engine::Routine Animate(Tween::Ptr tween);
};

}  // namespace MeboCore
