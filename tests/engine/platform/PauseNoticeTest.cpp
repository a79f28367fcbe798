/*
 * Feeds made-up SDL window events to a headless app and watches which pause notices reach a
 * component. Each event is queued, one frame is run to deliver it, and the listener's whole
 * history is compared with the expected one.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "../../TestScenes.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class PauseListener : public Component {
    ENGINE_COMPONENT(PauseListener)
public:
    // Grows over the whole test: true for a pause, false for a resume.
    std::vector<bool> notices;
    void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};
ENGINE_REGISTER_COMPONENT(PauseListener);

void Send(Uint8 windowEvent) {
    // Zeroed, so the window id stays 0. SDL copies the event into its queue, so a local is enough.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
}

// Minimising the desktop window is the desktop's background: it pauses, and restoring (or
// maximising) it resumes, once each. Restoring a window that was not minimised says nothing.
TEST(PauseNotice, MinimisingAndRestoringTheWindowPauseAndResumeOnce) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
    auto* listener = Object::Create("Listener")->AddComponent<PauseListener>();
    h.Frames(1);

    // `want` is the full history after the step, so a repeated event must leave it unchanged.
    const struct {
        Uint8 event;
        std::vector<bool> want;
    } steps[] = {
        {SDL_WINDOWEVENT_RESTORED, {}},
        {SDL_WINDOWEVENT_MINIMIZED, {true}},
        {SDL_WINDOWEVENT_MINIMIZED, {true}},
        {SDL_WINDOWEVENT_RESTORED, {true, false}},
        {SDL_WINDOWEVENT_RESTORED, {true, false}},
        {SDL_WINDOWEVENT_MINIMIZED, {true, false, true}},
        {SDL_WINDOWEVENT_MAXIMIZED, {true, false, true, false}},
    };
    int n = 0;
    for (const auto& step : steps) {
        Send(step.event);
        h.Frames(1);
        EXPECT_EQ(listener->notices, step.want) << "after step " << n;
        ++n;
    }
}

}  // namespace
