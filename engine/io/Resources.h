// Resources by path under the assets folder, each loaded once and cached:
// sprites (SVG rasterised at load, or PNG), sprite atlases, texts, templates and
// configuration records. Sprite settings sit beside the pictures in sprites.json:
//   { "atlas": "Folder/AtlasName", "exclude": ["background"],
//     "defaults": { "pivot": [0.5, 0.5], "pixelsPerUnit": 100 },
//     "sprites": { "name": { "pivot": [0.5, 0], "border": [l, b, r, t], "size": [w, h] } } }
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources {
public:
    static SpritePtr LoadSprite(const std::string& path);
    static SpriteAtlasPtr LoadAtlas(const std::string& path);
    static bool LoadText(const std::string& path, std::string& out);
    static Template LoadTemplate(const std::string& path) { return Template::Load(path); }
    // A configuration record (a type with Fields()) read from a JSON file; null, logged, when missing.
    template <class T>
    static std::shared_ptr<const T> LoadRecord(const std::string& path);
    // Decodes the pictures that a scene or template file names, on the calling thread.
    static void PrefetchPictures(const Json& fileData);
    static void Clear();
    // Pictures larger than this on a side are drawn smaller (0: no limit).
    static void SetMaxTextureSide(int pixels);

private:
    static std::shared_ptr<const void> FindRecord(std::type_index type, const std::string& path);
    static void StoreRecord(std::type_index type, const std::string& path, std::shared_ptr<const void> record);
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
    StoreRecord(typeid(T), path, record);
    return record;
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
