/*
 * Gathers the row's theme buttons, runs the entry glide and turns a choice into a scene change.
 * Start launches one routine that holds the click blocker up while a screen is loading and the row
 * glides; from then on the focus listener keeps the indicators in step with the row. OpenTheme
 * raises the blocker again, stores the choice and waits out the character's reaction before moving
 * on. The blocker's active state is shared: NextHint reads it through Blocked and so offers
 * nothing during the glide or after a choice.
 */
#include "characters/SelectThemeManager.h"

#include "characters/CharacterKind.h"
#include "characters/CharacterUtils.h"
#include "characters/SelectThemeButton.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "frame/Constants.h"
#include "frame/ScreenLoader.h"
#include "gameplay/GameSound.h"

using namespace engine;

namespace SelectTheme {

ENGINE_REGISTER_COMPONENT(SelectThemeManager);

void SelectThemeManager::Awake() {
    instance_ = this;
    if (!_scrollFocusController) return;
    // The order found here decides the entry turns: the stored focus index counts into _buttons,
    // not by each button's own _index.
    for (SelectThemeButton* b : _scrollFocusController->object()->GetComponentsInChildren<SelectThemeButton>())
        _buttons.push_back(b);
    focus_ = _scrollFocusController->CurrentFocusPoint.AddListener(
        [this](const Ref<ScrollPoint>& point) { OnCurrentFocusPoint(point.get()); });
    if (ScrollRect* row = _scrollFocusController->scrollRect.get())
        drag_ = row->onBeginDrag.Subscribe([this](PointerEventData& e) { OnBeginDragScroller(e); });
}

void SelectThemeManager::OnDestroy() {
    focus_.Disconnect();
    drag_.Disconnect();
    // Another manager may have taken instance_ in its own Awake by now, so only the current holder
    // clears it.
    if (instance_.get() == this) instance_.reset();
}

void SelectThemeManager::Start() {
    StartRoutine(StartRoutineBody());
    Ref<SelectThemeManager> self(this);
    MeboCore::HintHand::Create([self]() -> std::optional<MeboCore::HintStep> {
        return self ? self->NextHint() : std::nullopt;
    });
}

std::optional<MeboCore::HintStep> SelectThemeManager::NextHint() const {
    if (Blocked() || !_scrollFocusController) return std::nullopt;
    const EasedScrollRectMover* mover = _scrollFocusController->scrollMover.get();
    // A row still gliding or drifting after a swipe gets no hint; a missing mover counts as not
    // gliding.
    if ((mover && mover->Moving) || !_scrollFocusController->VelocityBelowMinimum()) return std::nullopt;
    const ScrollPoint* point = _scrollFocusController->CurrentFocusPoint.Value().get();
    if (!point || !point->IsFocused()) return std::nullopt;
    return MeboCore::HintStep{MeboCore::HintStep::Gesture::Tap, point->object(), nullptr, nullptr};
}

Routine SelectThemeManager::StartRoutineBody() {
    for (const Ref<SelectThemeButton>& b : _buttons)
        if (b) b->ShowAvailable();
    if (_clickBlocker) _clickBlocker->SetActive(true);
    co_await While([] { return MeboCore::ScreenLoader::IsLoadingScreen; });
    co_await EntryAnimation();
    // Also reached when EntryAnimation returns early, so an empty row does not stay blocked.
    if (_clickBlocker) _clickBlocker->SetActive(false);
}

Routine SelectThemeManager::EntryAnimation() {
    const int n = int(_buttons.size());
    if (n == 0 || !_scrollFocusController) co_return;
    int i = Prefs::GetInt(FOCUS_INDEX_KEY, 0);
    // A stored index past the row (the row got shorter) starts again from the first theme.
    if (i < 0 || i >= n) i = 0;
    SelectThemeButton* button = _buttons[size_t(i)].get();
    if (!button) co_return;
    EasedScrollRectMover* mover = _scrollFocusController->scrollMover.get();
    const float length = mover ? mover->settings.animationLength : 0;
    // Later themes glide for less time: with five buttons the length is 1 for i = 0 and 0.2 for i
    // = 4, and it stays above 0 because i < n. The casts matter, since integer division would make
    // the share 0 every time. The configured length is put back right after FocusOnMe.
    if (mover) mover->settings.animationLength = 1 - float(i) / float(n);
    button->FocusOnMe();
    if (button->focusButton()) button->focusButton()->SetSelected();
    if (mover) mover->settings.animationLength = length;
    // Stored before the glide ends, so leaving midway still passes the turn on; with five buttons
    // 4 is followed by 0.
    Prefs::SetInt(FOCUS_INDEX_KEY, (i + 1) % n);
    // Named, not a temporary of the co_await: it holds a Ref, which must be destroyed once.
    auto focused = [point = Ref<DynamicScrollPoint>(button->scrollPoint())] { return !point || point->IsFocused(); };
    co_await Until(focused);
}

void SelectThemeManager::OnCurrentFocusPoint(ScrollPoint* point) {
    // A scroll point and its button are matched by sitting on the same object. A null or unmatched
    // point is logged and the indicators stay as they are.
    for (const Ref<SelectThemeButton>& b : _buttons)
        if (b && point && b->object() == point->object()) {
            if (b->focusButton()) b->focusButton()->SetSelected();
            return;
        }
    Log::Error("button is null for scrollPoint[" + std::string(point ? point->object()->name : "null") + "]");
}

void SelectThemeManager::OnBeginDragScroller(PointerEventData& eventData) {
    GameSound::Play(eventData.delta.x > 0 ? "Swipe Right" : "Swipe Left");
}

void SelectThemeManager::OpenTheme(int themeIndex) {
    if (_clickBlocker) _clickBlocker->SetActive(true);
    if (_scrollFocusController && _scrollFocusController->scrollRect)
        _scrollFocusController->scrollRect->SetEnabled(false);
    GameSound::Play("Select_" + std::to_string(themeIndex));
    float wait = 0;
    // An index outside _characters, or an empty slot in it, leaves wait at 0: the scene change
    // then follows without a reaction.
    Character* character = themeIndex >= 0 && size_t(themeIndex) < _characters.size()
                               ? _characters[size_t(themeIndex)].get()
                               : nullptr;
    if (character) wait = themeIndex == int(CharacterKind::Boy) ? character->Talking() : character->Unique();
    Prefs::SetInt(CharacterUtils::CHARACTER_INDEX_KEY, themeIndex);
    StartRoutine(GoToGamePlay(wait));
}

Routine SelectThemeManager::GoToGamePlay(float wait) {
    co_await Wait(wait);
    if (MeboCore::ScreenLoader::instance)
        MeboCore::ScreenLoader::instance->MoveToScene(MeboCore::GameScenes::GamePlay,
                                                      MeboCore::ScreenTransitionDirection::Right, 0.5f,
                                                      MeboCore::ScreenTransition::Slide);
}

void SelectThemeManager::OnBackButtonClick() {
    // A press during a scene change is dropped, so it cannot ask for a second one.
    if (MeboCore::ScreenLoader::IsLoadingScreen || !MeboCore::ScreenLoader::instance) return;
    MeboCore::ScreenLoader::instance->MoveToScene("Home", MeboCore::ScreenTransitionDirection::Left, 0.5f,
                                                  MeboCore::ScreenTransition::Slide);
}

bool SelectThemeManager::HandleMessage(std::string_view operation) {
    if (operation == "OnBackButtonClick") return OnBackButtonClick(), true;
    return false;
}

}  // namespace SelectTheme
