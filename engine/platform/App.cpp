/*
 * Starts the engine on SDL, runs its frames and takes it down again. Init opens a window with a
 * renderer or, when headless, a software renderer on a surface, then sets up the data folder,
 * sound and scenes. Run measures the time since the last frame and passes it to Frame, which
 * handles input, updates, lays out, draws and then clears up. Shutdown releases everything in an
 * order that respects what depends on what, and does nothing unless Init succeeded. Screen sizes
 * and pointer positions are in output pixels, which may differ from window units.
 */
#include "engine/platform/App.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Http.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/core/ResourceCache.h"
#include "engine/io/PictureWorker.h"
#include "engine/io/Resources.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Device.h"
#include "engine/platform/FrameLog.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectSizeNotice.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

// Holds either a window or a canvas, depending on the headless setting. The device draws into that
// one and has to be destroyed before it.
struct App::Native {
    SDL_Window* window = nullptr;
    SDL_Surface* canvas = nullptr;  // headless: the frame is drawn into this surface
    SDL_Renderer* device = nullptr;
    std::string pendingScreenshot;
    bool fullscreen = false;
};

namespace {
int64_t NowNs() {
    // The steady clock does not jump when the system time is changed, so frame intervals cannot
    // come out negative.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

App::App() : native_(std::make_unique<Native>()) {}
// Harmless after an explicit Shutdown, which clears initialised_ and makes a second call return at
// once.
App::~App() { Shutdown(); }

namespace {
// Frame time given each frame to making textures of pictures decoded ahead for a scene.
constexpr double kUploadBudgetMs = 3;
}  // namespace

namespace {
// The icon picture at 256 pixels (an SVG is rasterised at that size). A missing or unreadable
// picture is logged and the window keeps the desktop's default icon.
void SetWindowIcon(SDL_Window* window, const std::string& icon) {
    const std::string file = Assets::Find(icon, {".svg", ".png"});
    SDL_Surface* picture = nullptr;
    if (SDL_RWops* rw = file.empty() ? nullptr : SDL_RWFromFile(file.c_str(), "rb")) {
        // Neither loader closes the stream here (the 0 asks IMG_Load_RW not to), so it is closed
        // once below.
        picture = file.ends_with(".svg") ? IMG_LoadSizedSVG_RW(rw, 256, 256) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!picture) {
        Log::Warning("The window icon [" + icon + "] couldn't be loaded");
        return;
    }
    SDL_SetWindowIcon(window, picture);
    // SDL keeps a converted copy of the icon, so the picture can go.
    SDL_FreeSurface(picture);
}
}  // namespace

// Shrinks a window to the usable area, keeping its proportions, and leaves one that fits at its
// size. For 2560x1440 in an area of 1296x784 the room is 1280x720, the scale 0.5 and the result
// 1280x720.
void App::FitToArea(int& width, int& height, int areaWidth, int areaHeight, int minWidth, int minHeight) {
    // The frame's title bar and borders, and a panel the usable area may leave out.
    constexpr int kFrameWidth = 16, kFrameHeight = 64;
    const int roomW = areaWidth - kFrameWidth, roomH = areaHeight - kFrameHeight;
    // Without a positive size and positive room there is no meaningful scale, so the size is left
    // as asked.
    if (width <= 0 || height <= 0 || roomW <= 0 || roomH <= 0) return;
    if (width > roomW || height > roomH) {
        const double scale = std::min(double(roomW) / width, double(roomH) / height);
        width = std::max(1, int(width * scale));
        height = std::max(1, int(height * scale));
    }
    // The minimum may enlarge the window again, but not beyond the room: width 400 with a minimum
    // of 800 and room for 600 gives 600. Each side is treated alone, so the proportions can change
    // here.
    width = std::min(std::max(width, minWidth), std::max(width, roomW));
    height = std::min(std::max(height, minHeight), std::max(height, roomH));
}

bool App::Init(const AppConfig& config) {
    config_ = config;
#if defined(__GLIBC__)
    // The loading and sound workers would each get a heap of their own, whose freed pages (a
    // scene's decoded pictures) stay resident; one heap lets a release give them back. The
    // workers allocate little, so sharing costs nothing measurable.
    mallopt(M_ARENA_MAX, 1);
#endif
    if (config.headless) {
        // Hints have to be in place before SDL chooses its drivers.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Makes Android's back button arrive as the key SDLK_AC_BACK, handled in PollEvents, instead
    // of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("The video system couldn't start: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    if (config.headless) {
        // No window at all: the software renderer draws straight into a surface of the
        // asked size, so nothing on the host (display size, window manager) can change it.
        native_->canvas = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (native_->canvas) native_->device = SDL_CreateSoftwareRenderer(native_->canvas);
    } else {
        int width = config.width, height = config.height;
        SDL_Rect area;
        // When the display's bounds cannot be read, the configured size is used as it is.
        if (config.fitDisplay && SDL_GetDisplayUsableBounds(0, &area) == 0)
            FitToArea(width, height, area.w, area.h, config.minWidth, config.minHeight);
        native_->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                           height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!native_->window) {
            Log::Error(std::string("The window couldn't be opened: ") + SDL_GetError());
            SDL_Quit();
            return false;
        }
        native_->device = SDL_CreateRenderer(native_->window, -1, SDL_RENDERER_ACCELERATED);
        // Without an accelerated driver the window still gets a picture, drawn by the software
        // renderer.
        if (!native_->device) native_->device = SDL_CreateRenderer(native_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!native_->device) {
        // Shutdown returns at once until initialised_ is set, so a failed Init has to release what
        // it opened itself.
        Log::Error(std::string("No renderer: ") + SDL_GetError());
        if (native_->window) SDL_DestroyWindow(native_->window);
        if (native_->canvas) SDL_FreeSurface(native_->canvas);
        SDL_Quit();
        return false;
    }
    SDL_SetRenderDrawBlendMode(native_->device, SDL_BLENDMODE_BLEND);
    renderer_ = std::make_unique<Renderer>(native_->device);
    // The software device cannot map larger textures onto slanted geometry.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(native_->device, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        Resources::SetMaxTextureSide(1024);
    // The renderer's output size rather than the window's: on a high-DPI display the output has
    // more pixels than the window has units.
    Screen::SetSize(renderer_->outputWidth(), renderer_->outputHeight());

    // Comes before the icon, which is looked up through Assets.
    if (!config.assetsDir.empty()) Assets::SetRoot(config.assetsDir);
    if (native_->window) {
        if (config.minWidth > 0 && config.minHeight > 0)
            SDL_SetWindowMinimumSize(native_->window, config.minWidth, config.minHeight);
        if (!config.icon.empty()) SetWindowIcon(native_->window, config.icon);
    }
    dataDir_ = config.dataDir;
    if (dataDir_.empty()) {
        if (char* pref = SDL_GetPrefPath("Mebo", "Cupcake")) {
            dataDir_ = pref;
            SDL_free(pref);
            // SDL's path ends in a separator; dropping it keeps the names appended below from
            // getting a double slash.
            if (!dataDir_.empty() && dataDir_.back() == '/') dataDir_.pop_back();
        } else {
            dataDir_ = ".";
        }
    }
    std::error_code ec;
    // With an error code given, a folder that cannot be created does not throw.
    std::filesystem::create_directories(dataDir_, ec);
    Paths::SetPersistentDataPath(dataDir_);
    // A run on a data folder of its own (tests, scripts) keeps its pictures there too.
    Paths::SetPicturesPath(config.dataDir.empty() ? Paths::DesktopPicturesFolder() : dataDir_ + "/Pictures");
    Prefs::Open(dataDir_ + "/prefs.json");

    Time::Reset();
    // A seeded run draws the same random numbers each time; otherwise the clock supplies the seed.
    Random::Seed(config.seeded ? config.seed : uint64_t(NowNs()));
    Mixer::Open(config.headless);
    SceneManager::SetPrefetchHook([](const Json& data) { Resources::PrefetchPictures(data); });
    SceneManager::LoadBuildList();
    // With a fixed time step, loads and glyphs are waited for, so what a frame shows does not hang
    // on how fast the workers are.
    SceneManager::SetWaitForLoads(config.fixedStep > 0);
    GlyphAtlas::SetWaitForGlyphs(config.fixedStep > 0);
    // The handler captures this App and must not be called after it is gone. It only sets a flag,
    // so the current frame finishes before Run stops.
    Device::SetQuitHandler([this] { quit_ = true; });
    current_ = this;
    initialised_ = true;
    quit_ = false;
    return true;
}

void App::Shutdown() {
    if (!initialised_) return;
    initialised_ = false;
    // First, so that quit callbacks still find the scenes, preferences, sound and renderer in
    // place.
    World::ApplicationQuit();
    FrameCapture::Cancel("the engine has stopped");
    SceneManager::Shutdown();
    World::FlushDestroyed();
    Tweens::Clear();
    EventSystem::Reset();
    Input::ResetPointers();
    Template::ClearCache();
    // Must come before the renderer goes: SDL destroys a renderer's textures along with it, and
    // releasing one afterwards would use a dead pointer.
    Resources::Clear();
    Http::Shutdown();
    PictureWorker::Shutdown();
    // Decoded clips stay cached for the process: they do not depend on the device.
    Mixer::Close();
    Prefs::Close();
    // The Renderer was built on the device, so it is released before it.
    renderer_.reset();
    if (native_->device) SDL_DestroyRenderer(native_->device);
    if (native_->window) SDL_DestroyWindow(native_->window);
    if (native_->canvas) SDL_FreeSurface(native_->canvas);
    native_->device = nullptr;
    native_->window = nullptr;
    native_->canvas = nullptr;
    IMG_Quit();
    SDL_Quit();
    // Another App may have become the current one since; its pointer is left alone.
    if (current_ == this) current_ = nullptr;
}

void App::SetMinimised(bool minimised) {
    // A desktop window put away and brought back is the desktop's going to the background and
    // returning; restoring a window that was only maximised is no return.
    if (minimised == minimised_) return;
    minimised_ = minimised;
    World::ApplicationPause(minimised);
}

void App::PollEvents() {
    SDL_Event e;
    int winW = Screen::width(), winH = Screen::height();
    if (native_->window) SDL_GetWindowSize(native_->window, &winW, &winH);
    // Mouse events come in window units and are scaled to output pixels: a window 800 wide with an
    // output of 1600 gives sx = 2, so x = 100 becomes 200. Headless, both sizes are the same and
    // the factor is 1.
    const float sx = float(Screen::width()) / float(winW > 0 ? winW : 1);
    const float sy = float(Screen::height()) / float(winH > 0 ? winH : 1);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Screen::SetSize(renderer_->outputWidth(), renderer_->outputHeight());
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    World::ApplicationFocus(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    World::ApplicationFocus(false);
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    SetMinimised(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    SetMinimised(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND: World::ApplicationPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: World::ApplicationPause(false); break;
            case SDL_APP_LOWMEMORY: World::LowMemory(); break;
            case SDL_KEYDOWN:
                // Holding a key down sends repeats, which would flip fullscreen back and forth or
                // press back many times.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::PressBack();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under this id; taking them would count
                // a finger twice, as pointer 0 and as its own.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::PointerDown(0, {e.button.x * sx, e.button.y * sy});
                break;
            case SDL_MOUSEMOTION:
                // Moves count only while the left button is held, so hovering is not passed on.
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    Input::PointerMove(0, {e.motion.x * sx, e.motion.y * sy});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::PointerUp(0, {e.button.x * sx, e.button.y * sy});
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    // Undoes the reversed direction some systems report, so the same turn of the
                    // wheel has one sign everywhere: a flipped preciseY of 1.5 becomes -1.5.
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    Input::Scroll({mx * sx, my * sy}, Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Pointer 0 is the mouse, hence the + 1: finger 0 becomes pointer 1 and finger
                // 2005 pointer 6. Touch positions are fractions of the window, so they are
                // multiplied by the screen size and not by sx and sy.
                const int id = int(e.tfinger.fingerId % 1000) + 1;
                const Vec2 p{e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height()};
                if (e.type == SDL_FINGERDOWN) Input::PointerDown(id, p);
                if (e.type == SDL_FINGERMOTION) Input::PointerMove(id, p);
                if (e.type == SDL_FINGERUP) Input::PointerUp(id, p);
                break;
            }
            default: break;
        }
    }
    // Called once the queue is empty, when all of this frame's motion has reached Input.
    EventSystem::DispatchMoves();
}

void App::Frame(float seconds) {
    FrameLog::BeginFrame();
    FrameClock clock;  // the phases' CPU times, for the frame log
    PollEvents();
    // A fixed step replaces the measured time, so that a run advances alike on a fast and a slow
    // machine.
    Time::Advance(config_.fixedStep > 0 ? config_.fixedStep : seconds);
    SceneManager::Process();
    clock.Lap(FramePhase::Scenes);
    // Laid out before the updates, so that they read current rectangles, and again after them, so
    // that what they changed is drawn in its new place in this same frame.
    Canvas::LayoutAll();
    LayoutGroup::LayoutAll();
    clock.Lap(FramePhase::Layout);
    World::Update();
    Tweens::Update();
    Animators::Update();
    Particles::Update();
    // After everything above that moves objects, so contacts match this frame's positions, and
    // before LateUpdate, which can then react to them.
    Physics2D::Step();
    World::LateUpdate();
    clock.Lap(FramePhase::Update);
    Canvas::LayoutAll();
    LayoutGroup::LayoutAll();
    RectSizeNotice::DeliverAll();
    clock.Lap(FramePhase::Layout);

    const Camera* cam = Camera::main();
    renderer_->Begin(cam ? cam->backgroundColor : Color{0.12f, 0.1f, 0.16f, 1});
    UIRenderer::Render(*renderer_);
    renderer_->Flush();
    // Captures and screenshots are taken between Flush and Present: by then the drawing has been
    // issued, and after a present the back buffer may no longer hold it.
    FrameCapture::Serve(*renderer_);
    if (!native_->pendingScreenshot.empty()) {
        renderer_->SaveScreenshot(native_->pendingScreenshot);
        native_->pendingScreenshot.clear();
    }
    renderer_->Present();
    clock.Lap(FramePhase::Render);

    World::EndOfFrame();
    // Destroyed objects go only now, after the updates, drawing and end-of-frame callbacks that
    // might still refer to them.
    World::FlushDestroyed();
    Resources::UploadReady(kUploadBudgetMs);
    Mixer::Update(Time::unscaledDeltaTime());
    Prefs::Flush();
    // Comes after everything that reads this frame's input and before the next PollEvents brings
    // more.
    Input::BeginFrame();
    clock.Lap(FramePhase::End);
    FrameLog::Frame(clock);
}

// Runs frames until quit_ is set or beforeFrame returns false; an empty beforeFrame is allowed.
// The caller's check comes first, so a false on the first call means no frame at all.
void App::Run(const std::function<bool()>& beforeFrame) {
    int64_t last = NowNs();
    while (!quit_) {
        if (beforeFrame && !beforeFrame()) break;
        const int64_t now = NowNs();
        // Caps the step at a tenth of a second: after a stall of 2 s the game moves on by 0.1 s
        // instead of leaping ahead.
        const float dt = std::min(0.1f, float(now - last) / 1e9f);
        last = now;
        Frame(dt);
        if (!config_.headless && Screen::targetFrameRate() > 0) {
            const int64_t frameNs = 1000000000LL / Screen::targetFrameRate();
            // Sleeps off what is left of the frame's share: at 60 frames a second that is
            // 16,666,666 ns, so a frame that took 10 ms waits about 6.7 ms more. Headless runs
            // skip this and go as fast as they can.
            const int64_t spent = NowNs() - now;
            if (spent < frameNs) std::this_thread::sleep_for(std::chrono::nanoseconds(frameNs - spent));
        }
    }
}

bool App::SaveScreenshot(const std::string& path) {
    // The back buffer after a present is undefined on some devices: draw the frame again.
    renderer_->Begin(Camera::main() ? Camera::main()->backgroundColor : Color{0.12f, 0.1f, 0.16f, 1});
    // Layout is repeated because objects may have changed since the last frame. The picture is
    // read back without a Present, so the window does not show this extra drawing.
    Canvas::LayoutAll();
    LayoutGroup::LayoutAll();
    UIRenderer::Render(*renderer_);
    return renderer_->SaveScreenshot(path);
}

void App::ToggleFullscreen() {
    // A headless run has no window to switch.
    if (!native_->window) return;
    native_->fullscreen = !native_->fullscreen;
    // The desktop kind of fullscreen keeps the display's resolution; the new size then arrives as
    // a window event, and PollEvents updates Screen.
    SDL_SetWindowFullscreen(native_->window, native_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace engine
