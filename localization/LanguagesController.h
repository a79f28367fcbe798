// The language picker, a scene loaded by name over the screen it was opened from. It shows one
// flag cube per configured country in order; a country with one language switches to it at
// once, a country with several shows a cube per language and a back button. A new choice is
// stored and the screen underneath is loaded again in it, which also removes the picker.
// While the picker is up the back key closes it (or, in a country's languages, goes back to
// the countries), and taps never reach the screen underneath.
#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"
#include "localization/FlagCubeController.h"

namespace MeboCore {

class LanguagesController : public engine::Component {
    ENGINE_COMPONENT(LanguagesController)
public:
    static constexpr const char* kSceneName = "Languages";

    engine::Template FlagCubeTemplate;
    engine::Ref<engine::Object> FlagsContainer;
    engine::Ref<engine::Object> bg;
    engine::Ref<engine::Object> title;
    engine::Ref<engine::Object> xButton;
    engine::Ref<engine::Object> backButton;
    template <class V>
    void Fields(V& v) {
        v("FlagCubeTemplate", FlagCubeTemplate);
        v("FlagsContainer", FlagsContainer);
        v("bg", bg);
        v("title", title);
        v("xButton", xButton);
        v("backButton", backButton);
    }

    // Unloads the picker (once; later calls do nothing).
    void Close();
    // Back from a country's languages to the country list.
    void OnTapBack();
    bool HandleMessage(std::string_view operation) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTapFlag(FlagCubeController* cube);
    void RemoveCubes();
    FlagCubeController* AddCube(const Country& country, const std::vector<SupportedLanguage>& languages);
    void BuildCountryList();
    bool OnBackKey();
    engine::Connection tapped_;
    std::function<bool()> previousBackAction_;
    bool closing_ = false;
    bool inLanguages_ = false;  // showing one country's languages
};

}  // namespace MeboCore
