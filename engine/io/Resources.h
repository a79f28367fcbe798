// Resources by path under the assets folder, each loaded once and cached while something
// wants it (ResourceCache.h: an entry belongs to the scene load that last wanted it and
// goes after a scene change, unless something outside the caches still holds it): sprites
// (SVG rasterised at load through the raster cache, or PNG), sprite atlases, texts,
// templates and configuration records. Sprite settings sit beside the pictures in sprites.json:
//   { "atlas": "Folder/AtlasName", "exclude": ["background"],
//     "atlasCanvas": { "referenceResolution": [945, 2048], "matchWidthOrHeight": 1 },
//     "defaults": { "pivot": [0.5, 0.5], "pixelsPerUnit": 100 },
//     "sprites": { "name": { "pivot": [0.5, 0], "border": [l, b, r, t], "size": [w, h] } } }
// "atlasCanvas" names the canvas the atlas's frames are drawn on: they are rasterised at
// that canvas's scale on the current screen rather than at their own size. "canvas" does the
// same for every picture of the folder, atlas or not. A sprite with "coverScreen": true is
// drawn over the whole screen (a background that envelops it): it is rasterised at the
// smallest size that covers the current screen. Either keeps the sprite's size on screen, in
// fewer texture pixels where the screen shows it smaller than its own size.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources {
public:
    // A sprite; with a pixel scale other than 1 an SVG is rasterised at that multiple of its
    // size (rounded up) and keeps its size on screen through its pixels per unit. At 0, the
    // scale its settings give ("canvas", "coverScreen"), else 1.
    static SpritePtr LoadSprite(const std::string& path, float pixelScale = 0);
    // An atlas; its frames at `pixelScale`, or (0) at the scale its settings give.
    static SpriteAtlasPtr LoadAtlas(const std::string& path, float pixelScale = 0);
    static bool LoadText(const std::string& path, std::string& out);
    // The pictures of an atlas (their paths) and the scale its frames are drawn at; false when
    // `path` names no atlas. An atlas whose settings say "stream": true is left out of scene
    // prefetching: a SpriteStream decodes its frames as they come.
    static bool AtlasFrames(const std::string& path, std::vector<std::string>& members, float& scale);
    // A sprite in two steps and outside the caches, for pictures that come and go: decoded
    // on any thread (null when there is no such picture), then made a texture on the frame
    // thread (null, logged, when it did not decode).
    struct PreparedSprite;
    static std::shared_ptr<PreparedSprite> PrepareSprite(const std::string& path, float pixelScale);
    static SpritePtr FinishSprite(PreparedSprite& prepared);
    static Template LoadTemplate(const std::string& path) { return Template::Load(path); }
    // A configuration record (a type with Fields()) read from a JSON file; null, logged, when missing.
    template <class T>
    static std::shared_ptr<const T> LoadRecord(const std::string& path);
    // Decodes, on the calling thread, the pictures and atlases that a scene or template file
    // names, through the templates and files it names, and those of the templates in the
    // folders given to PrefetchWithEveryScene. The frame thread then only makes textures.
    static void PrefetchPictures(const Json& fileData);
    // Templates in this folder (windows that may open over any scene) are prefetched with every
    // scene, and at once, on a worker, for the scene already loaded. Main thread.
    static void PrefetchWithEveryScene(const std::string& folder);
    // Decodes on a worker the pictures and atlases at these paths (and those that files among
    // them name), for the scene load now running; the frame thread then makes their textures
    // within its upload budget. For pictures a scene only finds by name at run time.
    static void PrefetchInBackground(std::vector<std::string> paths);
    // Waits for those workers (tests and shutdown).
    static void WaitForPrefetch();
    // Sprites cached, and pictures decoded ahead that are not textures yet.
    // Frame thread, once a frame: makes textures of pictures decoded ahead for a scene that is
    // still loading, for about `budgetMs`, so that building the scene finds them ready and no
    // single frame uploads them all.
    static void UploadReady(double budgetMs);
    static size_t cachedPictureCount();
    static size_t readyPictureCount();
    static void Clear();
    // Pictures larger than this on a side are drawn smaller (0: no limit).
    static void SetMaxTextureSide(int pixels);

private:
    static std::shared_ptr<const void> FindRecord(std::type_index type, const std::string& path);
    static std::shared_ptr<const void> StoreRecord(std::type_index type, const std::string& path,
                                                   std::shared_ptr<const void> record);
};

template <class T>
std::shared_ptr<const T> Resources::LoadRecord(const std::string& path) {
    if (auto cached = FindRecord(typeid(T), path)) return std::static_pointer_cast<const T>(cached);
    Json data;
    std::string error;
    if (!scenefile::ReadJsonFile(Assets::Find(path, {".json"}), data, error)) {
        Log::Error("No record at path[" + path + "]: " + error);
        return nullptr;
    }
    auto record = std::make_shared<T>();
    LoadContext ctx;
    ctx.source = path;
    FieldIO<T>::Read(data, *record, ctx);
    ctx.RunFixups();
    return std::static_pointer_cast<const T>(StoreRecord(typeid(T), path, std::move(record)));
}

// A field that names a configuration record file.
template <class T>
    requires fields::Record<T>
struct FieldIO<std::shared_ptr<const T>> {
    static void Read(const Json& j, std::shared_ptr<const T>& value, LoadContext& context) {
        value = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) return fields::ReportBadField(context, "a record path", j);
        value = Resources::LoadRecord<T>(j.get<std::string>());
    }
    static void Remap(std::shared_ptr<const T>&, CloneContext&) {}
    static void Write(Json& out, const std::shared_ptr<const T>& value) { out = value ? "record" : nullptr; }
};

}  // namespace engine
