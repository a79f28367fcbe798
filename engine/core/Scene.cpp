/*
 * Holds a scene's top-level objects and finds objects among them by name or by slash-separated
 * path.
 */
#include "engine/core/Scene.h"

namespace engine {

std::vector<Object*> Scene::GetRootObjects() const {
    std::vector<Object*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::AdoptRoot(std::unique_ptr<Object> root) {
    root->scene_ = this;
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

Object* Scene::FindRoot(std::string_view rootName) const {
    // An object waiting to be destroyed is passed over, so a live namesake is found.
    for (const auto& r : roots_)
        if (r->name == rootName && !r->IsPendingDestroy()) return r.get();
    return nullptr;
}

Object* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    // "A/B/C" looks up root "A", then asks it for "B/C"; without a slash the whole path is the
    // root's name.
    Object* top = FindRoot(path.substr(0, slash));
    if (!top || slash == std::string_view::npos) return top;
    return top->Find(path.substr(slash + 1));
}

}  // namespace engine
