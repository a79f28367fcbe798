// The end of a play session: the finished cupcake carried from the game, placed where it
// stood on the game's screen, with the chosen character beside it, and a button to play again.
// Decorations can no longer be moved or tapped away here, and the back key works again.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

class SnapshotManager : public engine::Component {
    ENGINE_COMPONENT(SnapshotManager)
public:
    static constexpr const char* characterPath = "Prefabs/Characters/characterBox_{0}";
    engine::Ref<engine::Object> playAginButton;
    engine::Ref<engine::Object> screen;
    engine::Ref<engine::Object> characterPos;
    std::vector<std::string> EndSessionSoundNames;
    template <class V>
    void Fields(V& v) {
        v("playAginButton", playAginButton);
        v("screen", screen);
        v("characterPos", characterPos);
        v("EndSessionSoundNames", EndSessionSoundNames);
    }
    void OnEndLoadingScreen(engine::Object* movedObject);
    void PressPlayAginButton();
    bool HandleMessage(std::string_view operation) override;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Connection arrival_;
};
