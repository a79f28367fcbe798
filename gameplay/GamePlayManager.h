// The gameplay scene's controller: one cupcake from the first ingredient to the last decoration.
//
// The game runs through four states: ingredients into the bowl and whisking
// (IngredientsMixture), choosing a flavour, pouring and baking (CakeBeforeOven), decorating on
// a row of panels (CakeAfterOven), and the finished cupcake waiting for the last press of play
// (Finish). The other gameplay components talk to it through their class-wide events, which it
// subscribes to at creation and leaves when it goes, so a second visit starts clean.
//
// The operations are spread over files by step: GamePlayManager.cpp (flow, play and home
// buttons, success icon, hand-off), GamePlayPanels.cpp (table layouts, drawer, panels),
// GamePlayMixture.cpp (whisk, stages, flavour colours), GamePlayBaking.cpp (pouring and the
// oven) and GamePlayItems.cpp (the visual target of a dragged decoration). The answers to taps
// on the kitchen's pieces are TapAnswer's; the question before leaving is LeaveQuestion's.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/CharacterKind.h"
#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "frame/HintHand.h"
#include "gameplay/PanelParams.h"

class ItemUser;

class GamePlayManager : public engine::Component {
    ENGINE_COMPONENT(GamePlayManager)
public:
    static constexpr const char* characterPath = "Prefabs/Characters/characterBox_{0}";
    static constexpr const char* cupCakePath = "Themes/{0}/02Cakes/item_{1:D2}";
    static constexpr int NUMBER_OF_BOWL_INGREDIENTS = 6;
    // A target never grows past this factor, however many misses in a row.
    static constexpr int32_t MAX_COLIDER_SCALE = 8;

    enum class State : int32_t { IngredientsMixture = 0, CakeBeforeOven = 1, CakeAfterOven = 2, Finish = 3 };

    // The theme of the current game and the panel shown; both outlive the scene and are
    // written again before the first frame of the next visit.
    static inline int32_t characterKind = 0;
    static int CurrentPanelIndex() { return currentPanelIndex_; }
    static void SetCurrentPanelIndex(int index) { currentPanelIndex_ = index; }

    engine::Ref<engine::Object> screen;
    engine::Ref<engine::Object> bakingPan;
    engine::Ref<engine::Object> spilledMix;
    engine::Ref<engine::Object> cupCake;
    engine::Ref<engine::Object> itemsContent;
    engine::Template firstItemTemplate;
    engine::Ref<engine::Object> scrollPanel;
    engine::Ref<engine::Animator> playButtonAnimator;
    engine::Ref<engine::Object> homeButton;
    float snapScrollRelativeSpeed = 0.35f;  // content units per second at 60 frames per second
    std::vector<PanelParams> panelParams;
    engine::Ref<engine::Object> characterPos;
    engine::Ref<engine::Object> item_whiper;
    std::vector<engine::Ref<engine::Object>> mixes;
    engine::Ref<engine::Object> bowl;
    engine::Template vIcon;
    engine::Ref<engine::Object> table;
    engine::Ref<engine::Object> drawer;
    engine::Ref<engine::Object> Ingredients;
    engine::Ref<engine::Object> bg;
    engine::Ref<engine::Object> zoomObject;
    engine::Template splashParticles;
    engine::Template silhouetteTemplate;
    engine::SpritePtr next_static, next_pressed;

    template <class V>
    void Fields(V& v) {
        v("screen", screen);
        v("bakingPan", bakingPan);
        v("spilledMix", spilledMix);
        v("cupCake", cupCake);
        v("itemsContent", itemsContent);
        v("firstItemTemplate", firstItemTemplate);
        v("scrollPanel", scrollPanel);
        v("playButtonAnimator", playButtonAnimator);
        v("homeButton", homeButton);
        v("snapScrollRelativeSpeed", snapScrollRelativeSpeed);
        v("panelParams", panelParams);
        v("characterPos", characterPos);
        v("item_whiper", item_whiper);
        v("mixes", mixes);
        v("bowl", bowl);
        v("vIcon", vIcon);
        v("table", table);
        v("drawer", drawer);
        v("Ingredients", Ingredients);
        v("bg", bg);
        v("zoomObject", zoomObject);
        v("splashParticles", splashParticles);
        v("silhouetteTemplate", silhouetteTemplate);
        v("next_static", next_static);
        v("next_pressed", next_pressed);
    }

    // Run-time state.
    bool stopScroll = false;
    engine::Ref<engine::Object> silhouetteClone;
    State currentState = State::IngredientsMixture;
    engine::Ref<Character> characterAnim;
    int ingredientsAddCount = 0;
    int currentMix = 0;
    int32_t coliderScaleByWrongAnswers = 1;
    int cakeMixtureId = -1;
    engine::Color firstColor{0, 0, 0, 0}, secondColor{0, 0, 0, 0};
    engine::Vec3 tableStartScale{1, 1, 1};
    float tableStartX = 0;
    float characterStartX = 0;
    float ovenZoom = 2;

    static GamePlayManager* instance() { return instance_.get(); }

    // Buttons.
    void PlayNext();
    // The home button and the back key during a cupcake: the character looks sad and the
    // question "leave this cupcake?" opens (LeaveQuestion); its tick goes home (LeaveToHome),
    // its cross or a second back keeps the cupcake as it is and cheers the character up.
    // Returns false when the question cannot open, and the caller then goes home.
    void HomeScreen();
    bool AskToLeave();
    void LeaveToHome();
    // The success icon over `parent` at world `position`, at the canvas's own scale.
    void PopUpVIcon(engine::Object* parent, engine::Vec3 position, float speed = 1);
    void Snapshot();

    // Event handlers.
    void OnAddIngredient();
    void OnChangeMixtureStage();
    void OnSuccsessItemPulling(ItemUser& itemUser);
    void OnItemReleasing(ItemUser& itemUser);
    void OnNeedToChangeMixture(int itemId);

    // Panels and scroller.
    engine::Routine MoveToPanelMode(float tableDelay, float drawerDelay, std::function<void()> afterMoveTable);
    engine::Routine AnimateScrollerIn();
    engine::Routine AnimateScrollerOut(std::function<void()> afterAnimateOut);
    engine::Routine PreparePanel();
    void BuildPanel(int panelIndex);
    // One card of the row; none without a sprite.
    void CreateScrollerItem(engine::SpritePtr sprite, engine::SpriteAtlasPtr atlas, int itemNumber,
                            const engine::Template& itemUserTemplate, float itemScale, engine::Vec2 witchDropsOffset,
                            int itemsAmount);
    engine::Routine SmoothScrollToStart(engine::Ref<engine::ScrollRect> scrollRect);
    bool IsLastPanel() const { return currentPanelIndex_ + 1 == int(panelParams.size()); }
    // The table's height above the screen's bottom in the panel layout, by the screen's aspect.
    static float PanelTableHeight(float aspect, float tableScale);
    void FitDrawerToScreen();
    // The mixing layout (ingredients and whisk): the table as big as the screen's width and a
    // share of its height allow, its work in the middle of the space under the buttons.
    static float MixingTableScale(engine::Vec2 screenSize);
    static float MixingTableY(engine::Vec2 screenSize, float tableScale);
    void FitMixingLayout();

    // Whisk, stages and flavours.
    void AnimateWhiperIn();
    void AnimateWhiperOut();
    void EnableMixture(int index);
    engine::Routine DisableMixture(int index);
    static engine::Color GetFirstColor(const std::vector<std::string>& itemsColors, int itemId);
    static engine::Color GetSecondColor(const std::vector<std::string>& itemsColors, int itemId);
    // The flavour palette of a character kind (empty for an unknown kind).
    static const std::vector<std::string>& ColorsOf(int kind);

    // Pouring and the oven.
    // The table for pouring: the pan under the oven, as big as the room under the oven and the
    // screen's width allow, and where the character stands when she would hide the oven.
    struct PourLayout {
        float x = 0, y = 0, scale = 1;
        bool moveCharacter = false;
        float characterX = 0;
    };
    static PourLayout PourLayoutFor(engine::Vec2 screenSize, float ovenBottom, float ovenRight);
    void PrepareTableForSpallingMixture();
    // Gives the pan's batter and the spill the colours of the flavour now in the bowl, still
    // transparent; StartPour fills them in as the bowl pours, with the colours shown then, so a
    // flavour that arrived late still reaches the pan.
    void ApplyBatterColours();
    void StartPour(float glide, float pour);
    engine::Routine EnableBakingPan();
    // How far the view zooms in on the oven while baking (at most 2), about the zoom's centre.
    static float OvenZoomFor(float screenHeight, float zoomCentreY, float worktopTopY);
    void ZoomInOven();
    void FinishBaking();
    engine::Routine FinishBakingCo();

    // What the hint hand shows next: the step the child is at, or nothing while the kitchen is
    // busy (an ingredient or the pour animating, the table or the drawer moving, the row
    // gliding, the oven).
    std::optional<MeboCore::HintStep> NextHint() const;
    // Until the six ingredients are in, the play button (which skips the mixing) is drawn
    // faded and without its pulse, so it is still there for a grown-up but does not call the
    // child; it keeps its size, a fingertip wide on every screen.
    static constexpr float CALM_PLAY_SCALE = 1.f, CALM_PLAY_ALPHA = 0.55f;
    bool PlayButtonCalm() const { return playCalm_; }

    bool HandleMessage(std::string_view operation) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Decodes the theme's panel pictures on a worker, so building a panel or pulling an item
    // only finds them ready.
    void PrefetchThemePictures();
    void StartAnimateScrollerOut(std::function<void()> afterAnimateOut);
    // The play button's "Appear" and "Disappear", each clearing the other's pending trigger; a
    // hidden button takes no taps.
    void ShowPlayButton();
    void HidePlayButton();
    void SetPlayButtonInteractable(bool interactable);

    static inline int currentPanelIndex_ = 0;
    static inline engine::Ref<GamePlayManager> instance_;
    int panelCards_ = 0;  // the cards the last BuildPanel put in the row
    std::function<bool()> previousBackAction_;
    int usedPanel_ = -1;  // the last panel whose item reached its target
    bool rowGliding_ = false;
    bool playCalm_ = false;
    void SetPlayButtonCalm(bool calm);
    engine::Object* PlayButtonObject() const;
    std::vector<engine::Connection> connections_;
};
