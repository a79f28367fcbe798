/*
 * Builds the picker's cubes and turns a tap on one into a change of language. Awake hooks the
 * cubes' shared tap event and the window manager's back action, and OnDestroy undoes both. Start
 * lists the countries; from there OnTapFlag either applies a choice or swaps the cubes for one
 * country's languages, and OnTapBack swaps them back. inLanguages_ decides how new cubes are
 * named, so it is set before they are added, and closing_ shuts out further taps once the picker
 * is on its way out.
 */
#include "localization/LanguagesController.h"

#include "engine/anim/Tween.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/WindowManager.h"
#include "localization/FlipLayout.h"
#include "localization/LocalizedText.h"
#include "localization/LocalizationManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(LanguagesController);

namespace {

constexpr float kAppear = 0.4f;

// What survives scene changes (the window manager's gate and dialogs) is not made again by the
// reload: its layouts and texts follow the new language here.
void FollowLanguage(engine::Object* o, const LocalizationManager& manager) {
    // An object already marked for destruction is skipped together with its whole subtree.
    if (o->IsPendingDestroy()) return;
    for (FlipLayout* flip : o->GetComponents<FlipLayout>()) flip->FollowLanguage();
    for (LocalizedText* text : o->GetComponents<LocalizedText>())
        if (!text->key.empty()) text->ChangeText(manager.GetLocalizedSentence(text->key));
    for (const auto& child : o->children()) FollowLanguage(child.get(), manager);
}

void PopIn(engine::Object* o, float from, float to, float delay) {
    if (!o) return;
    // A tween still running on the object would compete for the scale set next, so it is stopped
    // first.
    engine::Tweens::Stop(o);
    o->transform.localScale = {from, from, 0};
    engine::TweenOptions options = engine::TweenOptions::Over(kAppear, engine::Ease::BackOut);
    options.delay = delay;
    options.isLocal = true;
    engine::Tweens::ScaleTo(o, {to, to, 1}, options);
}

// From transparent to the object's own opacity (its canvas group's, else its graphic's).
void FadeIn(engine::Object* o) {
    if (!o) return;
    // The opacity is read before it is zeroed because it is the fade's target: a background made
    // with alpha 0.6 runs from 0 to 0.6, not to 1.
    float alpha = 1;
    if (auto* group = o->GetComponent<engine::CanvasGroup>()) {
        alpha = group->alpha;
        group->alpha = 0;
    } else if (auto* graphic = o->GetComponent<engine::Graphic>()) {
        alpha = graphic->color.a;
        graphic->color.a = 0;
    }
    engine::Tweens::FadeTo(o, alpha, engine::TweenOptions::Over(kAppear, engine::Ease::Linear));
}

}  // namespace

void LanguagesController::Awake() {
    tapped_ = FlagCubeController::OnTapLanguage.Subscribe([this](FlagCubeController* cube) { OnTapFlag(cube); });
    // The picker is drawn over a scene whose own back target would otherwise answer the key.
    previousBackAction_ = WindowManager::OnBackButtonAction;
    WindowManager::OnBackButtonAction = [this] { return OnBackKey(); };
}

void LanguagesController::OnDestroy() {
    tapped_.Disconnect();
    // The replaced action captured this picker, so it must not stay installed once the picker is
    // gone.
    WindowManager::OnBackButtonAction = previousBackAction_;
}

void LanguagesController::Start() {
    if (backButton) backButton->SetActive(false);
    BuildCountryList();
    PopIn(FlagsContainer.get(), 0, 1, 0);
    FadeIn(bg.get());
    FadeIn(title.get());
    // The delay equals the length of the other animations, so the close button starts growing at
    // 0.4, as they end, and settles at scale 0.7 at 0.8.
    PopIn(xButton.get(), 0, 0.7f, kAppear);
}

bool LanguagesController::HandleMessage(std::string_view operation) {
    if (operation == "Close") Close();
    else if (operation == "OnTapBack") OnTapBack();
    else return false;
    return true;
}

bool LanguagesController::OnBackKey() {
    // The back button is switched on only while a country's languages are shown, so its state
    // tells which step the key takes. A picker without that button closes straight away.
    if (backButton && backButton->activeSelf()) OnTapBack();
    else Close();
    return true;
}

void LanguagesController::Close() {
    if (closing_) return;
    closing_ = true;
    engine::SceneManager::UnloadSceneAsync(kSceneName);
}

void LanguagesController::OnTapBack() {
    if (closing_) return;
    inLanguages_ = false;
    RemoveCubes();
    BuildCountryList();
    if (backButton) backButton->SetActive(false);
}

void LanguagesController::RemoveCubes() {
    if (!FlagsContainer) return;
    for (const auto& child : FlagsContainer->children()) {
        // Out of the layout at once; gone at the end of the frame.
        child->SetActive(false);
        engine::Object::Destroy(child.get());
    }
}

// While inLanguages_ is set, languages must hold at least one entry, because the cube's name is
// read from the first.
FlagCubeController* LanguagesController::AddCube(const Country& country, const std::vector<SupportedLanguage>& languages) {
    if (!FlagCubeTemplate || !FlagsContainer) return nullptr;
    engine::Object* made = engine::Object::Instantiate(*FlagCubeTemplate.root(), FlagsContainer.get());
    auto* cube = made ? made->GetComponent<FlagCubeController>() : nullptr;
    if (!cube) {
        engine::Log::Error("The flag cube template [" + FlagCubeTemplate.path() + "] has no FlagCubeController");
        return nullptr;
    }
    // Named for what it stands for, so a path finds it: the flag's picture in the country list,
    // the language's name picture in a country's languages.
    made->name = inLanguages_ ? languages.front().textAssetName : country.flagAssetName;
    cube->Sync(country, languages);
    return cube;
}

void LanguagesController::BuildCountryList() {
    const LocalizationManager* manager = LocalizationManager::instance;
    if (!manager) return;
    for (const auto& [country, languages] : manager->GetSupportedCountries()) {
        if (languages.supportedLanguages.empty()) continue;
        if (FlagCubeController* cube = AddCube(country, languages.supportedLanguages)) {
            if (country.title == manager->currentCountry.title) cube->Select();
            else cube->Deselect();
        }
    }
}

void LanguagesController::OnTapFlag(FlagCubeController* cube) {
    LocalizationManager* manager = LocalizationManager::instance;
    if (closing_ || !cube || !manager || !cube->available()) return;
    const bool current = cube->country.title == manager->currentCountry.title;
    if (cube->languages.size() == 1) {
        const SupportedLanguage language = cube->languages.front();
        // Country and language must both match: a language offered by two countries is the current
        // one only under the current country, and tapping it under the other is still a new
        // choice.
        if (current && language.languageKey == manager->currentLanguage.languageKey) {
            Close();
            return;
        }
        closing_ = true;
        engine::Log::Info("Language chosen: " + cube->country.title + " / " + language.languageKey);
        // This refills the text table, so it comes before FollowLanguage, which hands the table's
        // sentences to the persistent texts.
        manager->SetLanguage(cube->country, language);
        for (engine::Object* root : engine::SceneManager::PersistentScene()->GetRootObjects()) FollowLanguage(root, *manager);
        // The screen underneath comes back in the new language; the picker goes with it.
        engine::Scene* underneath = engine::SceneManager::GetSceneAt(0);
        // When scene 0 is the picker itself there is no screen below to load again, and loading by
        // that name would bring the picker back, so it is unloaded instead.
        if (underneath && underneath->name != kSceneName) engine::SceneManager::LoadScene(underneath->name);
        else engine::SceneManager::UnloadSceneAsync(kSceneName);
        return;
    }
    // Copied out of the cube because RemoveCubes destroys it along with the rest of the list.
    const Country country = cube->country;
    const std::vector<SupportedLanguage> languages = cube->languages;
    RemoveCubes();
    inLanguages_ = true;
    for (const SupportedLanguage& language : languages) {
        if (FlagCubeController* one = AddCube(country, {language})) {
            if (current && language.languageKey == manager->currentLanguage.languageKey) one->Select();
            else one->Deselect();
        }
    }
    if (backButton) backButton->SetActive(true);
}

}  // namespace MeboCore
