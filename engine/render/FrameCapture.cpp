/*
 * Keeps the requested shots in a list until Serve() or Cancel() ends them. The caller and the list
 * share one Shot, so filling it in here is what delivers the result.
 */
#include "engine/render/FrameCapture.h"

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {
namespace {
std::vector<std::shared_ptr<FrameCapture::Shot>> g_waiting;
}

std::shared_ptr<const FrameCapture::Shot> FrameCapture::Request() {
    auto shot = std::make_shared<Shot>();
    g_waiting.push_back(shot);
    return shot;
}

int FrameCapture::pending() { return int(g_waiting.size()); }

void FrameCapture::Serve(Renderer& renderer) {
    if (g_waiting.empty()) return;
    // One read serves every request of the frame.
    auto first = g_waiting.front();
    // A failed read also ends the requests: each gets the error and none is retried.
    first->ok = renderer.ReadFrame(first->image, first->error);
    for (auto& shot : g_waiting) {
        if (shot != first) {
            shot->ok = first->ok;
            shot->image = first->image;
            shot->error = first->error;
        }
        shot->done = true;
    }
    g_waiting.clear();
}

void FrameCapture::Cancel(const std::string& reason) {
    for (auto& shot : g_waiting) {
        // `ok` keeps its initial false.
        shot->error = reason;
        shot->done = true;
    }
    g_waiting.clear();
}

}  // namespace engine
