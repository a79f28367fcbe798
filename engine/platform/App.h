// The running engine: the SDL window and renderer, the frame loop and its phases.
//   input -> SceneManager loads -> Update, routines, tweens -> LateUpdate -> layout ->
//   draw -> frame captures (FrameCapture) -> present -> end-of-frame routines -> destroys ->
//   preferences on disk
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Renderer;

struct AppConfig {
    bool headless = false;  // offscreen video, software renderer, silent audio, fixed step
    int width = 472, height = 1024;
    std::string title = "Cupcake";
    std::string dataDir;  // preferences, cache, snapshots; empty: the user's data folder
    uint64_t seed = 0;
    bool seeded = false;
    float fixedStep = 0;  // seconds per frame; 0: real time
    std::string assetsDir;  // empty: Assets::Root(), found beside the executable
    // A window only (headless ignores these):
    std::string icon;                 // the window's icon: a picture's resource path (SVG or PNG)
    int minWidth = 0, minHeight = 0;  // the smallest size the window can be resized to
    bool fitDisplay = false;          // shrink width x height, same shape, to fit the display
};

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window and starts the engine's services. False, logged, when that fails.
    bool Init(const AppConfig& config);
    // `width` x `height` shrunk, keeping its shape, to fit an area of the display (the part
    // panels and docks leave free) with room for the window's frame and a panel the area may
    // not report; then raised to the minimum where that still fits. A size that fits is kept.
    static void FitToArea(int& width, int& height, int areaWidth, int areaHeight, int minWidth = 0, int minHeight = 0);
    void Shutdown();
    static App* Current() { return current_; }

    // One frame of `seconds` (the fixed step when configured).
    void Frame(float seconds);
    // Frames at the target frame rate until Quit(); `beforeFrame` may stop the loop by returning false.
    void Run(const std::function<bool()>& beforeFrame = {});
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Saves the next drawn frame to `path` (as PNG), or the last one at once when `now`.
    bool SaveScreenshot(const std::string& path);
    void ToggleFullscreen();
    const AppConfig& config() const { return config_; }
    const std::string& dataDir() const { return dataDir_; }
    Renderer* renderer() const { return renderer_.get(); }

private:
    void PollEvents();
    // Minimising and restoring the window raise the pause notices, as a phone's background does.
    void SetMinimised(bool minimised);
    static inline App* current_ = nullptr;
    AppConfig config_;
    std::string dataDir_;
    struct Native;
    std::unique_ptr<Native> native_;
    std::unique_ptr<Renderer> renderer_;
    bool quit_ = false;
    bool initialised_ = false;
    bool minimised_ = false;
};

}  // namespace engine
