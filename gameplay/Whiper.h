// The whisk: dragged left and right in the bowl, it tilts with its place and, every 50 drag
// events, moves the batter on by one stage.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

class Whiper : public engine::Selectable, public engine::IDragHandler {
    ENGINE_COMPONENT(Whiper)
public:
    static inline engine::Event<> OnChangeMixtureStage;
    int OnDragCallsCount = 0;

    // The whisk's local x for the pointer at `screen`: its x in the parent's space, clamped to
    // -250..250 and halved.
    float GetLocalX(engine::Vec2 screen) const;
    static float GetWhiperZRotation(float localX) { return localX / -10.f; }
    void Destroy();
    void OnDrag(engine::PointerEventData& e) override;
    bool HandleMessage(std::string_view operation) override;
};
