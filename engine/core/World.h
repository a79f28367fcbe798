// The per-frame phases over every live object (the loaded scenes and the persistent scene),
// and the object lifecycle behind activation and destruction.
#pragma once
#include "engine/core/Event.h"

namespace engine {

class Object;
class Component;

class World {
public:
    // Start for components that have not started, then Update, then routines.
    static void Update();
    static void LateUpdate();
    // Routines waiting for the end of the frame, after drawing.
    static void EndOfFrame();
    // Pending and due delayed destroys.
    static void FlushDestroyed();
    static void ApplicationPause(bool paused);
    static void ApplicationFocus(bool focused);
    static void ApplicationQuit();
    // The system is short of memory: raises lowMemory, then drops every resource nothing holds.
    static void LowMemory();
    // Listeners drop what they can rebuild (decoded pictures, caches) before the resources go.
    static inline Event<> lowMemory;

    // Lifecycle plumbing used by Object, Component and SceneManager.
    static bool IsLive(const Object* object);
    static void Activate(Object* object);    // Awake and OnEnable through a subtree that became active
    static void Deactivate(Object* object);  // OnDisable through a subtree that became inactive
    static void EnableComponent(Component* component);
    static void DisableComponent(Component* component);
    static void DestroyNow(Object* object);  // OnDisable/OnDestroy, then delete
    static void QueueDestroy(Object* object, double atTime);
    static void QueueDestroy(Component* component);
    static void DestroyComponentNow(Component* component);
};

}  // namespace engine
