/*
 * Implements the object tree, in which each attached object sits in exactly one owning list: its
 * parent's children or its scene's roots. A move takes the owning pointer out with DetachFromOwner
 * and puts it into another list, mostly through AttachTo. Operations that can change whether a
 * live object is active compare the state before and after, and tell World only once the tree is
 * in its new shape. Copies are built detached and have their references remapped before they are
 * attached.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() {
    // Children first, then components, so nothing outlives what it points up to.
    children_.clear();
    components_.clear();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// The object's own flag is stored in any case, but World hears of it only when the effective state
// changes. Under an inactive parent that state is false before and after, so the new flag shows
// only once the parent becomes active.
void Object::SetActive(bool active) {
    if (active_ == active) return;
    const bool wasActive = activeInHierarchy();
    active_ = active;
    const bool isActive = activeInHierarchy();
    if (!World::IsLive(this) || wasActive == isActive) return;
    if (isActive)
        World::Activate(this);
    else
        World::Deactivate(this);
}

Object* Object::GetChild(int index) const {
    return index >= 0 && index < int(children_.size()) ? children_[index].get() : nullptr;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Scene* Object::scene() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    // Only a root carries the scene pointer, so the climb has to come first; a child's own scene_
    // is null.
    return o->scene_;
}

// Takes the object out of its owning list and hands the ownership to the caller, who must keep the
// result or the object is deleted. Returns null when no list holds it, and then nothing has
// changed.
std::unique_ptr<Object> Object::DetachFromOwner() {
    std::vector<std::unique_ptr<Object>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    // Moved out before the erase, so that erase removes an empty pointer and not the object
    // itself.
    std::unique_ptr<Object> self = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    scene_ = nullptr;
    return self;
}

// Expects a detached object whose parent_ and scene_ are already null, since each branch sets only
// one of them. A negative index, such as the default, or one past the end appends; an index equal
// to the list's size is valid and does the same.
void Object::AttachTo(Object* newParent, std::unique_ptr<Object> self, int index) {
    if (newParent) {
        parent_ = newParent;
        auto& list = newParent->children_;
        if (index < 0 || index > int(list.size())) index = int(list.size());
        list.insert(list.begin() + index, std::move(self));
    } else {
        Scene* target = SceneManager::GetActiveScene();
        if (!target) target = SceneManager::PersistentScene();
        scene_ = target;
        auto& list = target->roots_;
        if (index < 0 || index > int(list.size())) index = int(list.size());
        list.insert(list.begin() + index, std::move(self));
    }
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    // A null parent matches the current one both for a root and for an object without an owner;
    // scene_ tells them apart, and only the root is already in place.
    if (newParent == parent_ && (newParent || scene_)) return;
    // The walk starts at the new parent itself, so making an object its own child is refused too.
    // A cycle would make the loops that climb parent_ run forever.
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("Cannot make [" + name + "] a child of its own descendant");
            return;
        }
    // Everything up to the detach is read from the old chain of parents, which is gone once
    // DetachFromOwner clears parent_.
    const bool wasLive = World::IsLive(this), wasActive = activeInHierarchy();
    const Vec3 worldPos = transform.position();
    // Turns about z and about y (a mirror at 180) add up along the chain of parents.
    auto chainSum = [](const Object* from, float Transform::*angle) {
        float sum = 0;
        for (const Object* o = from; o; o = o->parent_) sum += o->transform.*angle;
        return sum;
    };
    const float worldRot = chainSum(this, &Transform::localRotation);
    const float worldY = chainSum(this, &Transform::localEulerY);
    const Vec3 worldScale = transform.lossyScale();
    Scene* oldScene = scene();
    std::unique_ptr<Object> self = DetachFromOwner();
    if (!self) {
        // A detached object (being built): take ownership is the caller's business.
        return;
    }
    // An object moved to the top stays in the scene it came from; AttachTo would put it in the
    // active scene instead.
    if (!newParent && oldScene) {
        scene_ = oldScene;
        oldScene->roots_.push_back(std::move(self));
    } else {
        AttachTo(newParent, std::move(self));
    }
    if (worldPositionStays) {
        // The new chain's sum is taken off the old total. With a former total of 60 degrees and a
        // new parent chain adding up to 45, the local angle becomes 15.
        transform.localRotation = worldRot - chainSum(parent_, &Transform::localRotation);
        transform.localEulerY = worldY - chainSum(parent_, &Transform::localEulerY);
        const Vec3 ps = parent_ ? parent_->transform.lossyScale() : Vec3::One();
        // World scale 2 under a parent of scale 4 gives a local scale of 0.5. On an axis where the
        // parent's scale is 0 no quotient exists, so the world value is used as it is.
        transform.localScale = {ps.x ? worldScale.x / ps.x : worldScale.x, ps.y ? worldScale.y / ps.y : worldScale.y,
                                ps.z ? worldScale.z / ps.z : worldScale.z};
        transform.SetPosition(worldPos);
    }
    const bool isLive = World::IsLive(this), isActive = activeInHierarchy();
    if (wasLive && isLive && wasActive != isActive) {
        if (isActive)
            World::Activate(this);
        else
            World::Deactivate(this);
    } else if (!wasLive && isLive && isActive) {
        // An object that was not live before the move, such as one taken from a tree outside the
        // live world, is activated even if its active state did not change.
        World::Activate(this);
    }
}

// Returns 0 for an object without an owner as well, so 0 alone does not prove that it is first in
// a list.
int Object::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return int(i);
    return 0;
}

// The index is the final position, counted after the object has been taken out. Moving A to 2 in
// [A, B, C] leaves [B, C] and then inserts at 2, giving [B, C, A]. Values out of range are clamped
// to the ends.
void Object::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return;
    const int from = GetSiblingIndex();
    index = std::clamp(index, 0, int(list->size()) - 1);
    if (from == index) return;
    std::unique_ptr<Object> self = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(self));
}

void Object::SetAsLastSibling() {
    const auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (list) SetSiblingIndex(int(list->size()) - 1);
}

// Takes one name off the path per round: "A/B" looks for child A, then for B below it. An empty
// path returns this object. The first child with a matching name is followed without going back,
// so if two children are called A and only the second has a B, the result is null.
Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : current->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner is set before activation, so the component can reach its object from the first
    // call on.
    c->object_ = this;
    components_.push_back(std::move(component));
    if (World::IsLive(this) && activeInHierarchy()) World::Activate(this);
    return c;
}

bool Object::SendMessage(std::string_view operation) {
    bool handled = false;
    // Does not stop at the first component that handles the operation; each one gets it.
    for (const auto& c : components_)
        if (c->HandleMessage(operation)) handled = true;
    if (!handled) Log::Warning("No component of [" + name + "] handles the operation [" + std::string(operation) + "]");
    return handled;
}

Object* Object::Create(std::string n, Object* parent) {
    auto obj = std::make_unique<Object>(std::move(n));
    Object* raw = obj.get();
    // The object gets its owner before World is told, and raw stays valid because only the pointer
    // moves, not the object.
    raw->AttachTo(parent, std::move(obj));
    if (World::IsLive(raw) && raw->activeInHierarchy()) World::Activate(raw);
    return raw;
}

// Copies the tree parent first and records for each object and component which copy replaces it.
// References are not remapped here, because a component may point to something further on that has
// no copy yet. Components go straight into the list, not through AddComponent, so nothing is
// activated during the copy.
std::unique_ptr<Object> Object::CloneTree(const Object& src, CloneContext& ctx, std::vector<Object*>& made) {
    auto copy = std::make_unique<Object>(src.name);
    copy->tag = src.tag;
    copy->active_ = src.active_;
    copy->transform.CopyValuesFrom(src.transform);
    ctx.map[&src] = copy.get();
    made.push_back(copy.get());
    for (const auto& c : src.components_) {
        std::unique_ptr<Component> cc = c->CloneFields(ctx);
        cc->enabled_ = c->enabled_;
        cc->object_ = copy.get();
        ctx.map[c.get()] = cc.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : src.children_) {
        std::unique_ptr<Object> cc = CloneTree(*child, ctx, made);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

std::unique_ptr<Object> Object::Clone(const Object& original) {
    CloneContext ctx;
    std::vector<Object*> made;
    std::unique_ptr<Object> copy = CloneTree(original, ctx, made);
    // By now the map covers the whole tree, so references can be remapped in either direction,
    // from parent to child or back.
    for (Object* o : made)
        for (const auto& c : o->components_) c->RemapFields(ctx);
    return copy;
}

// Only links the child: World is not told, and the child must already be out of any earlier
// owner's list.
void Object::AdoptChild(std::unique_ptr<Object> child) {
    child->parent_ = this;
    child->scene_ = nullptr;
    children_.push_back(std::move(child));
}

Object* Object::Instantiate(const Object& original, Object* parent, bool worldPositionStays) {
    std::unique_ptr<Object> copy = Clone(original);
    Object* raw = copy.get();
    const Vec3 worldPos = original.transform.position();
    raw->AttachTo(parent, std::move(copy));
    // Only the position is restored; rotation and scale keep the local values copied from the
    // original. This comes before activation, so components start at the final place.
    if (worldPositionStays) raw->transform.SetPosition(worldPos);
    if (World::IsLive(raw) && raw->activeInHierarchy()) World::Activate(raw);
    return raw;
}

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    // A positive delay becomes a point in game time: 3 seconds asked for at time 12 gives 15. Zero
    // or a negative delay is passed as -1.
    World::QueueDestroy(object, delay > 0 ? Time::time() + delay : -1.0);
}

void Object::Destroy(Component* component) {
    if (component) World::QueueDestroy(component);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    Object* top = object->root();
    Scene* persistent = SceneManager::PersistentScene();
    if (top->scene_ == persistent) return;
    std::unique_ptr<Object> self = top->DetachFromOwner();
    if (!self) return;
    // Set after the detach, which finds the root's list through scene_ and then clears it.
    top->scene_ = persistent;
    persistent->roots_.push_back(std::move(self));
}

}  // namespace engine
