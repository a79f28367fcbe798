// Scenes by name or build index: the build list is one file (assets/Scenes/BuildList.json),
// each scene one file (assets/Scenes/NAME.json). A background load reads and parses the
// file and decodes its pictures on a worker thread; the frame loop then creates the
// scene's objects on the main thread, runs their Awake and OnEnable, raises sceneLoaded,
// and only then reports the operation done. Resources loaded for a scene belong to its
// load; once a Single load or an unload is done, the caches let go of what belongs to no
// loaded scene and nothing else holds (engine/core/ResourceCache.h). A Single load also
// does so as soon as the scenes it replaces are gone, before it builds its own.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Scene.h"
#include <nlohmann/json_fwd.hpp>

namespace engine {

// JSON with the members of each object in file order, found by key through an index.
using Json = nlohmann::basic_json<OrderedMap>;
enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // False holds a load before its scene is built: once its file is read and its pictures are
    // decoded, readyToActivate() turns true and the load waits until this is set back to true.
    // The pictures of a load that was held become textures only as its scene is built, after
    // the scenes it replaces have gone: what was let go of while it waited (an old screen) and
    // the new pictures are never on the device together.
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow);
    bool readyToActivate() const { return ready_; }
    // True once done when the scene could not be loaded (its file missing, unreadable or not a
    // scene): nothing was replaced or added. Such a load is done as soon as its file has been
    // read, held or not, since there is nothing to build.
    bool failed() const { return failed_; }

    // Engine internals.
    explicit AsyncOperation(uint64_t load = 0) : load_(load) {}
    void SetProgress(float p) { progress_ = p; }
    void MarkReady() { ready_ = true; }
    void MarkDone() {
        progress_ = 1;
        ready_ = done_ = true;
    }
    void MarkFailed() {
        failed_ = true;
        MarkDone();
    }

private:
    uint64_t load_;
    float progress_ = 0;
    bool done_ = false, ready_ = false, failed_ = false, allowActivation_ = true;
};

using SceneId = std::variant<int, std::string>;

class SceneManager {
public:
    static bool LoadBuildList();  // from assets/Scenes/BuildList.json
    static void SetBuildList(std::vector<std::string> names);
    static int sceneCountInBuildSettings();
    static std::string NameOfBuildIndex(int index);  // "" when out of range
    static int BuildIndexOf(const std::string& name);  // -1 when absent
    // Scenes loaded by name only (the build list's "byNameOnly"), typically additively over
    // another: they have build index -1, so no move by build index ever lands on them.
    static void SetByNameOnly(std::vector<std::string> names);
    static bool IsLoadableByName(const std::string& name);  // in the build list or by name only

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The scene that holds objects kept across scene replacement.
    static Scene* PersistentScene();
    // Moves a top-level object, with its children, into a loaded scene or the persistent one
    // (back out of the persistent scene, say); false when the object is not top-level or the
    // scene is neither.
    static bool MoveObjectToScene(Object* object, Scene* scene);

    // Replaces (Single) or adds to (Additive) the loaded scenes at the start of the next frame.
    // Returns false, with a log line, when the scene is neither in the build list nor by name only.
    static bool LoadScene(const SceneId& scene, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads in the background; null, with a log line, when the scene is not in the build list.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const SceneId& scene,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static bool IsLoading();
    // With a fixed time step (tests, headless runs) a frame waits for the loading thread, so a
    // load takes the same game time however fast the machine is.
    static void SetWaitForLoads(bool wait);

    static inline Event<Scene*, LoadSceneMode> sceneLoaded;
    static inline Event<Scene*> sceneUnloaded;
    static inline Event<Scene*, Scene*> activeSceneChanged;

    // Called by the frame loop once per frame: finishes loads and unloads that are ready.
    static void Process();
    // Blocks until every pending load is done, or held (tests and start-up only).
    static void FinishPendingLoads();
    // Unloads everything, the persistent scene included (end of the run).
    static void Shutdown();
    // Runs on the loading thread with the parsed scene file, to decode its pictures early.
    static void SetPrefetchHook(std::function<void(const Json&)> hook);
};

}  // namespace engine
