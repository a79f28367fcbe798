/*
 * Keeps one list of watched rectangles for the whole program. Watch adds an entry whose Connection
 * erases it by id, and DeliverAll drops entries of destroyed objects, records size changes, then
 * calls the listeners in a second pass.
 */
#include "engine/ui/RectSizeNotice.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
namespace {

struct Watched {
    int id;
    Ref<Object> object;
    Vec2 size;
    std::shared_ptr<std::function<void(Vec2)>> onChanged;
};

std::vector<Watched>& Watches() {
    static std::vector<Watched> watches;
    return watches;
}
int g_nextId = 0;

}  // namespace

Connection RectSizeNotice::Watch(Object* rect, std::function<void(Vec2)> onChanged) {
    // A null rectangle or empty listener yields an empty connection. The size at this moment is
    // the baseline, so only later changes are reported.
    if (!rect || !onChanged) return {};
    const int id = ++g_nextId;
    Watches().push_back({id, rect, rect->transform.size(), std::make_shared<std::function<void(Vec2)>>(std::move(onChanged))});
    return Connection([id] { std::erase_if(Watches(), [id](const Watched& w) { return w.id == id; }); });
}

void RectSizeNotice::DeliverAll() {
    std::erase_if(Watches(), [](const Watched& w) { return !w.object; });
    // Listeners may start or end watches: collect first, then call those still watched.
    std::vector<std::pair<int, Vec2>> changed;
    for (Watched& w : Watches()) {
        const Object* o = w.object.get();
        if (!o->activeInHierarchy() || o->IsPendingDestroy()) continue;
        const Vec2 now = o->transform.size();
        if (now == w.size) continue;
        // Stored before any listener runs, so a resize made by a listener still differs at the
        // next check.
        w.size = now;
        changed.emplace_back(w.id, now);
    }
    for (const auto& entry : changed) {
        const int id = entry.first;
        // Searched again by id because an earlier listener may have erased entries or made the
        // vector reallocate.
        auto it = std::find_if(Watches().begin(), Watches().end(), [id](const Watched& w) { return w.id == id; });
        if (it == Watches().end() || !it->object) continue;
        const auto call = it->onChanged;  // keeps the listener alive while it runs
        (*call)(entry.second);
    }
}

int RectSizeNotice::watchCount() { return int(Watches().size()); }

}  // namespace engine
