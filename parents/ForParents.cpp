/*
 * Runs the parents' menu, the text pages it opens and the button that leads to it. The menu fits
 * its list to the screen once in Start, then LateUpdate decides each frame whether the arrow
 * shows, by the same HasMoreBelow test that ScrollDown makes before it glides. Taps reach the menu
 * as operation names through HandleMessage. A text page fills itself once in Start through
 * ShowText, which takes page and font from LocalizationManager and leaves wrapping and reordering
 * to RTLUtils.
 */
#include "parents/ForParents.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "frame/Constants.h"
#include "frame/IOSMeboAPI.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"
#include "localization/LocalizationManager.h"
#include "localization/RTLUtils.h"
#include "parents/GateOpener.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(ForParents);
ENGINE_REGISTER_COMPONENT(PrivacyPolicy);
ENGINE_REGISTER_COMPONENT(TermsOfUse);
ENGINE_REGISTER_COMPONENT(ForParentsButton);

// Works on the short side over the long side, so turning the screen does not change the result. A
// 768 by 1024 screen has ratio 0.75 and gives 500; 1080 by 1920 has 0.5625 and gives 535.736,
// rounded to 536.
int ForParents::AboutHeightFor(int width, int height) {
    const double ratio = double(width) / double(height);
    const double r = width <= height ? ratio : 1 / ratio;
    return static_cast<int>(std::nearbyint(r * -190.592 + 642.944));  // halves go to the even neighbour
}

void ForParents::Start() {
    if (scrollRect) scrollContent = scrollRect->content;
    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (aboutRect) {
        auto& about = aboutRect->transform;
        about.SetSize({about.size().x, float(AboutHeightFor(width, height))});
    }
    // The about block is sized in both orientations, but a portrait screen stops here and keeps
    // the padding set in the scene.
    if (width <= height || !scrollContent) return;
    auto* layout = scrollContent->GetComponent<engine::VerticalLayoutGroup>();
    if (!layout) return;
    // Only the sides narrow: the top and bottom keep the list's own margins, so the first card
    // starts inside the view and the last one's shadow ends inside it.
    const int side = Utils::IsVeryWideScreen() ? 137 : Utils::IsWideScreen() ? 77 : 10;
    layout->padding.left = layout->padding.right = side;
}

namespace {
constexpr float kHintBob = 8;        // units up and down
constexpr float kHintPeriod = 1.2f;  // seconds
constexpr float kGlideSeconds = 0.35f;
}  // namespace

bool ForParents::HasMoreBelow() const {
    if (!scrollRect || !scrollRect->content || !scrollRect->viewport) return false;
    const float hidden = scrollRect->content->transform.size().y - scrollRect->viewport->transform.size().y;
    // The normalized position is 1 at the top and 0 at the end, so its product with the hidden
    // height is the number of units still below. With 500 units hidden, position 0.1 leaves 50 and
    // counts; 0.001 leaves half a unit and does not.
    return hidden > 1 && scrollRect->verticalNormalizedPosition() * hidden > 1;
}

void ForParents::LateUpdate() {
    if (!scrollHint) return;
    const bool more = HasMoreBelow();
    // The arrow's active flag serves as the previous state. Its resting height is read when it
    // turns on, before any bobbing, and put back before it is hidden; otherwise the next reading
    // would take a bobbed height and the arrow would drift.
    if (more != scrollHint->activeSelf()) {
        if (more) hintY_ = scrollHint->transform.anchoredPosition.y;
        else scrollHint->transform.anchoredPosition.y = hintY_;
        scrollHint->SetActive(more);
    }
    if (more) {
        // Unscaled time keeps the arrow moving while the game's time scale is zero.
        const double phase = engine::Time::unscaledTime() / kHintPeriod;
        scrollHint->transform.anchoredPosition.y = hintY_ + kHintBob * float(std::sin(phase * 2 * std::numbers::pi));
    }
}

void ForParents::ScrollDown() {
    if (!HasMoreBelow()) return;
    // The check above has already ensured that the list and its viewport are set and that hidden
    // is over 1, so the division below holds. With content 2500 and view 1000, one view is 1000 /
    // 1500 of the range: the first tap goes from 1 to about 0.33, the second to 0.
    const float hidden = scrollRect->content->transform.size().y - scrollRect->viewport->transform.size().y;
    const float from = scrollRect->verticalNormalizedPosition();
    const float to = std::max(0.f, from - scrollRect->viewport->transform.size().y / hidden);
    // The list's own movement and an earlier glide both end first, or they would write the
    // position against the new one.
    scrollRect->StopMovement();
    glide_.Stop();
    engine::ScrollRect* list = scrollRect.get();
    glide_ = engine::Tweens::ValueTo(object(), from, to, [list](float y) { list->SetVerticalNormalizedPosition(y); },
                                     engine::TweenOptions::Over(kGlideSeconds, engine::Ease::QuadraticOut));
}

void ForParents::RateApp() { StartRoutine(Utils::RateApp()); }

void ForParents::PrivacyPolicy() {
    if (WindowManager::instance) WindowManager::instance->OpenWindow(Constants::WindowsNames::PrivacyPolicy);
}

void ForParents::TermsOfUse() {
    if (WindowManager::instance) WindowManager::instance->OpenWindow(Constants::WindowsNames::TermsOfUse);
}

void ForParents::CloseWindow() {
    Window::CloseWindow();
    // The glide has to stop before the position is reset, or its next step would pull the list
    // away from the top again.
    glide_.Stop();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
    CloseWindowEnd();
}

bool ForParents::HandleMessage(std::string_view operation) {
    if (operation == "RateApp")
        RateApp();
    else if (operation == "PrivacyPolicy")
        PrivacyPolicy();
    else if (operation == "TermsOfUse")
        TermsOfUse();
    else if (operation == "ScrollDown")
        ScrollDown();
    else
        return Window::HandleMessage(operation);
    // The four names above count as handled even when their method does nothing, as ScrollDown
    // does at the end of the list.
    return true;
}

void TextWindow::ShowText(const char* resourcePath) {
    if (!text) return;
    const LocalizationManager* manager = LocalizationManager::instance;
    std::string contents;
    FontType fontType = FontType::English;
    bool localized = false;
    // PageOfLanguage returns the path unchanged when there is no manager, so inside this branch
    // manager is not null.
    if (const std::string page = PageOfLanguage(resourcePath); page != resourcePath) {
        localized = engine::Resources::LoadText(page, contents);
        if (localized) fontType = manager->currentLanguage.fontType;
        else engine::Log::Warning("The page [" + page + "] is missing: it is shown in English");
    }
    // On this fallback fontType is still English, so the English page is not set in another
    // language's font. If it cannot be loaded either, the element keeps the text it had.
    if (!localized && !Utils::LoadTextFromResources(resourcePath, contents)) return;
    // The font goes in before the text is prepared, because GetRTLText wraps lines by measuring
    // them with the element's font.
    if (manager) manager->ChangeFont(text.get(), fontType);
    // Wrapped and reordered like every localized text, right-aligned when it reads right to left.
    RTLData rtl;
    rtl.align = true;
    text->text = RTLUtils::GetRTLText(contents, rtl, engine::Ref<engine::Graphic>(text.get()));
}

std::string TextWindow::PageOfLanguage(const std::string& resourcePath) {
    const LocalizationManager* manager = LocalizationManager::instance;
    if (!manager) return resourcePath;
    constexpr std::string_view prefix = "localizedText_";
    std::string_view language = manager->currentLanguage.languageKey;
    // Only this view is shortened, not the manager's key. A key without the prefix is used whole.
    if (language.starts_with(prefix)) language.remove_prefix(prefix.size());
    if (language.empty() || language == "en") return resourcePath;
    return resourcePath + "_" + std::string(language);
}

void TextWindow::CloseWindow() {
    Window::CloseWindow();
    CloseWindowEnd();
}

void ForParentsButton::OnClick() {
    WindowManager* windows = WindowManager::instance;
    // ShutFor also wiggles the button, so it is asked only on a real tap and after the manager is
    // known to exist.
    if (!windows || GateOpener::ShutFor(object())) return;
    if (Utils::IsIOS())
        windows->OpenPerentalControlWithAction([] { IOSMeboAPI::OpenForParents(); });
    else
        windows->OpenWindowWithPerentalControl(Constants::WindowsNames::ForParents);
}

}  // namespace MeboCore
