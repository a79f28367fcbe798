// Shared by the animation tests: a receiver that records the operations clips send, and a
// fixture that spawns the test character and puppet (tests/assets/Anim).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "../../TestScenes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Graphic.h"

namespace animtest {

using Argument = std::variant<std::monostate, int, float, std::string>;

struct Call {
    std::string operation;
    Argument argument;
    int64_t frame = 0;
};

// Takes SetMouthFrame, SetEyesFrame and NodeHead with an int, SetVolume with a float and Say
// with a text or none, as the character's operations will.
class FaceRecorder : public engine::Component {
    ENGINE_COMPONENT(FaceRecorder)
public:
    std::vector<Call> calls;
    bool HandleMessage(std::string_view op) override {
        int i = 0;
        float f = 0;
        std::string text;
        for (const char* name : {"SetMouthFrame", "SetEyesFrame", "NodeHead"})
            if (engine::ReadOperation(op, name, i)) return Record(name, i);
        if (engine::ReadOperation(op, "SetVolume", f)) return Record("SetVolume", f);
        if (engine::ReadOperation(op, "Say", text)) return Record("Say", text);
        if (op == "Say") return Record("Say", {});
        return false;
    }
    // The calls as (operation, argument), without their frames.
    std::vector<std::pair<std::string, Argument>> Sent() const {
        std::vector<std::pair<std::string, Argument>> out;
        for (const Call& c : calls) out.emplace_back(c.operation, c.argument);
        return out;
    }
    std::vector<int64_t> FramesOf(const std::string& operation, const Argument& argument) const {
        std::vector<int64_t> out;
        for (const Call& c : calls)
            if (c.operation == operation && c.argument == argument) out.push_back(c.frame);
        return out;
    }

private:
    bool Record(const char* name, Argument argument) {
        calls.push_back({name, std::move(argument), engine::Time::frameCount()});
        return true;
    }
};
inline const bool kFaceRecorderRegistered = engine::ComponentRegistry::Register<FaceRecorder>();

struct AnimFixture : ::testing::Test {
    engine::Harness h;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
    }
    void TearDown() override { engine::Time::SetTimeScale(1); }

    static engine::Object* Spawn(const std::string& templatePath) {
        const engine::Template t = engine::Template::Load(templatePath);
        return t ? engine::Object::Instantiate(*t.root()) : nullptr;
    }
    static const std::string& SpriteName(engine::Object* o) {
        static const std::string none = "(none)";
        auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : none;
    }
};

}  // namespace animtest
