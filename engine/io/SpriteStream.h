// The frames of an atlas shown one after another in a known order, for an animation too
// large to keep whole as textures. A worker decodes the frames of a window just ahead of the
// one shown; the frame thread makes their textures within a budget (Pump) and lets go of every
// frame that has left the window. A frame asked for before the worker reached it is decoded
// on the spot, so every frame is shown when asked for, in whatever order, whatever the timing.
// A frame that comes round again later in the order is decoded again.
//
// Main thread, but for the worker it starts.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/io/Resources.h"

namespace engine {

class SpriteStream {
public:
    // The frames of `atlas` (their names, as in SpriteAtlas), to be shown in `order`; the
    // one shown and the `ahead` after it are kept ready. Decoding starts at once.
    SpriteStream(const std::string& atlas, std::vector<std::string> order, int ahead = 8);
    ~SpriteStream();
    SpriteStream(const SpriteStream&) = delete;
    SpriteStream& operator=(const SpriteStream&) = delete;

    // The frame `name`, from now on the one shown: the next place it has in the order (or
    // its first, counting from the start again). Null when the atlas has no such frame.
    SpritePtr Show(const std::string& name);
    // Once a frame: makes textures of the frames decoded ahead, for about `budgetMs` (at
    // least one when any is waiting).
    void Pump(double budgetMs);
    // Waits until every frame of the window is decoded (a fixed time step, tests).
    void FinishPending();

    // Place of the frame shown in the order (-1: none yet).
    int position() const { return cursor_; }
    // Textures held now, and frames the frame thread had to decode itself.
    int texturesHeld() const { return int(textures_.size()); }
    int decodedHere() const { return decodedHere_; }
    // Frames asked for that were not next in the order, or not in it at all.
    int outOfOrder() const { return outOfOrder_; }
    bool valid() const { return !paths_.empty(); }

private:
    std::vector<std::string> Window() const;  // names in the window; call with mutex_ held
    void Work();
    void LetGoBehind();

    std::unordered_map<std::string, std::string> paths_;  // frame name -> picture path
    float scale_ = 1;
    std::vector<std::string> order_;
    int ahead_;
    int cursor_ = -1;
    int decodedHere_ = 0, outOfOrder_ = 0;
    std::unordered_map<std::string, SpritePtr> textures_;  // frame thread only

    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_: the window's start, decoded frames waiting for textures, the frame
    // the worker is decoding, and frames with textures already (so it skips them).
    int windowStart_ = 0;
    std::unordered_map<std::string, std::shared_ptr<Resources::PreparedSprite>> decoded_;
    std::string decoding_;
    std::unordered_set<std::string> made_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine
