// Shared set-up of the physics tests: a loaded scene, colliders made in one call, and a
// recorder component that writes every contact it receives into one list.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../TestScenes.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/testing/Harness.h"

namespace physicstest {

using namespace engine;

// "A enter B": object A's recorder was told it entered B's collider.
inline std::vector<std::string> g_events;

class ContactRecorder : public Component {
    ENGINE_COMPONENT(ContactRecorder)
public:
    std::string label;  // defaults to the object's name
    template <class V>
    void Fields(V& v) {
        v("label", label);
    }

protected:
    void OnTriggerEnter2D(Collider2D& other) override { Record("enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Record("stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Record("exit", other); }

private:
    void Record(const char* what, Collider2D& other) {
        g_events.push_back((label.empty() ? object()->name : label) + " " + what + " " + other.object()->name);
    }
};

enum class Kind { Box, VerticalCapsule, HorizontalCapsule };

inline Collider2D* AddCollider(Object* o, Kind kind, Vec2 size) {
    Collider2D* c = nullptr;
    if (kind == Kind::Box) {
        c = o->AddComponent<BoxCollider2D>();
    } else {
        auto* capsule = o->AddComponent<CapsuleCollider2D>();
        capsule->direction =
            kind == Kind::VerticalCapsule ? CapsuleDirection2D::Vertical : CapsuleDirection2D::Horizontal;
        c = capsule;
    }
    c->size = size;
    return c;
}

struct PhysicsTest : ::testing::Test {
    Harness h;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        g_events.clear();
    }
    void TearDown() override { g_events.clear(); }

    // A world object at `at` with a collider and a recorder.
    static Object* Make(const std::string& name, Kind kind, Vec2 size, Vec2 at = {}, Object* parent = nullptr) {
        Object* o = Object::Create(name, parent);
        o->transform.SetPosition({at.x, at.y, 0});
        AddCollider(o, kind, size);
        o->AddComponent<ContactRecorder>();
        return o;
    }
    // The events since the last call.
    static std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_events);
        return out;
    }
};

using Events = std::vector<std::string>;

}  // namespace physicstest
