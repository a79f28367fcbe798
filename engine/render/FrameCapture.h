// Pictures of frames as they are drawn. A request made during a frame is served by the frame
// loop once that frame has been drawn and before it is presented (after the present the back
// buffer's content is undefined on many devices); by the time end-of-frame routines run, the
// picture is there. Headless and windowed frames alike.
//
//   auto shot = FrameCapture::Request();
//   co_await EndOfFrame();
//   if (shot->ok) ... shot->image ...
//
// A request made during the end-of-frame phase is served with the next frame. Requests still
// waiting when the engine shuts down end without a picture.
#pragma once
#include <memory>
#include <string>

#include "engine/io/PixelImage.h"

namespace engine {

class Renderer;

class FrameCapture {
public:
    struct Shot {
        bool done = false;  // served (with a picture or with an error)
        bool ok = false;
        PixelImage image;
        std::string error;
    };
    static std::shared_ptr<const Shot> Request();
    static int pending();

    // The frame loop's step between drawing and presenting.
    static void Serve(Renderer& renderer);
    // Ends every waiting request without a picture.
    static void Cancel(const std::string& reason);
};

}  // namespace engine
