// Caches of loaded resources, and when their entries go.
//
// Every entry is a shared_ptr tagged with the scene load that last wanted it: the load in
// progress on the thread that asked (the loading thread while it prepares a scene, the
// frame thread while it builds one), else the active scene's load. The caches drop an
// entry only when they are its sole holder:
//   - when a scene change has finished (the old scene's objects are gone), every such
//     entry that belongs to no loaded scene goes (ReleaseUnused); a Single load does this
//     also before it builds its scene, once the scenes it replaces are gone (the new scene's
//     load counting as loaded), so that what only they held makes room for its textures;
//   - on the low-memory notice every such entry goes, whatever it belongs to (DropUnheld).
// So an object that survives scene changes keeps what it holds, and a resource loaded
// again after it went is simply loaded anew. Any thread; values are destroyed outside the
// caches' locks.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ResourceScope {
public:
    // The scene load that what is loaded now on this thread belongs to (0: none).
    static uint64_t Current();
    // While alive, loads on this thread belong to `load`.
    class Enter {
    public:
        explicit Enter(uint64_t load);
        ~Enter();
        Enter(const Enter&) = delete;
        Enter& operator=(const Enter&) = delete;

    private:
        uint64_t outer_;
    };
    // The loads of the scenes that are loaded, and the active one's (the scene manager's).
    static void SetLoaded(std::vector<uint64_t> loads, uint64_t active);
    static bool IsLoaded(uint64_t load);
    static uint64_t NewLoad();
    // While held, pictures decoded ahead for `load` are not made textures ahead of its build
    // (a scene load whose activation is held; the scene manager lets go when it builds).
    static void HoldUploads(uint64_t load, bool held);
    static bool UploadsHeld(uint64_t load);

    // Entries only a cache holds and of no loaded scene go; returns how many went.
    static size_t ReleaseUnused();
    // Entries only a cache holds go; returns how many went.
    static size_t DropUnheld();
};

class ResourceCacheBase {
public:
    ResourceCacheBase();
    virtual ~ResourceCacheBase();
    ResourceCacheBase(const ResourceCacheBase&) = delete;
    ResourceCacheBase& operator=(const ResourceCacheBase&) = delete;
    // Drops entries only the cache holds (of no loaded scene, unless `all`); how many went.
    virtual size_t Release(bool all) = 0;
};

template <class T>
class ResourceCache final : public ResourceCacheBase {
public:
    using Ptr = std::shared_ptr<T>;
    // The entry, now belonging to the current load; null when absent.
    Ptr Find(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.load = ResourceScope::Current();
        return it->second.value;
    }
    bool Contains(const std::string& key) {
        std::lock_guard lock(mutex_);
        return entries_.count(key) > 0;
    }
    // Keeps `value` unless another thread stored one first; returns the one kept.
    Ptr Store(const std::string& key, Ptr value) {
        std::lock_guard lock(mutex_);
        auto [it, added] = entries_.try_emplace(key, Entry{value, ResourceScope::Current()});
        if (!added) it->second.load = ResourceScope::Current();
        return it->second.value;
    }
    // Removes the entry and hands it over; null when absent.
    Ptr Take(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        Ptr value = std::move(it->second.value);
        entries_.erase(it);
        return value;
    }
    void Clear() {
        std::unordered_map<std::string, Entry> gone;
        std::lock_guard lock(mutex_);
        gone.swap(entries_);
    }
    size_t size() {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }
    size_t Release(bool all) override {
        std::vector<Ptr> gone;
        {
            std::lock_guard lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end();) {
                if (it->second.value.use_count() == 1 && (all || !ResourceScope::IsLoaded(it->second.load))) {
                    gone.push_back(std::move(it->second.value));
                    it = entries_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        return gone.size();
    }

private:
    struct Entry {
        Ptr value;
        uint64_t load = 0;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
