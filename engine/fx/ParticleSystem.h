// Particle systems: quads born by an emitter, moved, faded and killed over their lifetime.
//
// Contract:
// - Simulation: Particles::Update() runs once per frame, after the animators and before the
//   trigger contacts, and steps every enabled system on an active object by scaled time. A
//   step first ages and moves the live particles (gravity, then velocity), kills those past
//   their lifetime, tests the rest against the colliders (below), then emits: `rateOverTime`
//   per second and each burst once per cycle, in the step where the cycle's time reaches it.
//   A system on an inactive object (or disabled) is frozen with its particles; they go with
//   the component. `maxParticles` caps the live count; births beyond it are dropped.
// - Space: `simulationSpace` Local keeps particles in the object's own space, so they follow it
//   as it moves, turns or mirrors; World leaves them where they were born. World space is the
//   space of the root canvas when the system is under one (canvas units), else world units.
//   Sizes, speeds, gravity (units / s², downwards) and shape sizes are in that space's units.
// - Shape: Point emits from the centre in every direction; Circle from a random point within
//   `radius`, outwards; Cone from the centre within `angle` degrees either side of the
//   object's up; Box from a random point of `boxSize`, upwards.
// - Drawing: the live particles, oldest first, as quads of `sprite` (a plain square without
//   one), each `size` wide and turned by its rotation, in one draw batch; where it draws is in
//   engine/render/WorldRenderer.h (the world pass, or its sibling place under a canvas, where
//   it takes no pointers).
// - Collisions: with `collision.enabled`, each live particle's centre is tested once per step
//   against every collider taking part (Physics2D::Colliders(); `collision.tag`, when not
//   empty, keeps only colliders on objects of that tag). A particle that comes to touch one
//   (it touched none at the last step) makes a ParticleCollisionEvent: collected in
//   CollisionEvents() for that step and raised on `onParticleCollision` after the step.
//   `killOnHit` then kills it, and `subEmitCount` particles are born at the hit point in every
//   direction; these never collide themselves.
#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/fx/ParticleCurves.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class Collider2D;
class ParticleSystem;

namespace Particles {
// The frame loop's step, after the animators: advances every enabled system on an active object.
void Update();
}  // namespace Particles

enum class SimulationSpace { Local = 0, World = 1 };
enum class EmitShape { Point = 0, Circle = 1, Cone = 2, Box = 3 };
enum class StartColorMode { Fixed = 0, RandomFromGradient = 1 };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 0;
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("count", count);
    }
};

struct ParticleCollision {
    bool enabled = false;
    std::string tag;  // empty: every collider
    bool killOnHit = true;
    int subEmitCount = 0;
    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("tag", tag);
        v("killOnHit", killOnHit);
        v("subEmitCount", subEmitCount);
    }
};

struct ParticleCollisionEvent {
    Ref<Collider2D> collider;
    Vec2 position;  // world coordinates (screen pixels on an overlay canvas) of the hit
    Vec2 velocity;  // the particle's, in the simulation space
};

struct Particle {
    Vec2 position, velocity;  // in the simulation space
    float age = 0, lifetime = 1, size = 1, rotation = 0;
    Color color;
    bool collides = true, touching = false;
};

class ParticleSystem : public WorldRenderer {
    ENGINE_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;  // seconds of one emission cycle
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    MinMax startLifetime{1};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};  // degrees
    StartColorMode startColorMode = StartColorMode::Fixed;
    Color startColor = Color::White();
    std::vector<GradientKey> startColorGradient;  // picked from as a SteppedGradient
    float gravity = 0;
    LifeCurve sizeOverLife, alphaOverLife;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    EmitShape shape = EmitShape::Cone;
    float radius = 0, angle = 25;
    Vec2 boxSize{1, 1};
    SpritePtr sprite;
    ParticleCollision collision;

    template <class V>
    void Fields(V& v) {
        WorldRenderer::Fields(v);
        v("playOnAwake", playOnAwake);
        v("looping", looping);
        v("duration", duration);
        v("rateOverTime", rateOverTime);
        v("bursts", bursts);
        v("maxParticles", maxParticles);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startRotation", startRotation);
        v("startColorMode", startColorMode);
        v("startColor", startColor);
        v("startColorGradient", startColorGradient);
        v("gravity", gravity);
        v("sizeOverLife", sizeOverLife);
        v("alphaOverLife", alphaOverLife);
        v("simulationSpace", simulationSpace);
        v("shape", shape);
        v("radius", radius);
        v("angle", angle);
        v("boxSize", boxSize);
        v("sprite", sprite);
        v("collision", collision);
    }

    // Starts (or resumes) emitting; a stopped system starts a new cycle.
    void Play();
    // Freezes emission and particles until Play().
    void Pause();
    // Ends emission; the live particles play out, or go at once with `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Births `count` particles now, as the shape places them.
    void Emit(int count);
    // Picks every start colour from a stepped gradient of these keys from now on.
    void SetStartColorGradient(std::vector<GradientKey> keys);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_; }
    // Emitting, paused, or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // The hits of the last step.
    const std::vector<ParticleCollisionEvent>& CollisionEvents() const { return hits_; }
    Event<const ParticleCollisionEvent&> onParticleCollision;

    // Simulation space -> world.
    Affine SimulationToWorld() const;

    void Draw(QuadSink& sink) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void Particles::Update();
    void Step(float seconds);
    void Emission(float from, float to);
    void Birth(Vec2 position, Vec2 direction, bool collides);
    void Collide();
    std::vector<Particle> particles_;
    std::vector<ParticleCollisionEvent> hits_;
    float time_ = 0;
    double pendingRate_ = 0;  // fractional births carried to the next step
    bool playing_ = false, paused_ = false;
};

}  // namespace engine
