// Shared by the frame benchmarks: objects that circle over one area, and the time of a step.
#pragma once
#include <chrono>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace bench {

// Circles `center` at `radius`, turning as it goes.
class Circler : public engine::Component {
    ENGINE_COMPONENT(Circler)
public:
    engine::Vec2 center;
    float radius = 0, speed = 0, phase = 0;

protected:
    void Update() override {
        const float a = phase + speed * float(engine::Time::time());
        transform().SetPosition({center.x + radius * std::cos(a), center.y + radius * std::sin(a), 0});
        transform().localRotation = a * 20;
    }
};

// Milliseconds per call of `step`, over `count` calls.
template <class F>
double MsPer(F&& step, int count) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / count;
}

}  // namespace bench
