// Objects: a name, a tag, an active flag, a transform, components and child objects.
// An object is owned by its parent, or by its scene when it is a root; everyone else
// holds Ref<Object>. Destroy() takes effect at the end of the frame.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
struct CloneContext;

class Object : public Trackable {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{this};

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Object* GetChild(int index) const;
    // Moves this object under `newParent` (or to the top of its scene when null). With
    // `worldPositionStays` the object keeps its place on screen.
    void SetParent(Object* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // A descendant by path of child names, "A/B/C".
    Object* Find(std::string_view path) const;
    Object* root();

    Scene* scene() const;  // the scene it lives in; null for a template or a detached object
    bool IsPendingDestroy() const { return pendingDestroy_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls HandleMessage(operation) on every component; false (and a warning) when none took it.
    bool SendMessage(std::string_view operation);

    // Creates an empty object at the top of the active scene.
    static Object* Create(std::string name = "Object", Object* parent = nullptr);
    // Deep copy of `original` (a template or a live object) with references inside the copy
    // remapped to the copy; placed under `parent`, or at the top of the active scene.
    static Object* Instantiate(const Object& original, Object* parent = nullptr, bool worldPositionStays = false);
    // A detached deep copy (not in any scene), references inside remapped; for builders of templates.
    static std::unique_ptr<Object> Clone(const Object& original);
    // Engine internals: puts a detached object under this one while a tree is being built.
    void AdoptChild(std::unique_ptr<Object> child);
    // Removes the object (with its children) at the end of this frame, or after `delay` seconds.
    static void Destroy(Object* object, float delay = 0);
    static void Destroy(Component* component);
    // Keeps a top-level object (or the top of its hierarchy) alive across scene replacement.
    static void DontDestroyOnLoad(Object* object);

private:
    friend class Scene;
    friend class World;
    friend class SceneManager;
    friend class Component;
    std::unique_ptr<Object> DetachFromOwner();
    void AttachTo(Object* newParent, std::unique_ptr<Object> self, int index = -1);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    static std::unique_ptr<Object> CloneTree(const Object& src, CloneContext& ctx, std::vector<Object*>& made);

    bool active_ = true;
    bool pendingDestroy_ = false;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Object::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* Object::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !active_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (const auto& child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
