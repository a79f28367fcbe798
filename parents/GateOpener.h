// An opener of the parental gate: the parents' button, the rate-us star, a store banner. While
// the gate rests (ParentalControl) the opener shows it without words: its pictures turn grey
// and a small sand glass sits on it; a tap then only wiggles it. Every opener asks ShutFor()
// before it opens the gate, so all of them honour the one rest.
#pragma once
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace MeboCore {

class GateOpener : public engine::Component {
    ENGINE_COMPONENT(GateOpener)
public:
    engine::Ref<engine::Object> restBadge;          // shown while the gate rests
    std::vector<engine::Ref<engine::Image>> dimmed;  // drawn grey while the gate rests
    engine::Ref<engine::Object> wiggled;             // what a tap rocks: the opener itself when unset
    float wiggleDegrees = 12;
    template <class V>
    void Fields(V& v) {
        v("restBadge", restBadge);
        v("dimmed", dimmed);
        v("wiggled", wiggled);
        v("wiggleDegrees", wiggleDegrees);
    }

    // An opener that leads through no gate now (a game that is installed starts without one)
    // never looks resting.
    void SetGuarding(bool guarding);
    bool guarding() const { return guarding_; }
    bool showsRest() const { return shown_; }
    void Wiggle();

    // True while the gate rests: the opener (its GateOpener, else the object itself) wiggles
    // and the caller opens nothing.
    static bool ShutFor(engine::Object* opener);

protected:
    void Awake() override;

private:
    void Show(bool resting);
    std::vector<engine::Material> materials_;
    engine::Connection restChanged_;
    engine::TweenHandle wiggle_;
    bool guarding_ = true, shown_ = false;
};

}  // namespace MeboCore
