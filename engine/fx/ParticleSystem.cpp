/*
 * Simulates and draws particles. Particles::Update steps each enabled system once per frame:
 * living particles move, age and collide, then the emission due in that stretch of time creates
 * new ones through Emit and Birth. Positions are kept in simulation space, and SimulationToWorld
 * converts them for collisions and drawing. Hits are gathered during the step and raised to
 * listeners only after it, so a listener can change the system without disturbing the loops.
 * Collider shapes are gathered once and shared by all systems in that update.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Canvas.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.f;

std::vector<Ref<ParticleSystem>>& Systems() {
    static std::vector<Ref<ParticleSystem>> systems;
    return systems;
}

// The colliders of one frame's particle step, gathered once for every system that collides.
struct Target {
    Collider2D* collider;
    Shape2D shape;
    Rect bounds;
};
// Holds plain collider pointers, so the list is good for one update only; Particles::Update resets
// the flag before and after its loop.
std::vector<Target> g_targets;
bool g_targetsReady = false;

const std::vector<Target>& Targets() {
    if (!g_targetsReady) {
        g_targets.clear();
        for (const ColliderShape& c : Physics2D::Colliders())
            if (c.shape.IsFinite()) g_targets.push_back({c.collider, c.shape, c.shape.Bounds()});
        g_targetsReady = true;
    }
    return g_targets;
}

Vec2 Direction(float degrees) { return {std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)}; }

Vec2 Normalised(Vec2 v) {
    const float l = v.Length();
    // A vector of no length has no direction to keep, so it becomes straight up.
    return l > 0 ? v / l : Vec2{0, 1};
}

}  // namespace

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { Systems().emplace_back(this); }

void ParticleSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<ParticleSystem>& s) { return !s || s.get() == this; });
}

void ParticleSystem::Play() {
    // Playing on from a pause keeps the clock and the owed fraction; only a stopped system starts
    // again from zero. Particles still alive are left alone in both cases.
    if (!playing_) {
        time_ = 0;
        pendingRate_ = 0;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Pause() {
    // A stopped system whose last particles are still alive can be paused too, which freezes them.
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Stop(bool clear) {
    // Without clear, emission ends but the living particles play out their lives.
    playing_ = paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::SetStartColorGradient(std::vector<GradientKey> keys) {
    // Evaluate needs time order. A stable sort keeps keys of equal time as given, and the first of
    // them is the one picked.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    startColorGradient = std::move(keys);
    startColorMode = StartColorMode::RandomFromGradient;
}

Affine ParticleSystem::SimulationToWorld() const {
    if (simulationSpace == SimulationSpace::Local) return transform().WorldMatrix();
    // The walk goes on to the top and overwrites root, so the outermost enabled canvas wins. With
    // none, the simulation runs in world space.
    const Object* root = nullptr;
    for (const Object* o = object(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) root = o;
    return root ? root->transform.WorldMatrix() : Affine{};
}

void ParticleSystem::Emit(int count) {
    // The shape places births in the object's space; the simulation may be another.
    const Affine toSim = simulationSpace == SimulationSpace::Local
                             ? Affine{}
                             : SimulationToWorld().Inverse() * transform().WorldMatrix();
    for (int i = 0; i < count; ++i) {
        Vec2 at, dir;
        switch (shape) {
            case EmitShape::Point: dir = Direction(Random::Range(0.f, 360.f)); break;
            case EmitShape::Circle: {
                dir = Direction(Random::Range(0.f, 360.f));
                // The square root spreads births evenly over the area: a random 0.25 gives half
                // the radius, and the circle within that holds a quarter of the area.
                at = dir * (radius * std::sqrt(Random::Value()));
                break;
            }
            // The cone opens around straight up, with angle degrees to either side.
            case EmitShape::Cone: dir = Direction(90 + Random::Range(-angle, angle)); break;
            case EmitShape::Box:
                at = {Random::Range(-0.5f, 0.5f) * boxSize.x, Random::Range(-0.5f, 0.5f) * boxSize.y};
                dir = {0, 1};
                break;
        }
        // The direction is normalised after the change of space, so the object's scale moves the
        // birthplace but leaves the speed to startSpeed.
        Birth(toSim.Apply(at), Normalised(toSim.ApplyVector(dir)), true);
    }
}

void ParticleSystem::Birth(Vec2 position, Vec2 direction, bool collides) {
    // At the limit a birth is dropped, not put off until there is room.
    if (int(particles_.size()) >= maxParticles) return;
    Particle p;
    p.position = position;
    p.velocity = direction * startSpeed.Pick();
    p.lifetime = startLifetime.Pick();
    p.size = startSize.Pick();
    p.rotation = startRotation.Pick();
    // A random pick gives each key a share as wide as its gap from the key before: keys at 0.3 and
    // 1 come up about 30% and 70% of the time.
    if (startColorMode == StartColorMode::RandomFromGradient && !startColorGradient.empty())
        p.color = SteppedGradient{startColorGradient}.Evaluate(Random::Value());
    else
        p.color = startColor;
    p.collides = collides;
    if (p.lifetime > 0) particles_.push_back(p);
}

// The stretch includes from but not to, so a burst lying on the border of two steps fires once, in
// the later one.
void ParticleSystem::Emission(float from, float to) {
    pendingRate_ += double(rateOverTime) * double(to - from);
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    // A little slack, so that ten a second for a second of sixtieths is ten, not nine.
    const int due = int(std::floor(pendingRate_ + 1e-4));
    if (due > 0) {
        // The fraction is carried over: at 10 a second and steps of 0.05 s, each step adds 0.5 and
        // every second step emits one. The slack may leave this a hair below zero, which the next
        // step makes up.
        pendingRate_ -= due;
        Emit(due);
    }
}

void ParticleSystem::Step(float dt) {
    // Cleared before the early return, so a paused system doesn't report its last hits again.
    hits_.clear();
    if (paused_ || dt <= 0) return;
    const Vec2 fall{0, -gravity * dt};
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already counts in this step's
        // move.
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (collision.enabled) Collide();
    // A stopped system gets this far so that its remaining particles still move, expire and
    // collide.
    if (!playing_) return;
    // The lower bound keeps the loop below finite when the duration is zero or negative.
    const float cycle = std::max(duration, 1e-3f);
    float from = time_, end = time_ + dt;
    // One step may cross the end of a cycle: with duration 1, time 0.9 and dt 0.3 it emits for 0.9
    // to 1, then for 0 to 0.2, and time_ becomes 0.2.
    while (end >= cycle) {
        Emission(from, cycle);
        end -= cycle;
        if (!looping) {
            playing_ = false;
            time_ = cycle;
            return;
        }
        from = 0;
    }
    Emission(from, end);
    time_ = end;
}

void ParticleSystem::Collide() {
    const std::vector<Target>& targets = Targets();
    if (targets.empty()) {
        // With nothing to touch, the marks are dropped, so a collider that appears later counts as
        // newly entered.
        for (Particle& p : particles_) p.touching = false;
        return;
    }
    const Affine toWorld = SimulationToWorld();
    // Births wait here because adding to particles_ while erase_if walks it would break the walk.
    std::vector<Vec2> bursts;
    std::erase_if(particles_, [&](Particle& p) {
        if (!p.collides) return false;
        const Vec2 at = toWorld.Apply(p.position);
        const Target* hit = nullptr;
        for (const Target& t : targets) {
            if (!t.bounds.Contains(at) || !Contains(t.shape, at)) continue;
            if (!collision.tag.empty() && t.collider->object()->tag != collision.tag) continue;
            hit = &t;
            break;
        }
        // Only the step in which a particle goes from touching nothing to touching something
        // counts as a hit. Passing straight from one collider into another does not.
        const bool entered = hit && !p.touching;
        p.touching = hit != nullptr;
        if (!entered) return false;
        hits_.push_back({Ref<Collider2D>(hit->collider), at, p.velocity});
        if (collision.subEmitCount > 0) bursts.push_back(p.position);
        return collision.killOnHit;
    });
    // These are born with collides off, so they can't hit anything and set off further bursts.
    for (Vec2 at : bursts)
        for (int i = 0; i < collision.subEmitCount; ++i) Birth(at, Direction(Random::Range(0.f, 360.f)), false);
}

void ParticleSystem::Draw(QuadSink& sink) const {
    if (particles_.empty()) return;
    const Affine m = SimulationToWorld();
    const Ease sizeEase = sizeOverLife.Easing(), alphaEase = alphaOverLife.Easing();
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    Vec2 uvs[4];
    SpriteUVs(sprite.get(), uvs);
    for (const Particle& p : particles_) {
        const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        const float half = p.size * sizeOverLife.Evaluate(t, sizeEase) / 2;
        Color c = p.color;
        c.a *= alphaOverLife.Evaluate(t, alphaEase);
        if (half <= 0 || c.a <= 0) continue;
        // y is x turned a quarter counter-clockwise, so the corners run bottom-left, top-left,
        // top-right, bottom-right before rotation.
        const Vec2 x = Direction(p.rotation) * half, y{-x.y, x.x};
        const Vec2 corners[4] = {m.Apply(p.position - x - y), m.Apply(p.position - x + y),
                                 m.Apply(p.position + x + y), m.Apply(p.position + x - y)};
        sink.Add(texture, corners, uvs, c, true);
    }
}

void Particles::Update() {
    const float dt = Time::deltaTime();
    g_targetsReady = false;
    // A copy, because a listener may enable or disable systems and so change the list during the
    // loop.
    const auto snapshot = Systems();
    for (const Ref<ParticleSystem>& s : snapshot) {
        ParticleSystem* system = s.get();
        if (!system || !system->isActiveAndEnabled()) continue;
        system->Step(dt);
        if (system->CollisionEvents().empty() || !system->onParticleCollision.HasListeners()) continue;
        // A listener may stop or clear the system; the events of the step stay as they were.
        const std::vector<ParticleCollisionEvent> events = system->CollisionEvents();
        for (const ParticleCollisionEvent& e : events) {
            // An earlier listener may have destroyed the system, which empties the reference.
            if (!s) break;
            system->onParticleCollision.Raise(e);
        }
    }
    g_targetsReady = false;
}

}  // namespace engine
