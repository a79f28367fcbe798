// The company splash: shows the studio's logo and, after its timeline, moves on to the
// next scene in build order through the scene loader.
#pragma once
#include <functional>

#include "engine/core/Fields.h"

namespace MeboCore {

class CompanySplashManager : public engine::Component {
    ENGINE_COMPONENT(CompanySplashManager)
public:
    static constexpr float SPLASH_SECONDS = 6.0f;
    // When set, the end of the splash runs this once instead of leaving the splash.
    static inline std::function<void()> DoThisInsteadOfLoadingNextScene;
    // Runs the hook if set (and clears it), otherwise `action`.
    static void Next(const std::function<void()>& action);

protected:
    void Awake() override;

private:
    engine::Routine Timeline();
};

}  // namespace MeboCore
