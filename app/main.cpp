// The game's entry: reads the command line, opens the window and runs the frame loop
// from the first scene (or the one asked for) until the player quits.
#include <cstdio>
#include <memory>

#include "app/Options.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/testing/Script.h"
#include "frame/Utils.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (!options.log.empty() && !engine::Log::SetFile(options.log))
        std::fprintf(stderr, "cannot write the log file %s\n", options.log.c_str());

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

    MeboCore::Utils::SetEditorRun(options.editor);
    engine::AppConfig config;
    config.headless = options.headless;
    config.width = options.width;
    config.height = options.height;
    config.dataDir = options.dataDir;
    config.title = "Cupcake Bakery";
    config.seeded = options.seed.has_value();
    config.seed = options.seed.value_or(0);
    config.fixedStep = options.headless ? 1.f / 60.f : 0.f;
    engine::App app;
    if (!app.Init(config)) return 1;

    const std::string first = options.scene.empty() ? engine::SceneManager::NameOfBuildIndex(0) : options.scene;
    if (!engine::SceneManager::LoadScene(first)) {
        // An unknown name is logged by the scene manager; start from the beginning instead.
        engine::SceneManager::LoadScene(0);
    }
    app.Run([&] {
        if (options.quitAfter && engine::Time::time() + 1e-9 >= *options.quitAfter) return false;
        if (script && !script->BeforeFrame(app)) return false;
        return true;
    });
    if (!options.screenshot.empty() && !app.SaveScreenshot(options.screenshot)) {
        app.Shutdown();
        return 1;
    }
    app.Shutdown();
    return 0;
}
