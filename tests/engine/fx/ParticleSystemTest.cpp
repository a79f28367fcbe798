/*
 * Steps particle systems through fixed frames and checks births, deaths, motion, colour,
 * collisions and drawing. Most tests create a quiet system, switch on the one feature under test,
 * run a counted number of frames and read the particles back. A frame is a sixtieth of a second,
 * and a burst at time 0 is born at the end of the first step, so after N frames such a particle is
 * N - 1 steps old. Drawing is checked in two ways: through a sink that records quads, and through
 * a real picture of the screen under a canvas.
 */
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../TestScenes.h"
#include "../render/RenderTestSupport.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

using namespace engine;
using namespace rendertest;

namespace {

// What a system draws, in world corners.
struct Recorder : QuadSink {
    struct Quad {
        Vec2 corners[4];
        Color color;
        bool batched;
    };
    std::vector<Quad> quads;
    // Copies the four corners into the record, so nothing depends on the caller's array after the
    // call. The texture and the second array are ignored because no check here needs them.
    void Add(const Texture*, const Vec2 c[4], const Vec2*, Color color, bool batched) override {
        quads.push_back({{c[0], c[1], c[2], c[3]}, color, batched});
    }
    // Measured as a distance between two corners, so it holds for a turned quad as well. The index
    // must be below quads.size().
    float Width(size_t i) const { return (quads[i].corners[3] - quads[i].corners[0]).Length(); }
};

// A world scene under a camera; systems start with nothing to emit and a long life.
struct ParticleSystemTest : ::testing::Test {
    Harness h;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("NoCanvas"));
    }
    // With the rate at zero, births come from what the test adds. A life of 100 s outlasts the
    // runs here by far, so particles vanish just in the tests that shorten it or kill them.
    static ParticleSystem* Make(Object* parent = nullptr) {
        auto* ps = Object::Create("Particles", parent)->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->startLifetime = 100;
        return ps;
    }
    // Stored positions are in the system's simulation space, which may be local or world; going
    // through the transform lets tests compare both in world units. The index must be below
    // particleCount().
    static Vec2 WorldPosition(const ParticleSystem* ps, int i) {
        return ps->SimulationToWorld().Apply(ps->particles()[size_t(i)].position);
    }
};

TEST_F(ParticleSystemTest, BirthsFollowTheRateTheBurstsTheCycleAndTheCap) {
    // At 60 frames a second, 10 per second over 30 frames gives 5. With bursts at 0 and 0.5 s, 29
    // frames (0.48 s) see 3 particles and 32 frames (0.53 s) see 3 + 7 = 10. A burst of 4 at 0.25
    // s in a 1 s cycle fires at 0.25 and 1.25 s within 90 frames, giving 8 when looping and 4 when
    // not. 100 per second for one second would give 100, but the cap holds it at 20.
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool looping;
        float duration;
        int maxParticles, frames, expected;
    } cases[] = {
        {"ten a second for half a second", 10, {}, true, 5, 1000, 30, 5},
        {"ten a second for a second", 10, {}, true, 5, 1000, 60, 10},
        {"a burst at the start", 0, {{0, 3}, {0.5f, 7}}, true, 5, 1000, 29, 3},
        {"a later burst on its time", 0, {{0, 3}, {0.5f, 7}}, true, 5, 1000, 32, 10},
        {"a burst once per cycle", 0, {{0.25f, 4}}, true, 1, 1000, 90, 8},
        {"a burst once without looping", 0, {{0.25f, 4}}, false, 1, 1000, 90, 4},
        {"the rate stops with the cycle", 10, {}, false, 1, 1000, 120, 10},
        {"the cap", 100, {}, true, 5, 20, 60, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Make();
        ps->rateOverTime = c.rate;
        ps->bursts = c.bursts;
        ps->looping = c.looping;
        ps->duration = c.duration;
        ps->maxParticles = c.maxParticles;
        h.Frames(c.frames);
        EXPECT_EQ(ps->particleCount(), c.expected);
        // Each case without looping runs past its 1 s duration, so emission must have ended there,
        // while looping systems go on emitting.
        EXPECT_EQ(ps->isEmitting(), c.looping);
        // Holds in the finished cases too, because living particles keep a system alive after its
        // emission ends.
        EXPECT_TRUE(ps->IsAlive());
        Object::Destroy(ps->object());
        h.Frames(1);
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    // A single cycle of 0.1 s keeps the burst from repeating, so the count can only fall from 50.
    ps->looping = false;
    ps->duration = 0.1f;
    ps->bursts = {{0, 50}};
    ps->startLifetime = {0.4f, 0.6f};
    // The first of these frames ends with the birth, so 20 steps of age follow: 20 / 60 = 0.33 s,
    // short of the shortest life of 0.4 s.
    h.Frames(21);  // 0.33 s of age
    EXPECT_EQ(ps->particleCount(), 50);
    // 31 frames in all make the age 30 / 60 = 0.5 s, in the middle of the range of lifetimes.
    h.Frames(10);  // 0.5 s: some are gone, some not
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 50);
    // 39 frames make 38 / 60 = 0.63 s, past the longest life of 0.6 s.
    h.Frames(8);  // 0.63 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ASteppedGradientOnlyEverGivesItsKeyColours) {
    const Color first{79 / 255.f, 131 / 255.f, 108 / 255.f, 1}, second{32 / 255.f, 69 / 255.f, 54 / 255.f, 1};
    // A key's colour covers the stretch that ends at its own time: 0.5 still gives the first
    // colour, while 0.51 already gives that of the key at 1.
    const SteppedGradient g{{{0, first}, {0.5f, first}, {1, second}}};
    EXPECT_EQ(g.Evaluate(0), first);
    EXPECT_EQ(g.Evaluate(0.5f), first);
    EXPECT_EQ(g.Evaluate(0.51f), second);
    EXPECT_EQ(g.Evaluate(1), second);
    const SteppedGradient late{{{0.3f, first}, {0.6f, second}}};
    EXPECT_EQ(late.Evaluate(0.1f), first) << "before the first key";
    EXPECT_EQ(late.Evaluate(0.9f), second) << "past the last key";

    ParticleSystem* ps = Make();
    ps->SetStartColorGradient(g.keys);
    ps->bursts = {{0, 1000}};
    h.Frames(1);
    // Besides the burst, this needs a new system's default cap to let a thousand particles
    // through.
    ASSERT_EQ(ps->particleCount(), 1000);
    int firsts = 0, seconds = 0;
    for (const Particle& p : ps->particles()) {
        // Exact comparison is intended: a colour that was blended even slightly matches neither
        // key and makes the sum fall short of 1000.
        firsts += p.color == first;
        seconds += p.color == second;
    }
    EXPECT_EQ(firsts + seconds, 1000) << "no blends";
    // Each colour covers half of the gradient, so about 500 of each are expected. The spread of
    // such a count is about 16, which leaves 400 far outside chance.
    EXPECT_GT(firsts, 400);
    EXPECT_GT(seconds, 400);
}

TEST_F(ParticleSystemTest, SizeAndAlphaFollowTheirCurvesOverLife) {
    // Without keys the curve gives 1. From 1 to 3, a quarter of the way is 1 + 0.25 x 2 = 1.5;
    // 0.75 lies halfway between the keys at 0.5 and 1, so it gives 0.5; the quadratic ease gives
    // 0.5 x 0.5 = 0.25. Outside the keys the nearest end value holds, and an unknown ease name
    // acts as linear.
    struct Point {
        std::vector<Vec2> keys;
        const char* ease;
        float t, want;
    } points[] = {
        {{}, "linear", 0.3f, 1},
        {{{0, 1}, {1, 3}}, "linear", 0.25f, 1.5f},
        {{{0, 1}, {0.5f, 1}, {1, 0}}, "linear", 0.75f, 0.5f},
        {{{0, 0}, {1, 1}}, "easeInQuad", 0.5f, 0.25f},
        {{{0.2f, 2}, {0.8f, 4}}, "linear", 0.1f, 2},
        {{{0.2f, 2}, {0.8f, 4}}, "linear", 0.9f, 4},
        {{{0, 0}, {1, 1}}, "no such curve", 0.5f, 0.5f},
    };
    for (const Point& p : points) EXPECT_NEAR((LifeCurve{p.keys, p.ease}.Evaluate(p.t)), p.want, 1e-5f) << p.t;

    // A particle of size 10 and a life of 1 s, drawn at a quarter and three quarters of it.
    ParticleSystem* ps = Make();
    ps->startLifetime = 1;
    ps->startSize = 10;
    ps->startSpeed = 0;
    ps->bursts = {{0, 1}};
    ps->sizeOverLife = {{{0, 1}, {1, 3}}, "linear"};
    ps->alphaOverLife = {{{0, 1}, {0.5f, 1}, {1, 0}}, "linear"};
    // The frame counts add up. After 16 frames the age is 15 / 60 = 0.25 s, so the size is 10 x
    // 1.5 = 15 at full alpha; 30 more make 45 / 60 = 0.75 s, so the size is 10 x 2.5 = 25 at alpha
    // 0.5.
    struct Check {
        int frames;
        float size, alpha;
    } checks[] = {{16, 15, 1}, {30, 25, 0.5f}};
    for (const Check& c : checks) {
        h.Frames(c.frames);
        Recorder r;
        ps->Draw(r);
        ASSERT_EQ(r.quads.size(), 1u);
        EXPECT_NEAR(r.Width(0), c.size, 0.05f);
        EXPECT_NEAR(r.quads[0].color.a, c.alpha, 0.01f);
        EXPECT_TRUE(r.quads[0].batched);
    }
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheirBirths) {
    struct Case {
        const char* name;
        EmitShape shape;
        // The second argument is the particle's velocity. It can be judged as a direction because
        // the speed is set to 1.
        bool (*ok)(Vec2 at, Vec2 dir);
    } cases[] = {
        {"point", EmitShape::Point,
         [](Vec2 at, Vec2 dir) { return at.Length() < 1e-5f && std::abs(dir.Length() - 1) < 1e-4f; }},
        {"circle", EmitShape::Circle,
         [](Vec2 at, Vec2 dir) {
             // The cross product near zero makes the direction parallel to the offset from the
             // centre, and the dot product rules out the inward one. A birth right at the centre
             // passes with any direction.
             const bool outwards = std::abs(at.x * dir.y - at.y * dir.x) < 1e-4f && at.x * dir.x + at.y * dir.y >= 0;
             return at.Length() <= 2.0001f && outwards;
         }},
        {"cone", EmitShape::Cone,
         [](Vec2 at, Vec2 dir) { return at.Length() < 1e-5f && dir.y >= std::cos(30 * 3.14159265f / 180) - 1e-4f; }},
        {"box", EmitShape::Box,
         [](Vec2 at, Vec2 dir) { return std::abs(at.x) <= 2 && std::abs(at.y) <= 1 && dir == Vec2{0, 1}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Make();
        // The settings for all shapes are given to each system: radius 2 bounds the circle, 30
        // degrees to either side of up bounds the cone, and a box of 4 by 2 reaches 2 sideways and
        // 1 up and down.
        ps->shape = c.shape;
        ps->radius = 2;
        ps->angle = 30;
        ps->boxSize = {4, 2};
        ps->startSpeed = 1;
        ps->bursts = {{0, 200}};
        h.Frames(1);  // born at the end of the step: not moved yet
        ASSERT_EQ(ps->particleCount(), 200);
        // ASSERT ends the test at the first bad particle, which avoids up to 200 failures for one
        // broken shape.
        for (const Particle& p : ps->particles()) ASSERT_TRUE(c.ok(p.position, p.velocity));
        Object::Destroy(ps->object());
        h.Frames(1);
    }
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = Make();
    ps->startSpeed = 0;
    ps->gravity = 10;
    ps->bursts = {{0, 1}};
    // 60 steps of fall follow the birth: the speed is 10 x 1 = 10 downwards and the exact drop is
    // 10 / 2 = 5. Adding up steps of 1/60 s misses that by about 0.08, depending on whether speed
    // or position is updated first, hence the tolerance of 0.1.
    h.Frames(61);  // a second after the birth
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -10, 1e-3f);
    EXPECT_NEAR(p.position.x, 0, 1e-5f);
    EXPECT_NEAR(p.position.y, -5, 0.1f);
}

TEST_F(ParticleSystemTest, PauseFreezesStopEndsEmissionAndAnInactiveObjectHoldsItsParticles) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 30;
    ps->startSpeed = 2;
    h.Frames(30);
    const int n = ps->particleCount();
    ASSERT_GT(n, 0);
    // With lives of 100 s no particle dies here, so index 0 stays the same particle and its
    // position can be compared over time.
    const Vec2 first = ps->particles()[0].position;

    ps->Pause();
    h.Frames(20);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_EQ(ps->particles()[0].position, first);
    EXPECT_TRUE(ps->IsAlive());

    ps->object()->SetActive(false);
    // Play lifts the pause while the object is inactive. Nothing moves yet, but once the object is
    // active again the system runs without a second call.
    ps->Play();
    h.Frames(20);
    EXPECT_EQ(ps->particleCount(), n) << "an inactive object is not stepped";
    EXPECT_EQ(ps->particles()[0].position, first);
    ps->object()->SetActive(true);
    h.Frames(10);
    EXPECT_GT(ps->particleCount(), n);
    EXPECT_NE(ps->particles()[0].position, first);

    ps->Stop();
    // Taken right after Stop, before another frame could add to the count.
    const int atStop = ps->particleCount();
    h.Frames(10);
    EXPECT_EQ(ps->particleCount(), atStop) << "no births after a stop; the living go on";
    EXPECT_TRUE(ps->IsAlive());
    // Passing true clears the living particles within the call, so the checks need no frame in
    // between.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterAndWorldOnesStayBehind) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        SCOPED_TRACE(int(space));
        Object* carrier = Object::Create("Carrier");
        carrier->transform.SetPosition({1, 0, 0});
        ParticleSystem* ps = Make(carrier);
        ps->simulationSpace = space;
        // Without speed, any change of position comes from the carrier.
        ps->startSpeed = 0;
        ps->bursts = {{0, 1}};
        h.Frames(1);
        ASSERT_EQ(ps->particleCount(), 1);
        EXPECT_NEAR(WorldPosition(ps, 0).x, 1, 1e-5f) << "born at the emitter either way";
        carrier->transform.SetPosition({4, 2, 0});
        // The half turn joins the move to show that rotating the carrier does not disturb the
        // result: a local particle sits at the carrier's origin and stays there, and a world
        // particle ignores both.
        carrier->transform.localEulerY = 180;
        h.Frames(1);
        const Vec2 want = space == SimulationSpace::Local ? Vec2{4, 2} : Vec2{1, 0};
        EXPECT_NEAR(WorldPosition(ps, 0).x, want.x, 1e-4f);
        EXPECT_NEAR(WorldPosition(ps, 0).y, want.y, 1e-4f);
        Object::Destroy(carrier);
        h.Frames(1);
    }
}

// A particle shot up into a box collider at (0, 3).
struct CollisionCase {
    const char* name;
    // An empty filter accepts any collider; otherwise the collider's tag must equal it.
    std::string filter, colliderTag;
    bool kill;
    // Number of particles born at the hit point; 0 asks for none.
    int subEmit;
    bool hit;
};

TEST_F(ParticleSystemTest, AHitRaisesOneEventKillsTheParticleAndBurstsAtTheHitPoint) {
    const CollisionCase cases[] = {
        {"any collider, killed with a burst", "", "Untagged", true, 3, true},
        {"the tag matches", "Balloon", "Balloon", true, 0, true},
        {"another tag", "Balloon", "Untagged", true, 3, false},
        {"kept alive, one event while inside", "", "Untagged", false, 0, true},
    };
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object* target = Object::Create("Target");
        target->tag = c.colliderTag;
        target->transform.SetPosition({0, 3, 0});
        auto* box = target->AddComponent<BoxCollider2D>();
        box->size = {4, 2};  // y 2..4
        ParticleSystem* ps = Make();
        // No spread, so the particle flies straight up at x = 0 and meets the box at its middle.
        ps->angle = 0;
        ps->startSpeed = 10;
        ps->bursts = {{0, 1}};
        ps->collision = {true, c.filter, c.kill, c.subEmit};
        std::vector<ParticleCollisionEvent> heard;
        // These two are filled in while the event is being raised. Later the list has been emptied
        // by further steps and the new particles may have moved from the hit point.
        size_t listedAtRaise = 0;
        int bornAtHit = 0;
        Connection listening = ps->onParticleCollision.Subscribe([&](const ParticleCollisionEvent& e) {
            heard.push_back(e);
            listedAtRaise = ps->CollisionEvents().size();
            // The collides flag tells sub-burst particles from the one that hit, which can be at
            // the same spot when it is kept alive.
            for (int i = 0; i < ps->particleCount(); ++i)
                bornAtHit += (WorldPosition(ps, i) - e.position).Length() < 1e-4f && !ps->particles()[i].collides;
        });
        // 35 steps of 10 / 60 = 0.17 units. The particle spends about a dozen of them inside the
        // box, so the single event in the kept-alive case shows that staying inside does not raise
        // more.
        h.Frames(36);  // up to y 5.8: through the box and out of it
        if (!c.hit) {
            EXPECT_TRUE(heard.empty());
            EXPECT_EQ(ps->particleCount(), 1);
        } else {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].collider.get(), box);
            EXPECT_EQ(listedAtRaise, 1u);
            EXPECT_NEAR(heard[0].position.x, 0, 1e-4f);
            // The hit is reported at the first stepped position inside the box, which lies less
            // than one step of 0.17 above its lower edge at y 2.
            EXPECT_GE(heard[0].position.y, 2);
            EXPECT_LT(heard[0].position.y, 2.2f);
            EXPECT_NEAR(heard[0].velocity.y, 10, 1e-4f);
            EXPECT_EQ(bornAtHit, c.subEmit) << "the sub-burst is born at the hit point";
            // The killed particle with a burst leaves 0 + 3, the killed one without a burst leaves
            // 0, and the survivor leaves 1 + 0.
            EXPECT_EQ(ps->particleCount(), (c.kill ? 0 : 1) + c.subEmit) << "the sub-burst never collides";
        }
        EXPECT_TRUE(ps->CollisionEvents().empty()) << "the list holds the last step only";
        Object::Destroy(target);
        Object::Destroy(ps->object());
        h.Frames(1);
    }
}

TEST_F(ParticleSystemTest, UnderACanvasASystemDrawsBetweenItsSiblingsAndTakesNoPointers) {
    // An overlay canvas of one unit per pixel: a red back, the particles (one green square of
    // 100 units), a small blue front, all centred on screen (236, 512).
    Object* canvas = Object::Create("Canvas");
    canvas->transform.isRect = true;
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    // The children of this object are created back to front, and that sibling order is the drawing
    // order under test.
    Object* bowl = Object::Create("Bowl", canvas);
    bowl->transform.isRect = true;
    auto image = [&](const char* name, Vec2 size, Color color) {
        Object* o = Object::Create(name, bowl);
        o->transform.isRect = true;
        o->transform.sizeDelta = size;
        Image* rect = o->AddComponent<Image>();
        rect->color = color;
        rect->plainRect = true;
        return o;
    };
    Object* back = image("Back", {300, 300}, kRed);
    ParticleSystem* ps = Make(bowl);
    ps->startSpeed = 0;
    ps->startSize = 100;
    ps->startColor = kGreen;
    // With no speed the five particles lie exactly on top of each other and look like one square.
    ps->bursts = {{0, 5}};
    image("Front", {40, 40}, kBlue);
    h.Frames(2);
    const Picture pic = Shoot(h);
    ASSERT_TRUE(pic.surface);
    // Measured from the centre, the front reaches 20 pixels, the particles 50 and the back 150. So
    // the centre is blue, 40 to the right or along y is green, and 80 to the right is red.
    EXPECT_TRUE(Looks(pic.At(236, 512), kBlue));
    EXPECT_TRUE(Looks(pic.At(276, 512), kGreen));
    EXPECT_TRUE(Looks(pic.At(236, 552), kGreen));
    EXPECT_TRUE(Looks(pic.At(316, 512), kRed));

    // This point shows green and lies outside the front, so a hit list with just the back proves
    // that the particles let the pointer through.
    const std::vector<Graphic*> hits = UIRenderer::RaycastAll({276, 512});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->object(), back);

    // Five quads in one batch: the frame has one more batch than without them.
    const int with = Renderer::Current()->batchesLastFrame();
    ps->SetEnabled(false);
    h.Frames(1);
    EXPECT_EQ(with, Renderer::Current()->batchesLastFrame() + 1);
}

}  // namespace
