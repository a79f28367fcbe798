// The end of a play session. The finished cupcake carried from the game is placed where it
// stood on the game's screen, the chosen character stands beside it among celebration
// particles and balloons, and the framework's end-of-session overlay is shown. Three buttons:
// a snapshot saved to the gallery (once per visit: the button goes after a saved one), play
// again (home), and more games. Every few sessions the more-games offer opens by itself.
//
// The snapshot hides the buttons, the overlay and the character, has the frame drawn without
// them, takes that frame (engine/render/FrameCapture.h), restores the screen and saves the
// picture; only a saved one is answered with the white flash, the tick and its sound.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "frame/HintHand.h"

class SnapshotManager : public engine::Component {
    ENGINE_COMPONENT(SnapshotManager)
public:
    static constexpr const char* characterPath = "Prefabs/Characters/characterBox_{0}";
    static constexpr const char* SESSIONS_PLAYED_KEY = "sessions played";
    // After how long the more-games offer opens, when it does.
    static constexpr float MORE_GAMES_DELAY = 0.6f;

    engine::Ref<engine::Object> snapshotButton;  // its parent is the button's container
    engine::Ref<engine::Object> playAginButton;
    engine::Ref<engine::Object> whiteScreen;  // a sprite renderer over the screen; inactive at rest
    engine::Ref<engine::ParticleSystem> particles;
    engine::Template vIcon;
    std::string vSoundName;
    std::vector<std::string> EndSessionSoundNames;
    engine::Ref<engine::Object> screen;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Object> characterPos;
    // The scene's more-games button, kept out of the picture like the other two.
    engine::Ref<engine::Object> moreGamesButton;
    // Where the carried cupcake stands: its pictures are fitted into this rectangle, standing on
    // its bottom edge in the middle, and drawn just after the spot's branch of the screen. Without
    // one the cupcake stays where it stood in the game.
    engine::Ref<engine::Object> cupcakeSpot;
    template <class V>
    void Fields(V& v) {
        v("snapshotButton", snapshotButton);
        v("playAginButton", playAginButton);
        v("whiteScreen", whiteScreen);
        v("particles", particles);
        v("vIcon", vIcon);
        v("vSoundName", vSoundName);
        v("EndSessionSoundNames", EndSessionSoundNames);
        v("screen", screen);
        v("canvas", canvas);
        v("characterPos", characterPos);
        v("moreGamesButton", moreGamesButton);
        v("cupcakeSpot", cupcakeSpot);
    }

    void OnEndLoadingScreen(engine::Object* movedObject);
    void PressSnapshotButton();
    void PressPlayAginButton();
    void PressMoreGamesButton();
    bool HandleMessage(std::string_view operation) override;
    // The hint's step: the camera (while it is there), then play; nothing while a snapshot is taken.
    std::optional<MeboCore::HintStep> NextHint() const;

    // The gallery's answer to the last snapshot (Denied until one is saved).
    engine::GalleryPermission lastSnapshotResult() const { return lastResult_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void MoreGamesRule();
    void ShowMoreGamesOffer();
    void StandOnSpot(engine::Object& cupcake);
    engine::Routine TakeSnapshot();
    void SetPartsShown(bool shown);
    void Flash();
    engine::Connection arrival_;
    engine::Ref<MeboCore::HintHand> hint_;
    engine::GalleryPermission lastResult_ = engine::GalleryPermission::Denied;
    bool taking_ = false;
    bool pausedParticles_ = false;
};
