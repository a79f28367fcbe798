// The base of every popup window. A window is opened by the window manager from a template,
// plays its open sound, and closes through CloseWindow(): the close event and sound, then
// the subclass ends it (at once or after an animation) with CloseWindowEnd(). A window tells
// the manager when it is destroyed, so the manager's stack never keeps a dead window on top.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace MeboCore {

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
// runs the answer; the second, the back key or any other close only closes it.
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

private:
    std::function<void()> onYes_;
};

}  // namespace MeboCore
