// A short message that pops up over everything and closes itself after three seconds
// (or at once on the back key). It is shown and hidden, never created or destroyed.
#pragma once
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace MeboCore {

class MeboNotification : public engine::Component {
    ENGINE_COMPONENT(MeboNotification)
public:
    engine::Ref<engine::Object> window;  // the panel that scales in and out
    engine::Ref<engine::Text> massage;
    template <class V>
    void Fields(V& v) {
        v("window", window);
        v("massage", massage);
    }
    static constexpr float kShowSeconds = 3;

    void CloseWindow();
    bool HandleMessage(std::string_view operation) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine CloseRoutine();
    engine::Vec3 startScale_{0, 0, 0};
    engine::RoutineHandle autoClose_;
};

}  // namespace MeboCore
