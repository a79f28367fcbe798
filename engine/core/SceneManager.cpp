/*
 * Keeps the loaded scenes and works through a queue of load and unload requests. LoadSceneAsync
 * starts ReadScene on a worker thread and queues a Request; Process, called by the frame loop,
 * takes the front request and either hands its parsed file to Activate, which builds the objects,
 * or passes the scene to UnloadNow. The queue and scene lists have no lock, so the worker is given
 * copies and reports back only through the progress value and its future. Whatever changes the
 * loaded scenes or the active one calls PublishLoads afterwards, so that the resource caches know
 * what is in use.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <optional>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct ParsedScene {
    bool ok = false;
    std::string error;
    Json data;
};

// Besides the flag, an unload fills in only the name and `op`: its `progress` is null and its
// `work` is not valid, so check `unload` before using either.
struct Request {
    std::string name;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    uint64_t load = 0;  // what the scene's resources belong to
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<std::atomic<float>> progress;
    std::future<ParsedScene> work;
    std::optional<ParsedScene> parsed;  // taken from `work` once it is ready
};

std::vector<std::string> g_buildList;
std::vector<std::string> g_byNameOnly;  // scenes with a file but no place in the build order
std::vector<std::unique_ptr<Scene>> g_scenes;
std::unordered_map<const Scene*, uint64_t> g_loadOf;  // the load that made each loaded scene
Scene* g_active = nullptr;
std::deque<Request> g_requests;
std::function<void(const Json&)> g_prefetch;
bool g_waitForLoads = false;

Scene& Persistent() {
    // Kept out of g_scenes, so a Single load passes it by. Nothing here marks it loaded, which is
    // why the code that must tell it apart compares addresses.
    static Scene* s = [] {
        auto* scene = new Scene();  // lives for the whole run
        scene->name = "DontDestroyOnLoad";
        return scene;
    }();
    return *s;
}

std::string ScenePath(const std::string& name) {
    return Assets::Find("Scenes/" + name, {".json"});
}

// With the build list Home, Game: index 1 and the name Game both give Game and 1, while index 2 is
// an error. A name found only in g_byNameOnly passes with index -1. The outputs may be written
// even when the result is false.
bool Resolve(const SceneId& id, std::string& name, int& index) {
    if (const int* i = std::get_if<int>(&id)) {
        name = SceneManager::NameOfBuildIndex(*i);
        index = *i;
        if (name.empty()) {
            Log::Error("Cannot load scene with build index " + std::to_string(*i) + ": the build list has " +
                       std::to_string(g_buildList.size()) + " scenes");
            return false;
        }
        return true;
    }
    name = std::get<std::string>(id);
    index = SceneManager::BuildIndexOf(name);
    if (index < 0 && SceneManager::IsLoadableByName(name)) return true;
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    return true;
}

// Tells the resource caches which scene loads are still on screen.
void PublishLoads() {
    std::vector<uint64_t> loads;
    for (const auto& s : g_scenes) loads.push_back(g_loadOf[s.get()]);
    ResourceScope::SetLoaded(std::move(loads), g_active ? g_loadOf[g_active] : 0);
}

// Runs on the worker thread. Progress reaches 0.5 after the file and 0.9 after the pictures, even
// when reading failed; MarkDone sets the final 1.
ParsedScene ReadScene(const std::string& path, std::shared_ptr<std::atomic<float>> progress,
                      std::function<void(const Json&)> prefetch, uint64_t load) {
    ResourceScope::Enter scope(load);
    ParsedScene out;
    out.ok = scenefile::ReadJsonFile(path, out.data, out.error);
    // A missing "objects" is accepted and gives an empty scene. Another kind is refused here, so
    // Activate can loop over the list without checking it.
    if (out.ok && (!out.data.is_object() || (out.data.contains("objects") && !out.data["objects"].is_array()))) {
        out.ok = false;
        out.error = "[" + path + "] is not a scene: a scene is an object with a list \"objects\", and this is " +
                    DescribeJson(out.data);
    }
    progress->store(0.5f);
    try {
        if (out.ok && prefetch) prefetch(out.data);
    } catch (const std::exception& e) {
        Log::Error(std::string("Pictures of [") + path + "] couldn't be prepared: " + e.what());
    }
    progress->store(0.9f);
    return out;
}

void UnloadNow(Scene* scene) {
    auto it = std::find_if(g_scenes.begin(), g_scenes.end(), [scene](const auto& p) { return p.get() == scene; });
    if (it == g_scenes.end()) return;
    // Out of the list first, so lookups made while the objects are destroyed no longer find the
    // scene. `owned` keeps the Scene alive through sceneUnloaded, so a handler's pointer is good
    // only during the call.
    std::unique_ptr<Scene> owned = std::move(*it);
    g_scenes.erase(it);
    for (Object* r : owned->GetRootObjects()) World::DestroyNow(r);
    owned->MarkLoaded(false);
    g_loadOf.erase(owned.get());
    if (g_active == scene) g_active = g_scenes.empty() ? nullptr : g_scenes.front().get();
    PublishLoads();
    SceneManager::sceneUnloaded.Raise(owned.get());
}

void Activate(Request& r, ParsedScene parsed) {
    // Comes before the failure check, so that a held load that fails does not leave its hold
    // behind.
    ResourceScope::HoldUploads(r.load, false);
    if (!parsed.ok) {
        Log::Error("Scene '" + r.name + "' couldn't be loaded: " + parsed.error);
        r.op->MarkFailed();
        return;
    }
    if (r.mode == LoadSceneMode::Single) {
        while (!g_scenes.empty()) UnloadNow(g_scenes.back().get());
        // What the old scenes alone held goes before the new scene makes its textures; what the
        // new one names was claimed for it while its file was read.
        ResourceScope::SetLoaded({r.load}, r.load);
        ResourceScope::ReleaseUnused();
    }
    ResourceScope::Enter scope(r.load);
    auto scene = std::make_unique<Scene>();
    scene->name = r.name;
    scene->buildIndex = r.buildIndex;
    Scene* raw = scene.get();
    LoadContext ctx;
    ctx.source = ScenePath(r.name);
    static const Json kNoObjects = Json::array();
    const auto listed = parsed.data.find("objects");
    const Json& objects = listed != parsed.data.end() ? *listed : kNoObjects;
    for (const Json& spec : objects) {
        std::unique_ptr<Object> obj = scenefile::BuildObject(spec, ctx);
        if (!obj) continue;
        ctx.roots.push_back(obj.get());
        raw->AdoptRoot(std::move(obj));
    }
    // Runs once all the roots exist, so a reference can reach an object listed later in the file.
    ctx.RunFixups();
    raw->MarkLoaded(true);
    // Must be set before PublishLoads, whose [] lookup would otherwise enter load 0 for this
    // scene.
    g_loadOf[raw] = r.load;
    g_scenes.push_back(std::move(scene));
    // Null after a Single load, since unloading the last scene cleared g_active; handlers then get
    // null as the previous scene.
    Scene* previous = g_active;
    if (r.mode == LoadSceneMode::Single || !g_active) g_active = raw;
    PublishLoads();
    if (g_active != previous) SceneManager::activeSceneChanged.Raise(previous, g_active);
    // GetRootObjects returns a separate list, so roots added during activation neither disturb
    // this loop nor are visited by it.
    for (Object* root : raw->GetRootObjects())
        if (root->activeSelf()) World::Activate(root);
    Log::Info("Scene loaded: " + raw->name + " (build index " + std::to_string(raw->buildIndex) + ")");
    SceneManager::sceneLoaded.Raise(raw, r.mode);
    // The old scene's objects are gone: what only the caches still hold goes with them.
    if (r.mode == LoadSceneMode::Single) ResourceScope::ReleaseUnused();
    r.op->MarkDone();
}

}  // namespace

// Allowing only sets the flag: the hold on uploads stays until Activate or Shutdown lifts it.
void AsyncOperation::SetAllowSceneActivation(bool allow) {
    allowActivation_ = allow;
    if (!allow) ResourceScope::HoldUploads(load_, true);
}

bool SceneManager::LoadBuildList() {
    // A game has tens of scenes; a list of more than this is a mistake, not a game.
    static constexpr size_t kMaxScenes = 1024;
    Json data;
    std::string error;
    const std::string file = Assets::Find("Scenes/BuildList", {".json"});
    if (!scenefile::ReadJsonFile(file, data, error)) {
        Log::Error("The scene build list couldn't be read: " + error);
        return false;
    }
    if (!data.is_object() || !data.contains("scenes") || !data["scenes"].is_array()) {
        Log::Error("The scene build list should be an object with a list \"scenes\" but is " + DescribeJson(data));
        return false;
    }
    // Both lists are checked before either is stored, so a refused file leaves the current lists
    // as they were.
    for (const char* list : {"scenes", "byNameOnly"}) {
        if (auto names = data.find(list); names != data.end() && names->size() > kMaxScenes) {
            Log::Error("The scene build list [" + file + "] names " + std::to_string(names->size()) + " scenes in \"" +
                       list + "\", more than the " + std::to_string(kMaxScenes) + " a game may have");
            return false;
        }
    }
    std::vector<std::string> names;
    for (const Json& n : data["scenes"]) {
        // A skipped entry takes no index: ["Home", 5, "Game"] gives Home 0 and Game 1.
        if (n.is_string())
            names.push_back(n.get<std::string>());
        else
            Log::Error("A scene name in the build list should be a text but is " + DescribeJson(n));
    }
    SetBuildList(std::move(names));
    std::vector<std::string> byName;
    if (data.contains("byNameOnly") && data["byNameOnly"].is_array())
        for (const Json& n : data["byNameOnly"])
            if (n.is_string()) byName.push_back(n.get<std::string>());
    SetByNameOnly(std::move(byName));
    return true;
}

void SceneManager::SetByNameOnly(std::vector<std::string> names) { g_byNameOnly = std::move(names); }
bool SceneManager::IsLoadableByName(const std::string& name) {
    return BuildIndexOf(name) >= 0 || std::find(g_byNameOnly.begin(), g_byNameOnly.end(), name) != g_byNameOnly.end();
}

void SceneManager::SetBuildList(std::vector<std::string> names) { g_buildList = std::move(names); }
int SceneManager::sceneCountInBuildSettings() { return int(g_buildList.size()); }
std::string SceneManager::NameOfBuildIndex(int index) {
    return index >= 0 && index < int(g_buildList.size()) ? g_buildList[index] : std::string();
}
int SceneManager::BuildIndexOf(const std::string& name) {
    auto it = std::find(g_buildList.begin(), g_buildList.end(), name);
    return it == g_buildList.end() ? -1 : int(it - g_buildList.begin());
}

Scene* SceneManager::GetActiveScene() { return g_active; }
bool SceneManager::SetActiveScene(Scene* scene) {
    // UnloadNow clears the loaded flag before raising sceneUnloaded, so a handler cannot make the
    // leaving scene active again.
    if (!scene || !scene->isLoaded() || scene == &Persistent()) return false;
    Scene* previous = g_active;
    g_active = scene;
    PublishLoads();
    if (previous != scene) activeSceneChanged.Raise(previous, scene);
    return true;
}
// A scene added twice is in the list twice; the one loaded first is found, and so unloaded first.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : g_scenes)
        if (s->name == name) return s.get();
    return nullptr;
}
int SceneManager::sceneCount() { return int(g_scenes.size()); }
Scene* SceneManager::GetSceneAt(int index) {
    return index >= 0 && index < int(g_scenes.size()) ? g_scenes[index].get() : nullptr;
}
Scene* SceneManager::PersistentScene() { return &Persistent(); }

bool SceneManager::MoveObjectToScene(Object* object, Scene* scene) {
    if (!object || object->parent() || !scene || (!scene->isLoaded() && scene != &Persistent())) return false;
    if (object->scene() == scene) return true;
    std::unique_ptr<Object> self = object->DetachFromOwner();
    if (!self) return false;
    scene->AdoptRoot(std::move(self));
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const SceneId& id, LoadSceneMode mode) {
    Request r;
    if (!Resolve(id, r.name, r.buildIndex)) return nullptr;
    r.mode = mode;
    r.load = ResourceScope::NewLoad();
    r.op = std::make_shared<AsyncOperation>(r.load);
    r.progress = std::make_shared<std::atomic<float>>(0.f);
    // The worker gets its own copy of the path and the hook. A missing file is not noticed here:
    // the caller still gets an operation, which fails later in Process.
    r.work = std::async(std::launch::async, ReadScene, ScenePath(r.name), r.progress, g_prefetch, r.load);
    auto op = r.op;
    g_requests.push_back(std::move(r));
    return op;
}

bool SceneManager::LoadScene(const SceneId& id, LoadSceneMode mode) { return LoadSceneAsync(id, mode) != nullptr; }

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!GetSceneByName(name)) {
        Log::Error("Scene '" + name + "' couldn't be unloaded because it is not loaded");
        return nullptr;
    }
    Request r;
    r.name = name;
    r.unload = true;
    r.op = std::make_shared<AsyncOperation>();
    auto op = r.op;
    g_requests.push_back(std::move(r));
    return op;
}

// Unloads and held loads count too, and so does the request whose events are being raised, since
// Process removes it only afterwards.
bool SceneManager::IsLoading() { return !g_requests.empty(); }
void SceneManager::SetWaitForLoads(bool wait) { g_waitForLoads = wait; }

void SceneManager::Process() {
    // Requests finish in the order they were made.
    while (!g_requests.empty()) {
        // Adding at the back of a deque keeps references to its elements valid, so event handlers
        // may request more loads while `r` is in use.
        Request& r = g_requests.front();
        if (r.unload) {
            // Looked up again because an earlier request, such as a Single load, may have removed
            // the scene; the unload then just counts as done.
            if (Scene* s = GetSceneByName(r.name)) {
                UnloadNow(s);
                ResourceScope::ReleaseUnused();
            }
            r.op->MarkDone();
        } else {
            r.op->SetProgress(r.progress->load());
            if (!r.parsed) {
                if (g_waitForLoads) r.work.wait();
                // The request stays at the front, so a later load waits even if its file is ready
                // first.
                if (r.work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
                // A future gives its result only once, so the result is kept in the request for as
                // long as the load is held.
                r.parsed = r.work.get();
            }
            // A held load waits to be built; one whose file could not be read fails at once.
            if (r.parsed->ok && !r.op->allowSceneActivation()) {
                r.op->MarkReady();
                return;
            }
            Activate(r, std::move(*r.parsed));
        }
        g_requests.pop_front();
    }
}

void SceneManager::FinishPendingLoads() {
    while (!g_requests.empty()) {
        Request& r = g_requests.front();
        if (!r.unload && r.work.valid()) r.work.wait();
        // A held load would keep this loop going forever, so one last pass is made, which marks it
        // ready if its file was read, and the function returns.
        if (!r.unload && !r.op->allowSceneActivation()) return Process();
        Process();
    }
}

// Each load copies the hook when requested, so a change reaches only later loads. Several loads
// may be reading at once, so the hook must cope with running on more than one thread.
void SceneManager::SetPrefetchHook(std::function<void(const Json&)> hook) { g_prefetch = std::move(hook); }

void SceneManager::Shutdown() {
    // The workers must have ended before the scenes and their resources are taken down.
    for (auto& r : g_requests)
        if (r.work.valid()) r.work.wait();
    for (auto& r : g_requests) ResourceScope::HoldUploads(r.load, false);
    g_requests.clear();
    while (!g_scenes.empty()) UnloadNow(g_scenes.back().get());
    for (Object* r : Persistent().GetRootObjects()) World::DestroyNow(r);
    g_active = nullptr;
}

}  // namespace engine
