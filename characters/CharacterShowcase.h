// Shows the character boxes below it side by side: in one row when that leaves them larger,
// otherwise in two (three over two). Each character idles from the first frame, and a tap on
// one makes it talk, stores it as the chosen character and slides on to the game.
#pragma once
#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"

class Character;

class CharacterShowcase : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(CharacterShowcase)
public:
    engine::Vec2 boxSize{320, 480};  // the boxes' own size, before scaling
    float maxScale = 1.6f;
    template <class V>
    void Fields(V& v) {
        v("boxSize", boxSize);
        v("maxScale", maxScale);
    }

    // The number of rows the boxes are laid out in (1 or 2; 0 before the first layout).
    int rows() const { return rows_; }
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Update() override;

private:
    // Places the boxes by anchors for the container's current size.
    void Arrange();

    bool idling_ = false;
    int rows_ = 0;
    engine::Vec2 arrangedFor_{-1, -1};
};
