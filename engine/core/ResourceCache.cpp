/*
 * Tracks which scene load new resources belong to and lets all caches drop what nobody else holds.
 * Each cache registers itself on construction and leaves the list on destruction. A thread's own
 * load, set by ResourceScope::Enter, comes before the active scene's load. The lists share one
 * mutex, while the load numbers read on each lookup are atomic or local to the thread.
 */
#include "engine/core/ResourceCache.h"

#include <algorithm>
#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {
namespace {

std::mutex g_mutex;  // guards the lists below
std::vector<ResourceCacheBase*>& Caches() {
    static auto* caches = new std::vector<ResourceCacheBase*>();  // outlives every cache
    return *caches;
}
std::vector<uint64_t> g_loaded, g_held;
std::atomic<uint64_t> g_active{0}, g_lastLoad{0};
thread_local uint64_t t_load = 0;

// Dropping a template lets go of its pictures: repeat until nothing more goes.
size_t ReleaseAll(bool all) {
    size_t total = 0;
    // One pass may drop a template, the next a picture that only the template held, and a third
    // finds nothing and stops.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<ResourceCacheBase*> caches;
        {
            std::lock_guard lock(g_mutex);
            // Copied so the mutex is free during Release, which calls IsLoaded and would otherwise
            // lock it a second time and hang.
            caches = Caches();
        }
        size_t went = 0;
        for (ResourceCacheBase* c : caches) went += c->Release(all);
        total += went;
        if (went == 0) break;
    }
#ifdef __GLIBC__
    // Pictures decoded on the loading thread sit in its arena: hand the freed pages back.
    if (total > 0) malloc_trim(0);
#endif
    return total;
}

}  // namespace

uint64_t ResourceScope::Current() { return t_load ? t_load : g_active.load(); }

// Remembers the outer load, so nested scopes on a thread restore it as they end.
ResourceScope::Enter::Enter(uint64_t load) : outer_(t_load) { t_load = load; }
ResourceScope::Enter::~Enter() { t_load = outer_; }

void ResourceScope::SetLoaded(std::vector<uint64_t> loads, uint64_t active) {
    std::lock_guard lock(g_mutex);
    g_loaded = std::move(loads);
    g_active = active;
}

bool ResourceScope::IsLoaded(uint64_t load) {
    std::lock_guard lock(g_mutex);
    return std::find(g_loaded.begin(), g_loaded.end(), load) != g_loaded.end();
}

// Counts from 1, which keeps 0 free to mean no load.
uint64_t ResourceScope::NewLoad() { return ++g_lastLoad; }

void ResourceScope::HoldUploads(uint64_t load, bool held) {
    std::lock_guard lock(g_mutex);
    // Erased first, so a load held twice is listed once and a single release frees it.
    std::erase(g_held, load);
    if (held) g_held.push_back(load);
}

bool ResourceScope::UploadsHeld(uint64_t load) {
    std::lock_guard lock(g_mutex);
    return std::find(g_held.begin(), g_held.end(), load) != g_held.end();
}

size_t ResourceScope::ReleaseUnused() { return ReleaseAll(false); }
size_t ResourceScope::DropUnheld() { return ReleaseAll(true); }

ResourceCacheBase::ResourceCacheBase() {
    std::lock_guard lock(g_mutex);
    Caches().push_back(this);
}

ResourceCacheBase::~ResourceCacheBase() {
    std::lock_guard lock(g_mutex);
    std::erase(Caches(), this);
}

}  // namespace engine
