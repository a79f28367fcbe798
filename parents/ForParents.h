// The parents' menu behind the gate: an "about" block and buttons that rate the app and open
// the privacy policy and the terms of use, in a scrolling list; and those two text windows.
// While the list holds rows below what it shows, a bobbing arrow on the panel's lower edge
// says so; a tap on it glides the list down by a view.
#pragma once
#include "engine/anim/Tween.h"
#include "engine/core/Fields.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/ButtonBase.h"
#include "frame/Window.h"

namespace MeboCore {

class ForParents : public Window {
    ENGINE_COMPONENT(ForParents)
public:
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Object> aboutRect;
    engine::Ref<engine::Object> scrollHint;
    template <class V>
    void Fields(V& v) {
        Window::Fields(v);
        v("scrollRect", scrollRect);
        v("aboutRect", aboutRect);
        v("scrollHint", scrollHint);
    }
    // The about block's height for a screen: shorter blocks on longer screens.
    static int AboutHeightFor(int width, int height);

    void RateApp();
    void PrivacyPolicy();
    void TermsOfUse();
    // Glides the list down by the height of its view (to its end at most).
    void ScrollDown();
    // Whether rows lie below what the list shows.
    bool HasMoreBelow() const;
    void CloseWindow() override;
    bool HandleMessage(std::string_view operation) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Object> scrollContent;
    engine::TweenHandle glide_;
    float hintY_ = 0;
};

// A window that shows one text resource in the player's language: "<path>_<language>" (the
// language key without "localizedText_": "MeboCore/Text/privacy_he", "..._zh_hans"), in that
// language's font and reading direction. English is the resource at the path itself, and the
// page shown, with a warning, for a language that has none.
class TextWindow : public Window {
public:
    engine::Ref<engine::Text> text;
    template <class V>
    void Fields(V& v) {
        Window::Fields(v);
        v("text", text);
    }
    void CloseWindow() override;
    // The resource path of the page in the current language.
    static std::string PageOfLanguage(const std::string& resourcePath);

protected:
    void ShowText(const char* resourcePath);
};

class PrivacyPolicy : public TextWindow {
    ENGINE_COMPONENT(PrivacyPolicy)
protected:
    void Start() override { ShowText("MeboCore/Text/privacy"); }
};

class TermsOfUse : public TextWindow {
    ENGINE_COMPONENT(TermsOfUse)
protected:
    void Start() override { ShowText("MeboCore/Text/tou"); }
};

class ForParentsButton : public ButtonBase {
    ENGINE_COMPONENT(ForParentsButton)
public:
    void OnClick() override;
};

}  // namespace MeboCore
