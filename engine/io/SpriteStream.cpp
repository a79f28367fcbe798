/*
 * Keeps a sliding window of an atlas's frames ready along a known order, so that long runs of
 * pictures need not all be in memory. One worker decodes the frames in the window into decoded_;
 * Pump and Show turn them into textures on the frame thread, and each Show moves the window and
 * releases what fell out of it. The mutex guards what both threads touch: decoded_, made_,
 * decoding_, windowStart_ and stop_. textures_ and cursor_ are used by the frame thread alone, so
 * Show, Pump and FinishPending must be called from there.
 */
#include "engine/io/SpriteStream.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"

namespace engine {

SpriteStream::SpriteStream(const std::string& atlas, std::vector<std::string> order, int ahead)
    : order_(std::move(order)), ahead_(std::max(0, ahead)) {
    std::vector<std::string> members;
    if (!Resources::AtlasFrames(atlas, members, scale_)) {
        Log::Error("No sprite atlas at path[" + atlas + "] to stream");
        // paths_ stays empty and no worker starts, so Show returns null for every name.
        return;
    }
    // Names in the order carry no folder: "Folder/a" is found as "a". Of two members with the same
    // last part, the later one wins.
    for (const std::string& path : members) {
        const size_t slash = path.rfind('/');
        paths_[slash == std::string::npos ? path : path.substr(slash + 1)] = path;
    }
    // Started last: the worker reads paths_ and scale_ without the lock, so they must not change
    // from here on.
    worker_ = std::thread([this] { Work(); });
}

SpriteStream::~SpriteStream() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Call with mutex_ held. The window is the current frame plus ahead_ more, cut at the end of the
// order: with 10 names, start 8 and ahead 3, it holds 8 and 9.
std::vector<std::string> SpriteStream::Window() const {
    std::vector<std::string> names;
    const int end = std::min(int(order_.size()), windowStart_ + ahead_ + 1);
    for (int i = std::max(0, windowStart_); i < end; ++i) names.push_back(order_[size_t(i)]);
    return names;
}

void SpriteStream::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        std::string next;
        changed_.wait(lock, [&] {
            if (stop_) return true;
            for (const std::string& name : Window())
                if (paths_.count(name) && !decoded_.count(name) && !made_.count(name)) {
                    next = name;
                    return true;
                }
            return false;
        });
        if (stop_) return;
        decoding_ = next;
        lock.unlock();
        // Decoded unlocked, so the frame thread is not held up; decoding_ tells it which picture
        // is in flight.
        std::shared_ptr<Resources::PreparedSprite> prepared = Resources::PrepareSprite(paths_.at(next), scale_);
        lock.lock();
        decoding_.clear();
        const std::vector<std::string> window = Window();
        // The window may have moved during the decode, or Show may have made this sprite itself.
        if (prepared && !made_.count(next) && std::find(window.begin(), window.end(), next) != window.end()) {
            decoded_[next] = std::move(prepared);
        } else {
            // Left the window meanwhile (or did not decode): dropped, outside the lock.
            lock.unlock();
            prepared.reset();
            lock.lock();
            if (!decoded_.count(next)) made_.insert(next);  // no second attempt at a bad picture
        }
        changed_.notify_all();
    }
}

void SpriteStream::LetGoBehind() {
    // Declared outside the locked block so that the pictures and textures are freed after the
    // mutex is released.
    std::vector<std::shared_ptr<Resources::PreparedSprite>> dropped;
    std::vector<SpritePtr> released;
    {
        std::lock_guard lock(mutex_);
        const std::vector<std::string> window = Window();
        auto inWindow = [&](const std::string& name) {
            return std::find(window.begin(), window.end(), name) != window.end();
        };
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (inWindow(it->first)) {
                ++it;
                continue;
            }
            made_.erase(it->first);
            released.push_back(std::move(it->second));
            it = textures_.erase(it);
        }
        // made_ also holds names without a texture, such as failed decodes. Forgetting them here
        // lets them be tried again when the window returns.
        for (auto it = made_.begin(); it != made_.end();) it = inWindow(*it) ? std::next(it) : made_.erase(it);
        for (auto it = decoded_.begin(); it != decoded_.end();) {
            if (inWindow(it->first)) {
                ++it;
                continue;
            }
            dropped.push_back(std::move(it->second));
            it = decoded_.erase(it);
        }
    }
    changed_.notify_all();
}

SpritePtr SpriteStream::Show(const std::string& name) {
    auto path = paths_.find(name);
    if (path == paths_.end()) return nullptr;
    auto at = [&](int from) {
        for (int i = std::max(0, from); i < int(order_.size()); ++i)
            if (order_[size_t(i)] == name) return i;
        return -1;
    };
    // Searching from the cursor first lets a name occur more than once: in a, b, a, c with the
    // cursor at 1, "a" gives 2, not 0.
    int index = at(cursor_);
    if (index < 0) index = at(0);
    if (index < 0) {
        // Not in the order: made for this once, not kept.
        ++outOfOrder_;
        auto prepared = Resources::PrepareSprite(path->second, scale_);
        return prepared ? Resources::FinishSprite(*prepared) : nullptr;
    }
    if (index != cursor_ && index != cursor_ + 1) ++outOfOrder_;
    cursor_ = index;
    {
        std::lock_guard lock(mutex_);
        windowStart_ = index;
    }
    LetGoBehind();
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    std::shared_ptr<Resources::PreparedSprite> prepared;
    {
        std::unique_lock lock(mutex_);
        // If the worker is on this very picture, waiting for it is cheaper than decoding it twice.
        changed_.wait(lock, [&] { return decoding_ != name; });
        if (auto it = decoded_.find(name); it != decoded_.end()) {
            prepared = std::move(it->second);
            decoded_.erase(it);
        }
    }
    if (!prepared) {
        ++decodedHere_;
        prepared = Resources::PrepareSprite(path->second, scale_);
    }
    SpritePtr sprite = prepared ? Resources::FinishSprite(*prepared) : nullptr;
    if (sprite) {
        textures_[name] = sprite;
        std::lock_guard lock(mutex_);
        made_.insert(name);
    }
    return sprite;
}

void SpriteStream::Pump(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
    // At least one ready picture is made even with a budget of zero.
    do {
        std::string name;
        std::shared_ptr<Resources::PreparedSprite> prepared;
        {
            std::lock_guard lock(mutex_);
            for (const std::string& n : Window())
                if (auto it = decoded_.find(n); it != decoded_.end()) {
                    name = n;
                    prepared = std::move(it->second);
                    decoded_.erase(it);
                    break;
                }
        }
        if (!prepared) return;
        if (SpritePtr sprite = Resources::FinishSprite(*prepared)) {
            textures_[name] = std::move(sprite);
            std::lock_guard lock(mutex_);
            made_.insert(name);
        }
    } while (Clock::now() < deadline);
}

void SpriteStream::FinishPending() {
    if (!valid()) return;
    {
        std::unique_lock lock(mutex_);
        // Names the atlas lacks are skipped, since they would never be decoded and the wait would
        // not end.
        changed_.wait(lock, [&] {
            if (!decoding_.empty()) return false;
            for (const std::string& name : Window())
                if (paths_.count(name) && !decoded_.count(name) && !made_.count(name)) return false;
            return true;
        });
    }
    // A budget of 1e9 ms is over eleven days, so the loop ends when no decoded picture is left.
    Pump(1e9);
}

}  // namespace engine
