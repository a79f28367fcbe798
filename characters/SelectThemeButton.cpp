/*
 * Handles taps on a theme's card and on its indicator. A tap on a card out of focus glides the row
 * to it through the ScrollFocusController and selects its indicator; a tap on the focused card
 * opens the theme through the SelectThemeManager. All indicators share one static reference to the
 * selected one, which is how selecting one returns the previous one to its normal sprite. Both
 * kinds of tap are ignored while the manager is blocked.
 */
#include "characters/SelectThemeButton.h"

#include "characters/SelectThemeManager.h"
#include "characters/SizeDeltaFocusEffect.h"
#include "engine/platform/Screen.h"
#include "frame/Utils.h"

using namespace engine;

namespace SelectTheme {

ENGINE_REGISTER_COMPONENT(SelectThemeButton);
ENGINE_REGISTER_COMPONENT(SelectThemeFocusButton);

void SelectThemeButton::Awake() {
    ButtonBase::Awake();
    _button = object()->GetComponent<Button>();
    _dynamicScrollPoint = object()->GetComponent<DynamicScrollPoint>();
    _theScrollFocusController = object()->GetComponentInParent<ScrollFocusController>();
    if (_focusButton) _focusButton->_mySelectThemeButton = this;
    // The configured range must be read before ApplyEffectRange first overwrites it, or a later
    // change to a very tall screen could not bring it back.
    if (auto* effect = object()->GetComponent<SizeDeltaFocusEffect>())
        configuredRange_ = {effect->minEffectValue, effect->maxEffectValue};
    resized_ = Screen::OnSizeChanged.Subscribe([this](int, int) { ApplyEffectRange(); });
    ApplyEffectRange();
}

void SelectThemeButton::ApplyEffectRange() {
    auto* effect = object()->GetComponent<SizeDeltaFocusEffect>();
    if (!effect) return;
    // A very tall screen keeps the configured range.
    Vec2 range = configuredRange_;
    if (!MeboCore::Utils::IsVeryTallScreen()) range = MeboCore::Utils::IsTallScreen() ? Vec2{0.8f, 0.9f} : Vec2{0.55f, 0.65f};
    effect->minEffectValue = range.x;
    effect->maxEffectValue = range.y;
}

void SelectThemeButton::ShowAvailable() {
    if (!_button) return;
    _button->transition = Transition::SpriteSwap;
    if (_playButton) {
        // The sprite goes in first, because the native size is taken from it.
        _playButton->sprite = _button->spriteState.highlightedSprite;
        _playButton->SetNativeSize();
    }
}

void SelectThemeButton::FocusOnMe() {
    if (_theScrollFocusController && _dynamicScrollPoint) _theScrollFocusController->MoveTo(_dynamicScrollPoint.get());
}

void SelectThemeButton::OnClick() {
    SelectThemeManager* manager = SelectThemeManager::Instance();
    if (!manager || manager->Blocked()) return;
    const ScrollPoint* focused =
        _theScrollFocusController ? _theScrollFocusController->CurrentFocusPoint.Value().get() : nullptr;
    // The controller's focus point changes at the start of a glide, so a second tap while the card
    // is still gliding already opens the theme.
    if (focused != _dynamicScrollPoint.get()) {
        FocusOnMe();
        if (_focusButton) _focusButton->SetSelected();
        return;
    }
    manager->OpenTheme(_index);
}

void SelectThemeFocusButton::Show(Mode mode) {
    if (!_image) return;
    _image->sprite = mode == Mode::Selected ? _selectedModeSprite : _normalModeSprite;
    _image->SetNativeSize();
}

void SelectThemeFocusButton::SetSelected() {
    if (current_ && current_.get() != this) current_->Show(Mode::Normal);
    Show(Mode::Selected);
    current_ = this;
}

void SelectThemeFocusButton::OnPointerClick(PointerEventData&) {
    SelectThemeManager* manager = SelectThemeManager::Instance();
    // The selected indicator ignores further taps, so they do not restart the glide.
    if (current_.get() == this || (manager && manager->Blocked())) return;
    if (_mySelectThemeButton) _mySelectThemeButton->FocusOnMe();
    SetSelected();
}

void SelectThemeFocusButton::OnDestroy() {
    // The static reference outlives the scene's objects. It is cleared only if it still names this
    // indicator, as another may have been selected since.
    if (current_.get() == this) current_.reset();
}

}  // namespace SelectTheme
