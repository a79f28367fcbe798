/*
 * Drives components through their lifecycle and the phases of a frame. Each phase takes a fresh
 * list of components from the active objects of the scenes, then checks every one again just
 * before calling it, since earlier callbacks may have changed its state. Flags on the component
 * record which hooks have run, so activation and enabling can overlap without repeating a call.
 * Destroy requests wait in the queues here until FlushDestroyed, which runs the closing hooks and
 * then frees the objects.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct TimedDestroy {
    Ref<Object> object;
    double at;
};
// These are weak in use: an entry whose target is already gone reads as null and is skipped at the
// flush.
std::vector<Ref<Object>> g_pendingObjects;
std::vector<TimedDestroy> g_timedObjects;
std::vector<Ref<Component>> g_pendingComponents;

// An inactive or dying object cuts off its whole subtree. Disabled components are still listed, so
// callers that care must test for them.
void Collect(Object* o, std::vector<Component*>& out) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    for (const auto& c : o->components()) out.push_back(c.get());
    for (const auto& child : o->children()) Collect(child.get(), out);
}

// Every component of every live, active object, in scene and hierarchy order.
std::vector<Component*> LiveComponents() {
    std::vector<Component*> out;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (Object* r : SceneManager::GetSceneAt(i)->GetRootObjects()) Collect(r, out);
    for (Object* r : SceneManager::PersistentScene()->GetRootObjects()) Collect(r, out);
    return out;
}

// Tested right before each call, because the list was taken before the other components ran.
bool Runnable(const Component* c) {
    return c->enabled() && c->object()->activeInHierarchy() && !c->object()->IsPendingDestroy();
}

}  // namespace

bool World::IsLive(const Object* object) {
    const Scene* s = object ? object->scene() : nullptr;
    return s && (s->isLoaded() || s == SceneManager::PersistentScene());
}

void World::Activate(Object* o) {
    if (!o->activeInHierarchy() || o->IsPendingDestroy()) return;
    // Awake may add components or children; walk by index and re-check as we go.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            // Set before the call, so that an Awake which leads back here doesn't run a second
            // time.
            c->awoken_ = true;
            c->Awake();
        }
        // Awake may have switched the object off or destroyed it; the remaining components then
        // wait for the next activation.
        if (o->IsPendingDestroy() || !o->activeInHierarchy()) return;
        // Read after Awake, so a component that disables itself there gets no OnEnable.
        if (c->enabled_ && !c->onEnableCalled_) {
            c->onEnableCalled_ = true;
            c->OnEnable();
        }
        if (o->IsPendingDestroy() || !o->activeInHierarchy()) return;
    }
    // Hooks of one child may remove or move its siblings, so the walk uses a copy of the list and
    // skips a child that is gone or has another parent by its turn.
    std::vector<Ref<Object>> children;
    for (const auto& child : o->children_) children.emplace_back(child.get());
    for (auto& child : children)
        if (Object* ch = child.get(); ch && ch->parent_ == o && ch->activeSelf()) Activate(ch);
}

void World::Deactivate(Object* o) {
    for (const auto& c : o->components_) {
        c->StopAllRoutines();
        // Only a component that had its OnEnable gets OnDisable, which keeps the two in pairs;
        // routines stop either way.
        if (c->onEnableCalled_) {
            c->onEnableCalled_ = false;
            c->OnDisable();
        }
    }
    for (const auto& child : o->children_)
        if (child->activeSelf()) Deactivate(child.get());
}

void World::EnableComponent(Component* c) {
    Object* o = c->object_;
    if (!o || !IsLive(o) || !o->activeInHierarchy() || c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->onEnableCalled_) {
        c->onEnableCalled_ = true;
        c->OnEnable();
    }
}

void World::DisableComponent(Component* c) {
    if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
}

void World::Update() {
    // Start, before anyone's first Update; a component made by another's Start starts too.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        for (Component* c : LiveComponents()) {
            if (c->started_ || !c->awoken_ || !Runnable(c)) continue;
            c->started_ = true;
            any = true;
            c->Start();
        }
        if (!any) break;
    }
    // Taken once after the Starts: a component added during this loop has its first Update in a
    // later frame.
    const std::vector<Component*> all = LiveComponents();
    for (Component* c : all)
        if (c->started_ && Runnable(c)) c->Update();
    // The enabled flag is not tested here, so routines of a disabled component go on. They stop
    // when its object is deactivated or destroyed.
    for (Component* c : LiveComponents())
        if (c->HasRoutines() && c->object()->activeInHierarchy() && !c->destroyed_)
            c->TickRoutines(RoutinePhase::Update);
}

void World::LateUpdate() {
    for (Component* c : LiveComponents())
        if (c->started_ && Runnable(c)) c->LateUpdate();
}

void World::EndOfFrame() {
    for (Component* c : LiveComponents())
        if (c->HasRoutines() && c->object()->activeInHierarchy() && !c->destroyed_)
            c->TickRoutines(RoutinePhase::EndOfFrame);
}

void World::QueueDestroy(Object* object, double atTime) {
    // A negative time means the next flush. The object is marked at once and so drops out of the
    // phases, whereas one with a time keeps running until it is due.
    if (atTime < 0) {
        object->pendingDestroy_ = true;
        g_pendingObjects.emplace_back(object);
    } else {
        g_timedObjects.push_back({Ref<Object>(object), atTime});
    }
}

void World::QueueDestroy(Component* component) { g_pendingComponents.emplace_back(component); }

namespace {
void RunDestroyHooks(Object* o) {
    for (const auto& c : o->components()) {
        Component* comp = c.get();
        comp->StopAllRoutines();
        World::DisableComponent(comp);
    }
    for (const auto& child : o->children()) RunDestroyHooks(child.get());
}
}  // namespace

void World::DestroyNow(Object* o) {
    o->pendingDestroy_ = true;
    // The whole subtree gets its OnDisable calls before the first OnDestroy, so those hooks still
    // find every object in place.
    RunDestroyHooks(o);
    // OnDestroy for every awoken component of the subtree, parents first.
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        // Taking from the back visits a parent before its children, and the last child before the
        // first.
        Object* cur = stack.back();
        stack.pop_back();
        for (const auto& c : cur->components_) {
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            // A component that never awoke is marked too, but gets no OnDestroy.
            c->destroyed_ = true;
        }
        for (const auto& child : cur->children_) stack.push_back(child.get());
    }
    // Detaching hands over ownership, so the reset below deletes the object with its subtree; o
    // must not be used after it.
    std::unique_ptr<Object> owned = o->DetachFromOwner();
    owned.reset();
}

void World::DestroyComponentNow(Component* c) {
    Object* o = c->object_;
    c->StopAllRoutines();
    DisableComponent(c);
    if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
    }
    c->destroyed_ = true;
    // Comes last because dropping the entry gives up the component; c is not valid afterwards.
    std::erase_if(o->components_, [c](const auto& p) { return p.get() == c; });
}

void World::FlushDestroyed() {
    const double now = Time::time();
    for (auto it = g_timedObjects.begin(); it != g_timedObjects.end();) {
        if (!it->object) {
            it = g_timedObjects.erase(it);
        } else if (it->at <= now + 1e-6) {
            g_pendingObjects.push_back(it->object);
            it = g_timedObjects.erase(it);
        } else {
            ++it;
        }
    }
    // Destroy hooks may destroy more; keep going until nothing is left.
    for (int pass = 0; pass < 16 && (!g_pendingObjects.empty() || !g_pendingComponents.empty()); ++pass) {
        // The queue is emptied before any hook runs, so new requests land in a fresh list for the
        // next pass instead of growing the one being walked.
        auto components = std::move(g_pendingComponents);
        g_pendingComponents.clear();
        for (auto& c : components)
            if (Component* comp = c.get()) DestroyComponentNow(comp);
        auto objects = std::move(g_pendingObjects);
        g_pendingObjects.clear();
        for (auto& r : objects)
            if (Object* obj = r.get()) DestroyNow(obj);
    }
}

void World::ApplicationPause(bool paused) {
    for (Component* c : LiveComponents())
        if (Runnable(c)) c->OnApplicationPause(paused);
}

void World::ApplicationFocus(bool focused) {
    for (Component* c : LiveComponents())
        if (Runnable(c)) c->OnApplicationFocus(focused);
}

void World::LowMemory() {
    lowMemory.Raise();
    ResourceScope::DropUnheld();
}

void World::ApplicationQuit() {
    // Disabled components are told as well, unlike with pause and focus.
    for (Component* c : LiveComponents()) c->OnApplicationQuit();
}

}  // namespace engine
