// Object templates: object trees kept as data, loaded once from a template file and
// copied with Object::Instantiate. A template's objects never run; only copies do.
//
// File format (comments allowed):
//   { "name": "Panel", "tag": "Untagged", "active": true,
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//               "anchoredPosition": [0,0], "sizeDelta": [0,0] },      // or "position": [x,y,z]
//     "scale": [1,1,1], "rotation": 0,        // degrees about z, or [x, y, z] (Transform.h)
//     "components": [ { "type": "Image", "sprite": "Art/Home/background", "enabled": true } ],
//     "children": [ ... ],
//     "template": "Prefabs/Button" }   // start from another template, then apply what is given;
//                                      // a child entry naming one of its children changes it
// A scene file is { "objects": [ ...object... ] }.
//
// A Template shares ownership of its objects with the template cache (ResourceCache.h), so
// one kept by an object that survives scene changes stays valid after the cache lets go.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

class Template {
public:
    Template() = default;
    Template(std::shared_ptr<const Object> root, std::string path) : root_(std::move(root)), path_(std::move(path)) {}
    const Object* root() const { return root_.get(); }
    const std::string& path() const { return path_; }
    explicit operator bool() const { return root_ != nullptr; }
    bool operator==(const Template& other) const { return root_ == other.root_; }

    // How many templates may be building at once, each starting from or holding the next (the
    // game's own go three deep). A deeper one is logged and left out, as one that includes
    // itself is, so the deepest chain allowed, each file nested as deep as JSON allows, stays
    // well inside a thread's stack.
    static constexpr int kMaxNesting = 32;

    // The template at this resource path (cached); empty, with a log line, when there is none.
    static Template Load(const std::string& path);
    // When the template at this path is cached, it now belongs to the current load, as Load
    // would make it, without building it; false when it is not cached.
    static bool Claim(const std::string& path);
    static void ClearCache();
    static size_t cachedCount();

private:
    std::shared_ptr<const Object> root_;
    std::string path_;
};

namespace scenefile {
// Builds one object tree from its description; references resolve when `context` runs its fixups.
std::unique_ptr<Object> BuildObject(const Json& spec, LoadContext& context);
// Applies an entry's name, rectangle, components and children to an existing object.
void ApplySpec(Object& target, const Json& spec, LoadContext& context);
// Reads a JSON file (comments allowed). False, with a log line, when missing or malformed.
bool ReadJsonFile(const std::string& fullPath, Json& out, std::string& error);
}  // namespace scenefile

template <>
struct FieldIO<Template> {
    static void Read(const Json& j, Template& value, LoadContext& context);
    static void Remap(Template&, CloneContext&) {}
    static void Write(Json& out, const Template& value) {
        out = value ? Json(value.path()) : Json(nullptr);
    }
};

}  // namespace engine
