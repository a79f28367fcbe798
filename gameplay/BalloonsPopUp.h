// Balloons to burst: every release of the finger turns into a short-lived collider at that
// point, which the balloon particles collide with (their collision settings pop them with a
// small burst). A new tap restarts the collider's window, so quick taps each get all of it.
#pragma once
#include <vector>

#include "engine/fx/ParticleSystem.h"

class BalloonsPopUp : public engine::Component {
    ENGINE_COMPONENT(BalloonsPopUp)
public:
    static constexpr float CLICK_WINDOW = 0.25f;
    engine::Ref<engine::Object> mouseColl;
    engine::Ref<engine::ParticleSystem> burst;  // a few bits flying off where a balloon pops
    int burstCount = 10;
    std::string popSoundName = "BalloonPop";
    template <class V>
    void Fields(V& v) {
        v("mouseColl", mouseColl);
        v("burst", burst);
        v("burstCount", burstCount);
        v("popSoundName", popSoundName);
    }
    std::vector<engine::ParticleCollisionEvent> collisionEvents;

    engine::Routine ClickColider();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::ParticleSystem> part_;
    engine::Connection hits_;
    engine::RoutineHandle click_;
};
