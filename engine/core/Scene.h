// A scene: a named set of top-level objects, built from a scene file.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    bool isLoaded() const { return loaded_; }
    std::vector<Object*> GetRootObjects() const;
    int rootCount() const { return int(roots_.size()); }
    // The first top-level object with this name.
    Object* FindRoot(std::string_view rootName) const;
    // "Root/Child/Grandchild".
    Object* Find(std::string_view path) const;

    // Engine internals: used while a scene file is being turned into a scene.
    void AdoptRoot(std::unique_ptr<Object> root);
    void MarkLoaded(bool loaded) { loaded_ = loaded; }

private:
    friend class Object;
    friend class SceneManager;
    friend class World;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
