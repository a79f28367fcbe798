// Shared by the character tests: a fixture that stands a character box from its template on
// the canvas of a bare scene, and small readers of what the character shows.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../TestScenes.h"
#include "characters/Character.h"
#include "engine/core/Template.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Graphic.h"

namespace chartest {

inline std::string BoxTemplate(int kind) { return "Prefabs/Characters/characterBox_" + std::to_string(kind); }

// The atlas name of a face frame: Frame(2, "eyes", 7) is "02_eyes_07".
inline std::string Frame(int kind, const char* part, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d_%s_%02d", kind, part, n);
    return name;
}

inline std::string SpriteName(const engine::Image* image) {
    return image && image->sprite ? image->sprite->name : "(none)";
}

// The world rotation of an object: its own turn and its parents'.
inline float WorldRotation(const engine::Object* o) {
    float degrees = 0;
    for (; o; o = o->parent()) degrees += o->transform.localRotation;
    return degrees;
}

struct CharacterFixture : ::testing::Test {
    engine::Harness h;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
    }
    // A started character of this kind, in its box on the canvas.
    Character* Spawn(int kind) {
        const engine::Template t = engine::Template::Load(BoxTemplate(kind));
        if (!t) return nullptr;
        engine::Object* box = engine::Object::Instantiate(*t.root(), h.Find("Canvas"));
        h.Frames(1);
        Object* character = box->Find("Character");
        return character ? character->GetComponent<Character>() : nullptr;
    }
    using Object = engine::Object;
};

}  // namespace chartest
