// The two singleton patterns of the framework's managers.
//
// PersistentManager<T>: the first T created becomes T::instance and survives every scene
// change; a later one (its template placed in another scene too) destroys itself at once.
// Call Claim() first thing at creation and Release() on destruction.
//
// LazySingleton<T>: reading instance() finds a T among the loaded scenes or creates one on
// a new object named after T. On destruction and on application quit it calls
// onDestruction() (which stops the component's routines) and forgets the instance.
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace MeboCore {

template <class T>
class PersistentManager {
public:
    static inline T* instance = nullptr;

protected:
    // True when `self` is (now) the instance; otherwise its object is on its way out.
    static bool Claim(T* self) {
        if (!instance) {
            instance = self;
            engine::Object::DontDestroyOnLoad(self->object());
            return true;
        }
        if (instance == self) return true;
        engine::Object::Destroy(self->object());
        return false;
    }
    static void Release(T* self) {
        if (instance == self) instance = nullptr;
    }
};

template <class T>
class LazySingleton : public engine::Component {
public:
    static T* instance() {
        if (!instance_) instance_ = FindExisting();
        if (!instance_) {
            engine::Object* o = engine::Object::Create(std::string(T::kTypeName));
            instance_ = o->AddComponent<T>();
        }
        return instance_;
    }
    static bool IsDestroyed() { return instance_ == nullptr; }
    static bool HasInstance() { return !IsDestroyed(); }

protected:
    void OnDestroy() override {
        onDestruction();
        if (instance_ == this) instance_ = nullptr;
    }
    virtual void onDestruction() { StopAllRoutines(); }
    void OnApplicationQuit() final {
        onDestruction();
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static T* FindExisting() {
        auto search = [](engine::Scene* s) -> T* {
            for (engine::Object* r : s->GetRootObjects())
                if (T* t = r->GetComponentInChildren<T>(true); t && !r->IsPendingDestroy()) return t;
            return nullptr;
        };
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            if (T* t = search(engine::SceneManager::GetSceneAt(i))) return t;
        return search(engine::SceneManager::PersistentScene());
    }
    static inline T* instance_ = nullptr;
};

}  // namespace MeboCore
