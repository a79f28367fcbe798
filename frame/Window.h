// The base of every popup window. A window is opened by the window manager from a template,
// plays its open sound, and closes through CloseWindow(): the close event and sound, then
// the subclass ends it (at once or after an animation) with CloseWindowEnd(). A window tells
// the manager when it is destroyed, so the manager's stack never keeps a dead window on top.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/render/GlyphCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace MeboCore {

// Keeps something newly shown unseen until its texts can be read: from Begin() its canvas group
// (added when it has none) is at alpha 0, so it is drawn and its texts ask for their glyphs, but
// nothing shows and nothing of it takes a pointer. It shows, its alpha as it was, once no glyph
// asked for since is still on its way from the glyph worker (a frame or two), or after
// kMaxSeconds whatever is missing. With the glyph atlas waiting for every glyph (a fixed time
// step) it shows at once. The owner calls Update() once a frame.
class ShowWhenTextIsReady {
public:
    static constexpr double kMaxSeconds = 0.2;
    void Begin(engine::Object* content);
    void Update();
    // Shows it now (nothing when not waiting).
    void End();
    bool waiting() const { return bool(group_); }

private:
    engine::Ref<engine::CanvasGroup> group_;
    float alpha_ = 1;
    int64_t frame_ = 0;
    double since_ = 0;
    std::shared_ptr<engine::GlyphAtlas> atlas_;
};

class Window : public engine::Component {
public:
    std::string openWindowSoundName, closeWindowSoundName;
    template <class V>
    void Fields(V& v) {
        v("openWindowSoundName", openWindowSoundName);
        v("closeWindowSoundName", closeWindowSoundName);
    }
    static inline engine::Event<Window*> OnWindowOpenEvent;
    static inline engine::Event<Window*> OnWindowCloseEvent;

    // Called by the window manager once the window is in place.
    void OnWindowOpen();
    // The close event and sound; a subclass then ends the window.
    virtual void CloseWindow();
    void CloseWindowEnd();

    // "CloseWindow" is the operation a window's close button binds to.
    bool HandleMessage(std::string_view operation) override;

protected:
    void OnDestroy() override;
};

// A window with a title, a message and one button that closes it. As a question it also shows
// its second button (`noButton`, hidden otherwise): the first button then closes the window and
// runs the answer; the second, the back key or any other close only closes it. It shows once
// its texts are ready to draw (ShowWhenTextIsReady), so it never appears without its words.
class Message : public Window {
    ENGINE_COMPONENT(Message)
public:
    engine::Ref<engine::Text> title, text, buttonText;
    engine::Ref<engine::Object> noButton;
    engine::Ref<engine::Text> noButtonText;
    template <class V>
    void Fields(V& v) {
        Window::Fields(v);
        v("title", title);
        v("text", text);
        v("buttonText", buttonText);
        v("noButton", noButton);
        v("noButtonText", noButtonText);
    }
    void SetMessage(const std::string& titleText, const std::string& messageText, const std::string& button);
    void SetQuestion(const std::string& titleText, const std::string& messageText, const std::string& yes,
                     const std::string& no, std::function<void()> onYes);
    void GotIt();
    void CloseWindow() override;
    bool HandleMessage(std::string_view operation) override;

protected:
    void Awake() override;
    void Update() override { shown_.Update(); }

private:
    std::function<void()> onYes_;
    ShowWhenTextIsReady shown_;
};

}  // namespace MeboCore
