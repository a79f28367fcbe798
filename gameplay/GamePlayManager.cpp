/*
 * Runs the making of the cupcake from the first ingredient to the next scene as a state machine
 * over currentState. Events from the ingredients, the whisk and the dragged items arrive through
 * the subscriptions made in Awake, while the PlayNext message moves the game on to its next state
 * or panel. Longer steps are routines and tweens whose completion callbacks start what follows, so
 * order is kept by chaining and not by timing in one place. NextHint changes nothing: it reads the
 * same state, the animation locks and the running tweens to choose what the hint hand shows.
 */
#include "gameplay/GamePlayManager.h"

#include "characters/CharacterUtils.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "frame/ScreenLoader.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"
#include "gameplay/BakingPan.h"
#include "gameplay/Bowl.h"
#include "gameplay/CakeMain.h"
#include "gameplay/CupCake.h"
#include "sound/SoundManager.h"
#include "gameplay/GameFormat.h"
#include "gameplay/GameSound.h"
#include "gameplay/Ingredient.h"
#include "gameplay/ItemUser.h"
#include "gameplay/LeaveQuestion.h"
#include "gameplay/TapAnswer.h"
#include "gameplay/ThumbnailItem.h"
#include "gameplay/Whiper.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GamePlayManager);

// Gives the one entry for this character, or null when there is none or more than one, so an
// ambiguous table counts as no theme. Callers must test the result.
const PanelThemeParams* PanelParams::ThemeFor(CharacterKind kind) const {
    const PanelThemeParams* found = nullptr;
    for (const PanelThemeParams& p : panelThemeParams)
        if (p.characterKind == kind) {
            if (found) return nullptr;
            found = &p;
        }
    return found;
}

// Subscribes to the events and takes over the back key; OnDestroy undoes both.
void GamePlayManager::Awake() {
    instance_ = this;
    // The gameplay plays most of the game's sounds: decoded on the sound worker while it starts.
    if (MeboCore::SoundManager::instance) MeboCore::SoundManager::instance->DecodeAhead("Sound");
    // The callbacks hold a plain this, so the connections have to be kept in connections_ and
    // cleared before the manager goes.
    connections_.push_back(Ingredient::OnAddIngredient.Subscribe([this] { OnAddIngredient(); }));
    connections_.push_back(Whiper::OnChangeMixtureStage.Subscribe([this] { OnChangeMixtureStage(); }));
    connections_.push_back(
        ItemUser::OnSuccsessItemPulling.Subscribe([this](ItemUser& item) { OnSuccsessItemPulling(item); }));
    connections_.push_back(ItemUser::OnItemReleasing.Subscribe([this](ItemUser& item) { OnItemReleasing(item); }));
    connections_.push_back(CakeMain::OnNeedToChangeMixture.Subscribe([this](int id) { OnNeedToChangeMixture(id); }));
    // With no window open, the back key asks before the cupcake is left (the window manager
    // stops asking at the last panel, when it turns the back key off).
    previousBackAction_ = MeboCore::WindowManager::OnBackButtonAction;
    MeboCore::WindowManager::OnBackButtonAction = [this] { return AskToLeave(); };
}

void GamePlayManager::OnDestroy() {
    connections_.clear();
    // Puts back the action that Awake saved, so the back key no longer calls into this object.
    MeboCore::WindowManager::OnBackButtonAction = std::move(previousBackAction_);
    // Cleared only while it still points here, so that another manager which has already taken the
    // place stays registered.
    if (instance_.get() == this) instance_.reset();
}

// The character's number comes first because the character template and the prefetched paths are
// built from it. The table's own scale and x are saved before the mixing layout is fitted, as
// later moves are reckoned from them.
void GamePlayManager::Start() {
    Ingredient::StartGamePlay();
    characterKind = CharacterUtils::CharacterIndex();
    if (Template character = Template::Load(GameFormat(characterPath, {characterKind})); character && characterPos) {
        Object* copy = Object::Instantiate(*character.root(), characterPos.get());
        characterAnim = copy->GetComponentInChildren<Character>(true);
    }
    TapAnswer::AddToKitchen(*this);
    currentPanelIndex_ = 0;
    PrefetchThemePictures();
    if (table) {
        tableStartScale = table->transform.localScale;
        tableStartX = table->transform.localPosition().x;
        FitMixingLayout();
    }
    SetPlayButtonCalm(ingredientsAddCount < NUMBER_OF_BOWL_INGREDIENTS);
    Ref<GamePlayManager> self(this);
    // The hint hand asks through a Ref that is tested on each call, and gets no hint once the
    // manager is gone.
    MeboCore::HintHand::Create([self]() -> std::optional<MeboCore::HintStep> {
        return self ? self->NextHint() : std::nullopt;
    });
}

// Looks through inactive children too, so the button is found even while it is hidden.
Object* GamePlayManager::PlayButtonObject() const {
    if (!playButtonAnimator) return nullptr;
    auto* button = playButtonAnimator->object()->GetComponentInChildren<Button>(true);
    return button ? button->object() : nullptr;
}

void GamePlayManager::SetPlayButtonCalm(bool calm) {
    // Repeated calls with the same value return here and start no new tweens.
    if (calm == playCalm_) return;
    playCalm_ = calm;
    Object* button = PlayButtonObject();
    if (!button) return;
    // The button's own object: its holder's scale belongs to the appear and disappear clips.
    const float scale = calm ? CALM_PLAY_SCALE : 1.f;
    // Calming is done in 0.01 seconds, practically at once, while waking up takes 0.35 seconds so
    // the player sees the button grow.
    Tweens::ScaleTo(button, {scale, scale, 1}, TweenOptions::Over(calm ? 0.01f : 0.35f, Ease::BackOut));
    if (auto* image = button->GetComponent<Image>())
        Tweens::ColorTo(button, {image->color.r, image->color.g, image->color.b, calm ? CALM_PLAY_ALPHA : 1.f},
                        TweenOptions::Over(calm ? 0.01f : 0.35f, Ease::Linear));
}

// Picks the next gesture to show, or none while something moves or nothing can be done. The checks
// follow the game's order: ingredients, whisk, pouring bowl, pan, then the drawer's panels. Each
// piece has to be live and interactable, so a hint never points at something that would not
// answer.
std::optional<MeboCore::HintStep> GamePlayManager::NextHint() const {
    using Gesture = MeboCore::HintStep::Gesture;
    auto step = [](Gesture gesture, Object* piece, Object* target = nullptr) {
        return std::optional<MeboCore::HintStep>{MeboCore::HintStep{gesture, piece, target, nullptr}};
    };
    auto live = [](const Object* o) { return o && !o->IsPendingDestroy() && o->activeInHierarchy(); };
    // The ingredients, the bowl and the pan share the animation lock; it means nothing once
    // the pan is in the oven (it stays set from then on).
    const bool mixing = currentState == State::IngredientsMixture || currentState == State::CakeBeforeOven;
    if ((mixing && Ingredient::isDoingAnimation) || rowGliding_) return std::nullopt;
    // A piece's place is not settled while the table, the drawer or the zoomed group is still
    // gliding.
    for (const Object* moving : {table.get(), drawer.get(), zoomObject.get()})
        if (moving && Tweens::IsTweening(moving)) return std::nullopt;

    if (currentState == State::IngredientsMixture) {
        // The first ingredient in child order that can still be dragged is shown; the whisk is
        // considered only when none is left.
        if (live(Ingredients.get()))
            for (const auto& child : Ingredients->children()) {
                const auto* ingredient = child->GetComponent<Ingredient>();
                if (live(child.get()) && ingredient && ingredient->interactable && ingredient->silhouette)
                    return step(Gesture::Drag, child.get(), ingredient->silhouette.get());
            }
        const auto* whisk = live(item_whiper.get()) ? item_whiper->GetComponent<Whiper>() : nullptr;
        if (whisk && whisk->interactable && !Tweens::IsTweening(item_whiper.get()))
            return step(Gesture::Wiggle, item_whiper.get());
        return std::nullopt;
    }
    if (currentState == State::CakeBeforeOven && live(bakingPan.get())) {
        // The bowl comes before the pan: it is poured first, and the pan becomes interactable
        // later, through EnableBakingPan.
        const auto* pour = bowl ? bowl->GetComponent<Bowl>() : nullptr;
        if (pour && pour->interactable && pour->silhouette) return step(Gesture::Drag, bowl.get(), pour->silhouette.get());
        const auto* pan = bakingPan->GetComponent<BakingPan>();
        if (pan && pan->interactable && pan->silhouette)
            return step(Gesture::Drag, bakingPan.get(), pan->silhouette.get());
        return std::nullopt;
    }

    // A panel of the drawer: pull an item onto the batter or the cake; once one has landed, next.
    if (!drawer || std::abs(drawer->transform.localPosition().y + 275) > 1) return std::nullopt;
    Object* play = PlayButtonObject();
    const auto* playButton = play ? play->GetComponent<Button>() : nullptr;
    // usedPanel_ is set by a hit in OnItemReleasing, so the button is hinted only after an item
    // has landed on this very panel.
    if (usedPanel_ == currentPanelIndex_ && playButton && playButton->interactable && live(play))
        return step(Gesture::Tap, play);
    // The part of the cupcake the panel's items dress: the cup, the plate, the frosting, and
    // for sprinkles and toppings the top (the frosting when there is one, else the cake).
    Object* onto = cupCake.get();
    if (const CupCake* cake = cupCake ? cupCake->GetComponent<CupCake>() : nullptr) {
        const Image* part = nullptr;
        switch (currentPanelIndex_) {
        case 1: part = cake->cup.get(); break;
        case 2: part = cake->plate.get(); break;
        case 3: part = cake->frosting.get(); break;
        default:
            // A frosting counts only when it is enabled and has a picture; otherwise the
            // decorations go on the bare cake.
            part = cake->frosting && cake->frosting->enabled() && cake->frosting->HasPicture() ? cake->frosting.get()
                                                                                             : cake->cake.get();
            break;
        }
        if (part) onto = part->object();
    }
    // Before the oven the cupcake is not the target yet. Stage 4 is tried before stage 3, the same
    // preference as in OnSuccsessItemPulling, and the bowl is the fallback.
    if (currentState == State::CakeBeforeOven) {
        onto = bowl.get();
        for (size_t stage : {size_t(4), size_t(3)})
            if (stage < mixes.size() && live(mixes[stage].get())) {
                onto = mixes[stage].get();
                break;
            }
    }
    if (!live(onto) || !itemsContent) return std::nullopt;
    const float width = float(Screen::width());
    for (const auto& child : itemsContent->children()) {
        const auto* thumbnail = child->GetComponent<ThumbnailItem>();
        if (!live(child.get()) || !thumbnail || !thumbnail->IsShown()) continue;
        const float x = MeboCore::HintHand::ScreenPointOf(*child).x;
        // Thumbnails scrolled off either side are passed over, so the hand starts on one the
        // player can see.
        if (x > 0 && x < width) {
            auto hint = step(Gesture::Drag, child.get(), onto);
            if (thumbnail->image) hint->carried = thumbnail->image->object();
            return hint;
        }
    }
    return std::nullopt;
}

void GamePlayManager::PrefetchThemePictures() {
    // In the order the game needs them: each panel's thumbnails, then the pictures its items
    // are made of (one per item, or one atlas for all).
    std::vector<std::string> paths;
    for (const PanelParams& panel : panelParams) {
        paths.push_back(GameFormat(panel.thumbsAtlasPath, {characterKind}));
        const auto* item = panel.addingItem ? panel.addingItem.root()->GetComponent<ItemUser>() : nullptr;
        if (!item || item->resourcesPath.empty()) continue;
        // A path without a second placeholder names one atlas for all items and is loaded once.
        if (item->resourcesPath.find("{1") == std::string::npos) {
            paths.push_back(GameFormat(item->resourcesPath, {characterKind}));
            continue;
        }
        // With "Themes/{0}/02Cakes/item_{1:D2}", character 2 and a thumbnailsCount of 3, this adds
        // Themes/2/02Cakes/item_00 to item_02. Without a theme the count is unknown and no item
        // pictures are queued.
        if (const PanelThemeParams* theme = panel.ThemeFor(CharacterKind(characterKind)))
            for (int n = 0; n < theme->thumbnailsCount; ++n)
                paths.push_back(GameFormat(item->resourcesPath, {characterKind, n}));
    }
    Resources::PrefetchInBackground(std::move(paths));
}

// Turns a named message into a call and answers whether the name was known.
bool GamePlayManager::HandleMessage(std::string_view operation) {
    if (operation == "PlayNext") return PlayNext(), true;
    if (operation == "HomeScreen") return HomeScreen(), true;
    if (operation == "FinishBaking") return FinishBaking(), true;
    return false;
}

void GamePlayManager::ShowPlayButton() {
    if (playButtonAnimator) {
        // A trigger stays set until the animator uses it, so the opposite one is cleared first;
        // left over, it could hide the button again right after it appears. HidePlayButton does
        // the same the other way round.
        playButtonAnimator->ResetTrigger("Disappear");
        playButtonAnimator->SetTrigger("Appear");
    }
    SetPlayButtonInteractable(true);
}

void GamePlayManager::HidePlayButton() {
    if (playButtonAnimator) {
        playButtonAnimator->ResetTrigger("Appear");
        playButtonAnimator->SetTrigger("Disappear");
    }
    // The button takes no second tap until the next step shows it again.
    SetPlayButtonInteractable(false);
}

void GamePlayManager::SetPlayButtonInteractable(bool interactable) {
    if (!playButtonAnimator) return;
    if (auto* button = playButtonAnimator->object()->GetComponentInChildren<Button>(true))
        button->SetInteractable(interactable);
}

// Serves two phases. While mixing it counts the ingredients. After that the same event drives the
// oven: with bg inactive it opens the oven and lets the pan be dragged a little later, and with bg
// active it closes the door and zooms in, which ends in FinishBaking.
void GamePlayManager::OnAddIngredient() {
    if (characterAnim) characterAnim->Idol();
    if (currentState != State::IngredientsMixture) {
        if (bg && bg->activeSelf()) {
            GameSound::Play("OvenClose");
            if (auto* animator = bg->GetComponent<Animator>()) animator->SetTrigger("CloseDoor");
            ZoomInOven();
        } else if (bg) {
            bg->SetActive(true);
            GameSound::Play("OvenOpen");
            StartRoutine(EnableBakingPan());
        }
        return;
    }
    // Compared for equality after counting, so the change to the whisk happens once, on the last
    // ingredient needed.
    if (++ingredientsAddCount == NUMBER_OF_BOWL_INGREDIENTS) {
        SetPlayButtonCalm(false);
        GameSound::Play("Beater");
        if (Ingredients) Object::Destroy(Ingredients.get());
        if (item_whiper) {
            item_whiper->SetActive(true);
            AnimateWhiperIn();
        }
    }
}

// Takes the step that belongs to the current state. The button is hidden first, so a second tap
// can't run the next step while this one is still under way.
void GamePlayManager::PlayNext() {
    HidePlayButton();
    SetPlayButtonCalm(false);
    switch (currentState) {
    case State::IngredientsMixture: {
        GameSound::Play("MixtureAddFlavour", 1, 0.6f);
        if (Ingredients) Object::Destroy(Ingredients.get());
        // An ingredient cut off in its animation must not keep the others (and the bowl) locked.
        Ingredient::isDoingAnimation = false;
        // The whisk leaves whatever stage it sits in before the stages go.
        if (item_whiper && bowl && item_whiper->activeSelf()) item_whiper->SetParent(bowl.get(), true);
        // Clears the stages from the current one up to 2: with currentMix 1, stages 1 and 2 go.
        // Stages 3 and 4 stay, as the first panel's items are dropped on them.
        for (int i = currentMix; i <= 2 && i < int(mixes.size()); ++i)
            if (mixes[size_t(i)]) Object::Destroy(mixes[size_t(i)].get());
        if (item_whiper && item_whiper->activeSelf()) {
            // The whisk's running tweens are stopped before it is sent out, so they don't pull
            // against the new one.
            Tweens::Stop(item_whiper.get());
            AnimateWhiperOut();
        } else if (item_whiper) {
            Object::Destroy(item_whiper.get());
        }
        // Set only now, because the loop above starts from the old value.
        currentMix = 3;
        EnableMixture(3);
        StartRoutine(MoveToPanelMode(0, 0, nullptr));
        currentState = State::CakeBeforeOven;
        break;
    }
    case State::CakeBeforeOven:
        // The table is prepared in the callback, once the drawer has gone out.
        StartAnimateScrollerOut([this] { PrepareTableForSpallingMixture(); });
        break;
    case State::CakeAfterOven:
        if (IsLastPanel()) break;
        // Raised before the drawer leaves, so usedPanel_ no longer matches and the new panel needs
        // a hit of its own before the play button is hinted.
        ++currentPanelIndex_;
        if (currentPanelIndex_ == 4) {
            GameSound::Play(GameSound::ForKind("Icing_"));
            if (characterAnim) characterAnim->Thrilled();
        }
        StartAnimateScrollerOut([this] { StartRoutine(AnimateScrollerIn()); });
        break;
    case State::Finish:
        Snapshot();
        break;
    }
}

void GamePlayManager::StartAnimateScrollerOut(std::function<void()> afterAnimateOut) {
    StartRoutine(AnimateScrollerOut(std::move(afterAnimateOut)));
}

// Sends the drawer out, lowers the table to its final place and then hands the cupcake to the next
// scene. Each step starts from the end of the one before.
void GamePlayManager::Snapshot() {
    StartAnimateScrollerOut([this] {
        const float offset = MeboCore::Utils::IsVeryTallScreen() ? 200.f : MeboCore::Utils::IsTallScreen() ? 150.f : 50.f;
        if (!table || !screen) return;
        // The cupcake goes on to the end scene as it is, without the kitchen's answer to taps.
        TapAnswer::Remove(cupCake.get());
        TweenOptions move = TweenOptions::Over(0.7f, Ease::Linear);
        move.isLocal = true;
        Ref<GamePlayManager> self(this);
        move.onComplete = [self] {
            if (!self || !self->cupCake) return;
            // Measured when the move is complete, since it reads the cupcake's final place on the
            // screen. The scene change comes after it, so the cupcake carries the value along.
            if (auto* cake = self->cupCake->GetComponent<CupCake>()) cake->SetLocalPositionRelateToScreen();
            if (MeboCore::ScreenLoader::instance) {
                // The next scene is the one after this in build order; with no active scene, scene
                // 0 is loaded.
                const Scene* scene = SceneManager::GetActiveScene();
                MeboCore::ScreenLoader::instance->MoveToScene(scene ? scene->buildIndex + 1 : 0, 0,
                                                              MeboCore::ScreenTransition::None, self->cupCake.get());
            }
        };
        // The target height is counted up from the screen's bottom edge: a screen 1280 high with
        // offset 50 gives y -590.
        Tweens::MoveTo(table.get(), {tableStartX, offset - 0.5f * screen->transform.size().y, 0}, move);
    });
}

// Goes home directly only when the question could not be opened; otherwise the answer decides.
void GamePlayManager::HomeScreen() {
    if (!AskToLeave()) LeaveToHome();
}

// Opens the leave question and returns whether it is open. Both the back key and HomeScreen use
// it, and the false result is what lets HomeScreen leave without asking.
bool GamePlayManager::AskToLeave() {
    auto* windows = MeboCore::WindowManager::instance;
    if (!windows) return false;
    // The cast gives null both when no window opened and when it is of another type, so one test
    // covers both.
    auto* question = dynamic_cast<LeaveQuestion*>(windows->OpenWindow(LeaveQuestion::kWindowName));
    if (!question) return false;
    if (characterAnim) characterAnim->Yuck();
    Ref<GamePlayManager> self(this);
    // The answer may come much later, so both callbacks test the Ref before touching the manager.
    question->Ask(
        [self] {
            if (self) self->LeaveToHome();
        },
        [self] {
            if (self && self->characterAnim) self->characterAnim->Thrilled();
        });
    return true;
}

void GamePlayManager::LeaveToHome() {
    if (MeboCore::ScreenLoader::instance)
        MeboCore::ScreenLoader::instance->MoveToScene("Home", MeboCore::ScreenTransitionDirection::Left, 0.5f,
                                                      MeboCore::ScreenTransition::Slide);
}

// Shows the success mark at a world position under the given parent, at the canvas's scale
// whatever the parent's own. The holder cancels the parent's scale and takes the icon with it when
// it is destroyed.
void GamePlayManager::PopUpVIcon(Object* parent, Vec3 position, float speed) {
    if (!parent || !vIcon) return;
    Object* holder = Object::Create("vIconParent", parent);
    const float canvasScale =
        screen && screen->parent() ? screen->parent()->transform.localScale.x : 1.f;
    const Vec3 world = parent->transform.lossyScale();
    const float a = world.x / canvasScale, b = world.y / canvasScale;
    // With a parent at world scale 1 and a canvas at 0.5, a is 2 and the holder gets 0.5, which
    // brings the icon to the canvas's 0.5. A zero scale can't be inverted and leaves 1.
    holder->transform.localScale = {a != 0 ? 1 / a : 1, b != 0 ? 1 / b : 1, 1};
    Object* icon = Object::Instantiate(*vIcon.root(), holder);
    // Set after parenting, so the world position holds under the holder's scale.
    icon->transform.SetPosition(position);
    icon->transform.localRotation = 0;
    if (auto* animator = icon->GetComponent<Animator>()) animator->speed = speed;
    GameSound::Play("SuccessV");
    GameSound::Play(GameSound::ForKind("VSuccess_"));
    // The lifetime shrinks as the animation speeds up: 3 seconds at speed 1, 1.5 at speed 2. The
    // speed must be above zero.
    Object::Destroy(holder, 3 / speed);
}
