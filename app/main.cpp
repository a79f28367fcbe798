// The game's entry: reads the command line, opens the window and runs the frame loop
// from the first scene (or the one asked for) until the player quits.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Options.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/BasePath.h"
#include "engine/platform/FrameLog.h"
#include "engine/testing/Script.h"
#include "frame/Utils.h"
#include "promo/MoreGamesManager.h"
#include "frame/Window.h"

namespace {
// False, with the reason, when `dir` cannot be the game's assets folder.
bool IsAssetsFolder(const std::string& dir, std::string& error) {
    // The error_code overload reports through `ec` instead of throwing, so a path that can't be
    // examined counts as no folder.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        error = "--assets: there is no folder " + dir;
    else if (!engine::Assets::HoldsBuildList(dir))
        error = "--assets: " + dir + " is not the game's assets folder (it holds no Scenes/BuildList.json)";
    // `error` doubles as the result, so it must be empty on entry. main() passes the string that a
    // successful ParseOptions left alone.
    return error.empty();
}

// Joins the candidate folders for the error message: "a" and "b" become "a, b".
std::string LookedIn() {
    std::string out;
    for (const std::string& dir : engine::Assets::RootCandidates(engine::ExecutableDir()))
        out += (out.empty() ? "" : ", ") + dir;
    return out.empty() ? "nowhere: the executable's folder is unknown" : out;
}

// Closes the frame log on every way out of main().
struct FrameLogSession {
    std::vector<engine::Connection> marks;
    explicit FrameLogSession(const std::string& path) {
        // Without a path, or when the file can't be opened, nothing is subscribed and window
        // events cost no marks.
        if (path.empty() || !engine::FrameLog::Open(path)) return;
        using engine::FrameLog::Mark;
        marks.push_back(MeboCore::Window::OnWindowOpenEvent.Subscribe(
            [](MeboCore::Window* w) { Mark("window opened: " + w->object()->name); }));
        marks.push_back(MeboCore::Window::OnWindowCloseEvent.Subscribe(
            [](MeboCore::Window* w) { Mark("window closed: " + w->object()->name); }));
    }
    ~FrameLogSession() {
        // The connections go before the log closes, while the handlers' target is still open.
        marks.clear();
        engine::FrameLog::Close();
    }
};
}  // namespace

// Exit codes: 2 for a bad command line, assets folder or script; 1 when the assets can't be found,
// the engine doesn't start or the screenshot isn't saved; 0 otherwise.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (!options.assets.empty() && !IsAssetsFolder(options.assets, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // An unwritable log file is reported but doesn't stop the run.
    if (!options.log.empty() && !engine::Log::SetFile(options.log))
        std::fprintf(stderr, "cannot write the log file %s\n", options.log.c_str());
    // Must be a named local: a temporary would close the log at once. Declared before `app`, it is
    // destroyed after it, so the log outlasts the engine.
    const FrameLogSession frameLog(options.frameLog);

    // Stays null without --script. Reading and parsing come before the engine starts, so a bad
    // script fails before a window opens.
    std::unique_ptr<engine::ScriptPlayer> script;
    if (!options.script.empty()) {
        std::string text;
        if (!engine::Assets::ReadText(options.script, text)) {
            std::fprintf(stderr, "cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        std::vector<engine::ScriptStep> steps;
        if (!engine::ScriptPlayer::Parse(text, steps, error)) {
            std::fprintf(stderr, "%s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
        script = std::make_unique<engine::ScriptPlayer>(std::move(steps));
    }

    // Has to come before the Root() check, which would otherwise judge the default folders instead
    // of the one asked for.
    if (!options.assets.empty()) engine::Assets::SetRoot(options.assets);
    if (engine::Assets::Root().empty()) {
        engine::Log::Error("The game's assets folder was not found (looked in " + LookedIn() +
                           "); name it with --assets DIR");
        return 1;
    }
    engine::Log::Info("Assets folder: " + engine::Assets::Root());

    MeboCore::Utils::SetEditorRun(options.editor);
    MeboCore::MoreGamesManager::SetCatalogueBaseOverride(options.catalogueUrl);
    engine::AppConfig config;
    config.headless = options.headless;
    config.width = options.width;
    config.height = options.height;
    config.dataDir = options.dataDir;
    config.assetsDir = options.assets;
    config.title = "Cupcake Bakery";
    // Kept apart from the value, since --seed 0 and no seed at all both give a seed of 0.
    config.seeded = options.seed.has_value();
    config.seed = options.seed.value_or(0);
    // With the fixed step, game time doesn't depend on the machine's speed: --quit-after 2 is
    // about 120 headless frames.
    config.fixedStep = options.headless ? 1.f / 60.f : 0.f;
    config.icon = "Art/Common/app_icon";
    // Below this the round buttons and the texts get too small to aim at or read.
    config.minWidth = 288, config.minHeight = 480;
    // Only the default size may shrink; a size from --size is kept as asked.
    config.fitDisplay = !options.sizeGiven;
    engine::App app;
    if (!app.Init(config)) return 1;

    const std::string first = options.scene.empty() ? engine::SceneManager::NameOfBuildIndex(0) : options.scene;
    if (!engine::SceneManager::LoadScene(first)) {
        // An unknown name is logged by the scene manager; start from the beginning instead.
        engine::SceneManager::LoadScene(0);
    }
    // Returning false ends the run. The quit checks come before the script, so no script step is
    // played once the run is due to end.
    app.Run([&] {
        // The small margin absorbs rounding in the summed frame times: 1.9999999995 already counts
        // as 2 and doesn't cost an extra frame.
        if (options.quitAfter && engine::Time::time() + 1e-9 >= *options.quitAfter) return false;
        // Scenes become active inside a frame, before it is drawn.
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        // `active` can be null, so it is tested before its name is read.
        if (!options.quitOnScene.empty() && active && active->name == options.quitOnScene) return false;
        if (script && !script->BeforeFrame(app)) return false;
        return true;
    });
    // Saved before Shutdown(), while the engine that drew the last frame is still up. A failed
    // save still shuts down in order before returning 1.
    if (!options.screenshot.empty() && !app.SaveScreenshot(options.screenshot)) {
        app.Shutdown();
        return 1;
    }
    app.Shutdown();
    return 0;
}
